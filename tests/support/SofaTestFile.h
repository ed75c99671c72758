#pragma once

// Writes small SOFA files (netCDF-4, SimpleFreeFieldHRIR unless a test says otherwise) for the tests
// of the reader and of the plug-in's own sets; every field can be made wrong on purpose.

#include <functional>
#include <string>
#include <vector>

namespace vantortest
{

struct SofaTestFile
{
    struct Position
    {
        double azimuthDegrees, elevationDegrees, metres;
    };

    std::string conventions = "SOFA";
    std::string sofaConventions = "SimpleFreeFieldHRIR";
    std::string dataType = "FIR";
    double sampleRate = 48000.0;
    int numReceivers = 2;
    int length = 64;
    /** SOFA's spherical source positions: azimuth counter-clockwise from the front (to the left). */
    std::vector<Position> positions = evenlySpreadPositions();
    /** Sample n of receiver r's response at measurement m; by default an impulse that reaches the ear
        nearer the source first and louder. */
    std::function<float(int m, int r, int n)> sample;
    /** Data.Delay per receiver (dimension I, R) when not empty. */
    std::vector<float> delays;
    /** When not negative: the source positions get a dimension of their own with this many rows,
        which disagrees with the number of measurements. */
    int numPositionRows = -1;
    /** Leaves Data.SamplingRate out. */
    bool withSampleRate = true;

    /** Rings of elevation -40 to 90 degrees, 10 degrees apart, each spaced about 10 degrees around. */
    static std::vector<Position> evenlySpreadPositions();

    /** Throws std::runtime_error when netCDF cannot write the file. */
    void write(const std::string& path) const;
};

/** The default response: an impulse at 10 samples on the near ear and up to 30 samples on the far one,
    half as loud. */
float defaultSample(const std::vector<SofaTestFile::Position>& positions, int m, int r, int n);

} // namespace vantortest
