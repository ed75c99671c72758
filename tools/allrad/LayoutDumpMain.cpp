// vantor-allrad-layout-dump <speaker-layouts.csv>
// Writes every loudspeaker layout of the speaker catalogue, speaker by speaker in channel order, as the
// input of vantor-allrad-generator (format in LayoutCsv.h).

#include "shared/ChannelConfig.h"

#include <algorithm>
#include <cstdio>
#include <vector>

// Returns 2 for wrong usage, 1 when the file cannot be opened or closed, and 0 otherwise.
int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: vantor-allrad-layout-dump <speaker-layouts.csv>\n");
        return 2;
    }
    std::FILE* out = std::fopen(argv[1], "w");
    if (out == nullptr)
    {
        std::fprintf(stderr, "vantor-allrad-layout-dump: cannot write %s\n", argv[1]);
        return 1;
    }

    // Sorting the IDs gives the file ascending layout order, whatever order layoutDefs() iterates
    // in.
    std::vector<brisel::SpeakerLayout::ID> ids;
    for (const auto& entry : brisel::layoutDefs())
        ids.push_back(entry.first);
    std::sort(ids.begin(), ids.end());

    std::fprintf(out, "# layout,layoutLabel,speaker,speakerLabel,type,x,y,z\n");
    for (const auto id : ids)
    {
        const auto& layout = brisel::layoutDefs().at(id);
        for (const auto speakerId : layout.speakers)
        {
            const auto& info = brisel::speaker::definitions().at(speakerId);
            // %.17g prints enough digits for a double to round-trip, so stod in the reader
            // recovers exactly these positions; labels are written unquoted.
            std::fprintf(out, "%d,%s,%d,%s,%d,%.17g,%.17g,%.17g\n", static_cast<int>(id),
                         layout.label.toRawUTF8(), static_cast<int>(speakerId), info.label.toRawUTF8(),
                         static_cast<int>(info.type), info.position.x, info.position.y, info.position.z);
        }
    }
    // fclose flushes buffered output, so a failed write surfaces here even though the single
    // fprintf calls go unchecked.
    return std::fclose(out) == 0 ? 0 : 1;
}
