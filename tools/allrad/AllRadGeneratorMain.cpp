// vantor-allrad-generator <speaker-layouts.csv> <output-dir>
// Designs the AllRAD decoding table of every loudspeaker layout the decoder offers and writes
// AllRadMatrices.h and AllRadMatrices.cpp into the output directory (src/dsp). The CSV comes from
// vantor-allrad-layout-dump, so the directions are the catalogue's own.

#include "AllRadDesign.h"
#include "GeneratedSources.h"
#include "LayoutCsv.h"

#include <exception>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>

namespace
{
struct TableSpec
{
    const char* name;
    int layout;
};

// Layouts 1 and 3 use fixed mid/side matrices; 4 (binaural) and 30 (5.1.5ch) reuse cube and s5p1p4.
constexpr TableSpec tableSpecs[] = {
    {"cube", 22},      {"quadraphonic", 8}, {"s5p0", 9},       {"pentagonal", 10}, {"s5p1", 11},
    {"s6p0", 12},      {"s6p0music", 13},   {"hexagonal", 14}, {"s6p1", 15},       {"s6p1music", 16},
    {"s7p0", 17},      {"s7p0SDDS", 18},    {"s7p1", 19},      {"s7p1SDDS", 20},   {"octagonal", 21},
    {"s5p0p4", 23},    {"s5p1p4", 24},      {"s7p0p4", 25},    {"s7p1p4", 26},     {"s7p0p2", 27},
    {"s7p1p2", 28},    {"s5p0p5", 29},      {"s7p0p5", 31},    {"s7p1p5", 32},     {"s7p0p6", 33},
    {"s7p1p6", 34},    {"s9p0", 35},        {"s9p1", 36},      {"s9p0p4", 37},     {"s9p1p4", 38},
    {"s9p0p6", 39},    {"s9p1p6", 40},      {"auro5p1p4", 41}, {"auro5p1p5", 42},  {"auro5p1p6", 43},
    {"auro7p1p4", 44}, {"auro7p1p5", 45},   {"auro7p1p6", 46}, {"s22p2", 47},
};

std::vector<brisel::allrad::GeneratedTable>
designTables(const std::map<int, std::vector<brisel::allrad::CsvSpeaker>>& layouts)
{
    std::vector<brisel::allrad::GeneratedTable> tables;
    for (const auto& spec : tableSpecs)
    {
        brisel::allrad::GeneratedTable table{spec.name, spec.layout, {}, {}};
        std::vector<brisel::allrad::LayoutSpeaker> speakers;
        const auto layout = layouts.find(spec.layout);
        if (layout == layouts.end())
            throw std::runtime_error("layout " + std::to_string(spec.layout) + " is missing from the CSV");
        for (const auto& s : layout->second)
        {
            table.speakerIds.push_back(s.id);
            speakers.push_back(s.speaker);
        }
        table.gains = brisel::allrad::designAllRadDecoder(speakers);
        tables.push_back(std::move(table));
    }
    return tables;
}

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
        const auto tables = designTables(brisel::allrad::readLayoutCsv(csv));

        const std::string dir = argv[2];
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
