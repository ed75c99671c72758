/*
 * Reads the speaker CSV line by line into layouts keyed by layout ID. Each line is split on
 * commas, every numeric field is parsed in full, and the speaker is appended to its layout. The
 * first line of a layout sets its label, and each later line must repeat it.
 */
#include "LayoutCsv.h"

#include <sstream>
#include <stdexcept>

namespace brisel::allrad
{
namespace
{
// Fields cannot contain commas, since there is no quoting; getline also drops a trailing empty
// field, so "a,b," gives two fields.
std::vector<std::string> splitFields(const std::string& line)
{
    std::vector<std::string> fields;
    std::istringstream in(line);
    for (std::string field; std::getline(in, field, ',');)
        fields.push_back(field);
    return fields;
}

/** The whole field as a number, or throws. */
template <typename Number, typename Parse>
Number parseWhole(const std::string& field, Parse parse)
{
    // stoi and stod accept a valid prefix and skip leading blanks, so comparing the consumed count
    // rejects inputs such as "2x" or "1.5 ".
    std::size_t used = 0;
    const Number value = parse(field, &used);
    if (used != field.size())
        throw std::invalid_argument(field);
    return value;
}
} // namespace

std::map<int, CsvLayout> readLayoutCsv(std::istream& in)
{
    std::map<int, CsvLayout> layouts;
    std::string line;
    while (std::getline(in, line))
    {
        if (!line.empty() && line.back() == '\r') // written on Windows
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;

        const auto fields = splitFields(line);
        int layout = 0, type = 0;
        CsvSpeaker s;
        try
        {
            if (fields.size() != 8)
                throw std::invalid_argument("field count");
            const auto toInt = [](const std::string& f, std::size_t* used) { return std::stoi(f, used); };
            const auto toDouble = [](const std::string& f, std::size_t* used) { return std::stod(f, used); };
            layout = parseWhole<int>(fields[0], toInt);
            s.id = parseWhole<int>(fields[2], toInt);
            s.label = fields[3];
            type = parseWhole<int>(fields[4], toInt);
            s.speaker.position = {parseWhole<double>(fields[5], toDouble),
                                  parseWhole<double>(fields[6], toDouble),
                                  parseWhole<double>(fields[7], toDouble)};
        }
        catch (const std::logic_error&)
        {
            // std::invalid_argument and std::out_of_range both derive from std::logic_error, so a
            // wrong field count, an unparsable number and an overflow all end as one error that
            // quotes the line.
            throw std::runtime_error("malformed speaker line: " + line);
        }
        // Only 0 (full range) and 1 (LFE) are accepted; any other type value rejects the line.
        if (type != 0 && type != 1)
            throw std::runtime_error("malformed speaker line: " + line);

        s.speaker.isLfe = type == 1;
        // operator[] creates the entry on a layout's first line, and its still empty speaker list
        // marks it as new.
        auto& entry = layouts[layout];
        if (entry.speakers.empty())
            entry.label = fields[1];
        else if (entry.label != fields[1])
            throw std::runtime_error("layout " + fields[0] + " has two labels: " + line);
        entry.speakers.push_back(s);
    }
    return layouts;
}

} // namespace brisel::allrad
