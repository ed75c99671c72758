// An LV2 plug-in behind JUCE's AudioPluginInstance.
#include "Lv2PluginInstance.h"

#include <stdexcept>
#include <utility>

namespace brisel::hosting
{
namespace
{
// Turns a channel count into JUCE's canonical set for that count (2 gives stereo). busesFor and
// isBusesLayoutSupported both use it, so the layouts they build and compare always match.
juce::AudioChannelSet channelSetOf(int numChannels)
{
    return juce::AudioChannelSet::canonicalChannelSet(numChannels);
}
} // namespace

/** A patch parameter; the identifier is the part of its URI after the plug-in's. */
class Lv2PluginInstance::Parameter : public juce::HostedAudioProcessorParameter
{
public:
    // The identifier is what follows the plug-in URI plus ':' in the parameter URI: plug-in
    // "urn:x" and parameter "urn:x:gain" give "gain". JUCE returns an empty string when that
    // prefix is absent. The value starts as the default, normalised.
    Parameter(const Lv2ParameterInfo& infoToUse, const std::string& pluginUri)
        : info(infoToUse),
          id(juce::String(info.uri).fromFirstOccurrenceOf(juce::String(pluginUri) + ":", false, false)),
          value(normalise(info.defaultValue))
    {
    }

    juce::String getParameterID() const override { return id; }
    float getValue() const override { return value; }
    // The value is kept normalised, not in plug-in units. The flag makes the next processBlock
    // queue a patch:Set.
    void setValue(float newValue) override
    {
        value = juce::jlimit(0.0f, 1.0f, newValue);
        changed = true;
    }
    float getDefaultValue() const override { return normalise(info.defaultValue); }
    juce::String getName(int maximumLength) const override
    {
        return juce::String(info.label).substring(0, maximumLength);
    }
    juce::String getLabel() const override { return {}; }
    // A discrete parameter reports one step per scale point. A continuous one reports JUCE's
    // default step count.
    int getNumSteps() const override
    {
        return info.scalePoints.empty() ? AudioProcessor::getDefaultNumParameterSteps()
                                        : static_cast<int>(info.scalePoints.size());
    }
    bool isDiscrete() const override { return !info.scalePoints.empty(); }

    // A discrete value shows the label of its nearest scale point. A continuous one shows its
    // plain value with two decimal places, so range 0 to 10 at 0.25 shows 2.5.
    juce::String getText(float normalised, int maximumLength) const override
    {
        if (isDiscrete())
            return juce::String(info.scalePoints[static_cast<size_t>(choiceIndex(normalised))].first)
                .substring(0, maximumLength);
        return juce::String(plain(normalised), 2).substring(0, maximumLength);
    }

    // A matching scale point label gives its index spread evenly over 0..1, so the third of four
    // points gives 2/3. Any other text is read as a plain value; JUCE reads non-numeric text as 0.
    float getValueForText(const juce::String& text) const override
    {
        for (size_t i = 0; i < info.scalePoints.size(); ++i)
            if (text == juce::String(info.scalePoints[i].first))
                return static_cast<float>(i) / static_cast<float>(info.scalePoints.size() - 1);
        return normalise(text.getFloatValue());
    }

    /** Queues a patch:Set when the value changed since the last one. */
    void sendIfChanged(Lv2Instance& instance)
    {
        if (changed)
            send(instance);
    }

    // The flag is cleared before queueing. A discrete value is snapped to its choice's even step
    // before conversion: with three points, 0.4 rounds to index 1, and the midpoint of the range
    // is sent. A continuous value maps linearly from minimum to maximum.
    void send(Lv2Instance& instance)
    {
        changed = false;
        const auto steps = static_cast<float>(info.scalePoints.size() - 1);
        instance.setParameter(info.uri,
                              plain(isDiscrete() ? static_cast<float>(choiceIndex(value)) / steps : value));
    }

private:
    // A span of zero or less gives 0 instead of a division by zero. This happens when minimum and
    // maximum are both absent and read as 0.
    float normalise(float plainValue) const
    {
        const auto span = info.maximum - info.minimum;
        return span > 0.0f ? juce::jlimit(0.0f, 1.0f, (plainValue - info.minimum) / span) : 0.0f;
    }
    float plain(float normalised) const { return info.minimum + normalised * (info.maximum - info.minimum); }
    // The nearest scale point index for a normalised value: four points and 0.7 give round(2.1) =
    // 2.
    int choiceIndex(float normalised) const
    {
        return juce::roundToInt(normalised * static_cast<float>(info.scalePoints.size() - 1));
    }

    const Lv2ParameterInfo info;
    const juce::String id;
    float value;
    bool changed = false;
};

// The audio ports are counted by direction. An input bus is declared only when there are audio
// inputs; the output bus is always declared. Each bus takes every port of its direction as a
// channel.
juce::AudioProcessor::BusesProperties Lv2PluginInstance::busesFor(const Lv2PluginDescription& description)
{
    int numInputs = 0, numOutputs = 0;
    for (const auto& port : description.ports)
        if (port.type == Lv2PortInfo::Type::audio)
            ++(port.isInput ? numInputs : numOutputs);
    BusesProperties buses;
    if (numInputs > 0)
        buses = buses.withInput("Input", channelSetOf(numInputs));
    return buses.withOutput("Output", channelSetOf(numOutputs));
}

// The constructor only records the settings and makes the parameters; the plug-in starts later.
// lv2Parameters holds plain pointers to parameters that the processor owns through
// addHostedParameter.
Lv2PluginInstance::Lv2PluginInstance(std::unique_ptr<Lv2World> worldToUse,
                                     Lv2PluginDescription descriptionToUse, double sampleRate,
                                     int maximumBlockSize)
    : juce::AudioPluginInstance(busesFor(descriptionToUse)), world(std::move(worldToUse)),
      description(std::move(descriptionToUse)), instanceSampleRate(sampleRate),
      instanceBlockSize(maximumBlockSize)
{
    for (const auto& parameterInfo : description.parameters)
    {
        auto parameter = std::make_unique<Parameter>(parameterInfo, description.uri);
        lv2Parameters.push_back(parameter.get());
        addHostedParameter(std::move(parameter));
    }
}

Lv2PluginInstance::~Lv2PluginInstance() = default;

// Replaces any running instance. The work buffers are sized to the plug-in's ports and to this
// block size, not to the JUCE buses. Every parameter is sent here, whether it changed or not.
void Lv2PluginInstance::start(double sampleRate, int maximumBlockSize)
{
    // LV2 fixes the rate and the longest block when the plug-in starts.
    instance = std::make_unique<Lv2Instance>(*world, description.uri, sampleRate, maximumBlockSize);
    instanceSampleRate = sampleRate;
    instanceBlockSize = maximumBlockSize;
    inputs.setSize(instance->getNumAudioInputs(), maximumBlockSize);
    outputs.setSize(instance->getNumAudioOutputs(), maximumBlockSize);

    // The settings made so far reach the plug-in with a first, one-sample block, before it builds its
    // processing for the defaults.
    for (auto* parameter : lv2Parameters)
        parameter->send(*instance);
    // The priming block runs on silence, and its one output sample is never used.
    inputs.clear();
    instance->process(inputs.getArrayOfReadPointers(), outputs.getArrayOfWritePointers(), 1);
}

// State calls may arrive before prepareToPlay. In that case this starts the plug-in with the rate
// and block size from construction or from the last start.
Lv2Instance& Lv2PluginInstance::getStartedInstance()
{
    if (instance == nullptr)
        start(instanceSampleRate, instanceBlockSize);
    return *instance;
}

void Lv2PluginInstance::fillInPluginDescription(juce::PluginDescription& result) const
{
    result.name = description.name;
    result.descriptiveName = description.name;
    result.pluginFormatName = "LV2";
    result.category = "Effect";
    result.manufacturerName = description.vendor;
    result.version = description.version;
    result.fileOrIdentifier = description.uri;
    // The identifier is a hash of the URI, so the same plug-in gets the same id in every run.
    result.uniqueId = result.deprecatedUid = juce::String(description.uri).hashCode();
    result.isInstrument = false;
    result.numInputChannels = getBus(true, 0) != nullptr ? getBus(true, 0)->getMaxSupportedChannels() : 0;
    result.numOutputChannels = getBus(false, 0)->getMaxSupportedChannels();
}

// Exactly one input and one output bus are accepted. Each must hold a canonical set no wider than
// the plug-in's ports, and the output must not be disabled. A plug-in with two audio inputs
// therefore takes mono or stereo in.
bool Lv2PluginInstance::isBusesLayoutSupported(const BusesLayout& layouts) const
{
    const auto fits = [](const juce::Array<juce::AudioChannelSet>& buses, const BusProperties& ports)
    {
        return buses.size() == 1 && buses[0].size() <= ports.defaultLayout.size() &&
               buses[0] == channelSetOf(buses[0].size());
    };
    const auto ports = busesFor(description);
    return fits(layouts.inputBuses, ports.inputLayouts.getReference(0)) &&
           fits(layouts.outputBuses, ports.outputLayouts.getReference(0)) &&
           !layouts.getMainOutputChannelSet().isDisabled();
}

void Lv2PluginInstance::prepareToPlay(double sampleRate, int maximumBlockSize)
{
    // The plug-in restarts only when the rate changes or the block grows; a shorter maximum reuses
    // it. On a restart the state is saved and then restored after start's parameter sends, so the
    // restored settings win.
    if (instance == nullptr)
        start(sampleRate, maximumBlockSize);
    else if (sampleRate != instanceSampleRate || maximumBlockSize > instanceBlockSize)
    {
        const auto state = instance->saveState();
        start(sampleRate, maximumBlockSize);
        instance->restoreState(state);
    }
    // Set on every call, since JUCE may switch between real-time and offline rendering between
    // calls.
    instance->setFreeWheeling(isNonRealtime());
}

void Lv2PluginInstance::processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    // Before the first start the output is silence.
    if (instance == nullptr)
    {
        buffer.clear();
        return;
    }
    for (auto* parameter : lv2Parameters)
        parameter->sendIfChanged(*instance);

    const auto numSamples = buffer.getNumSamples();
    const auto numInputs = getTotalNumInputChannels();
    // Plug-in inputs beyond the JUCE channels get silence, and extra JUCE channels are ignored.
    // numSamples must not exceed the started block size, because the work buffers have only that
    // many samples.
    for (int channel = 0; channel < inputs.getNumChannels(); ++channel)
        if (channel < numInputs)
            inputs.copyFrom(channel, 0, buffer, channel, 0, numSamples);
        else
            inputs.clear(channel, 0, numSamples);

    instance->process(inputs.getArrayOfReadPointers(), outputs.getArrayOfWritePointers(), numSamples);

    buffer.clear();
    for (int channel = 0; channel < getTotalNumOutputChannels(); ++channel)
        buffer.copyFrom(channel, 0, outputs, channel, 0, numSamples);
}

void Lv2PluginInstance::getStateInformation(juce::MemoryBlock& destData)
{
    const auto text = getStartedInstance().saveState();
    // The bytes are the Turtle text with no terminating null.
    destData.replaceAll(text.data(), text.size());
}

void Lv2PluginInstance::setStateInformation(const void* data, int sizeInBytes)
{
    // The bytes are taken as text of exactly the given length.
    getStartedInstance().restoreState(
        std::string(static_cast<const char*>(data), static_cast<size_t>(sizeInBytes)));
}

std::unique_ptr<Lv2PluginInstance> loadLv2Plugin(const juce::File& bundle, double sampleRate,
                                                 int maximumBlockSize)
{
    if (!bundle.isDirectory())
        throw std::runtime_error("plug-in " + bundle.getFullPathName().toStdString() + " does not exist");

    // The world searches the bundle's parent folder, so it loads the neighbouring bundles too. The
    // match below picks the plug-in whose own bundle folder equals the given one, and the instance
    // takes ownership of the world.
    auto world = std::make_unique<Lv2World>(bundle.getParentDirectory().getFullPathName().toStdString());
    for (const auto& uri : world->listPlugins())
        if (juce::File(world->bundleDirectoryOf(uri)) == bundle)
        {
            auto description = world->describe(uri);
            return std::make_unique<Lv2PluginInstance>(std::move(world), std::move(description), sampleRate,
                                                       maximumBlockSize);
        }
    throw std::runtime_error("no LV2 plug-in in " + bundle.getFullPathName().toStdString());
}
} // namespace brisel::hosting
