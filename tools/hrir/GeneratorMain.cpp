// vantor-hrir-generator: makes the eight binaural responses of the cube corners (resources/hrir) from
// a measured SOFA set, diffuse-field equalised (see DiffuseFieldEqualiser.h), and the whole set with
// its equaliser for the direct headphone output (FullSetFiles.h); prints the chosen directions, the
// equalisation and a level check, and fails when a check fails.
//
//   vantor-hrir-generator <sofa file> <output directory>

#include "BroadcastWaveFile.h"
#include "EarAssignment.h"
#include "FullSetFiles.h"
#include "LevelCheck.h"
#include "SofaResponses.h"
#include "dsp/hrtf/CubeCorners.h"
#include "dsp/hrtf/DiffuseFieldEqualiser.h"
#include "dsp/hrtf/Resampler.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

namespace brisel::hrir
{
namespace
{
// The corner files are written at the rate the renderer's corner responses use.
constexpr int outputRate = cornerResponseRate;
// Fixed length of every corner file; asWritten throws if a resampled response would need more.
constexpr int outputFrames = 32768;
// Only the deviation at this rate decides whether a corner passes; 44.1 and 96 kHz are printed for
// information.
constexpr double checkedProcessingRate = 48000.0;
// Limit in dB, applied to both the lowest and the highest deviation.
constexpr double allowedDeviationDb = 1.0;

struct EarPair
{
    std::vector<double> left, right;
};

// measurements must be in the order of cubeCorners, as chooseMeasurements returns them. Each
// corner gives its own verdict and all must agree. The function returns -1 only when there are no
// corners.
int findLeftReceiver(const SofaResponses& set, const std::vector<std::size_t>& measurements)
{
    std::printf("interaural delay (receiver 1 behind receiver 0):\n");
    int leftReceiver = -1;
    for (std::size_t c = 0; c < cubeCorners.size(); ++c)
    {
        const auto m = measurements[c];
        // Receiver 0 is passed first, so a positive delay means receiver 1 hears the wave later.
        const auto delay = interauralDelaySeconds(set.response(m, 0), set.response(m, 1), set.sampleRate());
        const auto receiver = leftEarReceiver(isLeft(cubeCorners[c]), delay);
        std::printf("  %s  %+7.1f us -> left ear is receiver %d\n", cubeCorners[c].fileName, delay * 1e6,
                    receiver);
        if (leftReceiver >= 0 && receiver != leftReceiver)
            throw std::runtime_error("the corners disagree about which receiver is the left ear");
        leftReceiver = receiver;
    }
    return leftReceiver;
}

std::vector<std::size_t> chooseMeasurements(const SofaResponses& set)
{
    std::printf("directions (azimuth positive to the right, degrees):\n");
    std::vector<std::size_t> measurements;
    for (const auto& corner : cubeCorners)
    {
        // The closest measured direction stands in for each corner; the printed error is the angle
        // between the two.
        const auto m = set.nearestMeasurement(corner.direction);
        const auto measured = set.direction(m);
        std::printf("  %s  wanted az %+7.2f el %+6.2f  measured #%zu az %+7.2f el %+6.2f  error %.2f\n",
                    corner.fileName, azimuthDegrees(corner.direction), elevationDegrees(corner.direction), m,
                    azimuthDegrees(measured), elevationDegrees(measured),
                    angleBetweenDegrees(corner.direction, measured));
        measurements.push_back(m);
    }
    return measurements;
}

DeviationRange widest(const DeviationRange& a, const DeviationRange& b)
{
    // The union of two ranges, so one pair of numbers covers both ears.
    return {std::min(a.lowestDb, b.lowestDb), std::max(a.highestDb, b.highestDb)};
}

// Deviation of what is heard at the processing rate from the measured magnitude, both ears.
DeviationRange renderedDeviation(const EarPair& measured, const EarPair& made, double measuredRate,
                                 double processingRate)
{
    // The reference stays at the measured rate, while the made response first goes through the
    // engine's resampling, so the result is what the plug-in would play.
    const auto deviation = [&](const std::vector<double>& reference, const std::vector<double>& response)
    {
        return magnitudeDeviation(reference, measuredRate,
                                  asConvolutionEngineUses(response, outputRate, processingRate),
                                  processingRate);
    };
    return widest(deviation(measured.left, made.left), deviation(measured.right, made.right));
}

// Zero-padded to the file's length, rounded to float: the checks see what the file holds.
std::vector<double> asWritten(std::vector<double> response)
{
    if (response.size() > std::size_t(outputFrames))
        throw std::runtime_error("resampled response longer than the file");
    response.resize(std::size_t(outputFrames), 0.0);
    for (auto& sample : response)
        sample = double(float(sample));
    return response;
}

double peak(const EarPair& pair)
{
    double p = 0.0;
    // Largest absolute sample of either ear; makeCorner requires it to stay below 1.0.
    for (const auto* response : {&pair.left, &pair.right})
        for (auto v : *response)
            p = std::max(p, std::abs(v));
    return p;
}

std::string describe(const Direction& measured)
{
    // The 256-byte buffer keeps the text within the bext description field.
    char text[256];
    std::snprintf(text, sizeof text,
                  "MIT Media Lab KEMAR HRIR, normal pinna (Bill Gardner, Keith Martin, 1994); "
                  "measured at azimuth %+.1f deg (positive right), elevation %+.1f deg; "
                  "diffuse-field equalised; 192 kHz",
                  azimuthDegrees(measured), elevationDegrees(measured));
    return text;
}

// Level: besides the equalisation, the only gain is the rate ratio applied in resampleResponse, so the
// 192 kHz response has the equalised frequency response. The plug-in's convolution engine, given the
// response at its own rate, resamples it to the processing rate and multiplies it by 192000 /
// processing rate, which gives that level back; its own low-pass costs 0.7 dB at 16 kHz when
// processing at 48 kHz.
bool makeCorner(const SofaResponses& set, const DiffuseFieldEqualiser& equaliser, const CubeCorner& corner,
                std::size_t m, int leftReceiver, const std::string& outputDirectory)
{
    // Equalisation happens at the measured rate, before resampling, and leftReceiver maps the
    // receivers to ears.
    const EarPair measured{equaliser.equalise(set.response(m, leftReceiver)),
                           equaliser.equalise(set.response(m, 1 - leftReceiver))};
    const EarPair made{asWritten(resampleResponse(measured.left, set.sampleRate(), outputRate)),
                       asWritten(resampleResponse(measured.right, set.sampleRate(), outputRate))};

    // Deviation of the written response at the output rate itself; it is printed only.
    const auto atOutputRate =
        widest(magnitudeDeviation(measured.left, set.sampleRate(), made.left, outputRate),
               magnitudeDeviation(measured.right, set.sampleRate(), made.right, outputRate));
    const auto at48k = renderedDeviation(measured, made, set.sampleRate(), checkedProcessingRate);
    const auto at44k = renderedDeviation(measured, made, set.sampleRate(), 44100.0);
    const auto at96k = renderedDeviation(measured, made, set.sampleRate(), 96000.0);
    std::printf("  %s  192k %+.3f..%+.3f  48k %+.3f..%+.3f  (44.1k %+.3f..%+.3f, 96k %+.3f..%+.3f)  "
                "peak %.3f\n",
                corner.fileName, atOutputRate.lowestDb, atOutputRate.highestDb, at48k.lowestDb,
                at48k.highestDb, at44k.lowestDb, at44k.highestDb, at96k.lowestDb, at96k.highestDb,
                peak(made));

    // The file is written whether or not the checks pass; the result only sets the exit status.
    writeFile(outputDirectory + "/" + corner.fileName,
              encodeBroadcastWave({{made.left, made.right}, outputRate, outputFrames,
                                   describe(set.direction(m)), "MIT Media Lab KEMAR HRTF"}));

    // A pass needs both ends of the 48 kHz range within 1 dB and a peak below 1.0. For example, a
    // range of -0.7..+0.4 dB with a peak of 0.9 passes.
    return std::abs(at48k.lowestDb) <= allowedDeviationDb &&
           std::abs(at48k.highestDb) <= allowedDeviationDb && peak(made) < 1.0;
}

void printEqualisation(const DiffuseFieldEqualiser& equaliser, double sampleRate)
{
    std::printf("diffuse-field equalisation, dB (third-octave smoothed average over all directions and "
                "both ears; correction designed; correction made), calibration gain %+.1f dB:\n",
                equaliser.calibrationGainDb());
    // Octave steps from 31.25 Hz up to below Nyquist. At 44100 Hz that is 31.25, 62.5, ... 16000
    // Hz, ten lines in all.
    for (auto f = 31.25; f < sampleRate / 2.0; f *= 2.0)
        std::printf("  %6.0f Hz  average %+6.1f  target %+6.1f  filter %+6.1f\n", f,
                    equaliser.diffuseFieldDb(f), equaliser.targetDb(f),
                    20.0 * std::log10(magnitudeAt(equaliser.filter(), sampleRate, f)));
}

int run(const std::string& sofaPath, const std::string& outputDirectory)
{
    // The steps run in a fixed order: choose the corners, settle the left ear from them, build the
    // equaliser from the whole set, then make the corners and the full set.
    const SofaResponses set(sofaPath);
    std::printf("%s: %zu measurements at %.0f Hz\n", sofaPath.c_str(), set.numMeasurements(),
                set.sampleRate());

    const auto measurements = chooseMeasurements(set);
    const auto leftReceiver = findLeftReceiver(set, measurements);
    const DiffuseFieldEqualiser equaliser(set);
    printEqualisation(equaliser, set.sampleRate());

    std::printf("magnitude deviation from the equalised response, %.0f Hz to %.0f Hz, dB, both ears "
                "(limit +-%.1f dB at 48 kHz):\n",
                lowestCheckedHz, highestCheckedHz, allowedDeviationDb);
    auto allPassed = true;
    for (std::size_t c = 0; c < cubeCorners.size(); ++c)
        allPassed =
            makeCorner(set, equaliser, cubeCorners[c], measurements[c], leftReceiver, outputDirectory) &&
            allPassed;

    // The full set is written whatever the corner checks found.
    writeFullSet(set, leftReceiver, equaliser, outputDirectory);

    std::printf(allPassed ? "all checks passed\n" : "CHECK FAILED\n");
    // A failed check exits with 1, the same status main gives for an exception.
    return allPassed ? 0 : 1;
}
} // namespace
} // namespace brisel::hrir

int main(int argc, char** argv)
{
    // Status 2 marks wrong usage, apart from 1 for errors and failed checks.
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: %s <sofa file> <output directory>\n", argv[0]);
        return 2;
    }
    try
    {
        // Any std::exception from loading, checking or writing ends here with status 1; files
        // written before it remain on disk.
        return brisel::hrir::run(argv[1], argv[2]);
    }
    catch (const std::exception& e)
    {
        std::fprintf(stderr, "error: %s\n", e.what());
        return 1;
    }
}
