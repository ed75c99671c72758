/*
 * Loads a SOFA file through libmysofa and turns it into a SofaSet in a fixed order: load,
 * convention attributes, dimensions and array sizes, sample rate, delays and length limits, finite
 * samples, and only then the conversion of positions and the copy. Later steps index the arrays on
 * the sizes that earlier checks confirmed. The libmysofa handle is owned by a unique_ptr whose
 * deleter calls mysofa_free, so a throw at any step releases it. Each ear's response is stored
 * shifted right by its whole-sample delay, in one buffer shared by all measurements.
 */
#include "dsp/hrtf/SofaReader.h"

#include <mysofa.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

namespace brisel::hrir
{
namespace
{
struct FreeSofa
{
    void operator()(MYSOFA_HRTF* hrtf) const { mysofa_free(hrtf); }
};
using SofaPointer = std::unique_ptr<MYSOFA_HRTF, FreeSofa>;

// Formats at most two numbers into a message, cutting it at 255 characters; counts such as
// measurement numbers are passed as double and printed with %g.
std::string format(const char* pattern, double a, double b = 0.0)
{
    char text[256];
    std::snprintf(text, sizeof text, pattern, a, b);
    return text;
}

std::string attribute(MYSOFA_ATTRIBUTE* attributes, const char* name)
{
    // mysofa_getAttribute takes a non-const name; a missing attribute comes back as null and is
    // turned into an empty string, so the equality checks in requireConvention refuse it instead
    // of dereferencing null.
    const auto* value = mysofa_getAttribute(attributes, const_cast<char*>(name));
    return value != nullptr ? value : "";
}

// SOFA files are netCDF-4, that is HDF5: its signature opens the file, or a later 512-byte boundary
// when a user block comes first.
bool startsLikeHdf5(const std::string& path)
{
    constexpr char signature[] = "\x89HDF\r\n\x1a\n";
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return false;
    auto found = false;
    // Tries offset 0, then 512, 1024, 2048, 4096 and 8192, stopping at the first match.
    for (long offset = 0; offset <= 8192 && !found; offset = offset == 0 ? 512 : offset * 2)
    {
        char bytes[8] = {};
        // A failed seek or a short read counts as no match, so a file shorter than eight bytes is
        // not taken as HDF5.
        found = std::fseek(file, offset, SEEK_SET) == 0 && std::fread(bytes, 1, 8, file) == 8 &&
                std::equal(bytes, bytes + 8, signature);
    }
    std::fclose(file);
    return found;
}

// libmysofa reads the file itself (its reader of files in memory does not survive cut files).
SofaPointer load(const std::string& path)
{
    int error = MYSOFA_OK;
    // The handle is owned before the error is checked, so a result returned together with an error
    // is still freed.
    SofaPointer hrtf(mysofa_load(path.c_str(), &error));
    if (hrtf != nullptr && error == MYSOFA_OK)
        return hrtf;

    // Reasons are tried from the most basic: a system read error, then memory, then whether the
    // file is HDF5 at all, and only last a structure libmysofa rejects.
    if (error > 0 && error < MYSOFA_INVALID_FORMAT) // an errno from opening or reading the file
        throw RefusedSet("The file cannot be read: " + std::string(std::strerror(error)) + ".");
    if (error == MYSOFA_NO_MEMORY)
        throw RefusedSet("The file is too large to read.");
    if (!startsLikeHdf5(path))
        throw RefusedSet("This is not a SOFA file (a SOFA file is netCDF-4/HDF5).");
    throw RefusedSet("This is not a readable SOFA set: its structure, dimensions or attributes are missing "
                     "or inconsistent (libmysofa error " + std::to_string(error) + ").");
}

void requireConvention(const MYSOFA_HRTF& hrtf)
{
    if (attribute(hrtf.attributes, "Conventions") != "SOFA")
        throw RefusedSet("This is not a SOFA file: it does not say it follows the SOFA conventions.");
    const auto convention = attribute(hrtf.attributes, "SOFAConventions");
    if (convention != "SimpleFreeFieldHRIR")
        throw RefusedSet("The file follows the SOFA convention \"" + convention +
                         "\"; only head-related impulse responses (SimpleFreeFieldHRIR) can be used.");
    const auto dataType = attribute(hrtf.attributes, "DataType");
    if (dataType != "FIR")
        throw RefusedSet("The file holds data of type \"" + dataType +
                         "\"; only impulse responses (FIR) can be used.");
}

void requireDimensions(const MYSOFA_HRTF& hrtf)
{
    // Every size is checked before any array is indexed: later code reads Data.IR as M by R by N
    // values and SourcePosition as M by 3.
    if (hrtf.M == 0 || hrtf.N == 0)
        throw RefusedSet("The file holds no measurements.");
    if (hrtf.R != 2)
        throw RefusedSet("The file has " + std::to_string(hrtf.R) + " receivers; a head has two ears.");
    if (hrtf.C != 3 || hrtf.I != 1)
        throw RefusedSet("The file's dimensions are missing or inconsistent.");

    const auto expected = [&](const MYSOFA_ARRAY& array, std::size_t elements, const char* name)
    {
        if (array.values == nullptr || array.elements != elements)
            throw RefusedSet(std::string("The file's dimensions are inconsistent: ") + name + " holds " +
                             std::to_string(array.values == nullptr ? 0 : array.elements) + " values, not " +
                             std::to_string(elements) + ".");
    };
    const std::size_t m = hrtf.M, r = hrtf.R, n = hrtf.N;
    // For example, 440 measurements, two ears and 256 samples need 225,280 values in Data.IR.
    expected(hrtf.DataIR, m * r * n, "Data.IR");
    expected(hrtf.SourcePosition, m * 3, "SourcePosition");
    expected(hrtf.DataSamplingRate, 1, "Data.SamplingRate");
    // A delay array of R values (one per ear, shared by all measurements) or of M times R values
    // is accepted; any other size, one value for instance, fails the check below.
    if (hrtf.DataDelay.values != nullptr && hrtf.DataDelay.elements != r && hrtf.DataDelay.elements != m * r)
        expected(hrtf.DataDelay, r, "Data.Delay");
}

double requireSampleRate(const MYSOFA_HRTF& hrtf)
{
    const double rate = hrtf.DataSamplingRate.values[0];
    // Written as a negated range so that a NaN rate, which fails both comparisons, is refused too.
    if (!(rate >= lowestSampleRate && rate <= highestSampleRate))
        throw RefusedSet(format("The sample rate, %g Hz, is outside 8 kHz to 384 kHz.", rate));
    return rate;
}

// A delay stored apart is added back in front of the response; only whole samples keep it exact.
std::size_t delayOf(const MYSOFA_HRTF& hrtf, std::size_t measurement, int ear, double rate)
{
    if (hrtf.DataDelay.values == nullptr)
        return 0;
    // An array of R delays is shared by every measurement; otherwise delays are laid out
    // measurement by measurement, ears inside.
    const auto index = hrtf.DataDelay.elements == hrtf.R ? std::size_t(ear) : measurement * hrtf.R + std::size_t(ear);
    const double delay = hrtf.DataDelay.values[index];
    // The negated range also refuses NaN; a delay of 12.0 is used as 12 samples, while 12.5 is
    // refused. The upper bound keeps the cast to size_t and the later length sum small.
    if (!(delay >= 0.0 && delay <= maxResponseSeconds * rate) || delay != std::floor(delay))
        throw RefusedSet(format("Measurement %g stores a delay of %g samples; only whole samples from 0 up can "
                                "be used.",
                                double(measurement + 1), delay));
    return std::size_t(delay);
}

// SOFA axes: x front, y left, z up (after libmysofa turned spherical positions into these).
Direction directionOf(const MYSOFA_HRTF& hrtf, std::size_t measurement)
{
    const auto* p = hrtf.SourcePosition.values + 3 * measurement;
    // Turns SOFA axes into the scene's: a source at SOFA's left, (0, 1, 0), becomes (-1, 0, 0),
    // and one straight ahead, (1, 0, 0), becomes (0, 1, 0).
    const Direction d{-double(p[1]), double(p[0]), double(p[2])};
    const auto length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    // A zero, infinite or NaN length leaves nothing that could be normalised into a direction.
    if (!std::isfinite(length) || length == 0.0)
        throw RefusedSet(format("Measurement %g has no direction (its source position is not a point away from "
                                "the listener).",
                                double(measurement + 1)));
    return normalised(d);
}
} // namespace

SofaSet::SofaSet(double sampleRate, std::size_t length, std::vector<Direction> measured, std::vector<float> samples)
    : rate(sampleRate), numSamples(length), directions(std::move(measured)), data(std::move(samples))
{
}

std::vector<double> SofaSet::response(std::size_t measurement, int ear) const
{
    const auto* first = samples(measurement, ear);
    return {first, first + numSamples};
}

const float* SofaSet::samples(std::size_t measurement, int ear) const
{
    // Responses lie measurement by measurement, left ear then right, each numSamples long; with
    // 300 samples the right ear of measurement 2 starts at (2 * 2 + 1) * 300 = 1500.
    return data.data() + (measurement * 2 + std::size_t(ear)) * numSamples;
}

SofaSet readSofaFile(const std::string& path)
{
    const auto hrtf = load(path);
    requireConvention(*hrtf);
    requireDimensions(*hrtf);
    const auto rate = requireSampleRate(*hrtf);

    const std::size_t m = hrtf->M, n = hrtf->N;
    std::size_t longestDelay = 0;
    // Every response gets room for the longest delay in the set so that all share one length; 256
    // samples with delays up to 40 give a length of 296.
    for (std::size_t i = 0; i < m; ++i)
        for (int ear = 0; ear < 2; ++ear)
            longestDelay = std::max(longestDelay, delayOf(*hrtf, i, ear, rate));
    const auto length = n + longestDelay;
    // At 48 kHz this allows at most 4800 samples.
    if (double(length) > maxResponseSeconds * rate)
        throw RefusedSet(format("The responses are %.1f ms long; at most %.0f ms can be used.",
                                1000.0 * double(length) / rate, 1000.0 * maxResponseSeconds));
    if (m * 2 * length > maxTotalSamples)
        throw RefusedSet(format("The set is too large: %g directions of %g samples.", double(m), double(length)));

    const auto* ir = hrtf->DataIR.values;
    // Only the first M * 2 * N values are scanned, the count requireDimensions confirmed.
    if (!std::all_of(ir, ir + m * 2 * n, [](float s) { return std::isfinite(s); }))
    {
        const auto bad = std::size_t(std::find_if(ir, ir + m * 2 * n, [](float s) { return !std::isfinite(s); }) - ir);
        // Dividing the bad value's index by the 2 * N values of one measurement gives its
        // zero-based number, printed from 1; with N = 256 the value at index 1200 belongs to
        // measurement 3.
        throw RefusedSet(format("Measurement %g holds a sample that is not a finite number.", double(bad / (2 * n) + 1)));
    }

    // Converts the source positions in place to Cartesian coordinates; directionOf reads them as
    // such, so this must come before it.
    mysofa_tocartesian(hrtf.get());
    std::vector<Direction> directions;
    // Zero-filled, so the samples before each shifted response and after its end stay silent.
    std::vector<float> samples(m * 2 * length, 0.0f);
    for (std::size_t i = 0; i < m; ++i)
    {
        directions.push_back(directionOf(*hrtf, i));
        for (int ear = 0; ear < 2; ++ear)
        {
            const auto* response = ir + (i * 2 + std::size_t(ear)) * n;
            // delayOf returns the same value as in the first pass, which already refused any
            // unusable delay.
            std::copy(response, response + n, samples.begin() + std::ptrdiff_t((i * 2 + std::size_t(ear)) * length +
                                                                               delayOf(*hrtf, i, ear, rate)));
        }
    }
    return SofaSet(rate, length, std::move(directions), std::move(samples));
}

} // namespace brisel::hrir
