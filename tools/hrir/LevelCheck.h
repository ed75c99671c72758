// Checks that a response keeps the measured level: the magnitude of its frequency response is
// compared with the measured one, also after the convolution engine has adapted it to a lower
// processing rate.
#pragma once

#include <vector>

namespace brisel::hrir
{

inline constexpr double lowestCheckedHz = 200.0;
inline constexpr double highestCheckedHz = 16000.0;

/** |H(f)| of a response at one frequency. */
double magnitudeAt(const std::vector<double>& response, double sampleRate, double frequency);

/** What the plug-in's convolution engine (JUCE's dsp::Convolution, Normalise::no) makes of a
    response given at a higher rate than it processes at: a second-order low-pass at the processing
    rate's Nyquist frequency, linear interpolation at the new rate and a gain of the rate ratio. */
std::vector<double> asConvolutionEngineUses(const std::vector<double>& response, double responseRate,
                                            double processingRate);

struct DeviationRange
{
    double lowestDb = 0.0;
    double highestDb = 0.0;
};

/** Range of 20 log10(|candidate| / |reference|) over 1/48-octave steps from 200 Hz to 16 kHz. */
DeviationRange magnitudeDeviation(const std::vector<double>& reference, double referenceRate,
                                  const std::vector<double>& candidate, double candidateRate);

} // namespace brisel::hrir
