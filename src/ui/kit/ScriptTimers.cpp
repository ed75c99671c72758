/*
 * Keeps one Entry per pending timer in a map ordered by id. An Entry's JUCE timer, or a posted
 * message for a zero-delay one-shot, calls fire. fire first runs any earlier one-shots that are
 * already due, then the timer's own callback, through run. Erasing an Entry cancels it, and run
 * erases a one-shot before calling it, so each one-shot fires once.
 */
#include "ui/kit/ScriptTimers.h"

namespace blueprint
{

struct ScriptTimers::Entry : private juce::Timer
{
    Entry(ScriptTimers& ownerIn, int idIn, juce::var callbackIn, int delayMsIn, bool repeatingIn,
          juce::Array<juce::var> argsIn)
        : owner(ownerIn), id(idIn), callback(std::move(callbackIn)), delayMs(juce::jmax(0, delayMsIn)),
          repeating(repeatingIn), args(std::move(argsIn)),
          due(juce::Time::getMillisecondCounterHiRes() + delayMs)
    {
    }

    // Stops the timer, so erasing an entry from the map also cancels its pending tick.
    ~Entry() override { stopTimer(); }

    // A repeating timer with delay 0 ticks every 1 ms.
    void start() { startTimer(juce::jmax(1, delayMs)); }

    void timerCallback() override { owner.fire(id); }

    ScriptTimers& owner;
    const int id;
    const juce::var callback;
    const int delayMs;
    const bool repeating;
    const juce::Array<juce::var> args;
    // Absolute due time on the hi-res millisecond counter; fire compares it to order one-shots,
    // and run moves it forward for repeats.
    double due;
};

ScriptTimers::ScriptTimers() = default;
ScriptTimers::~ScriptTimers() = default;

int ScriptTimers::schedule(const juce::var& callback, int delayMs, bool repeating,
                           const juce::Array<juce::var>& args)
{
    // Ids grow with each call, so the map's key order is scheduling order.
    const int id = ++lastId;
    auto entry = std::make_unique<Entry>(*this, id, callback, delayMs, repeating, args);
    auto* raw = entry.get();
    entries[id] = std::move(entry);

    // Only a one-shot with no delay skips the timer; a repeating timer with delay 0 still goes
    // through start.
    if (delayMs <= 0 && !repeating)
        post(id);
    else
        raw->start();
    return id;
}

void ScriptTimers::post(int id)
{
    // The weak reference turns the message into a no-op when the timers were destroyed before it
    // runs.
    juce::MessageManager::callAsync(
        [self = juce::WeakReference<ScriptTimers>(this), id]
        {
            if (self != nullptr)
                self->fire(id);
        });
}

void ScriptTimers::cancel(int id)
{
    entries.erase(id);
}

void ScriptTimers::cancelAll()
{
    entries.clear();
}

void ScriptTimers::fire(int id)
{
    auto found = entries.find(id);
    if (found == entries.end())
        return;

    // As in browsers, a timeout set earlier with no longer a wait runs first, even when a busy message
    // thread delivers the two out of order (the timer thread and the message queue race).
    const auto due = found->second->due;
    // Example: timeouts 3 and 5 are both due at 1000 ms; if 5 arrives first, 3 runs before it.
    // Repeating entries and entries due later are passed over.
    for (auto earlier = entries.begin(); earlier != entries.end() && earlier->first < id;)
    {
        if (earlier->second->repeating || earlier->second->due > due)
        {
            ++earlier;
            continue;
        }
        const int earlierId = earlier->first;
        run(earlierId);
        // run may erase this entry and the callback may change the map, so the loop finds its
        // place again by key instead of keeping the iterator.
        earlier = entries.upper_bound(earlierId);
    }
    run(id);
}

void ScriptTimers::run(int id)
{
    auto found = entries.find(id);
    if (found == entries.end())
        return;

    // The callback may cancel or schedule timers, so keep what it needs outside the map.
    const auto callback = found->second->callback;
    const auto args = found->second->args;
    // A repeating entry stays in the map and gets its next due time before the call. A one-shot is
    // removed first, so cancelling itself inside the callback is harmless.
    if (found->second->repeating)
        found->second->due = juce::Time::getMillisecondCounterHiRes() + found->second->delayMs;
    else
        entries.erase(found);

    // A callback that is not a function is skipped; a function gets a void this and the stored
    // args.
    if (auto fn = callback.getNativeFunction())
        fn(juce::var::NativeFunctionArgs(juce::var(), args.begin(), args.size()));
}

} // namespace blueprint
