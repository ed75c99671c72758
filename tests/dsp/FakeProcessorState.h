/*
 * Each parameter lives as an atomic float in a map keyed by identifier, so set() and any handle a
 * processor took earlier share one stored value. The handle points at a map node, and std::map
 * never moves its nodes, so reads through it see every later set(). Reads by identifier bump a
 * counter, handle reads do not, so a test can check that a processor takes handles instead of
 * looking values up by name. Listener calls are dropped, and position, angle and attenuation
 * queries give zero, unit or empty answers.
 */
#pragma once

// A settable stand-in for the state controller's read face, for processor tests: parameters by
// identifier (ranged values; unknown ones read 0), the two current layouts and the head orientation.
// Test thread only.

#include "shared/IProcessorStateProvider.h"

#include <cmath>
#include <map>
#include <vector>

namespace brisel::test
{

class FakeProcessorState : public IProcessorStateProvider
{
public:
    // operator[] makes the entry on first use, so setting an identifier nobody has read yet also
    // works.
    void set(const juce::String& id, float rangedValue) { values[id].store(rangedValue); }
    void setHeadOrientation(std::optional<Quaternion> orientation) { headOrientation = orientation; }
    void setLayouts(SpeakerLayout::ID newInput, SpeakerLayout::ID newOutput)
    {
        input = newInput;
        output = newOutput;
    }

    /** How many parameter reads by identifier (not through a handle) there have been. */
    int readsByIdentifier() const { return byIdentifier; }

    float getRangedParameterValue(juce::String id) const override
    {
        // Counted on every call, also when the identifier is unknown and 0 comes back.
        ++byIdentifier;
        const auto found = values.find(id);
        return found == values.end() ? 0.0f : found->second.load();
    }
    int getRangedParameterIntValue(juce::String id) const override
    {
        // std::lround rounds halves away from zero: 2.5 reads as 3 and -2.5 as -3.
        return static_cast<int>(std::lround(getRangedParameterValue(id)));
    }
    // The comma operator counts the read and then returns the fixed value; the next three getters
    // do the same.
    float getNormalizedParameterValue(juce::String) const override { return ++byIdentifier, 0.0f; }
    juce::String getTextParameterValue(juce::String) const override { return ++byIdentifier, juce::String(); }
    float getDefaultParameterValue(juce::String) const override { return ++byIdentifier, 0.0f; }
    bool getBoolParameterValue(juce::String) const override { return ++byIdentifier, false; }
    // Not counted. operator[] inserts an entry at 0 if the identifier is new, which is why the map
    // is mutable; a later set() of that identifier then reaches this same atomic.
    const std::atomic<float>* getRangedParameterHandle(juce::StringRef id) const override
    {
        return &values[juce::String(id)]; // follows later set() calls
    }
    // Nothing is stored, so a test that changes a value reaches the processor only through its
    // next read.
    void addParameterListener(juce::StringRef, juce::AudioProcessorValueTreeState::Listener*) override {}
    void removeParameterListener(juce::StringRef, juce::AudioProcessorValueTreeState::Listener*) override {}

    juce::Vector3D<double> getPosition() const override { return {}; }
    float getX() const override { return 0.0f; }
    float getY() const override { return 0.0f; }
    float getZ() const override { return 0.0f; }

    SpeakerLayout::ID getCurrentChannelConfig(SpeakerLayout::IOType io) const override
    {
        // Any io other than input reads the output layout.
        return io == SpeakerLayout::input ? input : output;
    }

    float getAz() const override { return 0.0f; }
    float getEl() const override { return 0.0f; }
    float getRadius() const override { return 0.0f; }
    juce::String getTextAz() const override { return {}; }
    juce::String getTextEl() const override { return {}; }
    juce::String getTextRadius() const override { return {}; }

    void getSourceGroupPositionListRealtime(std::vector<juce::Vector3D<double>>&) const override {}
    void getSourceGroupPositionListNonRealtime(std::vector<juce::Vector3D<double>>&) const override {}

    // Empty unless a subclass returns its own records.
    const std::vector<DistanceAttParam<float>>& getDistanceAttenuationParams() const override
    {
        return attenuation;
    }
    float getGainAttenByPos(const juce::Vector3D<double>&) const override { return 1.0f; }
    float getEqGainAttenByPos(const juce::Vector3D<double>&) const override { return 1.0f; }
    SpatialAttenuationType getSpatialAttenuationType() const override { return {}; }
    SpatialAttenuationType getEqSpatialAttenuationType() const override { return {}; }

    std::optional<Quaternion> getHeadOrientation() const override { return headOrientation; }

private:
    mutable std::map<juce::String, std::atomic<float>> values;
    mutable int byIdentifier = 0;
    // Both layouts start at third-order ambisonics until setLayouts changes them.
    SpeakerLayout::ID input = SpeakerLayout::ambisonic3rd;
    SpeakerLayout::ID output = SpeakerLayout::ambisonic3rd;
    std::vector<DistanceAttParam<float>> attenuation;
    std::optional<Quaternion> headOrientation;
};

} // namespace brisel::test
