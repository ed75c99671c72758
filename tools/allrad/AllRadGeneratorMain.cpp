// vantor-allrad-generator <speaker-layouts.csv> <output-dir>
// Designs the AllRAD decoding table of every loudspeaker layout the decoder offers and writes
// AllRadMatrices.h and AllRadMatrices.cpp into the output directory (src/dsp/ambisonics/data). The CSV
// comes from vantor-allrad-layout-dump, so the directions are the catalogue's own.

#include "AllRadDesign.h"
#include "GeneratedSources.h"
#include "LayoutCsv.h"

#include <exception>
#include <fstream>
#include <iostream>
#include <map>
#include <stdexcept>
#include <string>

namespace
{
// Pairs a table's generated name with the catalogue label used to find its layout in the CSV.
struct TableSpec
{
    const char* name;
    const char* layoutLabel;
};

// The layouts with an AllRAD table of their own, by the catalogue's label. Mono and stereo use fixed
// mid/side matrices; binaural and 5.1.5ch borrow the cube's and 5.1.4ch's tables.
constexpr TableSpec tableSpecs[] = {
    {"cube", "8ch Cube"},
    {"quadraphonic", "Quad"},
    {"s5p0", "5.0ch"},
    {"pentagonal", "Pentagonal"},
    {"s5p1", "5.1ch"},
    {"s6p0", "6.0ch"},
    {"s6p0music", "6.0ch(Music)"},
    {"hexagonal", "Hexagonal"},
    {"s6p1", "6.1ch"},
    {"s6p1music", "6.1ch(Music)"},
    {"s7p0", "7.0ch"},
    {"s7p0SDDS", "7.0ch(SDDS)"},
    {"s7p1", "7.1ch"},
    {"s7p1SDDS", "7.1ch(SDDS)"},
    {"octagonal", "Octagonal"},
    {"s5p0p4", "5.0.4ch"},
    {"s5p1p4", "5.1.4ch"},
    {"s7p0p4", "7.0.4ch"},
    {"s7p1p4", "7.1.4ch"},
    {"s7p0p2", "7.0.2ch"},
    {"s7p1p2", "7.1.2ch"},
    {"s5p0p5", "5.0.5ch"},
    {"s7p0p5", "7.0.5ch"},
    {"s7p1p5", "7.1.5ch"},
    {"s7p0p6", "7.0.6ch"},
    {"s7p1p6", "7.1.6ch"},
    {"s9p0", "9.0ch"},
    {"s9p1", "9.1ch"},
    {"s9p0p4", "9.0.4ch"},
    {"s9p1p4", "9.1.4ch"},
    {"s9p0p6", "9.0.6ch"},
    {"s9p1p6", "9.1.6ch"},
    {"auro5p1p4", "Auro 5.1.4ch"},
    {"auro5p1p5", "Auro 5.1.5ch"},
    {"auro5p1p6", "Auro 5.1.6ch"},
    {"auro7p1p4", "Auro 7.1.4ch"},
    {"auro7p1p5", "Auro 7.1.5ch"},
    {"auro7p1p6", "Auro 7.1.6ch"},
    {"s22p2", "22.2ch"},
};

/** The one layout with this label, or throws. */
const brisel::allrad::CsvLayout& layoutLabelled(const std::map<int, brisel::allrad::CsvLayout>& layouts,
                                                const std::string& label)
{
    // Every layout is scanned, not just up to the first match, so a label shared by two IDs is an
    // error instead of a silent pick of the lower ID.
    const brisel::allrad::CsvLayout* found = nullptr;
    for (const auto& entry : layouts)
        if (entry.second.label == label)
        {
            if (found != nullptr)
                throw std::runtime_error("two layouts are labelled " + label);
            found = &entry.second;
        }
    if (found == nullptr)
        throw std::runtime_error("layout " + label + " is missing from the CSV");
    return *found;
}

// One table per tableSpecs entry, in that order; speaker labels and gain columns both follow the
// layout's channel order, so gain column j belongs to speakerLabels[j]. A missing label or a
// layout that does not triangulate throws and ends the whole run.
std::vector<brisel::allrad::GeneratedTable>
designTables(const std::map<int, brisel::allrad::CsvLayout>& layouts)
{
    std::vector<brisel::allrad::GeneratedTable> tables;
    for (const auto& spec : tableSpecs)
    {
        brisel::allrad::GeneratedTable table{spec.name, spec.layoutLabel, {}, {}};
        std::vector<brisel::allrad::LayoutSpeaker> speakers;
        for (const auto& s : layoutLabelled(layouts, spec.layoutLabel).speakers)
        {
            table.speakerLabels.push_back(s.label);
            speakers.push_back(s.speaker);
        }
        table.gains = brisel::allrad::designAllRadDecoder(speakers);
        tables.push_back(std::move(table));
    }
    return tables;
}

// The stream is checked only after the writer has run, so a file that cannot be opened and a
// failed write give the same error, and the file may be left partly written.
void writeFile(const std::string& path,
               void (*write)(std::ostream&, const std::vector<brisel::allrad::GeneratedTable>&),
               const std::vector<brisel::allrad::GeneratedTable>& tables)
{
    std::ofstream out(path);
    write(out, tables);
    if (!out)
        throw std::runtime_error("cannot write " + path);
}
} // namespace

int main(int argc, char** argv)
{
    // Exit codes: 2 for wrong usage, 1 for any failure, 0 on success.
    if (argc != 3)
    {
        std::cerr << "usage: vantor-allrad-generator <speaker-layouts.csv> <output-dir>\n";
        return 2;
    }
    try
    {
        std::ifstream csv(argv[1]);
        if (!csv)
            throw std::runtime_error(std::string("cannot read ") + argv[1]);
        // All tables are designed before either file is written, so a bad layout leaves the output
        // directory untouched.
        const auto tables = designTables(brisel::allrad::readLayoutCsv(csv));

        const std::string dir = argv[2];
        // The header is written first; if the source then fails, the header has already been
        // replaced.
        writeFile(dir + "/AllRadMatrices.h", brisel::allrad::writeAllRadHeader, tables);
        writeFile(dir + "/AllRadMatrices.cpp", brisel::allrad::writeAllRadSource, tables);
    }
    catch (const std::exception& e)
    {
        std::cerr << "vantor-allrad-generator: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
