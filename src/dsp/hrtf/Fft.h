#pragma once

// A plain radix-2 fast Fourier transform in double precision: the generator needs spectra and a
// cepstrum, and must give the same bytes on every run, so it carries its own small transform.

#include <complex>
#include <vector>

namespace brisel::hrir
{

/** In place; the size must be a power of two (throws std::invalid_argument otherwise). Forward:
    X[k] = sum x[n] e^(-2 pi i k n / N); inverse: the same with +i, divided by N. */
void fft(std::vector<std::complex<double>>& data, bool inverse = false);

/** The spectrum of a real signal zero-padded to `size` samples (a power of two), all `size` bins. */
std::vector<std::complex<double>> spectrumOf(const std::vector<double>& signal, std::size_t size);

} // namespace brisel::hrir
