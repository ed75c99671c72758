#pragma once

// One source's distance attenuation as the panner applies it: a broadband gain and a high-shelf EQ.
// The distance attenuation manager owns one per possible source and writes them on the message
// thread; the panner reads them on the audio thread (gain lock-free, coefficients under the spin lock).

#include <juce_dsp/juce_dsp.h>

#include <atomic>
#include <utility>

namespace brisel
{

template <typename FloatType>
struct DistanceAttParam
{
    using CoefficientsPtr = typename juce::dsp::IIR::Coefficients<FloatType>::Ptr;

    /** Message thread. Holds the lock only for the pointer exchange; the previous coefficients are
        released after it, outside the lock. */
    void replaceCoefficients(CoefficientsPtr newCoefficients)
    {
        CoefficientsPtr previous;
        {
            const juce::SpinLock::ScopedLockType scopedLock(lock);
            previous = std::exchange(coefficients, std::move(newCoefficients));
        }
    }

    juce::SpinLock lock;                       // guards coefficients
    CoefficientsPtr coefficients;              // the source's current EQ
    std::atomic<FloatType> gain{FloatType(1)}; // the source's current level factor
};

} // namespace brisel
