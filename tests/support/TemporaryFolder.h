#pragma once

// A folder of one test's own for the files it writes, removed with it. Its name is unique to the
// process and the moment, so tests that ctest runs at once never share a file.

#include <juce_core/juce_core.h>

#include <string>

namespace vantortest
{

class TemporaryFolder
{
public:
    TemporaryFolder()
        : folder(juce::File::getSpecialLocation(juce::File::tempDirectory)
                     .getChildFile("vantor-test-" + juce::Uuid().toString()))
    {
        folder.createDirectory();
    }

    ~TemporaryFolder() { folder.deleteRecursively(); }

    juce::File file(const juce::String& name) const { return folder.getChildFile(name); }
    std::string path(const juce::String& name) const { return file(name).getFullPathName().toStdString(); }

private:
    juce::File folder;

    JUCE_DECLARE_NON_COPYABLE(TemporaryFolder)
};

/** A file of this name in a folder of the test program's own, removed when the program ends. */
inline juce::File temporaryFile(const juce::String& name)
{
    static const TemporaryFolder folder;
    return folder.file(name);
}

} // namespace vantortest
