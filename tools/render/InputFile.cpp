// Opens the audio file to render.
#include "InputFile.h"

#include <stdexcept>

namespace brisel::render
{
std::unique_ptr<juce::AudioFormatReader> openInputFile(const juce::File& file)
{
    const auto path = file.getFullPathName().toStdString();
    // The existence and directory checks come first so that the error names the actual problem
    // rather than a generic read failure.
    if (!file.exists())
        throw std::runtime_error("input file " + path + " does not exist");
    if (file.isDirectory())
        throw std::runtime_error("input " + path + " is a directory, not an audio file");

    juce::AudioFormatManager formats;
    // Only JUCE's basic formats are registered, and the wildcard in the error lists them.
    formats.registerBasicFormats();
    // createReaderFor gives null for content it cannot decode; the unique_ptr takes ownership of
    // any reader it returns.
    std::unique_ptr<juce::AudioFormatReader> reader(formats.createReaderFor(file));
    if (reader == nullptr)
        throw std::runtime_error("cannot read audio from " + path + " (not readable, or not a " +
                                 formats.getWildcardForAllFormats().toStdString() + " file)");
    if (reader->numChannels < 1 || reader->numChannels > 2)
        throw std::runtime_error("input " + path + " has " + std::to_string(reader->numChannels) +
                                 " channels; the plug-in takes mono or stereo");
    // A zero-length file opens without error but is refused here, since nothing would be rendered.
    if (reader->lengthInSamples <= 0)
        throw std::runtime_error("input " + path + " holds no audio");
    return reader;
}
} // namespace brisel::render
