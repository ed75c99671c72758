#include "dsp/RealPairFft.h"

#include <fftw3.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <new>

namespace brisel
{
namespace
{
std::mutex& plannerLock()
{
    static std::mutex lock;
    return lock;
}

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
      signalA(allocateAlignedFloats(size)), signalB(allocateAlignedFloats(size)), silence(allocateAlignedFloats(size)),
      plans(std::make_unique<Plans>())
{
    const std::lock_guard<std::mutex> lock(plannerLock());
    plans->forward = planSplitTransform(size, inputA.get(), inputB.get(), spectrumRe.get(), spectrumIm.get());
    // The inverse is the forward transform with real and imaginary parts swapped on both sides.
    plans->inverse = planSplitTransform(size, inverseIm.get(), inverseRe.get(), signalB.get(), signalA.get());
    if (plans->forward == nullptr || plans->inverse == nullptr)
        throw std::bad_alloc();
}

RealPairFft::~RealPairFft()
{
    const std::lock_guard<std::mutex> lock(plannerLock());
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

    // With Z the transform of a + ib: 2A(k) = Z(k) + conj Z(-k) and 2B(k) = -i (Z(k) - conj Z(-k)); Z(-k)
    // is Z(size - k), read backwards a block at a time. At 0 and size / 2 both are real.
    const auto* re = spectrumRe.get();
    const auto* im = spectrumIm.get();
    auto* ar = spectrumA.real();
    auto* ai = spectrumA.imag();
    auto* br = spectrumB != nullptr ? spectrumB->real() : nullptr;
    auto* bi = spectrumB != nullptr ? spectrumB->imag() : nullptr;
    const auto middle = size / 2;
    ar[0] = 2.0f * re[0];
    ai[0] = 2.0f * re[middle];
    if (br != nullptr)
    {
        br[0] = 2.0f * im[0];
        bi[0] = 2.0f * im[middle];
    }

    int k = 1;
    for (; k + blockSize <= getNumBins(); k += blockSize)
    {
        Block reK, imK, reMirror, imMirror;
        load(reK, re + k);
        load(imK, im + k);
        loadReversed(reMirror, re + size - k - (blockSize - 1));
        loadReversed(imMirror, im + size - k - (blockSize - 1));
        store(ar + k, reK + reMirror);
        store(ai + k, imK - imMirror);
        if (br != nullptr)
        {
            store(br + k, imK + imMirror);
            store(bi + k, reMirror - reK);
        }
    }
    for (; k < getNumBins(); ++k)
    {
        ar[k] = re[k] + re[size - k];
        ai[k] = im[k] - im[size - k];
        if (br != nullptr)
        {
            br[k] = im[k] + im[size - k];
            bi[k] = re[size - k] - re[k];
        }
    }
}

void RealPairFft::inverse(const SplitSpectrum& a, const SplitSpectrum* b) noexcept
{
    // W = A + iB over the whole circle: W(k) = A(k) + iB(k) up to the middle, and from the conjugate
    // symmetry of A and B, W(size - k) = conj A(k) + i conj B(k), written backwards a block at a time.
    auto* re = inverseRe.get();
    auto* im = inverseIm.get();
    const auto* ar = a.real();
    const auto* ai = a.imag();
    const auto* br = b != nullptr ? b->real() : silence.get();
    const auto* bi = b != nullptr ? b->imag() : silence.get();

    // The two real bins, from bin 0.
    const auto middle = size / 2;
    re[0] = ar[0];
    im[0] = br[0];
    re[middle] = ai[0];
    im[middle] = bi[0];

    int k = 1;
    for (; k + blockSize <= getNumBins(); k += blockSize)
    {
        Block reA, imA, reB, imB;
        load(reA, ar + k);
        load(imA, ai + k);
        load(reB, br + k);
        load(imB, bi + k);
        store(re + k, reA - imB);
        store(im + k, imA + reB);
        storeReversed(re + size - k - (blockSize - 1), reA + imB);
        storeReversed(im + size - k - (blockSize - 1), reB - imA);
    }
    for (; k < getNumBins(); ++k)
    {
        re[k] = ar[k] - bi[k];
        im[k] = ai[k] + br[k];
        re[size - k] = ar[k] + bi[k];
        im[size - k] = br[k] - ai[k];
    }

    fftwf_execute(plans->inverse);
}

} // namespace brisel
