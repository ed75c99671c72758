#include "LayoutCsv.h"

#include <sstream>
#include <stdexcept>
#include <string>

namespace brisel::allrad
{

std::map<int, std::vector<CsvSpeaker>> readLayoutCsv(std::istream& in)
{
    std::map<int, std::vector<CsvSpeaker>> layouts;
    std::string line;
    while (std::getline(in, line))
    {
        if (line.empty() || line[0] == '#')
            continue;

        std::istringstream fields(line);
        int layout = 0;
        int type = 0;
        CsvSpeaker s;
        char comma[5] = {};
        fields >> layout >> comma[0] >> s.id >> comma[1] >> type >> comma[2] >> s.speaker.position.x >>
            comma[3] >> s.speaker.position.y >> comma[4] >> s.speaker.position.z;
        if (!fields || std::string(comma, 5) != ",,,,," || (type != 0 && type != 1))
            throw std::runtime_error("malformed speaker line: " + line);

        s.speaker.isLfe = type == 1;
        layouts[layout].push_back(s);
    }
    return layouts;
}

} // namespace brisel::allrad
