#pragma once

// Writes the designed tables as C++ source: dsp/AllRadMatrices.h (declarations) and
// dsp/AllRadMatrices.cpp (constant, 64 x N floats each).

#include <ostream>
#include <string>
#include <vector>

namespace brisel::allrad
{

struct GeneratedTable
{
    std::string name;            // variable name in brisel::allradmatrix
    int layout = 0;              // SpeakerLayout::ID the table was designed for
    std::vector<int> speakerIds; // column order
    std::vector<double> gains;   // 64 x speakerIds.size(), row-major
};

void writeAllRadHeader(std::ostream& out, const std::vector<GeneratedTable>& tables);
void writeAllRadSource(std::ostream& out, const std::vector<GeneratedTable>& tables);

} // namespace brisel::allrad
