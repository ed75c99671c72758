// The committed AllRAD tables are what the generator designs from today's speaker catalogue: a change of
// a speaker direction or of a layout's speaker list fails here until `ninja vantor-allrad-tables` is run.
#include "dsp/ambisonics/DecoderMatrixLookup.h"

// The generator's design (standard library only).
#include "AllRadDesign.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using brisel::SpeakerLayout;

TEST(AllRadTables, MatchAFreshDesignFromTheCatalogue)
{
    // Layouts with a table of their own (binaural and 5.1.5ch borrow the cube's and 5.1.4ch's).
    for (int id = SpeakerLayout::quad; id <= SpeakerLayout::surround22_2; ++id)
    {
        const auto layout = static_cast<SpeakerLayout::ID>(id);
        if (layout == SpeakerLayout::surround5_1_5)
            continue;

        std::vector<brisel::allrad::LayoutSpeaker> speakers;
        for (const auto speakerId : brisel::layoutDefs().at(layout).speakers)
        {
            const auto& info = brisel::speaker::definitions().at(speakerId);
            speakers.push_back({{info.position.x, info.position.y, info.position.z},
                                info.type == brisel::speaker::Type::lfe});
        }
        const auto fresh = brisel::allrad::designAllRadDecoder(speakers);

        const auto committed = brisel::getAllradMatrix(layout, 7);
        ASSERT_EQ(static_cast<size_t>(committed.numSpeakers), speakers.size()) << "layout " << id;
        double worst = 0.0;
        for (size_t k = 0; k < fresh.size(); ++k)
            worst = std::max(worst, std::abs(fresh[k] - committed.gains[k]));
        EXPECT_LT(worst, 1e-6) << "layout " << id;
    }
}

} // namespace
