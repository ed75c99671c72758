#include "dsp/BinauralProcessor.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <algorithm>
#include <cmath>

namespace brisel
{

namespace
{
constexpr const char* responseFileNames[BinauralProcessor::numCubeChannels] = {
    "01_FLb.wav", "02_FRb.wav", "03_RLb.wav", "04_RRb.wav",
    "05_FLt.wav", "06_FRt.wav", "07_RLt.wav", "08_RRt.wav"};

constexpr int headSize = 1024;

BinauralProcessor::ResponseTable lookUpEmbeddedResponses()
{
    BinauralProcessor::ResponseTable table;
    for (int k = 0; k < BinauralProcessor::numCubeChannels; ++k)
        table[std::size_t(k)] = getEmbeddedResource(responseFileNames[k]);
    return table;
}

std::unique_ptr<juce::AudioFormatReader> openResponse(juce::AudioFormatManager& formats,
                                                      const EmbeddedResource& resource)
{
    if (resource.isEmpty())
        return nullptr;

    std::unique_ptr<juce::AudioFormatReader> reader(formats.createReaderFor(
        std::make_unique<juce::MemoryInputStream>(resource.data, resource.size, false)));

    // A damaged rate field would make the engine resample to an absurd length.
    const auto isUsable = reader != nullptr && reader->numChannels == BinauralProcessor::numEars &&
                          reader->lengthInSamples > 0 && reader->sampleRate >= 8000.0 &&
                          reader->sampleRate <= 768000.0;
    return isUsable ? std::move(reader) : nullptr;
}

bool isFinite(const juce::AudioBuffer<float>& buffer)
{
    const auto* samples = buffer.getReadPointer(0);
    return std::all_of(samples, samples + buffer.getNumSamples(), [](float s) { return std::isfinite(s); });
}
} // namespace

const BinauralProcessor::ResponseTable BinauralProcessor::irbinaries = lookUpEmbeddedResponses();

BinauralProcessor::BinauralProcessor(const ResponseTable& responsesToUse) : responses(responsesToUse)
{
    for (auto& engine : engines)
        engine = std::make_unique<juce::dsp::Convolution>(juce::dsp::Convolution::NonUniform{headSize},
                                                          loaderQueue);
}

void BinauralProcessor::prepareToPlay(double sampleRate, int maximumBlockSize)
{
    isRendering = false; // until every engine holds its response for this spec
    earBuffer.setSize(1, maximumBlockSize);
    mixBuffer.setSize(numEars, maximumBlockSize);

    isRendering = sampleRate > 0.0 && maximumBlockSize > 0 &&
                  loadResponses({sampleRate, static_cast<juce::uint32>(maximumBlockSize), numEars});
    setLatencySamples(engines[0]->getLatency());
}

bool BinauralProcessor::loadResponses(const juce::dsp::ProcessSpec& spec)
{
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();

    for (int k = 0; k < numCubeChannels; ++k)
    {
        const auto reader = openResponse(formats, responses[std::size_t(k)]);
        for (int ear = 0; ear < numEars; ++ear)
        {
            juce::AudioBuffer<float> response(1, responseLength);
            if (reader == nullptr || !reader->read(&response, 0, responseLength, 0, ear == 0, ear == 1) ||
                !isFinite(response))
            {
                juce::Logger::outputDebugString(juce::String("BinauralProcessor: cannot read the response ") +
                                                responseFileNames[k] + "; the output stays silent");
                return false;
            }

            // Loaded before prepare, which then builds the engine from it at once: the response is active
            // from the first block, instead of after a background load and a cross-fade from a dry impulse.
            auto& engine = *engines[std::size_t(numEars * k + ear)];
            engine.loadImpulseResponse(std::move(response), reader->sampleRate,
                                       juce::dsp::Convolution::Stereo::no, juce::dsp::Convolution::Trim::no,
                                       juce::dsp::Convolution::Normalise::no);
            engine.prepare(spec);
        }
    }
    return true;
}

void BinauralProcessor::releaseResources()
{
    reset();
}

void BinauralProcessor::reset()
{
    for (auto& engine : engines)
        engine->reset();
}

void BinauralProcessor::processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;

    if (!isRendering)
    {
        buffer.clear();
        return;
    }

    // The engines and buffers hold one prepared block; a longer host block is rendered in pieces.
    const auto chunkLength = earBuffer.getNumSamples();
    for (int start = 0; start < buffer.getNumSamples(); start += chunkLength)
        renderChunk(buffer, start, std::min(chunkLength, buffer.getNumSamples() - start));
}

void BinauralProcessor::renderChunk(juce::AudioBuffer<float>& buffer, int startSample, int numSamples)
{
    const auto numInputs = std::min(numCubeChannels, buffer.getNumChannels());
    const juce::dsp::AudioBlock<const float> input(buffer.getArrayOfReadPointers(), std::size_t(numInputs),
                                                   std::size_t(startSample), std::size_t(numSamples));
    auto earBlock = juce::dsp::AudioBlock<float>(earBuffer).getSubBlock(0, std::size_t(numSamples));

    mixBuffer.clear(0, numSamples);
    for (int k = 0; k < numInputs; ++k)
    {
        const auto cubeChannel = input.getSingleChannelBlock(std::size_t(k));
        for (int side = 0; side < numEars; ++side)
        {
            // An engine that was never prepared leaves its output untouched.
            earBlock.clear();
            engines[std::size_t(numEars * k + side)]->process(
                juce::dsp::ProcessContextNonReplacing<float>(cubeChannel, earBlock));
            mixBuffer.addFrom(side, 0, earBuffer, 0, 0, numSamples);
        }
    }

    for (int channel = 0; channel < std::min(numEars, buffer.getNumChannels()); ++channel)
        buffer.copyFrom(channel, startSample, mixBuffer, channel, 0, numSamples);
}

bool BinauralProcessor::isBusesLayoutSupported(const BusesLayout& layouts) const
{
    return layouts.getMainInputChannels() == numCubeChannels && layouts.getMainOutputChannels() == numEars;
}

} // namespace brisel
