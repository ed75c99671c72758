/*
 * Wraps FFTW's single-precision real-to-complex and complex-to-real transforms of one size.
 * Storage comes from fftwf_malloc, zeroed, and is released through the Free deleter. The
 * constructor plans both directions on scratch arrays under the planner lock, and the destructor
 * destroys them under the same lock. forward and inverse then run those plans on the caller's
 * arrays through FFTW's new-array execute calls.
 */
#include "dsp/convolution/RealFft.h"
#include "dsp/convolution/FftwPlannerLock.h"

#include <fftw3.h>

#include <algorithm>
#include <cstring>
#include <new>

namespace brisel
{
namespace
{
void* allocateZeroed(std::size_t bytes)
{
    // At least one byte, so that a null result can only mean the allocation failed; memset still
    // clears just the bytes asked for.
    auto* memory = fftwf_malloc(std::max<std::size_t>(bytes, 1));
    if (memory == nullptr)
        throw std::bad_alloc();
    std::memset(memory, 0, bytes);
    return memory;
}

// The interleaved std::complex<float> layout is FFTW's fftwf_complex.
fftwf_complex* asFftw(std::complex<float>* spectrum)
{
    return reinterpret_cast<fftwf_complex*>(spectrum);
}
} // namespace

struct RealFft::Plans
{
    fftwf_plan forward = nullptr;
    fftwf_plan inverse = nullptr;
};

void RealFft::Free::operator()(void* memory) const noexcept
{
    fftwf_free(memory);
}

RealFft::Samples RealFft::allocateSamples(int count)
{
    // count floats, for example 1024 floats are 4096 bytes.
    return Samples(static_cast<float*>(allocateZeroed(sizeof(float) * std::size_t(count))));
}

RealFft::Spectrum RealFft::allocateSpectrum(int count)
{
    return Spectrum(static_cast<std::complex<float>*>(allocateZeroed(sizeof(std::complex<float>) * std::size_t(count))));
}

RealFft::RealFft(int sizeToUse) : size(sizeToUse), plans(std::make_unique<Plans>())
{
    // These arrays exist only for planning and are freed when the constructor returns; the plans
    // are later applied to other arrays of the same alignment.
    auto time = allocateSamples(size);
    auto spectrum = allocateSpectrum(getNumBins());

    // Estimated plans: the same plan, and so the same arithmetic, on every run and machine.
    const std::lock_guard<std::mutex> lock(fftwPlannerLock());
    plans->forward = fftwf_plan_dft_r2c_1d(size, time.get(), asFftw(spectrum.get()), FFTW_ESTIMATE);
    plans->inverse = fftwf_plan_dft_c2r_1d(size, asFftw(spectrum.get()), time.get(), FFTW_ESTIMATE);
    // A failed plan is reported as std::bad_alloc, the same as failed storage.
    if (plans->forward == nullptr || plans->inverse == nullptr)
        throw std::bad_alloc();
}

RealFft::~RealFft()
{
    const std::lock_guard<std::mutex> lock(fftwPlannerLock());
    if (plans->forward != nullptr)
        fftwf_destroy_plan(plans->forward);
    if (plans->inverse != nullptr)
        fftwf_destroy_plan(plans->inverse);
}

void RealFft::forward(const float* time, std::complex<float>* spectrum) const noexcept
{
    // An out-of-place one-dimensional real transform leaves its input as it was.
    fftwf_execute_dft_r2c(plans->forward, const_cast<float*>(time), asFftw(spectrum));
}

void RealFft::inverse(std::complex<float>* spectrum, float* time) const noexcept
{
    fftwf_execute_dft_c2r(plans->inverse, asFftw(spectrum), time);
}

} // namespace brisel
