/*
 * Creates a private temporary directory, writes the script bytes into a randomly named file inside
 * it and records whether that worked. The destructor deletes the directory and everything in it.
 */
#include "ui/kit/TemporaryScriptFile.h"

#include <cstdlib>

namespace brisel
{

namespace
{
juce::File makePrivateDirectory()
{
    auto pattern = juce::File::getSpecialLocation(juce::File::tempDirectory)
                       .getChildFile("vantor-XXXXXX")
                       .getFullPathName()
                       .toStdString();
    // mkdtemp replaces the X's in place. On failure the directory stays default, and the
    // constructor returns with ready false.
    if (::mkdtemp(pattern.data()) == nullptr)
        return {};
    return juce::File(pattern);
}
} // namespace

TemporaryScriptFile::TemporaryScriptFile(const void* data, size_t size, const juce::String& nameEnding)
{
    directory = makePrivateDirectory();
    if (directory == juce::File())
        return;

    file = directory.getChildFile(juce::String::toHexString(juce::Random::getSystemRandom().nextInt()) +
                                  nameEnding);
    bool written = false;
    {
        juce::FileOutputStream stream(file, 16384);
        written = stream.openedOk() && stream.write(data, size);
        stream.flush();
        written = written && stream.getStatus().wasOk();
    }
    ready = written && file.existsAsFile() && file.loadFileAsString().isNotEmpty();
}

TemporaryScriptFile::~TemporaryScriptFile()
{
    if (directory != juce::File())
        directory.deleteRecursively();
}

} // namespace brisel
