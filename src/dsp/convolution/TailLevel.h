#pragma once
// A level of a convolution's tail, worked on while the input arrives. At each hop boundary its newest
// window is complete; within criticalSamples after it the level transforms that window, finishes the
// sums and adds the new output, which is due no earlier, to the output accumulator; by the end of the
// hop it has summed the older windows' part of the next window's output ahead of time. The work comes
// in steps of about one transform each, each with the time by which it must be done; the convolver
// runs them in deadline order within an even share per call (earliest deadline first), so that the
// tail levels together cost about the same in every call.
// Owned by the convolver: construction on a preparing thread (it allocates), the rest on the
// processing thread, never allocating.

#include "dsp/convolution/InputHistory.h"
#include "dsp/convolution/OutputAccumulator.h"
#include "dsp/convolution/PartitionLevel.h"

#include <cstdint>

namespace brisel
{

class TailLevel
{
public:
    TailLevel(const PartitionLevel::Responses& responses, int numInputs, int numOutputs,
              const ConvolutionPlan::Level& level);

    /** Forgets all input; the current hop began at time 0. */
    void reset() noexcept;

    /** The level's work per sample, in ConvolutionPlan's cost units. */
    double getLoadPerSample() const noexcept { return totalCost / level.getLevel().hop; }

    /** Whether work of the current hop is left. The input it needs has arrived. */
    bool hasStepLeft() const noexcept { return next < steps.size(); }
    /** The time by which the next step must be done, and its cost (with a step left). */
    std::int64_t getNextDeadline() const noexcept { return boundary + steps[next].deadline; }
    double getNextCost() const noexcept { return steps[next].cost; }

    void runNextStep(const InputHistory& history, OutputAccumulator& output) noexcept;

    /** Once the input up to now has arrived: if now ends the current hop (every step is done by
        then), the next hop begins. */
    void beginHopIfDue(std::int64_t now) noexcept;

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
        int pair; // of inputs or outputs
        int firstTerm, endTerm; // of a sum's products
        double cost;
        int deadline; // samples after the hop boundary
    };

    void addStep(const Step& step);
    /** Splits a sum of numTerms products into pieces of about pieceCost, each streaming whole spectra. */
    void addSums(Step::Kind kind, int pair, int numTerms, double cost, double pieceCost, int deadline);

    PartitionLevel level;
    const int numInputs, numOutputs;
    std::vector<Step> steps; // in the order they run
    double totalCost = 0.0;
    std::size_t next = 0;
    std::int64_t boundary = 0; // where the current hop began
};

} // namespace brisel
