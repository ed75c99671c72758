#pragma once

// One parameter of the tree at a time, by identifier: its value read in each form the faces offer, its
// name and range, its listeners, and its value written through the host. An identifier that names no
// parameter reads as 0, false or empty and is ignored when written. Reads follow
// IParameterValueProvider's thread rules; writes are for the message thread.

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

namespace brisel
{

class ParameterAccess
{
public:
    /** The tree is not owned and must outlive this. */
    explicit ParameterAccess(juce::AudioProcessorValueTreeState& tree) : apvts(tree) {}

    /** null when no parameter has that identifier. */
    juce::RangedAudioParameter* getParameter(juce::StringRef id) const { return apvts.getParameter(id); }

    float getRangedValue(juce::StringRef id) const;
    float getNormalisedValue(juce::StringRef id) const;
    juce::String getText(juce::StringRef id) const;
    float getDefault(juce::StringRef id) const;
    /** true when the normalised value is not 0. */
    bool getBool(juce::StringRef id) const { return getNormalisedValue(id) != 0.0f; }
    const std::atomic<float>* getHandle(juce::StringRef id) const { return apvts.getRawParameterValue(id); }
    juce::String getName(juce::StringRef id) const;
    juce::Range<float> getRange(juce::StringRef id) const;

    void addListener(juce::StringRef id, juce::AudioProcessorValueTreeState::Listener* listener);
    void removeListener(juce::StringRef id, juce::AudioProcessorValueTreeState::Listener* listener);

    void beginGesture(juce::StringRef id);
    void endGesture(juce::StringRef id);
    /** The host is only ever told a normalised value: anything else is limited to 0 ... 1 or, when not
        a number, ignored. */
    void setNormalisedValue(juce::StringRef id, float normalisedValue);
    /** A value in the parameter's own range. */
    void setRangedValue(juce::StringRef id, float value);
    /** For an integer parameter only; other kinds are ignored. */
    void setIntValue(juce::StringRef id, int value);
    /** For a choice parameter only; an index outside the choices is limited to them. */
    void setChoiceIndex(juce::StringRef id, int index);

private:
    juce::AudioProcessorValueTreeState& apvts;

    JUCE_DECLARE_NON_COPYABLE(ParameterAccess)
};

} // namespace brisel
