#pragma once
// Convolves every input channel with one impulse response per output channel and sums per output:
// out(o) = sum over i of h(i, o) * in(i), with no latency and about the same cost in every call. The
// responses are split as a ConvolutionPlan says: a head of partitions of about the call size, whose
// current partial window is transformed on every call, so that each output sample leaves in the call
// its input arrived in; then tail levels of longer partitions (TailLevel), worked on a hop later in
// even steps over the calls in between. Each transform of an input serves every output, and the
// products are summed per output before one inverse transform per pair of outputs.
// Any number of inputs and outputs: the headphone renderer runs 8 in and 2 out; a renderer of single
// sources runs 1 in and 2 out.
// prepare and reset belong to the thread that owns the convolver outside processing; process runs on
// the processing thread, never allocates and never waits.

#include "dsp/convolution/ConvolutionPlan.h"
#include "dsp/convolution/InputHistory.h"
#include "dsp/convolution/OutputAccumulator.h"
#include "dsp/convolution/PartitionLevel.h"
#include "dsp/convolution/TailLevel.h"

#include <memory>
#include <vector>

namespace brisel
{

class MatrixConvolver
{
public:
    using Responses = PartitionLevel::Responses;

    /** responses[i * numOutputs + o]: the response from input i to output o, at least 1 sample (they
        may differ in length; the shorter count as zero-padded). maximumBlockSize: the longest call
        expected (>= 1); longer calls also work, in pieces. Allocates; throws std::bad_alloc. */
    void prepare(const Responses& responses, int numInputs, int numOutputs, int maximumBlockSize);

    /** Forgets all input history: the tails end now. */
    void reset() noexcept;

    /** inputs: getNumInputs() channels, outputs: getNumOutputs() channels, numSamples (>= 0) each; an
        output channel may be an input channel, since every input sample of a call is read before the
        outputs are written. */
    void process(const float* const* inputs, float* const* outputs, int numSamples) noexcept;

    int getNumInputs() const noexcept { return numInputs; }
    int getNumOutputs() const noexcept { return numOutputs; }
    const ConvolutionPlan& getPlan() const noexcept { return plan; }

    /** Heap bytes held for processing. */
    std::size_t getWorkingMemoryBytes() const noexcept;

private:
    void processPiece(const float* const* inputs, float* const* outputs, int offset, int count) noexcept;
    /** The tail levels' work once count more samples have arrived. */
    void runTailSteps(int count) noexcept;

    int numInputs = 0, numOutputs = 0;
    ConvolutionPlan plan;
    std::unique_ptr<PartitionLevel> head;
    std::vector<std::unique_ptr<TailLevel>> tails;
    InputHistory history;
    OutputAccumulator ahead; // the tails' output, until its time comes
    std::int64_t now = 0;    // samples since the last reset
    int position = 0;        // samples of the head's current partition already received
    double tailLoadPerSample = 0.0, credit = 0.0; // in ConvolutionPlan's cost units
};

} // namespace brisel
