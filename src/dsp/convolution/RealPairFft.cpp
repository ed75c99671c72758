#include "dsp/convolution/RealPairFft.h"
#include "dsp/convolution/FftwPlannerLock.h"

#include <fftw3.h>

#include <algorithm>
#include <cstring>
#include <new>

namespace brisel
{
namespace
{
// Four floats at a time, the width every x86-64 and ARM processor reverses in one instruction.
constexpr int blockSize = 4;
using Block = float __attribute__((vector_size(blockSize * sizeof(float))));

inline void load(Block& block, const float* memory) noexcept
{
    std::memcpy(&block, memory, sizeof(Block));
}

/** memory[3], memory[2], memory[1], memory[0]. */
inline void loadReversed(Block& block, const float* memory) noexcept
{
    load(block, memory);
    block = __builtin_shufflevector(block, block, 3, 2, 1, 0);
}

inline void store(float* memory, const Block& block) noexcept
{
    std::memcpy(memory, &block, sizeof(Block));
}

inline void storeReversed(float* memory, const Block& block) noexcept
{
    const Block reversed = __builtin_shufflevector(block, block, 3, 2, 1, 0);
    store(memory, reversed);
}

fftwf_plan planSplitTransform(int size, float* inputRe, float* inputIm, float* outputRe, float* outputIm)
{
    // Out of place: FFTW's in-place complex transforms copy through a buffer and take three times as long
    // at small sizes. Estimated, so that every run uses the same plan and the same arithmetic.
    fftwf_iodim dimension{size, 1, 1};
    return fftwf_plan_guru_split_dft(1, &dimension, 0, nullptr, inputRe, inputIm, outputRe, outputIm, FFTW_ESTIMATE);
}
} // namespace

struct RealPairFft::Plans
{
    fftwf_plan forward = nullptr;
    fftwf_plan inverse = nullptr;
};

RealPairFft::RealPairFft(int sizeToUse)
    : size(sizeToUse), inputA(allocateAlignedFloats(size)), inputB(allocateAlignedFloats(size)),
      spectrumRe(allocateAlignedFloats(size)), spectrumIm(allocateAlignedFloats(size)),
      inverseRe(allocateAlignedFloats(size)), inverseIm(allocateAlignedFloats(size)),
      signalA(allocateAlignedFloats(size)), signalB(allocateAlignedFloats(size)), plans(std::make_unique<Plans>())
{
    const std::lock_guard<std::mutex> lock(fftwPlannerLock());
    plans->forward = planSplitTransform(size, inputA.get(), inputB.get(), spectrumRe.get(), spectrumIm.get());
    // The inverse is the forward transform with real and imaginary parts swapped on both sides.
    plans->inverse = planSplitTransform(size, inverseIm.get(), inverseRe.get(), signalB.get(), signalA.get());
    if (plans->forward == nullptr || plans->inverse == nullptr)
        throw std::bad_alloc();
}

RealPairFft::~RealPairFft()
{
    const std::lock_guard<std::mutex> lock(fftwPlannerLock());
    if (plans->forward != nullptr)
        fftwf_destroy_plan(plans->forward);
    if (plans->inverse != nullptr)
        fftwf_destroy_plan(plans->inverse);
}

void RealPairFft::forward(const float* a, const float* b, int numSamples, SplitSpectrum& spectrumA,
                          SplitSpectrum* spectrumB) noexcept
{
    std::copy(a, a + numSamples, inputA.get());
    std::fill(inputA.get() + numSamples, inputA.get() + size, 0.0f);
    if (b != nullptr)
        std::copy(b, b + numSamples, inputB.get());
    std::fill(inputB.get() + (b != nullptr ? numSamples : 0), inputB.get() + size, 0.0f);

    fftwf_execute(plans->forward);

    // With Z the transform of a + ib: 2A(k) = Z(k) + conj Z(-k) and 2B(k) = -i (Z(k) - conj Z(-k)), where
    // Z(-k) is Z(size - k), read backwards a block at a time. At 0 and size / 2 both are real.
    const auto* re = spectrumRe.get();
    const auto* im = spectrumIm.get();
    const auto unpack = [&](int k)
    {
        spectrumA.real(0, k) = re[k] + re[size - k];
        spectrumA.imag(0, k) = im[k] - im[size - k];
        if (spectrumB != nullptr)
        {
            spectrumB->real(0, k) = im[k] + im[size - k];
            spectrumB->imag(0, k) = re[size - k] - re[k];
        }
    };

    const auto middle = size / 2;
    spectrumA.real(0, 0) = 2.0f * re[0];
    spectrumA.imag(0, 0) = 2.0f * re[middle];
    if (spectrumB != nullptr)
    {
        spectrumB->real(0, 0) = 2.0f * im[0];
        spectrumB->imag(0, 0) = 2.0f * im[middle];
    }
    for (int k = 1; k < std::min(blockSize, getNumBins()); ++k)
        unpack(k);

    // Blocks start at multiples of four and so never straddle a chunk.
    int k = blockSize;
    for (; k + blockSize <= getNumBins(); k += blockSize)
    {
        Block reK, imK, reMirror, imMirror;
        load(reK, re + k);
        load(imK, im + k);
        loadReversed(reMirror, re + size - k - (blockSize - 1));
        loadReversed(imMirror, im + size - k - (blockSize - 1));
        store(&spectrumA.real(0, k), reK + reMirror);
        store(&spectrumA.imag(0, k), imK - imMirror);
        if (spectrumB != nullptr)
        {
            store(&spectrumB->real(0, k), imK + imMirror);
            store(&spectrumB->imag(0, k), reMirror - reK);
        }
    }
    for (; k < getNumBins(); ++k)
        unpack(k);
}

void RealPairFft::inverse(const SplitSpectrumPair& spectra) noexcept
{
    // W = A + iB over the whole circle: W(k) = A(k) + iB(k) up to the middle, and from the conjugate
    // symmetry of A and B, W(size - k) = conj A(k) + i conj B(k), written backwards a block at a time.
    auto* re = inverseRe.get();
    auto* im = inverseIm.get();
    const auto pack = [&](int k)
    {
        const auto ar = spectra.real(0, k), ai = spectra.imag(0, k), br = spectra.real(1, k), bi = spectra.imag(1, k);
        re[k] = ar - bi;
        im[k] = ai + br;
        re[size - k] = ar + bi;
        im[size - k] = br - ai;
    };

    // The two real bins, from bin 0.
    const auto middle = size / 2;
    re[0] = spectra.real(0, 0);
    im[0] = spectra.real(1, 0);
    re[middle] = spectra.imag(0, 0);
    im[middle] = spectra.imag(1, 0);
    for (int k = 1; k < std::min(blockSize, getNumBins()); ++k)
        pack(k);

    int k = blockSize;
    for (; k + blockSize <= getNumBins(); k += blockSize)
    {
        Block reA, imA, reB, imB;
        load(reA, &spectra.real(0, k));
        load(imA, &spectra.imag(0, k));
        load(reB, &spectra.real(1, k));
        load(imB, &spectra.imag(1, k));
        store(re + k, reA - imB);
        store(im + k, imA + reB);
        storeReversed(re + size - k - (blockSize - 1), reA + imB);
        storeReversed(im + size - k - (blockSize - 1), reB - imA);
    }
    for (; k < getNumBins(); ++k)
        pack(k);

    fftwf_execute(plans->inverse);
}

} // namespace brisel
