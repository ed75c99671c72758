#pragma once
// Half spectra of real signals in chunks of eight bins: a chunk holds the eight real parts, then the
// eight imaginary parts, of one spectrum or, for a pair, of the first and then of the second. The bins
// are padded with zeros to whole chunks, so that products of spectra run on full vector registers, and
// a product reads one stream per operand, as memory prefetchers like it. Plain storage: whoever owns
// one decides the threads; nothing here allocates after construction.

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

/** numSpectra (1 or 2) half spectra of one size, chunk by chunk. */
template <int numSpectra>
class SplitSpectra
{
public:
    static constexpr int binsPerChunk = 8;
    static constexpr int floatsPerChunk = 2 * binsPerChunk * numSpectra;

    /** Storage for numBins complex bins of each spectrum, all zero. */
    explicit SplitSpectra(int numBins);

    int getNumBins() const noexcept { return numBins; }
    int getNumChunks() const noexcept { return numChunks; }

    /** Bin k of spectrum s: its real part, and its imaginary part binsPerChunk floats later. */
    float& real(int s, int k) noexcept { return storage[std::size_t(offsetOf(s, k))]; }
    const float& real(int s, int k) const noexcept { return storage[std::size_t(offsetOf(s, k))]; }
    float& imag(int s, int k) noexcept { return storage[std::size_t(offsetOf(s, k) + binsPerChunk)]; }
    const float& imag(int s, int k) const noexcept { return storage[std::size_t(offsetOf(s, k) + binsPerChunk)]; }
    float* data() noexcept { return storage.get(); }
    const float* data() const noexcept { return storage.get(); }

    void clear() noexcept;
    /** Copies spectra of the same size. */
    void copyFrom(const SplitSpectra& other) noexcept;

private:
    static int offsetOf(int s, int k) noexcept
    {
        return k / binsPerChunk * floatsPerChunk + s * 2 * binsPerChunk + k % binsPerChunk;
    }

    int numBins, numChunks;
    AlignedFloats storage;
};

using SplitSpectrum = SplitSpectra<1>;
/** The spectra of an output pair, or the responses to one. */
using SplitSpectrumPair = SplitSpectra<2>;

extern template class SplitSpectra<1>;
extern template class SplitSpectra<2>;

/** One product of a sum: a signal's spectrum times its responses to an output pair. */
struct SpectrumProduct
{
    const float* signal;    // SplitSpectrum::data()
    const float* responses; // SplitSpectrumPair::data()
};

/** sums += the sum over the terms of signal times responses, for both outputs of the pair; every
    spectrum of one size. Bin 0 holds two real bins (see RealPairFft::getNumBins) and is multiplied part
    by part. */
void multiplyAdd(const SpectrumProduct* terms, int numTerms, SplitSpectrumPair& sums) noexcept;

} // namespace brisel
