#include "dsp/convolution/MatrixConvolver.h"

#include <algorithm>
#include <iterator>

namespace brisel
{

void MatrixConvolver::prepare(const Responses& responses, int inputs, int outputs, int maximumBlockSize)
{
    numInputs = inputs;
    numOutputs = outputs;
    std::size_t length = 1;
    for (const auto& response : responses)
        length = std::max(length, response.size());
    plan = ConvolutionPlan::choose(int(length), maximumBlockSize, numInputs, numOutputs);

    head = std::make_unique<PartitionLevel>(responses, numInputs, numOutputs, plan.levels.front());
    tails.clear();
    const auto headHop = plan.levels.front().hop;
    auto inputSpan = 2 * headHop, outputSpan = 1;
    for (auto level = std::next(plan.levels.begin()); level != plan.levels.end(); ++level)
    {
        tails.push_back(std::make_unique<TailLevel>(responses, numInputs, numOutputs, *level));
        // A tail reads its window of two hops until a hop after it ended, and adds output up to
        // firstTap samples ahead.
        inputSpan = std::max(inputSpan, 3 * level->hop);
        outputSpan = std::max(outputSpan, level->firstTap);
    }
    history.prepare(numInputs, inputSpan + headHop);
    ahead.prepare(numOutputs, outputSpan + headHop);
    tailLoadPerSample = 0.0;
    for (const auto& tail : tails)
        tailLoadPerSample += tail->getLoadPerSample();

    reset();
}

void MatrixConvolver::reset() noexcept
{
    if (head == nullptr)
        return;
    head->reset();
    for (auto& tail : tails)
        tail->reset();
    history.reset();
    ahead.reset();
    now = 0;
    position = 0;
    credit = 0.0;
}

void MatrixConvolver::process(const float* const* inputs, float* const* outputs, int numSamples) noexcept
{
    const auto headHop = plan.levels.front().hop;
    for (int done = 0; done < numSamples;)
    {
        const auto count = std::min(numSamples - done, headHop - position);
        processPiece(inputs, outputs, done, count);
        done += count;
    }
}

void MatrixConvolver::processPiece(const float* const* inputs, float* const* outputs, int offset, int count) noexcept
{
    const auto hop = head->getLevel().hop;
    const auto start = now;
    history.write(inputs, offset, count, start);
    now += count;

    runTailSteps(count);

    // The head's window: the partition before the current one, then what has arrived of the current one.
    const auto windowStart = start - position - hop;
    const auto numValid = hop + position + count;
    for (int pair = 0; 2 * pair < numInputs; ++pair)
    {
        const auto first = 2 * pair;
        head->transformInputPair(pair, history.read(first, windowStart),
                                 first + 1 < numInputs ? history.read(first + 1, windowStart) : nullptr, numValid);
    }
    // Overlap-save: the window's second half holds the valid samples.
    for (int pair = 0; 2 * pair < numOutputs; ++pair)
    {
        head->sumNewest(pair, 0, head->getNumNewestTerms());
        head->inverseOutputPair(pair);
        for (int o = 2 * pair; o < std::min(numOutputs, 2 * pair + 2); ++o)
        {
            const auto* window = head->getOutputWindow(o) + hop + position;
            std::copy(window, window + count, outputs[o] + offset);
            ahead.takeInto(o, start, outputs[o] + offset, count);
        }
    }

    position += count;
    if (position == hop)
    {
        // What the finished windows add to the next partition, summed once for all its calls.
        for (int pair = 0; 2 * pair < numOutputs; ++pair)
            head->sumAhead(pair, 0, head->getNumAheadTerms());
        head->beginWindow();
        position = 0;
    }
}

void MatrixConvolver::runTailSteps(int count) noexcept
{
    // Earliest deadline first within an even share of the tails' work per sample: a step runs when its
    // cost is earned, or when its deadline has come. A share that finds no work left is dropped, so that
    // it cannot pile up into a burst later.
    credit += tailLoadPerSample * count;
    for (;;)
    {
        TailLevel* earliest = nullptr;
        for (auto& tail : tails)
            if (tail->hasStepLeft() && (earliest == nullptr || tail->getNextDeadline() < earliest->getNextDeadline()))
                earliest = tail.get();
        if (earliest == nullptr)
        {
            credit = std::min(credit, 0.0);
            break;
        }
        const auto cost = earliest->getNextCost();
        if (earliest->getNextDeadline() > now && credit < cost)
            break;
        earliest->runNextStep(history, ahead);
        credit -= cost;
    }

    for (auto& tail : tails)
        tail->beginHopIfDue(now);
}

std::size_t MatrixConvolver::getWorkingMemoryBytes() const noexcept
{
    auto bytes = history.getWorkingMemoryBytes() + ahead.getWorkingMemoryBytes();
    if (head != nullptr)
        bytes += head->getWorkingMemoryBytes();
    for (const auto& tail : tails)
        bytes += tail->getWorkingMemoryBytes();
    return bytes;
}

} // namespace brisel
