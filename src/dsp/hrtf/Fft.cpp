/*
 * Computes an in-place, iterative radix-2 FFT for power-of-two sizes. It reorders the data by
 * bit-reversed index, then runs butterfly stages of doubling length that share one twiddle table.
 * The inverse uses twiddles of opposite sign and divides by n. spectrumOf zero-pads a real signal
 * to the given size and transforms it forward.
 */
#include "dsp/hrtf/Fft.h"

#include <cmath>
#include <stdexcept>
#include <utility>

namespace brisel::hrir
{

void fft(std::vector<std::complex<double>>& data, bool inverse)
{
    const auto n = data.size();
    // n & (n - 1) clears the lowest set bit, so it is zero only for powers of two: 8 & 7 is 0, 12
    // & 11 is 8. A size of 0 also throws.
    if (n == 0 || (n & (n - 1)) != 0)
        throw std::invalid_argument("FFT size is not a power of two");

    // j holds i's bit reversal, advanced by adding one from the top bit down. Swapping only when i
    // < j swaps each pair once: for n = 8, 1 swaps with 4 and 3 with 6.
    for (std::size_t i = 1, j = 0; i < n; ++i)
    {
        auto bit = n >> 1;
        for (; (j & bit) != 0; bit >>= 1)
            j ^= bit;
        j |= bit;
        if (i < j)
            std::swap(data[i], data[j]);
    }

    // One table for every stage: the twiddle of step k in a stage of `length` points is entry
    // k * n / length, bit for bit, since scaling by powers of two is exact.
    constexpr double twoPi = 6.283185307179586;
    const auto sign = inverse ? 1.0 : -1.0;
    // Only n / 2 entries are needed, since a stage of length L uses k < L/2 at stride n/L. For n =
    // 1 the table is empty and no stage runs.
    std::vector<std::complex<double>> twiddles(n / 2);
    for (std::size_t k = 0; k < n / 2; ++k)
        twiddles[k] = std::polar(1.0, sign * twoPi * double(k) / double(n));

    for (std::size_t length = 2; length <= n; length <<= 1)
    {
        const auto half = length / 2;
        const auto stride = n / length;
        for (std::size_t start = 0; start < n; start += length)
            for (std::size_t k = 0; k < half; ++k)
            {
                const auto odd = data[start + k + half] * twiddles[k * stride];
                data[start + k + half] = data[start + k] - odd;
                data[start + k] += odd;
            }
    }

    // The 1/n scaling makes a forward transform followed by an inverse one return the input.
    if (inverse)
        for (auto& value : data)
            value /= double(n);
}

std::vector<std::complex<double>> spectrumOf(const std::vector<double>& signal, std::size_t size)
{
    // A shorter signal is zero-padded to size; a longer one throws.
    if (signal.size() > size)
        throw std::invalid_argument("signal longer than the transform");
    std::vector<std::complex<double>> spectrum(size);
    for (std::size_t i = 0; i < signal.size(); ++i)
        spectrum[i] = signal[i];
    fft(spectrum);
    return spectrum;
}

} // namespace brisel::hrir
