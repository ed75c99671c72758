#pragma once

// Writes the designed tables as C++ source: dsp/ambisonics/data/AllRadMatrices.h (declarations) and
// dsp/ambisonics/data/AllRadMatrices.cpp (constant, 64 x N floats each).

#include <ostream>
#include <string>
#include <vector>

namespace brisel::allrad
{

struct GeneratedTable
{
    std::string name;                       // variable name in brisel::allradmatrix
    std::string layoutLabel;                // the catalogue's label of the layout it was designed for
    std::vector<std::string> speakerLabels; // the catalogue's speaker labels, column order
    std::vector<double> gains;              // 64 x speakerLabels.size(), row-major
};

void writeAllRadHeader(std::ostream& out, const std::vector<GeneratedTable>& tables);
void writeAllRadSource(std::ostream& out, const std::vector<GeneratedTable>& tables);

} // namespace brisel::allrad
