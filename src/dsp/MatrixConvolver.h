#pragma once
// Convolves every input channel with one impulse response per output channel and sums per output:
// out(o) = sum over i of h(i, o) * in(i), with no latency. Uniformly partitioned overlap-save in the
// frequency domain: each input's transform serves every output, the products are summed per output
// before one inverse transform per output, and the current partial partition is transformed on every
// call, so each output sample leaves in the call its input arrived in.
// prepare and reset belong to the thread that owns the convolver outside processing; process runs on
// the audio thread, never allocates and never waits.

#include "dsp/RealFft.h"

#include <vector>

namespace brisel
{

class MatrixConvolver
{
public:
    /** responses[i * numOutputs + o]: the response from input i to output o; all of one length of at
        least 1 sample. partitionSize: samples per partition, a power of two of at least 1. */
    void prepare(const std::vector<std::vector<float>>& responses, int numInputs, int numOutputs,
                 int partitionSize);

    /** Forgets all input history: the tails end now. */
    void reset() noexcept;

    /** inputs: getNumInputs() channels, outputs: getNumOutputs() channels, numSamples each; an output
        channel may be an input channel, since every input sample is read before the outputs are written. */
    void process(const float* const* inputs, float* const* outputs, int numSamples) noexcept;

    int getNumInputs() const noexcept { return numInputs; }
    int getNumOutputs() const noexcept { return numOutputs; }
    int getPartitionSize() const noexcept { return partitionSize; }
    int getNumPartitions() const noexcept { return numPartitions; }

    /** Heap bytes held for processing. */
    std::size_t getWorkingMemoryBytes() const noexcept;

private:
    void processPartial(const float* const* inputs, float* const* outputs, int offset, int numSamples) noexcept;
    void finishPartition() noexcept;
    std::complex<float>* responseSpectrum(int input, int output, int partition) const noexcept;

    int numInputs = 0, numOutputs = 0;
    int partitionSize = 0, numPartitions = 0, numBins = 0;
    std::unique_ptr<RealFft> fft;

    std::vector<RealFft::Spectrum> responseSpectra; // [input][output][partition], scaled for the inverse
    std::vector<RealFft::Samples> inputWindows;     // [input]: the previous partition, then the current one
    std::vector<RealFft::Spectrum> inputSpectra;    // [input]: of the current window
    std::vector<RealFft::Spectrum> pastSpectra;     // [input][age]: windows of finished partitions, a ring
    std::vector<RealFft::Spectrum> pastSums;        // [output]: what finished partitions add to this one
    RealFft::Spectrum outputSpectrum;
    RealFft::Samples outputWindow;
    int newestPast = 0;
    int position = 0; // samples of the current partition already received
};

} // namespace brisel
