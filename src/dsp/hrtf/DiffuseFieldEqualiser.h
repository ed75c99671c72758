#pragma once

// Diffuse-field equalisation of a measured head-related set. A measurement holds, besides the head,
// the measuring loudspeaker and microphone and the dummy head's ear-canal resonance; headphones bring
// their own. What all directions share, the power average over the sphere (the diffuse-field
// response), is taken out by one minimum-phase filter applied to every response of both ears, so
// interaural time and level differences and the differences between directions stay as measured.
//
// Method: diffuse-field equalisation as in H. Møller, "Fundamentals of binaural technology", Applied
// Acoustics 36 (1992) 171-218: the reference is the power average over all directions, here weighted
// by the solid angle each measured direction stands for, over both ears, smoothed to third octaves.
// Its inverse, with the boost limited and rolled off outside the measured band, is made minimum-phase
// through the real cepstrum (A. V. Oppenheim and R. W. Schafer, "Discrete-Time Signal Processing",
// 3rd ed., Pearson 2010, ch. 13). The publishers of the MIT KEMAR set also offer a diffuse-field
// equalised version of it (W. G. Gardner and K. D. Martin, "HRTF measurements of a KEMAR", JASA 97 (6),
// 1995).

#include "dsp/hrtf/MeasuredResponses.h"

#include <vector>

namespace brisel::hrir
{

class DiffuseFieldEqualiser
{
public:
    /** A measured direction stands for the sphere around it up to this far, in degrees: the sets measure
        every 5 to 10 degrees, and a region without measurements (below the head) must not weigh in. */
    static constexpr double maxCellRadiusDegrees = 10.0;

    /** Designs the filter from every measurement of the set. */
    explicit DiffuseFieldEqualiser(const MeasuredResponses& set);

    /** The minimum-phase correction filter, at the set's sample rate. */
    const std::vector<double>& filter() const { return correction; }

    /** The response convolved with the correction filter (length of both added, minus one). */
    std::vector<double> equalise(const std::vector<double>& response) const;

    /** Third-octave smoothed diffuse-field power response of the raw set at a frequency in hertz, in
        decibels (0 dB: a unit gain). */
    double diffuseFieldDb(double frequency) const;

    /** The magnitude the correction filter was designed to have at a frequency in hertz, in decibels. */
    double targetDb(double frequency) const;

    /** The correction's gain that only makes up for the set's arbitrary level, in decibels; boosts
        are limited beyond it. */
    double calibrationGainDb() const { return calibrationDb; }

private:
    double binOf(double frequency) const;

    double sampleRate;
    double calibrationDb = 0.0;
    std::vector<double> smoothedPower; // bins 0 ... N/2 of the design transform
    std::vector<double> target;        // dB, same bins
    std::vector<double> correction;
};

} // namespace brisel::hrir
