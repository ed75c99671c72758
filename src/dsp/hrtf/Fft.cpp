#include "dsp/hrtf/Fft.h"

#include <cmath>
#include <stdexcept>
#include <utility>

namespace brisel::hrir
{

void fft(std::vector<std::complex<double>>& data, bool inverse)
{
    const auto n = data.size();
    if (n == 0 || (n & (n - 1)) != 0)
        throw std::invalid_argument("FFT size is not a power of two");

    for (std::size_t i = 1, j = 0; i < n; ++i)
    {
        auto bit = n >> 1;
        for (; (j & bit) != 0; bit >>= 1)
            j ^= bit;
        j |= bit;
        if (i < j)
            std::swap(data[i], data[j]);
    }

    constexpr double twoPi = 6.283185307179586;
    const auto sign = inverse ? 1.0 : -1.0;
    for (std::size_t length = 2; length <= n; length <<= 1)
    {
        const auto half = length / 2;
        for (std::size_t k = 0; k < half; ++k)
        {
            const auto twiddle = std::polar(1.0, sign * twoPi * double(k) / double(length));
            for (std::size_t start = 0; start < n; start += length)
            {
                const auto odd = data[start + k + half] * twiddle;
                data[start + k + half] = data[start + k] - odd;
                data[start + k] += odd;
            }
        }
    }

    if (inverse)
        for (auto& value : data)
            value /= double(n);
}

std::vector<std::complex<double>> spectrumOf(const std::vector<double>& signal, std::size_t size)
{
    if (signal.size() > size)
        throw std::invalid_argument("signal longer than the transform");
    std::vector<std::complex<double>> spectrum(size);
    for (std::size_t i = 0; i < signal.size(); ++i)
        spectrum[i] = signal[i];
    fft(spectrum);
    return spectrum;
}

} // namespace brisel::hrir
