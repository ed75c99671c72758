#pragma once

// What a host hears from a processor (a local one or a hosted VST3 instance): change gestures and
// value changes per parameter. Reports may come from any thread; reads are for the test's thread.

#include <juce_audio_processors/juce_audio_processors.h>

#include <map>
#include <mutex>

namespace vantortest
{

class HostRecorder : private juce::AudioProcessorListener
{
public:
    explicit HostRecorder(juce::AudioProcessor& processor);
    ~HostRecorder() override;

    int gesturesBegun(const juce::String& id) const { return count(begun, id); }
    int gesturesEnded(const juce::String& id) const { return count(ended, id); }
    int valueChanges(const juce::String& id) const { return count(changes, id); }
    int totalGesturesBegun() const;
    int totalValueChanges() const;
    void clear();

private:
    int count(const std::map<int, int>& counts, const juce::String& id) const;
    int indexOf(const juce::String& id) const;

    void audioProcessorParameterChanged(juce::AudioProcessor*, int parameterIndex, float) override;
    void audioProcessorChanged(juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin(juce::AudioProcessor*, int parameterIndex) override;
    void audioProcessorParameterChangeGestureEnd(juce::AudioProcessor*, int parameterIndex) override;

    juce::AudioProcessor& processor;
    mutable std::mutex lock;
    std::map<int, int> begun, ended, changes; // by parameter index
};

} // namespace vantortest
