#pragma once
// Arithmetic on the complex spectra of the frequency-domain convolvers, written on the float pairs so
// that the compiler vectorises it. Any thread; no allocation.

#include <algorithm>
#include <complex>

namespace brisel::spectrum
{

/** sum[k] += a[k] * b[k] for k = 0 ... numBins - 1. */
inline void multiplyAdd(std::complex<float>* sum, const std::complex<float>* a, const std::complex<float>* b,
                        int numBins) noexcept
{
    auto* s = reinterpret_cast<float*>(sum);
    const auto* x = reinterpret_cast<const float*>(a);
    const auto* y = reinterpret_cast<const float*>(b);
    for (int k = 0; k < 2 * numBins; k += 2)
    {
        s[k] += x[k] * y[k] - x[k + 1] * y[k + 1];
        s[k + 1] += x[k] * y[k + 1] + x[k + 1] * y[k];
    }
}

/** sum[k] += a[k] for k = 0 ... numBins - 1. */
inline void add(std::complex<float>* sum, const std::complex<float>* a, int numBins) noexcept
{
    auto* s = reinterpret_cast<float*>(sum);
    const auto* x = reinterpret_cast<const float*>(a);
    for (int k = 0; k < 2 * numBins; ++k)
        s[k] += x[k];
}

inline void clear(std::complex<float>* spectrum, int numBins) noexcept
{
    std::fill(spectrum, spectrum + numBins, std::complex<float>());
}

} // namespace brisel::spectrum
