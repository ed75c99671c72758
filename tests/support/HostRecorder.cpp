/*
 * Listens to a processor for the recorder's lifetime and counts gesture begins, gesture ends and
 * value changes per parameter index, using one mutex. Queries take a parameter identifier and
 * resolve it to an index first. A hosted plug-in instance is resolved through the hosting lookup,
 * and a local processor by scanning for a matching paramID. An unknown identifier throws.
 */
#include "support/HostRecorder.h"

#include "Vst3Host.h"

#include <stdexcept>

namespace vantortest
{

HostRecorder::HostRecorder(juce::AudioProcessor& p) : processor(p)
{
    processor.addListener(this);
}

HostRecorder::~HostRecorder()
{
    processor.removeListener(this);
}

int HostRecorder::indexOf(const juce::String& id) const
{
    // Parameters of a hosted VST3 instance are found through the hosting helper. A local processor
    // falls through to the scan over AudioProcessorParameterWithID.
    if (auto* plugin = dynamic_cast<juce::AudioPluginInstance*>(&processor))
        if (auto* hosted = brisel::hosting::findParameter(*plugin, id))
            return hosted->getParameterIndex();
    for (auto* parameter : processor.getParameters())
        if (auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*>(parameter); withId != nullptr && withId->paramID == id)
            return parameter->getParameterIndex();
    throw std::runtime_error("no parameter " + id.toStdString());
}

int HostRecorder::count(const std::map<int, int>& counts, const juce::String& id) const
{
    const auto index = indexOf(id);
    // The index is resolved before the lock is taken, so the lock covers only the map read. An
    // index that was never reported reads as 0.
    const std::scoped_lock guard(lock);
    const auto found = counts.find(index);
    return found == counts.end() ? 0 : found->second;
}

int HostRecorder::totalGesturesBegun() const
{
    const std::scoped_lock guard(lock);
    int total = 0;
    for (const auto& [id, n] : begun)
        total += n;
    return total;
}

int HostRecorder::totalValueChanges() const
{
    const std::scoped_lock guard(lock);
    int total = 0;
    for (const auto& [id, n] : changes)
        total += n;
    return total;
}

void HostRecorder::clear()
{
    const std::scoped_lock guard(lock);
    begun.clear();
    ended.clear();
    changes.clear();
}

void HostRecorder::audioProcessorParameterChanged(juce::AudioProcessor*, int parameterIndex, float)
{
    const std::scoped_lock guard(lock);
    // Callbacks may come from any thread, so the lock is needed. operator[] creates a missing
    // entry at zero before incrementing it.
    ++changes[parameterIndex];
}

void HostRecorder::audioProcessorParameterChangeGestureBegin(juce::AudioProcessor*, int parameterIndex)
{
    const std::scoped_lock guard(lock);
    ++begun[parameterIndex];
}

void HostRecorder::audioProcessorParameterChangeGestureEnd(juce::AudioProcessor*, int parameterIndex)
{
    const std::scoped_lock guard(lock);
    ++ended[parameterIndex];
}

} // namespace vantortest
