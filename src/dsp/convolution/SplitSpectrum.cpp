#include "dsp/convolution/SplitSpectrum.h"

#include <fftw3.h>

#include <algorithm>
#include <cstring>
#include <new>

namespace brisel
{

void AlignedFree::operator()(void* memory) const noexcept
{
    fftwf_free(memory);
}

AlignedFloats allocateAlignedFloats(int count)
{
    const auto bytes = sizeof(float) * std::size_t(std::max(count, 1));
    auto* memory = fftwf_malloc(bytes);
    if (memory == nullptr)
        throw std::bad_alloc();
    std::memset(memory, 0, bytes);
    return AlignedFloats(static_cast<float*>(memory));
}

template <int numSpectra>
SplitSpectra<numSpectra>::SplitSpectra(int bins)
    : numBins(bins), numChunks((bins + binsPerChunk - 1) / binsPerChunk),
      storage(allocateAlignedFloats(numChunks * floatsPerChunk))
{
}

template <int numSpectra>
void SplitSpectra<numSpectra>::clear() noexcept
{
    std::fill(storage.get(), storage.get() + numChunks * floatsPerChunk, 0.0f);
}

template <int numSpectra>
void SplitSpectra<numSpectra>::copyFrom(const SplitSpectra& other) noexcept
{
    std::copy(other.storage.get(), other.storage.get() + numChunks * floatsPerChunk, storage.get());
}

template class SplitSpectra<1>;
template class SplitSpectra<2>;

namespace
{
constexpr int lanes = SplitSpectrum::binsPerChunk;

// Eight floats, the width of one chunk's real or imaginary parts; GCC and Clang lower it to whatever
// vector registers the target has. Moved in and out with memcpy, which compiles to plain vector loads
// and stores.
using Vector = float __attribute__((vector_size(lanes * sizeof(float))));

inline __attribute__((always_inline)) void load(Vector& vector, const float* memory) noexcept
{
    std::memcpy(&vector, memory, sizeof(Vector));
}

inline __attribute__((always_inline)) void store(float* memory, const Vector& vector) noexcept
{
    std::memcpy(memory, &vector, sizeof(Vector));
}

/** A pair's chunk in registers: the first spectrum's real and imaginary parts, then the second's. */
struct PairChunk
{
    Vector aRe, aIm, bRe, bIm;
};

inline __attribute__((always_inline)) void loadPair(PairChunk& chunk, const float* memory) noexcept
{
    load(chunk.aRe, memory);
    load(chunk.aIm, memory + lanes);
    load(chunk.bRe, memory + 2 * lanes);
    load(chunk.bIm, memory + 3 * lanes);
}

inline __attribute__((always_inline)) void storePair(float* memory, const PairChunk& chunk) noexcept
{
    store(memory, chunk.aRe);
    store(memory + lanes, chunk.aIm);
    store(memory + 2 * lanes, chunk.bRe);
    store(memory + 3 * lanes, chunk.bIm);
}

/** sum += the signal's chunk x times the responses' chunk h. */
inline __attribute__((always_inline)) void addProduct(PairChunk& sum, const float* x, const float* h) noexcept
{
    Vector xr, xi;
    load(xr, x);
    load(xi, x + lanes);
    PairChunk response;
    loadPair(response, h);
    sum.aRe += xr * response.aRe - xi * response.aIm;
    sum.aIm += xr * response.aIm + xi * response.aRe;
    sum.bRe += xr * response.bRe - xi * response.bIm;
    sum.bIm += xr * response.bIm + xi * response.bRe;
}

constexpr int signalChunkFloats = SplitSpectrum::floatsPerChunk;
constexpr int pairChunkFloats = SplitSpectrumPair::floatsPerChunk;

/** Short spectra: each chunk's sums stay in registers while every term is added. */
inline __attribute__((always_inline)) void sumChunkByChunk(const SpectrumProduct* terms, int numTerms, float* sums,
                                                           int numChunks) noexcept
{
    for (int chunk = 0; chunk < numChunks; ++chunk)
    {
        PairChunk sum;
        loadPair(sum, sums + chunk * pairChunkFloats);
        for (int t = 0; t < numTerms; ++t)
            addProduct(sum, terms[t].signal + chunk * signalChunkFloats, terms[t].responses + chunk * pairChunkFloats);
        storePair(sums + chunk * pairChunkFloats, sum);
    }
}

/** Long spectra: each term streams through once. */
inline __attribute__((always_inline)) void sumTermByTerm(const SpectrumProduct* terms, int numTerms, float* sums,
                                                         int numChunks) noexcept
{
    for (int t = 0; t < numTerms; ++t)
    {
        const auto* x = terms[t].signal;
        const auto* h = terms[t].responses;
        for (int chunk = 0; chunk < numChunks; ++chunk)
        {
            PairChunk sum;
            loadPair(sum, sums + chunk * pairChunkFloats);
            addProduct(sum, x + chunk * signalChunkFloats, h + chunk * pairChunkFloats);
            storePair(sums + chunk * pairChunkFloats, sum);
        }
    }
}

// Up to this many chunks a chunk's sums are kept in registers while the terms are added.
constexpr int shortSpectrumChunks = 16;

/** The loops behind multiplyAdd, compiled once per instruction set. */
inline __attribute__((always_inline)) void multiplyAddChunks(const SpectrumProduct* terms, int numTerms,
                                                             SplitSpectrumPair& sums) noexcept
{
    if (sums.getNumChunks() <= shortSpectrumChunks)
        sumChunkByChunk(terms, numTerms, sums.data(), sums.getNumChunks());
    else
        sumTermByTerm(terms, numTerms, sums.data(), sums.getNumChunks());
}

void multiplyAddBaseline(const SpectrumProduct* terms, int numTerms, SplitSpectrumPair& sums) noexcept
{
    multiplyAddChunks(terms, numTerms, sums);
}

using MultiplyAdd = decltype(&multiplyAddBaseline);

// Most of the convolution's time is spent in these loops: processors with AVX2 and FMA get a copy of
// them that handles a whole chunk per instruction, picked once when the library loads.
#if defined(__GNUC__) && defined(__x86_64__)
__attribute__((target("avx2,fma"))) void multiplyAddAvx2(const SpectrumProduct* terms, int numTerms,
                                                        SplitSpectrumPair& sums) noexcept
{
    multiplyAddChunks(terms, numTerms, sums);
}

MultiplyAdd pickMultiplyAdd() noexcept
{
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma") ? multiplyAddAvx2 : multiplyAddBaseline;
}
#else
MultiplyAdd pickMultiplyAdd() noexcept
{
    return multiplyAddBaseline;
}
#endif

const MultiplyAdd multiplyAddHere = pickMultiplyAdd();
} // namespace

void multiplyAdd(const SpectrumProduct* terms, int numTerms, SplitSpectrumPair& sums) noexcept
{
    multiplyAddHere(terms, numTerms, sums);

    // Bin 0 went through as one complex number; as two real ones each part multiplies only its own:
    // re += xr hr and im += xi hi, where the complex product added xr hr - xi hi and xr hi + xi hr.
    for (int t = 0; t < numTerms; ++t)
    {
        const auto xr = terms[t].signal[0], xi = terms[t].signal[lanes];
        for (int s = 0; s < 2; ++s)
        {
            const auto hr = terms[t].responses[2 * s * lanes], hi = terms[t].responses[(2 * s + 1) * lanes];
            sums.real(s, 0) += xi * hi;
            sums.imag(s, 0) += xi * hi - xr * hi - xi * hr;
        }
    }
}

} // namespace brisel
