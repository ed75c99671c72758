#pragma once

// The speaker-layout exchange file between the catalogue dump and the decoder generator. One line per
// speaker: layout,layoutLabel,speaker,speakerLabel,type,x,y,z (IDs and labels as the catalogue has them,
// type 0 full-range, 1 LFE, position in the scene frame); lines starting with '#' are comments.

#include "AllRadDesign.h"

#include <istream>
#include <map>
#include <string>
#include <vector>

namespace brisel::allrad
{

struct CsvSpeaker
{
    int id = 0;
    std::string label;
    LayoutSpeaker speaker;
};

struct CsvLayout
{
    std::string label;
    std::vector<CsvSpeaker> speakers; // the layout's channel order
};

/** Layouts by ID, speakers in file order. Throws std::runtime_error on a malformed line or on a layout
    whose lines disagree on its label. */
std::map<int, CsvLayout> readLayoutCsv(std::istream& in);

} // namespace brisel::allrad
