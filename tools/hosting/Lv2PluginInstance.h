#pragma once

// An LV2 plug-in hosted through lilv (Lv2Instance) behind JUCE's AudioPluginInstance, so that code
// written for JUCE's hosting (the renderer) drives it like a VST3. Parameters are the plug-in's patch
// parameters, normalised linearly over their range and sent as patch:Set with the next block; the
// state is lilv's text of the state saved through the LV2 state interface. The LV2 ports fix the bus
// layout; fewer channels are accepted, the unused inputs fed silence. The plug-in starts at
// prepareToPlay, with the parameters set so far. Control calls and processBlock
// come from one thread at a time; not real-time safe (parameter changes allocate).

#include "Lv2Instance.h"
#include "Lv2World.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace brisel::hosting
{
class Lv2PluginInstance : public juce::AudioPluginInstance
{
public:
    /** Throws std::runtime_error when the plug-in cannot be started. */
    Lv2PluginInstance(std::unique_ptr<Lv2World> world, Lv2PluginDescription description, double sampleRate,
                      int maximumBlockSize);
    ~Lv2PluginInstance() override;

    void fillInPluginDescription(juce::PluginDescription& description) const override;
    const juce::String getName() const override { return description.name; }

    bool isBusesLayoutSupported(const BusesLayout& layouts) const override;
    void prepareToPlay(double sampleRate, int maximumBlockSize) override;
    void releaseResources() override {}
    using juce::AudioPluginInstance::processBlock;
    void processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;

    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }

    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram(int) override {}
    const juce::String getProgramName(int) override { return {}; }
    void changeProgramName(int, const juce::String&) override {}

    void getStateInformation(juce::MemoryBlock& destData) override;
    void setStateInformation(const void* data, int sizeInBytes) override;

private:
    class Parameter;

    static BusesProperties busesFor(const Lv2PluginDescription& description);

    void start(double sampleRate, int maximumBlockSize);
    Lv2Instance& getStartedInstance();

    std::unique_ptr<Lv2World> world;
    Lv2PluginDescription description;
    std::unique_ptr<Lv2Instance> instance;
    double instanceSampleRate;
    int instanceBlockSize;
    std::vector<Parameter*> lv2Parameters;
    juce::AudioBuffer<float> inputs;
    juce::AudioBuffer<float> outputs;
};

/** Loads the plug-in in an LV2 bundle folder; throws std::runtime_error when there is none. */
std::unique_ptr<Lv2PluginInstance> loadLv2Plugin(const juce::File& bundle, double sampleRate,
                                                 int maximumBlockSize);
} // namespace brisel::hosting
