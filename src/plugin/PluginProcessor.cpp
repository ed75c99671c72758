#include "PluginProcessor.h"

#include "plugin/PluginEditor.h"
#include "plugin/PluginStateEnvelope.h"
#include "shared/ConfigStateProperties.h"
#include "shared/threading/MemoryAllocationDetector.h"
#include "shared/threading/RunOnMessageThread.h"

namespace brisel
{
namespace
{
constexpr double meterWindowMs = 30.0;
constexpr double meterTimeoutMs = 60.0;
// A message thread that does not take a restore within this time gets it posted instead.
constexpr int restorePatienceMs = 3000;

bool isRunningAsStandaloneApp()
{
    return juce::JUCEApplicationBase::createInstance != nullptr;
}

juce::Range<int> getSupportedChannelCountRange(SpeakerLayout::IOType io)
{
    const auto supported = SpeakerLayout::getSupportedChannelConfigList(io);
    auto range = juce::Range<int>::emptyRange(SpeakerLayout::getNumChannels(*supported.begin()));
    for (const auto id : supported)
        range = range.getUnionWith(SpeakerLayout::getNumChannels(id));
    return range;
}

// One NaN or infinity would otherwise live on in the convolution and filter histories long after
// the input is finite again.
void zeroNonFiniteSamples(juce::AudioBuffer<float>& buffer)
{
    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
    {
        auto* samples = buffer.getWritePointer(channel);
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            if (!std::isfinite(samples[i]))
                samples[i] = 0.0f;
    }
}

int getChannelCount(const juce::Array<juce::AudioChannelSet>& buses)
{
    return buses.isEmpty() ? 0 : buses.getReference(0).size();
}
} // namespace

VantorAudioProcessor::VantorAudioProcessor()
    : juce::AudioProcessor(createDefaultBusesProperties()), configState(ConfigStateProperties::treeType),
      parameterManager(std::make_unique<ApvtsManager>(*this, *this, *this)),
      graphHost(std::make_unique<MainProcessorGraph>(*parameterManager)),
      personalResponses(std::make_unique<PersonalResponses>(configState, *graphHost)),
      headTracker(std::make_unique<HeadTracker>(configState, parameterManager->getSharedHeadOrientation()))
{
    configState.setProperty(ConfigStateProperties::isAdvanced, false, nullptr);
    configState.setProperty(ConfigStateProperties::isDark, false, nullptr);

    graphHost->enableAllBuses();
    graphHost->addChangeListener(this);
}

VantorAudioProcessor::~VantorAudioProcessor()
{
    // A host may destroy the plug-in on its own thread while the message thread is inside one of the
    // plug-in's timers (a graph build, a meter update): what runs there is taken down there, between two
    // messages.
    runOnMessageThreadAndWait(
        [this]
        {
            inputAnalyzer.stopTimer();
            outputAnalyzer.stopTimer();
            headTracker.reset();
            personalResponses.reset();
            graphHost.reset();
            parameterManager.reset();
        });
}

juce::AudioProcessor::BusesProperties VantorAudioProcessor::createDefaultBusesProperties()
{
    return BusesProperties()
        .withInput("Input", juce::AudioChannelSet::stereo(), true)
        .withOutput("Output", juce::AudioChannelSet::stereo(), true);
}

int VantorAudioProcessor::getMainBusChannelCount(bool isInput) const
{
    const auto* bus = getBus(isInput, 0);
    return bus != nullptr ? bus->getNumberOfChannels() : 0;
}

void VantorAudioProcessor::prepareToPlay(double sampleRate, int maximumBlockSize)
{
    // Done on the message thread while the host waits: parameter work posted there before this call
    // (positions, attenuation) runs first, the graph is built and the attenuation follows the new rate,
    // so the first block after this call sounds the same on an idle and on a busy machine.
    if (!runOnMessageThreadAndWait([&] { prepareOnMessageThread(sampleRate, maximumBlockSize); }))
        prepareOnMessageThread(sampleRate, maximumBlockSize); // no message loop runs: nothing else can
}

void VantorAudioProcessor::prepareOnMessageThread(double sampleRate, int maximumBlockSize)
{
    const auto numInputs = getMainBusChannelCount(true);
    const auto numOutputs = getMainBusChannelCount(false);
    preparedSampleRate = sampleRate;
    preparedBlockSize = maximumBlockSize;

    // The attenuation follows the new rate and the latest positions before the graph's panner starts
    // from it.
    if (juce::MessageManager::existsAndIsCurrentThread())
        IAudioStateProvider::sendSynchronousChangeMessage();

    // A set being loaded (a restored project's) is in place before the first block.
    personalResponses->finishLoading();

    graphHost->releaseResources();
    graphHost->prepareToPlay(sampleRate, maximumBlockSize);

    inputAnalyzer.setNumChannels(numInputs);
    inputAnalyzer.setInterval(sampleRate, meterWindowMs, meterTimeoutMs);
    outputAnalyzer.setNumChannels(numOutputs);
    outputAnalyzer.setInterval(sampleRate, meterWindowMs, meterTimeoutMs);

    channelMapping.prepare(this);

    if (!juce::MessageManager::existsAndIsCurrentThread())
        IAudioStateProvider::sendChangeMessage();
}

void VantorAudioProcessor::releaseResources()
{
    graphHost->releaseResources();
}

void VantorAudioProcessor::reset()
{
    graphHost->reset();
}

void VantorAudioProcessor::processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    auto view = channelMapping.getMappingRestoredBuffer(buffer);
    if (view.getNumSamples() == 0)
        return;

    // An offline render runs faster than real time: the message thread first finishes the parameter work
    // posted to it, so that automation lands where it would in playback. Two rounds, since the position
    // update it runs posts the attenuation update in turn. Only offline, where a block may wait.
    if (isNonRealtime())
        for (int round = 0; round < 2; ++round)
            runOnMessageThreadAndWait([] {});

    ScopedMemoryAllocationDetector allocationDetector(ScopedMemoryAllocationDetector::warnByAssertionFailure);
    juce::ScopedNoDenormals noDenormals;

    // The input meter shows what the graph hears.
    zeroNonFiniteSamples(view);
    inputAnalyzer.push(view);
    graphHost->processBlock(view, midi);
    outputAnalyzer.push(view);

    for (int channel = 0; channel < view.getNumChannels(); ++channel)
        juce::FloatVectorOperations::clip(view.getWritePointer(channel), view.getReadPointer(channel),
                                          -outputClipLevel, outputClipLevel, view.getNumSamples());
}

void VantorAudioProcessor::setNonRealtime(bool isNonRealtime) noexcept
{
    juce::AudioProcessor::setNonRealtime(isNonRealtime);
    graphHost->setNonRealtime(isNonRealtime);
}

bool VantorAudioProcessor::isBusesLayoutSupported(const BusesLayout& layouts) const
{
    const auto numInputs = getChannelCount(layouts.inputBuses);
    const auto numOutputs = getChannelCount(layouts.outputBuses);
    const auto inputRange = getSupportedChannelCountRange(SpeakerLayout::input);
    const auto outputRange = getSupportedChannelCountRange(SpeakerLayout::output);

    // The stand-alone app may run with a device that offers no input or output at all.
    if (isRunningAsStandaloneApp())
        return numInputs <= inputRange.getEnd() && numOutputs <= outputRange.getEnd();

    return inputRange.getStart() <= numInputs && numInputs <= inputRange.getEnd() &&
           outputRange.getStart() <= numOutputs && numOutputs <= outputRange.getEnd();
}

bool VantorAudioProcessor::applyBusLayouts(const BusesLayout& layouts)
{
    if (!juce::AudioProcessor::applyBusLayouts(layouts) || !graphHost->setBusesLayout(layouts))
        return false;

    IPreferredChannelConfigProvider::sendChangeMessage();
    return true;
}

std::set<SpeakerLayout::ID> VantorAudioProcessor::getPreferredChannelConfigList(SpeakerLayout::IOType io)
{
    const auto width = getMainBusChannelCount(io == SpeakerLayout::input);

    std::set<SpeakerLayout::ID> preferred;
    for (const auto id : SpeakerLayout::getSupportedChannelConfigList(io))
        if (SpeakerLayout::getNumChannels(id) <= width)
            preferred.insert(id);
    return preferred;
}

juce::AudioProcessorEditor* VantorAudioProcessor::createEditor()
{
    return new VantorAudioProcessorEditor(*this, *parameterManager, wrapperType == wrapperType_Standalone);
}

void VantorAudioProcessor::getStateInformation(juce::MemoryBlock& destData)
{
    PluginStateEnvelope::write(configState, parameterManager->apvts.copyState(), destData);
}

void VantorAudioProcessor::setStateInformation(const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= 0)
        return;

    // Applied inside the host's call: JUCE's VST3 wrapper keeps restored values from reaching the host as
    // edits only while the call runs, and a host may save or render right after it. On Linux the wrapper
    // runs its own message thread, so the call hands the restore to it and waits.
    const juce::MemoryBlock state(data, static_cast<size_t>(sizeInBytes));
    if (runOnMessageThreadAndWait([this, &state] { restoreState(state); }, restorePatienceMs))
        return;

    // No message loop takes work now: restored once one does, if the processor still exists.
    juce::MessageManager::callAsync(
        [processor = juce::WeakReference<VantorAudioProcessor>(this), state]
        {
            if (auto* target = processor.get())
                target->restoreState(state);
        });
}

void VantorAudioProcessor::restoreState(const juce::MemoryBlock& state)
{
    const auto contents = PluginStateEnvelope::read(state.getData(), static_cast<int>(state.getSize()));
    if (!contents)
        return;

    if (contents->version.isNotEmpty() && contents->version != VANTOR_VERSION_STRING)
        juce::Logger::outputDebugString("Plugin versions are diffrent between program and stored setting.\n");

    if (contents->configState)
        configState = *contents->configState;

    if (contents->processorState)
        parameterManager->replaceState(*contents->processorState);
}

void VantorAudioProcessor::changeListenerCallback(juce::ChangeBroadcaster* source)
{
    if (source == graphHost.get())
        setLatencySamples(graphHost->getLatencySamples());
}

int VantorAudioProcessor::getCurrentChannelCount(SpeakerLayout::IOType io) const
{
    // The meters show the chosen layout's channels, whatever the host's buses carry.
    return SpeakerLayout::getNumChannels(parameterManager->getCurrentChannelConfig(io));
}

void VantorAudioProcessor::copyLevels(const juce::Array<float>& source, SpeakerLayout::IOType io,
                                      juce::Array<float>& levels) const
{
    levels = source;
    levels.resize(getCurrentChannelCount(io));
}

void VantorAudioProcessor::getInputPeakLevels(juce::Array<float>& levels)
{
    copyLevels(inputAnalyzer.getPeakLevels(), SpeakerLayout::input, levels);
}

void VantorAudioProcessor::getOutputPeakLevels(juce::Array<float>& levels)
{
    copyLevels(outputAnalyzer.getPeakLevels(), SpeakerLayout::output, levels);
}

void VantorAudioProcessor::getInputRMSLevels(juce::Array<float>& levels)
{
    copyLevels(inputAnalyzer.getRMSLevels(), SpeakerLayout::input, levels);
}

void VantorAudioProcessor::getOutputRMSLevels(juce::Array<float>& levels)
{
    copyLevels(outputAnalyzer.getRMSLevels(), SpeakerLayout::output, levels);
}

} // namespace brisel

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new brisel::VantorAudioProcessor();
}
