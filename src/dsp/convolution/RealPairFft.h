#pragma once
// Transforms two real signals at once through one complex FFT of one fixed power-of-two size, on FFTW's
// single-precision split-array transforms: the first signal is the real part, the second the imaginary
// part, and the two half spectra are separated afterwards. FFTW's complex transforms use the vector
// units and its real ones mostly do not, so this is two to four times faster than two real transforms
// at the sizes of a low-latency convolution.
// Construction and destruction plan under a process-wide lock (FFTW's planner is not thread-safe), so
// any thread may make or drop one; forward and inverse never allocate and may run on the audio thread.

#include "dsp/convolution/SplitSpectrum.h"

#include <memory>

namespace brisel
{

class RealPairFft
{
public:
    /** size: the transform length in samples, a power of two of at least 2. */
    explicit RealPairFft(int size);
    ~RealPairFft();

    int getSize() const noexcept { return size; }
    /** Bins of a half spectrum: size / 2. Bin 0 holds the two real-valued bins, 0 Hz as its real part
        and half the rate as its imaginary part, so that products of spectra stay on whole vectors (see
        multiplyAdd). */
    int getNumBins() const noexcept { return size / 2; }

    /** Transforms a and b, each numSamples (<= getSize()) samples long and zero after that, into twice
        their half spectra. b may be null (a silent signal), and so may spectrumB. */
    void forward(const float* a, const float* b, int numSamples, SplitSpectrum& spectrumA,
                 SplitSpectrum* spectrumB) noexcept;

    /** Inverse of a pair of half spectra, unnormalised: the results are getSize() times each signal. */
    void inverse(const SplitSpectrumPair& spectra) noexcept;

    /** The last inverse's two signals, getSize() samples each. */
    const float* getSignalA() const noexcept { return signalA.get(); }
    const float* getSignalB() const noexcept { return signalB.get(); }

private:
    struct Plans;
    const int size;
    // FFTW runs a split-array plan on other arrays only if their spacing matches; each plan keeps its own.
    AlignedFloats inputA, inputB, spectrumRe, spectrumIm, inverseRe, inverseIm, signalA, signalB;
    std::unique_ptr<Plans> plans;
};

} // namespace brisel
