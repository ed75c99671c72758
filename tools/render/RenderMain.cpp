// vantor-render: hosts the built Vantor Pocket VST3 the way a host does and renders audio through it.
// With no input file it renders a short generated demo signal.
#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <iostream>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

struct Options
{
    juce::File plugin{VANTOR_DEFAULT_PLUGIN};
    juce::File input;
    juce::File output{juce::File::getCurrentWorkingDirectory().getChildFile("out/demo-binaural.wav")};
};

Options parseOptions(const juce::StringArray& args)
{
    Options options;
    for (int i = 0; i < args.size(); ++i)
    {
        const auto& name = args[i];
        if (i + 1 >= args.size())
            throw std::runtime_error("missing value after " + name.toStdString());

        const auto value = juce::File::getCurrentWorkingDirectory().getChildFile(args[++i]);
        if (name == "--plugin")
            options.plugin = value;
        else if (name == "--in")
            options.input = value;
        else if (name == "--out")
            options.output = value;
        else
            throw std::runtime_error("unknown option " + name.toStdString());
    }
    return options;
}

/** Two seconds of plucked tones over soft noise: enough to hear where a source sits. */
juce::AudioBuffer<float> makeDemoSignal()
{
    const auto length = static_cast<int>(sampleRate * 2.0);
    juce::AudioBuffer<float> signal(2, length);
    juce::Random random(1);
    const double notes[] = {220.0, 277.18, 329.63, 440.0};
    for (int i = 0; i < length; ++i)
    {
        const auto noteIndex = static_cast<size_t>((i * 4) / length);
        const auto timeInNote = (i % (length / 4)) / sampleRate;
        const auto tone = std::sin(juce::MathConstants<double>::twoPi * notes[noteIndex] * timeInNote) *
                          std::exp(-6.0 * timeInNote);
        const auto noise = 0.02 * (random.nextFloat() * 2.0f - 1.0f);
        for (int channel = 0; channel < 2; ++channel)
            signal.setSample(channel, i, static_cast<float>(0.4 * tone + noise));
    }
    return signal;
}

juce::AudioBuffer<float> readInput(const juce::File& file)
{
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    std::unique_ptr<juce::AudioFormatReader> reader(formats.createReaderFor(file));
    if (reader == nullptr)
        throw std::runtime_error("cannot read audio from " + file.getFullPathName().toStdString());

    juce::AudioBuffer<float> signal(static_cast<int>(juce::jmin(2u, reader->numChannels)),
                                    static_cast<int>(reader->lengthInSamples));
    reader->read(&signal, 0, signal.getNumSamples(), 0, true, true);
    return signal;
}

std::unique_ptr<juce::AudioPluginInstance> loadPlugin(const juce::File& bundle)
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile(found, bundle.getFullPathName());
    if (found.isEmpty())
        throw std::runtime_error("no VST3 plug-in in " + bundle.getFullPathName().toStdString());

    juce::String error;
    auto plugin = format.createInstanceFromDescription(*found.getFirst(), sampleRate, blockSize, error);
    if (plugin == nullptr)
        throw std::runtime_error("cannot load the plug-in: " + error.toStdString());

    const auto& description = *found.getFirst();
    std::cout << description.name << " by " << description.manufacturerName << ", version "
              << description.version << " (" << description.category << ")\n";
    return plugin;
}

juce::AudioBuffer<float> render(juce::AudioPluginInstance& plugin, const juce::AudioBuffer<float>& input)
{
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add(juce::AudioChannelSet::canonicalChannelSet(input.getNumChannels()));
    layout.outputBuses.add(juce::AudioChannelSet::stereo());
    if (!plugin.setBusesLayout(layout))
        throw std::runtime_error("the plug-in refused the bus layout");

    plugin.prepareToPlay(sampleRate, blockSize);
    juce::AudioBuffer<float> output(2, input.getNumSamples());
    juce::AudioBuffer<float> block(2, blockSize);
    juce::MidiBuffer midi;
    for (int start = 0; start < input.getNumSamples(); start += blockSize)
    {
        const auto length = juce::jmin(blockSize, input.getNumSamples() - start);
        block.setSize(2, length, false, false, true);
        block.clear();
        for (int channel = 0; channel < input.getNumChannels(); ++channel)
            block.copyFrom(channel, 0, input, channel, start, length);
        plugin.processBlock(block, midi);
        for (int channel = 0; channel < 2; ++channel)
            output.copyFrom(channel, start, block, channel, 0, length);
    }
    plugin.releaseResources();
    return output;
}

void writeOutput(const juce::File& file, const juce::AudioBuffer<float>& signal)
{
    // Written next to the target and moved into place, so a failure leaves no partial file.
    const juce::TemporaryFile temporary(file);
    {
        if (!file.getParentDirectory().createDirectory())
            throw std::runtime_error("cannot create " +
                                     file.getParentDirectory().getFullPathName().toStdString());
        auto stream = temporary.getFile().createOutputStream();
        if (stream == nullptr)
            throw std::runtime_error("cannot write " + file.getFullPathName().toStdString());

        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatWriter> writer(
            wav.createWriterFor(stream.get(), sampleRate, 2, 24, {}, 0));
        if (writer == nullptr)
            throw std::runtime_error("cannot write WAV to " + file.getFullPathName().toStdString());
        stream.release(); // the writer owns the stream now
        writer->writeFromAudioSampleBuffer(signal, 0, signal.getNumSamples());
    }
    if (!temporary.overwriteTargetFileWithTemporary())
        throw std::runtime_error("cannot replace " + file.getFullPathName().toStdString());
}
} // namespace

int main(int argc, char* argv[])
{
    juce::ScopedJuceInitialiser_GUI juce;
    try
    {
        const auto options = parseOptions(juce::StringArray(argv + 1, argc - 1));
        auto plugin = loadPlugin(options.plugin);
        const auto input = options.input == juce::File() ? makeDemoSignal() : readInput(options.input);
        writeOutput(options.output, render(*plugin, input));
        std::cout << "wrote " << options.output.getFullPathName() << "\n";
        return 0;
    }
    catch (const std::exception& failure)
    {
        std::cerr << "vantor-render: " << failure.what() << "\n";
        return 1;
    }
}
