#include "dsp/SplitSpectrum.h"

#include <fftw3.h>

#include <algorithm>
#include <cstring>
#include <new>

namespace brisel
{
namespace
{
// Eight floats, the width of one chunk; GCC and Clang lower it to whatever vector registers the target
// has. Moved in and out with memcpy, which compiles to plain vector loads and stores.
using Chunk = float __attribute__((vector_size(SplitSpectrum::binsPerChunk * sizeof(float))));
} // namespace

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

SplitSpectrum::SplitSpectrum(int bins)
    : numBins(bins), paddedBins((bins + binsPerChunk - 1) / binsPerChunk * binsPerChunk),
      storage(allocateAlignedFloats(2 * paddedBins))
{
}

void SplitSpectrum::clear() noexcept
{
    std::fill(storage.get(), storage.get() + 2 * paddedBins, 0.0f);
}

void SplitSpectrum::copyFrom(const SplitSpectrum& other) noexcept
{
    std::copy(other.storage.get(), other.storage.get() + 2 * paddedBins, storage.get());
}

namespace
{
/** One spectrum's real and imaginary parts, as raw pointers the compiler may keep in registers. */
template <typename Float>
struct Parts
{
    Float* __restrict re;
    Float* __restrict im;
};

/** A spectrum from its real part and the distance to its imaginary part. */
inline __attribute__((always_inline)) Parts<const float> partsOf(const float* real, int stride) noexcept
{
    return {real, real + stride};
}

inline __attribute__((always_inline)) void loadChunk(Chunk& re, Chunk& im, Parts<const float> from, int bin) noexcept
{
    std::memcpy(&re, from.re + bin, sizeof(Chunk));
    std::memcpy(&im, from.im + bin, sizeof(Chunk));
}

inline __attribute__((always_inline)) void storeChunk(Parts<float> to, int bin, const Chunk& re, const Chunk& im) noexcept
{
    std::memcpy(to.re + bin, &re, sizeof(Chunk));
    std::memcpy(to.im + bin, &im, sizeof(Chunk));
}

inline __attribute__((always_inline)) void addProduct(Chunk& re, Chunk& im, const Chunk& xr, const Chunk& xi,
                                                      Parts<const float> h, int bin) noexcept
{
    Chunk hr, hi;
    loadChunk(hr, hi, h, bin);
    re += xr * hr - xi * hi;
    im += xr * hi + xi * hr;
}

/** Short spectra: each chunk's sums stay in registers while every term is added. */
template <bool hasSecondSum>
inline __attribute__((always_inline)) void sumChunkByChunk(const SpectrumProduct* terms, int numTerms, int stride,
                                                           Parts<float> outA, Parts<float> outB, int firstChunk,
                                                           int endChunk) noexcept
{
    for (int chunk = firstChunk; chunk < endChunk; ++chunk)
    {
        const auto bin = chunk * SplitSpectrum::binsPerChunk;
        Chunk reA, imA, reB{}, imB{}, xr, xi;
        loadChunk(reA, imA, {outA.re, outA.im}, bin);
        if constexpr (hasSecondSum)
            loadChunk(reB, imB, {outB.re, outB.im}, bin);
        for (int t = 0; t < numTerms; ++t)
        {
            loadChunk(xr, xi, partsOf(terms[t].signal, stride), bin);
            addProduct(reA, imA, xr, xi, partsOf(terms[t].responseA, stride), bin);
            if constexpr (hasSecondSum)
                addProduct(reB, imB, xr, xi, partsOf(terms[t].responseB, stride), bin);
        }
        storeChunk(outA, bin, reA, imA);
        if constexpr (hasSecondSum)
            storeChunk(outB, bin, reB, imB);
    }
}

/** Long spectra: each term streams through once, as the memory's prefetchers like it. */
template <bool hasSecondSum>
inline __attribute__((always_inline)) void sumTermByTerm(const SpectrumProduct* terms, int numTerms, int stride,
                                                         Parts<float> outA, Parts<float> outB, int firstChunk,
                                                         int endChunk) noexcept
{
    for (int t = 0; t < numTerms; ++t)
    {
        const auto x = partsOf(terms[t].signal, stride);
        const auto hA = partsOf(terms[t].responseA, stride);
        const auto hB = hasSecondSum ? partsOf(terms[t].responseB, stride) : Parts<const float>{nullptr, nullptr};
        for (int chunk = firstChunk; chunk < endChunk; ++chunk)
        {
            const auto bin = chunk * SplitSpectrum::binsPerChunk;
            Chunk re, im, xr, xi;
            loadChunk(xr, xi, x, bin);
            loadChunk(re, im, {outA.re, outA.im}, bin);
            addProduct(re, im, xr, xi, hA, bin);
            storeChunk(outA, bin, re, im);
            if constexpr (hasSecondSum)
            {
                loadChunk(re, im, {outB.re, outB.im}, bin);
                addProduct(re, im, xr, xi, hB, bin);
                storeChunk(outB, bin, re, im);
            }
        }
    }
}

// Up to this many chunks the sums of a chunk fit the registers' reach in L1 and are kept there.
constexpr int shortSpectrumChunks = 16;

/** The loops behind multiplyAdd, compiled once per instruction set. */
template <bool hasSecondSum>
inline __attribute__((always_inline)) void multiplyAddChunks(const SpectrumProduct* terms, int numTerms,
                                                             SplitSpectrum& sumA, SplitSpectrum* sumB) noexcept
{
    const auto firstChunk = 0, endChunk = sumA.getPaddedBins() / SplitSpectrum::binsPerChunk;
    const auto stride = sumA.getPaddedBins();
    const Parts<float> outA{sumA.real(), sumA.imag()};
    const Parts<float> outB{hasSecondSum ? sumB->real() : nullptr, hasSecondSum ? sumB->imag() : nullptr};
    if (endChunk - firstChunk <= shortSpectrumChunks)
        sumChunkByChunk<hasSecondSum>(terms, numTerms, stride, outA, outB, firstChunk, endChunk);
    else
        sumTermByTerm<hasSecondSum>(terms, numTerms, stride, outA, outB, firstChunk, endChunk);
}

void multiplyAddBaseline(const SpectrumProduct* terms, int numTerms, SplitSpectrum& sumA, SplitSpectrum* sumB) noexcept
{
    if (sumB != nullptr)
        multiplyAddChunks<true>(terms, numTerms, sumA, sumB);
    else
        multiplyAddChunks<false>(terms, numTerms, sumA, sumB);
}

using MultiplyAdd = decltype(&multiplyAddBaseline);

// Most of the convolution's time is spent in these loops: processors with AVX2 and FMA get a copy of
// them that handles a whole chunk per instruction, picked once when the library loads.
#if defined(__GNUC__) && defined(__x86_64__)
__attribute__((target("avx2,fma"))) void multiplyAddAvx2(const SpectrumProduct* terms, int numTerms,
                                                        SplitSpectrum& sumA, SplitSpectrum* sumB) noexcept
{
    if (sumB != nullptr)
        multiplyAddChunks<true>(terms, numTerms, sumA, sumB);
    else
        multiplyAddChunks<false>(terms, numTerms, sumA, sumB);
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

void multiplyAdd(const SpectrumProduct* terms, int numTerms, SplitSpectrum& sumA, SplitSpectrum* sumB) noexcept
{
    multiplyAddHere(terms, numTerms, sumA, sumB);

    // Bin 0 went through as one complex number; as two real ones each part multiplies only its own:
    // re += xr hr and im += xi hi, where the complex product added xr hr - xi hi and xr hi + xi hr.
    const auto stride = sumA.getPaddedBins();
    const auto correct = [stride](SplitSpectrum& sum, const float* x, const float* h)
    {
        const auto xr = x[0], xi = x[stride], hr = h[0], hi = h[stride];
        sum.real()[0] += xi * hi;
        sum.imag()[0] += xi * hi - xr * hi - xi * hr;
    };
    for (int t = 0; t < numTerms; ++t)
    {
        correct(sumA, terms[t].signal, terms[t].responseA);
        if (sumB != nullptr)
            correct(*sumB, terms[t].signal, terms[t].responseB);
    }
}

} // namespace brisel
