#pragma once

#include "graph/LevelAnalyzer.h"
#include "graph/MainProcessorGraph.h"
#include "graph/PersonalResponses.h"
#include "layouts/RestoreChannelMapping.h"
#include "shared/IAudioStateProvider.h"
#include "shared/IOLevelProviderInterface.h"
#include "shared/IPreferredChannelConfigProvider.h"
#include "state/ApvtsManager.h"
#include "tracking/HeadTracker.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

namespace brisel
{

/** The object the host talks to: buses, metering, the processing chain and the saved state.
    Created by the wrapper through createPluginFilter(); control calls arrive on the host's control
    thread, processBlock on the audio thread, never concurrently. JUCE's VST3 wrapper on Linux runs
    its own message thread beside the host's, so what both read is kept in atomics. */
class VantorAudioProcessor : public juce::AudioProcessor,
                             public juce::ChangeListener,
                             public IOLevelProviderInterface,
                             public IPreferredChannelConfigProvider,
                             public IAudioStateProvider
{
public:
    VantorAudioProcessor();
    ~VantorAudioProcessor() override;

    static BusesProperties createDefaultBusesProperties();

    void prepareToPlay(double sampleRate, int maximumBlockSize) override;
    void releaseResources() override;
    /** Host's control thread (JUCE's VST3 wrapper calls it when processing stops): cuts every tail; the
        next block starts at full level. */
    void reset() override;
    using juce::AudioProcessor::processBlock;
    void processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;

    void setNonRealtime(bool isNonRealtime) noexcept override;

    bool isBusesLayoutSupported(const BusesLayout& layouts) const override;
    bool applyBusLayouts(const BusesLayout& layouts) override;

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return true; }

    const juce::String getName() const override { return VANTOR_PRODUCT_NAME; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    bool isMidiEffect() const override { return false; }
    double getTailLengthSeconds() const override { return 0.0; }

    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram(int) override {}
    // VST3 validators reject an unnamed program.
    const juce::String getProgramName(int) override { return "Default"; }
    void changeProgramName(int, const juce::String&) override {}

    void getStateInformation(juce::MemoryBlock& destData) override;
    void setStateInformation(const void* data, int sizeInBytes) override;

    void changeListenerCallback(juce::ChangeBroadcaster* source) override;

    void getInputPeakLevels(juce::Array<float>& levels) override;
    void getOutputPeakLevels(juce::Array<float>& levels) override;
    void getInputRMSLevels(juce::Array<float>& levels) override;
    void getOutputRMSLevels(juce::Array<float>& levels) override;

    std::set<SpeakerLayout::ID> getPreferredChannelConfigList(SpeakerLayout::IOType io) override;

    double getCurrentSampleRate() const override { return preparedSampleRate.load(); }
    int getCurrentBlockSize() const override { return preparedBlockSize.load(); }

    /** The editor's configuration flags ("ConfigState"); message thread only. */
    juce::ValueTree& getConfigState() { return configState; }

    /** The head-related set of the headphone outputs; message thread only. */
    PersonalResponses& getPersonalResponses() { return *personalResponses; }

    /** The head tracker's status and recentring, for the editor; message thread only. */
    IHeadTrackerController& getHeadTracker() { return *headTracker; }

    static constexpr float outputClipLevel = 2.0f;

private:
    int getMainBusChannelCount(bool isInput) const;
    void prepareOnMessageThread(double sampleRate, int maximumBlockSize);
    int getCurrentChannelCount(SpeakerLayout::IOType io) const;
    void copyLevels(const juce::Array<float>& source, SpeakerLayout::IOType io,
                    juce::Array<float>& levels) const;
    void restoreState(const juce::MemoryBlock& state);

    juce::ValueTree configState;
    LevelAnalyzer inputAnalyzer;
    LevelAnalyzer outputAnalyzer;
    std::unique_ptr<ApvtsManager> parameterManager;
    std::unique_ptr<MainProcessorGraph> graphHost; // refers to parameterManager: declared after it
    std::unique_ptr<PersonalResponses> personalResponses; // refers to configState and graphHost
    std::unique_ptr<HeadTracker> headTracker;             // publishes into parameterManager
    RestoreChannelMapping channelMapping;
    // AudioProcessor's own copies are plain members written on the host's thread.
    std::atomic<double> preparedSampleRate{0.0};
    std::atomic<int> preparedBlockSize{0};

    JUCE_DECLARE_WEAK_REFERENCEABLE(VantorAudioProcessor)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(VantorAudioProcessor)
};

} // namespace brisel
