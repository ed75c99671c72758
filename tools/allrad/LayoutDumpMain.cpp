// vantor-allrad-layout-dump <speaker-layouts.csv>
// Writes every loudspeaker layout of the speaker catalogue, speaker by speaker in channel order, as the
// input of vantor-allrad-generator (format in LayoutCsv.h).

#include "layouts/ChannelConfig.h"

#include <algorithm>
#include <cstdio>
#include <vector>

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

    std::vector<brisel::SpeakerLayout::ID> ids;
    for (const auto& entry : brisel::layoutDefs())
        ids.push_back(entry.first);
    std::sort(ids.begin(), ids.end());

    std::fprintf(out, "# layout,speaker,type,x,y,z\n");
    for (const auto id : ids)
        for (const auto speakerId : brisel::layoutDefs().at(id).speakers)
        {
            const auto& info = brisel::speaker::definitions().at(speakerId);
            std::fprintf(out, "%d,%d,%d,%.17g,%.17g,%.17g\n", static_cast<int>(id),
                         static_cast<int>(speakerId), static_cast<int>(info.type), info.position.x,
                         info.position.y, info.position.z);
        }
    return std::fclose(out) == 0 ? 0 : 1;
}
