// A WAV file moved into place only when complete.
#include "PendingWavFile.h"

#include <stdexcept>
#include <vector>

namespace brisel::render
{
namespace
{
// Every failure in this file ends here, so each message starts with the full target path and then
// gives the reason.
[[noreturn]] void failToWrite(const juce::File& target, const std::string& reason)
{
    throw std::runtime_error("cannot write " + target.getFullPathName().toStdString() + ": " + reason);
}
} // namespace

// The checks run in order, so the message names the first thing in the way: a directory at the
// target, then a file where the folder should be, then a folder that cannot be created.
PendingWavFile::PendingWavFile(const juce::File& targetFile, double sampleRate, int numChannels)
    : target(targetFile), temporary(targetFile)
{
    if (target.isDirectory())
        failToWrite(target, "it is a directory");
    if (target.getParentDirectory().existsAsFile())
        failToWrite(target,
                    target.getParentDirectory().getFullPathName().toStdString() + " is a file, not a folder");
    if (const auto created = target.getParentDirectory().createDirectory(); created.failed())
        failToWrite(target, created.getErrorMessage().toStdString());

    auto stream = temporary.getFile().createOutputStream();
    if (stream == nullptr)
        failToWrite(target, "the folder is not writable");

    // 32-bit float keeps peaks above full scale, which the plug-in allows up to 6 dB.
    writer.reset(juce::WavAudioFormat().createWriterFor(stream.get(), sampleRate,
                                                        static_cast<unsigned int>(numChannels), 32, {}, 0));
    if (writer == nullptr)
        failToWrite(target, "no WAV writer for this format");
    // Released only after the writer exists: if creation fails, the unique_ptr still owns the
    // stream and deletes it as the throw unwinds.
    stream.release(); // the writer owns it now
}

void PendingWavFile::write(const juce::AudioBuffer<float>& buffer, int startSample, int numSamples)
{
    const auto numChannels = static_cast<int>(writer->getNumChannels());
    std::vector<const float*> channels;
    for (int channel = 0; channel < numChannels; ++channel)
        channels.push_back(buffer.getReadPointer(channel, startSample));
    // The array has one read pointer per file channel, each starting at startSample, and ends with
    // a null entry.
    channels.push_back(nullptr);
    if (!writer->writeFromFloatArrays(channels.data(), numChannels, numSamples))
        failToWrite(target, "the disk refused the data");
}

void PendingWavFile::commit()
{
    // The writer is destroyed before the move, so the finished header is on disk first. It is
    // declared last, so on a failed run it is also destroyed before the temporary file goes.
    writer.reset(); // flushes and completes the header
    if (!temporary.overwriteTargetFileWithTemporary())
        failToWrite(target, "cannot move the finished file into place");
}
} // namespace brisel::render
