#pragma once
// Runs host control work on the message thread while the host's call waits for it. JUCE's VST3 wrapper on
// Linux runs its own message thread beside the host's, and juce::AudioProcessorGraph prepares its nodes
// only on the message thread: without the hand-off, a graph prepared from the host's thread would still
// be silent when prepareToPlay returns. Any thread but the audio thread may call it.

#include <functional>

namespace brisel
{

/** Runs task at once on the message thread (or on a thread holding the message manager's lock), or
    posts it there and waits until it has run. A message
    thread that does not take the task within patienceMs (none is dispatching) is left alone: the task
    is withdrawn unrun and false is returned, so the caller can do the work another way. What the task
    throws is thrown here. */
bool runOnMessageThreadAndWait(std::function<void()> task, int patienceMs = 10000);

} // namespace brisel
