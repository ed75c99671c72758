#pragma once

// The speaker-layout exchange file between the catalogue dump and the decoder generator. One line per
// speaker: layout,speaker,type,x,y,z (type 0 full-range, 1 LFE); lines starting with '#' are comments.

#include "AllRadDesign.h"

#include <istream>
#include <map>
#include <vector>

namespace brisel::allrad
{

struct CsvSpeaker
{
    int id = 0;
    LayoutSpeaker speaker;
};

/** Speakers per layout ID, in file order (the layout's channel order). Throws std::runtime_error on a
    malformed line. */
std::map<int, std::vector<CsvSpeaker>> readLayoutCsv(std::istream& in);

} // namespace brisel::allrad
