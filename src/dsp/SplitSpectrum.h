#pragma once
// Half spectra of real signals held as separate real and imaginary parts, each padded with zeros to a
// whole number of eight-bin chunks, so that products of spectra run on full vector registers. Plain
// storage: whoever owns one decides the threads; nothing here allocates after construction.

#include <memory>

namespace brisel
{

/** Memory aligned for FFTW's and the vector units' widest loads; zeroed when allocated. */
struct AlignedFree
{
    void operator()(void* memory) const noexcept;
};
using AlignedFloats = std::unique_ptr<float[], AlignedFree>;
/** count floats, all zero. Throws std::bad_alloc. */
AlignedFloats allocateAlignedFloats(int count);

class SplitSpectrum
{
public:
    static constexpr int binsPerChunk = 8;

    /** Storage for numBins complex bins, all zero. */
    explicit SplitSpectrum(int numBins);

    int getNumBins() const noexcept { return numBins; }
    /** Bins rounded up to whole chunks; the bins past getNumBins() stay zero. */
    int getPaddedBins() const noexcept { return paddedBins; }

    float* real() noexcept { return storage.get(); }
    float* imag() noexcept { return storage.get() + paddedBins; }
    const float* real() const noexcept { return storage.get(); }
    const float* imag() const noexcept { return storage.get() + paddedBins; }

    void clear() noexcept;
    /** Copies another spectrum of the same size. */
    void copyFrom(const SplitSpectrum& other) noexcept;

private:
    int numBins, paddedBins;
    AlignedFloats storage;
};

/** One product of a sum: a signal's spectrum times the responses to one or two outputs, each given by
    its real part (SplitSpectrum::real()); the imaginary part follows getPaddedBins() floats later. */
struct SpectrumProduct
{
    const float* signal;
    const float* responseA;
    const float* responseB; // null when only sumA is wanted

    SpectrumProduct() = default;
    SpectrumProduct(const SplitSpectrum& x, const SplitSpectrum& hA, const SplitSpectrum* hB) noexcept
        : signal(x.real()), responseA(hA.real()), responseB(hB != nullptr ? hB->real() : nullptr)
    {
    }
};

/** sumA += the sum of signal * responseA over the terms and, when sumB is given, sumB += the sum of
    signal * responseB; every spectrum of one size. Bin 0 holds two real bins (see
    RealPairFft::getNumBins) and is multiplied part by part. Both sums in one pass, so that each signal
    is read once. */
void multiplyAdd(const SpectrumProduct* terms, int numTerms, SplitSpectrum& sumA, SplitSpectrum* sumB) noexcept;

} // namespace brisel
