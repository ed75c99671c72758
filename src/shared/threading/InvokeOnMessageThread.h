#pragma once

// Moves work that parameter listeners receive on any thread onto the message thread. The work runs
// only while the weakly referenced object still exists; posted work for a destroyed object is
// dropped. Never blocks. The object must have created its weak-reference master on the message
// thread (construct one WeakReference in its constructor) so that other threads only copy it.

#include <juce_events/juce_events.h>

#include <utility>

namespace brisel
{

template <typename T, typename F>
void invokeOnMessageThread(juce::WeakReference<T> object, F function)
{
    if (juce::MessageManager::existsAndIsCurrentThread())
    {
        if (object.get() != nullptr)
            function();
        return;
    }

    juce::MessageManager::callAsync(
        [object = std::move(object), function = std::move(function)]() mutable
        {
            if (object.get() != nullptr)
                function();
        });
}

} // namespace brisel
