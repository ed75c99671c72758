#pragma once
// A delay line read at a delay that may change with every sample and need not be a whole number of
// samples: a 16-tap windowed-sinc interpolator (WindowedSinc, tabulated in 1024 fractional steps) reads
// between the stored samples. A delay that glides from one value to another shifts the pitch a little,
// as a moving source does, with no step in the output.
//
// prepare and reset belong to the thread that owns the line outside processing (allocation in
// prepare only); write and read run on the audio thread: no allocation, no locks.

#include <vector>

namespace brisel
{

class FractionalDelayLine
{
public:
    /** Taps each side of the read position: the least delay read exactly, in samples. */
    static constexpr int halfTaps = 8;

    /** maxDelaySamples: the longest delay to be read (>= halfTaps); maxBlockSize: the most samples
        written between two reads. */
    void prepare(double maxDelaySamples, int maxBlockSize);

    /** Clears the stored signal. */
    void reset() noexcept;

    /** Appends numSamples (at most maxBlockSize) to the line. */
    void write(const float* input, int numSamples) noexcept;

    /** Reads the last numSamples written, each delayed: sample i (0 ... numSamples - 1) by
        startDelay + (endDelay - startDelay) * (i + 1) / numSamples samples, so the last one is at
        endDelay. Delays are clamped to halfTaps ... maxDelaySamples. */
    void read(float* output, int numSamples, double startDelay, double endDelay) const noexcept;

    /** A whole signal delayed by delaySamples (>= 0) through the same interpolator, as the line would
        play it: longer by the delay and the interpolator's reach. Allocates: not for the audio thread. */
    static std::vector<float> delayed(const std::vector<float>& signal, double delaySamples);

    /** Heap bytes held. */
    std::size_t getMemoryBytes() const noexcept { return buffer.capacity() * sizeof(float); }

private:
    std::vector<float> buffer; // the newest samples at the end of a region that is moved down when full
    int capacity = 0;
    int history = 0;  // samples kept behind the newest block
    int writeEnd = 0; // one past the newest sample
    double maxDelay = 0.0;
};

} // namespace brisel
