#pragma once
// A real-to-complex FFT of one fixed power-of-two size, on FFTW's single-precision transforms.
// Construction and destruction plan under a process-wide lock (FFTW's planner is not thread-safe), so
// any thread may make or drop one; forward and inverse never allocate and may run on the audio thread.

#include <complex>
#include <memory>

namespace brisel
{

class RealFft
{
public:
    /** size: the transform length in samples, a power of two of at least 2. */
    explicit RealFft(int size);
    ~RealFft();

    int getSize() const noexcept { return size; }
    /** Number of complex bins of a spectrum: size / 2 + 1. */
    int getNumBins() const noexcept { return size / 2 + 1; }

    /** time: getSize() samples (kept); spectrum: getNumBins() bins. Both from allocate...(). */
    void forward(const float* time, std::complex<float>* spectrum) const noexcept;
    /** The unnormalised inverse (a forward then inverse scales by getSize()). Overwrites spectrum. */
    void inverse(std::complex<float>* spectrum, float* time) const noexcept;

    /** Zeroed storage with the alignment the transforms were planned for. */
    struct Free
    {
        void operator()(void* memory) const noexcept;
    };
    using Samples = std::unique_ptr<float[], Free>;
    using Spectrum = std::unique_ptr<std::complex<float>[], Free>;
    static Samples allocateSamples(int count);
    static Spectrum allocateSpectrum(int count);

private:
    struct Plans;
    const int size;
    std::unique_ptr<Plans> plans;
};

} // namespace brisel
