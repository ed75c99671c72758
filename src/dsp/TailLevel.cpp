/*
 * Builds two fixed step lists for one tail level when constructed, then runs them on each advance
 * call. The critical part transforms every input pair, sums the newest partition's products in
 * pieces and inverse-transforms every output pair, in that order, because each stage reads what
 * the one before it wrote. The ahead part sums the older partitions' products. advance turns the
 * samples elapsed since the last hop boundary into a cost target for each part, runUntil runs
 * steps up to that target, and at the next boundary both parts restart on the new window.
 */
#include "dsp/TailLevel.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cmath>

namespace brisel
{

void TailLevel::Part::add(Step step)
{
    total += step.cost;
    steps.push_back(step);
}

void TailLevel::Part::addSums(Step::Kind kind, int pair, int numChunks, double cost, double pieceCost)
{
    const auto pieces = juce::jlimit(1, numChunks, int(std::lround(cost / pieceCost)));
    for (int piece = 0; piece < pieces; ++piece)
        add({kind, pair, numChunks * piece / pieces, numChunks * (piece + 1) / pieces, cost / pieces});
}

// Only the progress is reset; the steps and their total are kept for the next window.
void TailLevel::Part::restart() noexcept
{
    done = 0.0;
    next = 0;
}

TailLevel::TailLevel(const PartitionLevel::Responses& responses, int inputs, int outputs,
                     const ConvolutionPlan::Level& levelToUse)
    : level(responses, inputs, outputs, levelToUse), numInputs(inputs), numOutputs(outputs)
{
    const auto& plan = level.getLevel();
    const auto bins = plan.hop + 1;
    const auto transformCost = ConvolutionPlan::transformCost(level.getWindowSize());

    // One step per pair of inputs, ceil(numInputs / 2) in all; an odd last pair has a single
    // input.
    for (int pair = 0; 2 * pair < numInputs; ++pair)
        critical.add({Step::transformInputs, pair, 0, 0, transformCost});
    for (int pair = 0; 2 * pair < numOutputs; ++pair)
    {
        const auto pairOutputs = std::min(2, numOutputs - 2 * pair);
        critical.addSums(Step::sumNewest, pair, level.getNumChunks(),
                         ConvolutionPlan::productCost(bins, numInputs * pairOutputs), transformCost);
    }
    for (int pair = 0; 2 * pair < numOutputs; ++pair)
        critical.add({Step::inverseOutputs, pair, 0, 0, transformCost});

    // The ahead part gets steps only when there are older partitions to sum, and its cost covers
    // numPartitions - 1 of them.
    for (int pair = 0; 2 * pair < numOutputs && plan.numPartitions > 1; ++pair)
    {
        const auto pairOutputs = std::min(2, numOutputs - 2 * pair);
        ahead.addSums(Step::sumAhead, pair, level.getNumChunks(),
                      ConvolutionPlan::productCost(bins, numInputs * pairOutputs * (plan.numPartitions - 1)),
                      transformCost);
    }
}

void TailLevel::reset() noexcept
{
    level.reset();
    critical.restart();
    ahead.restart();
    boundary = 0;
}

void TailLevel::advance(std::int64_t now, const InputHistory& history, OutputAccumulator& output) noexcept
{
    const auto& plan = level.getLevel();
    const auto elapsed = double(now - boundary);
    // Critical work falls due in proportion to elapsed / criticalSamples and in full from the
    // deadline on, so every critical step has run by then.
    const auto criticalSamples = double(plan.criticalSamples);

    // A step runs once at least half of its cost is due.
    runUntil(critical, elapsed >= criticalSamples ? critical.total : critical.total * elapsed / criticalSamples,
             history, output);
    // Ahead work is spread over the rest of the hop: with criticalSamples 256 and hop 1024,
    // elapsed 640 makes half of it due, and elapsed equal to hop makes all of it due. The division
    // needs hop > criticalSamples, which follows from elapsed > criticalSamples and elapsed being
    // at most hop.
    if (elapsed > criticalSamples)
        runUntil(ahead, ahead.total * (elapsed - criticalSamples) / (plan.hop - criticalSamples), history, output);

    // Exact equality is reached because every boundary is a value of now; the next window starts
    // only after this call has finished the current window's work.
    if (now - boundary == plan.hop)
    {
        boundary = now;
        level.beginWindow();
        critical.restart();
        ahead.restart();
    }
}

void TailLevel::runUntil(Part& part, double target, const InputHistory& history, OutputAccumulator& output) noexcept
{
    // A step runs once the target reaches its midpoint: with steps of cost 1 and a target of 1.5,
    // steps 0 and 1 run (0.5 and 1.5 are at most 1.5), and step 2 waits for 2.5.
    while (part.next < part.steps.size() && part.done + 0.5 * part.steps[part.next].cost <= target)
    {
        const auto& step = part.steps[part.next++];
        run(step, history, output);
        part.done += step.cost;
    }
}

void TailLevel::run(const Step& step, const InputHistory& history, OutputAccumulator& output) noexcept
{
    const auto& plan = level.getLevel();
    switch (step.kind)
    {
    case Step::transformInputs:
    {
        // The window that ended at the boundary.
        const auto start = boundary - level.getWindowSize();
        // The pair holds inputs 2 * index and 2 * index + 1; the second is null when numInputs is
        // odd and this is the last pair.
        const auto first = 2 * step.index;
        level.transformInputPair(step.index, history.read(first, start),
                                 first + 1 < numInputs ? history.read(first + 1, start) : nullptr,
                                 level.getWindowSize());
        break;
    }
    case Step::sumNewest:
        level.sumNewest(step.index, step.firstChunk, step.endChunk);
        break;
    case Step::inverseOutputs:
    {
        // The window's valid outputs are its last hop samples; the first partition lies firstTap
        // samples into the responses.
        level.inverseOutputPair(step.index);
        // The output of the window that ended at boundary begins one hop earlier, shifted by the
        // first tap; each of the pair's one or two outputs adds hop samples taken from hop samples
        // into its output window.
        const auto time = boundary - plan.hop + plan.firstTap;
        for (int o = 2 * step.index; o < std::min(numOutputs, 2 * step.index + 2); ++o)
            output.add(o, time, level.getOutputWindow(o) + plan.hop, plan.hop);
        break;
    }
    case Step::sumAhead:
        level.sumAhead(step.index, step.firstChunk, step.endChunk);
        break;
    }
}

} // namespace brisel
