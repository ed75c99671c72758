/*
 * Reads eight embedded two-channel WAV files and checks each for channel count, length, a
 * plausible rate and finite samples. Each ear is resampled on its own to the processing rate with
 * JUCE's ResamplingAudioSource and scaled by the rate ratio. The result is sixteen vectors ordered
 * by cube channel and then ear. A single bad file makes read return nothing at all.
 * dropInaudibleTails then trims the set to one common length.
 */
#include "dsp/hrtf/BinauralResponses.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <algorithm>
#include <cmath>

namespace brisel::binauralresponses
{

// The names only appear in the debug message when a file fails.
const char* const fileNames[numCubeChannels] = {"01_FLb.wav", "02_FRb.wav", "03_RLb.wav", "04_RRb.wav",
                                                "05_FLt.wav", "06_FRt.wav", "07_RLt.wav", "08_RRt.wav"};

namespace
{
// -200 dB: far below anything a float signal path can carry.
constexpr float inaudibleFraction = 1.0e-10f;

std::unique_ptr<juce::AudioFormatReader> openResponse(juce::AudioFormatManager& formats,
                                                      const EmbeddedResource& resource)
{
    if (resource.isEmpty())
        return nullptr;

    // The memory stream wraps the resource's bytes without copying them and is handed to the
    // reader. A null reader means no registered format accepted the data.
    std::unique_ptr<juce::AudioFormatReader> reader(formats.createReaderFor(
        std::make_unique<juce::MemoryInputStream>(resource.data, resource.size, false)));

    // A damaged rate field would make the resampler produce an absurd length.
    const auto isUsable = reader != nullptr && reader->numChannels == numEars && reader->lengthInSamples > 0 &&
                          reader->sampleRate >= 8000.0 && reader->sampleRate <= 768000.0;
    // Rejects a wrong channel count, an empty file and rates outside 8 kHz ... 768 kHz.
    return isUsable ? std::move(reader) : nullptr;
}

bool isFinite(const juce::AudioBuffer<float>& buffer)
{
    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
    {
        const auto* samples = buffer.getReadPointer(channel);
        if (!std::all_of(samples, samples + buffer.getNumSamples(), [](float s) { return std::isfinite(s); }))
            return false;
    }
    return true;
}

// The resampling of juce::dsp::Convolution, step for step, so that a response sounds as it did in the
// engines it replaces.
juce::AudioBuffer<float> resample(const juce::AudioBuffer<float>& response, double fromRate, double toRate)
{
    // At equal rates the response comes back as an unchanged copy.
    if (fromRate == toRate)
        return response;

    // The ratio is input samples per output sample: 192 kHz to 48 kHz gives 4, so 32768 samples
    // become 8192.
    const auto ratio = fromRate / toRate;
    // MemoryAudioSource takes a non-const buffer, so it reads from a copy.
    juce::AudioBuffer<float> original(response);
    juce::MemoryAudioSource source(original, false);
    juce::ResamplingAudioSource resampler(&source, false, response.getNumChannels());

    // At least one output sample, even for extreme ratios.
    const auto length = juce::roundToInt(std::max(1.0, response.getNumSamples() / ratio));
    resampler.setResamplingRatio(ratio);
    // Preparing with the whole length as block size lets a single getNextAudioBlock call produce
    // the entire result.
    resampler.prepareToPlay(length, fromRate);

    juce::AudioBuffer<float> result(response.getNumChannels(), length);
    resampler.getNextAudioBlock({&result, 0, result.getNumSamples()});
    return result;
}
} // namespace

std::optional<std::vector<std::vector<float>>> read(const ResponseTable& files, double sampleRate)
{
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();

    std::vector<std::vector<float>> responses;
    for (int k = 0; k < numCubeChannels; ++k)
    {
        const auto reader = openResponse(formats, files[std::size_t(k)]);
        juce::AudioBuffer<float> stored(numEars, fileLength);
        // Any failure discards the responses read so far and returns nothing.
        if (reader == nullptr || !reader->read(&stored, 0, fileLength, 0, true, true) || !isFinite(stored))
        {
            juce::Logger::outputDebugString(juce::String("BinauralProcessor: cannot read the response ") +
                                            fileNames[k] + "; the output stays silent");
            return std::nullopt;
        }

        // Each ear alone, as the engines resampled them.
        for (int ear = 0; ear < numEars; ++ear)
        {
            const auto* samples = stored.getReadPointer(ear);
            // Pushing left and then right per channel is what puts channel k's ears at 2k and 2k +
            // 1.
            responses.push_back(adaptToRate({samples, samples + fileLength}, reader->sampleRate, sampleRate));
        }
    }
    return responses;
}

std::vector<float> adaptToRate(const std::vector<float>& response, double fromRate, double toRate)
{
    juce::AudioBuffer<float> oneEar(1, static_cast<int>(response.size()));
    oneEar.copyFrom(0, 0, response.data(), oneEar.getNumSamples());
    auto adapted = resample(oneEar, fromRate, toRate);
    // The gain keeps the response's sum, its gain at DC, about the same: at 192 kHz to 48 kHz
    // there are a quarter as many samples, each multiplied by 4.
    adapted.applyGain(static_cast<float>(fromRate / toRate));
    const auto* samples = adapted.getReadPointer(0);
    return {samples, samples + adapted.getNumSamples()};
}

void dropInaudibleTails(std::vector<std::vector<float>>& responses)
{
    // Starting at 1 keeps one sample per response even when every response is silent.
    std::size_t audibleLength = 1;
    for (const auto& response : responses)
    {
        auto peak = 0.0f;
        for (const auto sample : response)
            peak = std::max(peak, std::abs(sample));
        // An all-zero response has threshold 0 and no sample above it, so it adds length 0.
        const auto threshold = peak * inaudibleFraction;
        const auto last = std::find_if(response.rbegin(), response.rend(),
                                       [threshold](float s) { return std::abs(s) > threshold; });
        // rend() - last is the index of the last sample above the threshold plus one: if that
        // sample is at index 6, the audible length is 7.
        audibleLength = std::max(audibleLength, std::size_t(response.rend() - last));
    }

    // The min keeps shorter responses from being padded.
    for (auto& response : responses)
        response.resize(std::min(response.size(), audibleLength));
}

} // namespace brisel::binauralresponses
