/*
 * Builds one tail level's per-hop work as a fixed list of steps, each with a cost and a deadline
 * counted from the hop boundary. The list holds input transforms per input pair, the newest-window
 * sums, the inverse transforms per output pair and, with more than one partition, the ahead sums.
 * beginHopIfDue moves the boundary, starts a new window in the PartitionLevel and rewinds the
 * list. runNextStep then runs the steps in list order on that shared PartitionLevel: it reads the
 * window that ended at the boundary and adds each inverse transform's valid samples to the
 * accumulator. totalCost is the sum of every step's cost, the level's work per hop.
 */
#include "dsp/convolution/TailLevel.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cmath>

namespace brisel
{

TailLevel::TailLevel(const PartitionLevel::Responses& responses, int inputs, int outputs,
                     const ConvolutionPlan::Level& levelToUse)
    : level(responses, inputs, outputs, levelToUse), numInputs(inputs), numOutputs(outputs)
{
    const auto& plan = level.getLevel();
    const auto bins = level.getNumBins();
    const auto transformCost = ConvolutionPlan::transformCost(level.getWindowSize());
    // Sums come in pieces of half a transform, to fill the calls around the transforms evenly.
    const auto pieceCost = 0.5 * transformCost;
    // Both outputs of a pair are summed in one pass, also when the last pair has one.
    constexpr int outputsPerPair = 2;

    // Pairs are counted by 2 * pair < count, which gives half the count rounded up: 3 inputs make
    // pairs 0 and 1, the second with a single input.
    for (int pair = 0; 2 * pair < numInputs; ++pair)
        addStep({Step::transformInputs, pair, 0, 0, transformCost, plan.criticalSamples});
    for (int pair = 0; 2 * pair < numOutputs; ++pair)
        addSums(Step::sumNewest, pair, level.getNumNewestTerms(),
                ConvolutionPlan::productCost(bins, numInputs * outputsPerPair), pieceCost, plan.criticalSamples);
    for (int pair = 0; 2 * pair < numOutputs; ++pair)
        addStep({Step::inverseOutputs, pair, 0, 0, transformCost, plan.criticalSamples});

    // The ahead sums are due by the end of the hop rather than within criticalSamples, and with a
    // single partition there are no older windows to sum.
    for (int pair = 0; 2 * pair < numOutputs && plan.numPartitions > 1; ++pair)
        addSums(Step::sumAhead, pair, level.getNumAheadTerms(),
                ConvolutionPlan::productCost(bins, numInputs * outputsPerPair * (plan.numPartitions - 1)), pieceCost,
                plan.hop);
}

void TailLevel::addStep(const Step& step)
{
    totalCost += step.cost;
    steps.push_back(step);
}

void TailLevel::addSums(Step::Kind kind, int pair, int numTerms, double cost, double pieceCost, int deadline)
{
    // Rounds the number of pieces and clamps it to 1 ... numTerms so that no piece is empty. For
    // cost 5, pieceCost 2 and 8 terms: lround(2.5) is 3 pieces, each costing 5 / 3.
    const auto pieces = juce::jlimit(1, numTerms, int(std::lround(cost / pieceCost)));
    // The term bounds come from the piece index by integer division, so the ranges tile 0 ...
    // numTerms without gaps or overlap: 8 terms in 3 pieces give 0-2, 2-5 and 5-8.
    for (int piece = 0; piece < pieces; ++piece)
        addStep({kind, pair, numTerms * piece / pieces, numTerms * (piece + 1) / pieces, cost / pieces, deadline});
}

void TailLevel::reset() noexcept
{
    level.reset();
    next = 0;
    boundary = 0;
}

void TailLevel::beginHopIfDue(std::int64_t now) noexcept
{
    // The hop is over once now is a whole hop past the boundary: with hop 1024 and boundary 0, now
    // 1023 returns and now 1024 starts a new hop at 1024.
    if (now - boundary < level.getLevel().hop)
        return;
    boundary = now;
    level.beginWindow();
    // Rewinding makes the same step list run again for the new hop.
    next = 0;
}

void TailLevel::runNextStep(const InputHistory& history, OutputAccumulator& output) noexcept
{
    const auto& plan = level.getLevel();
    // Requires hasStepLeft(); next advances before the step runs.
    const auto& step = steps[next++];
    switch (step.kind)
    {
    case Step::transformInputs:
    {
        // The window that ended at the boundary.
        const auto start = boundary - level.getWindowSize();
        const auto first = 2 * step.pair;
        // With an odd number of inputs the last pair's second input is passed as null.
        level.transformInputPair(step.pair, history.read(first, start),
                                 first + 1 < numInputs ? history.read(first + 1, start) : nullptr,
                                 level.getWindowSize());
        break;
    }
    case Step::sumNewest:
        level.sumNewest(step.pair, step.firstTerm, step.endTerm);
        break;
    case Step::inverseOutputs:
    {
        // The window's valid outputs are its last hop samples; the first partition lies firstTap
        // samples into the responses.
        level.inverseOutputPair(step.pair);
        // For example, boundary 4096, hop 1024 and firstTap 2048 place the new samples at 5120.
        const auto time = boundary - plan.hop + plan.firstTap;
        // Runs over the pair's one or two outputs, stopping at numOutputs.
        for (int o = 2 * step.pair; o < std::min(numOutputs, 2 * step.pair + 2); ++o)
            output.add(o, time, level.getOutputWindow(o) + plan.hop, plan.hop);
        break;
    }
    case Step::sumAhead:
        level.sumAhead(step.pair, step.firstTerm, step.endTerm);
        break;
    }
}

} // namespace brisel
