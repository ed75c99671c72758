#pragma once
// Band-limited interpolation of a sampled signal at any time between its samples: the ideal low-pass
// (sinc) kernel shortened by a Kaiser window (J. F. Kaiser, "Nonrecursive digital filter design using
// the I0-sinh window function", Proc. IEEE ISCAS 1974; J. O. Smith, "Digital Audio Resampling Home
// Page", CCRMA, for the tabulated form). The kernel is tabulated once, finely, at construction
// (allocates); evaluating it is const and allocation-free, for any thread.

#include <vector>

namespace brisel
{

class WindowedSinc
{
public:
    /** zeroCrossings: kernel half-width in zero crossings (taps each side at cutoff 1). cutoff: the
        pass band's edge (-6 dB) as a fraction of the Nyquist frequency, 0 < cutoff <= 1. beta: the
        Kaiser window's shape (about 5 for 40 dB stop-band rejection, 8 for 80 dB). */
    WindowedSinc(int zeroCrossings, double cutoff, double beta, int pointsPerCrossing);

    /** The kernel at x samples from its centre, interpolated between table points; 0 beyond the
        half-width. Its taps at integer spacing sum to about 1 (unit gain at DC). */
    float operator()(double x) const noexcept;

    /** Kernel half-width in samples: zeroCrossings / cutoff. */
    double getHalfWidth() const noexcept { return halfWidth; }

    /** Samples the kernel at the taps first - fraction, first + 1 - fraction, ... (count of them) into
        taps, scaled so that they sum to 1. */
    void sampleTaps(double fraction, int first, int count, float* taps) const noexcept;

    /** `length` samples of `input` read from `startPosition` (in input samples, may be fractional and
        negative) in steps of `step` input samples: output n is the input at startPosition + n * step,
        band-limited to the kernel's pass band (scaled by step for a step above 1, so that the pass
        band keeps its level). Samples outside the input count as 0. Allocates the result. */
    std::vector<float> resample(const float* input, int inputLength, double startPosition, double step,
                                int length) const;

private:
    double halfWidth;
    double cutoff;
    double pointsPerSample;
    std::vector<float> table; // the kernel from 0 to halfWidth, one side
};

/** The kernel measured responses are resampled and read between samples with: pass band to 0.9 of the
    Nyquist frequency, about 80 dB rejection, 32 zero crossings each side. Made on first use. */
const WindowedSinc& responseInterpolator();

} // namespace brisel
