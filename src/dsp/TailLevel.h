#pragma once
// A level of a convolution's tail, worked on while the input arrives. At each hop boundary its newest
// window is complete; within criticalSamples after it the level transforms that window, finishes the
// sums and adds the new output, which is due no earlier, to the output accumulator; in the rest of the
// hop it sums the older windows' part of the next window's output ahead of time. Both parts run in
// steps of about one transform each, spread in proportion to the samples that arrive, so that every
// call carries an even share of the level's work.
// Owned by the convolver: construction on a preparing thread (it allocates), the rest on the
// processing thread, never allocating.

#include "dsp/InputHistory.h"
#include "dsp/OutputAccumulator.h"
#include "dsp/PartitionLevel.h"

#include <cstdint>

namespace brisel
{

class TailLevel
{
public:
    TailLevel(const PartitionLevel::Responses& responses, int numInputs, int numOutputs,
              const ConvolutionPlan::Level& level);

    /** Forgets all input; the next hop boundary is one hop after time 0. */
    void reset() noexcept;

    /** Does the work due once the input up to (not including) now is in history: now is at most one
        hop past the last boundary, and every hop boundary and critical deadline is a value of now. */
    void advance(std::int64_t now, const InputHistory& history, OutputAccumulator& output) noexcept;

    std::size_t getWorkingMemoryBytes() const noexcept { return level.getWorkingMemoryBytes(); }

private:
    struct Step
    {
        enum Kind
        {
            transformInputs,
            sumNewest,
            inverseOutputs,
            sumAhead
        };
        Kind kind;
        int index; // input or output pair
        int firstChunk, endChunk;
        double cost;
    };

    /** Steps that run through work, splitting sums into pieces of about one transform's cost. */
    struct Part
    {
        std::vector<Step> steps;
        double total = 0.0, done = 0.0;
        std::size_t next = 0;

        void add(Step step);
        void addSums(Step::Kind kind, int pair, int numChunks, double cost, double pieceCost);
        void restart() noexcept;
    };

    void runUntil(Part& part, double target, const InputHistory& history, OutputAccumulator& output) noexcept;
    void run(const Step& step, const InputHistory& history, OutputAccumulator& output) noexcept;

    PartitionLevel level;
    const int numInputs, numOutputs;
    Part critical, ahead;
    std::int64_t boundary = 0; // the last hop boundary
};

} // namespace brisel
