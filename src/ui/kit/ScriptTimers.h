#pragma once

// setTimeout/setInterval for the script engine, run on the message thread. Zero-delay timers are posted
// straight to the message queue so that React's scheduler slices run promptly. Owned by the engine.

#include <juce_events/juce_events.h>

#include <map>
#include <memory>

namespace blueprint
{

class ScriptTimers
{
public:
    ScriptTimers();
    ~ScriptTimers();

    /** Calls callback (a juce::var method) with args after delayMs, once or every delayMs; returns the id. */
    int schedule(const juce::var& callback, int delayMs, bool repeating, const juce::Array<juce::var>& args);

    /** Cancels a pending timer; unknown ids are ignored, as in browsers. */
    void cancel(int id);

    void cancelAll();

private:
    struct Entry;
    void fire(int id);
    void run(int id);
    void post(int id);

    std::map<int, std::unique_ptr<Entry>> entries;
    int lastId = 0;

    JUCE_DECLARE_WEAK_REFERENCEABLE(ScriptTimers)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ScriptTimers)
};

} // namespace blueprint
