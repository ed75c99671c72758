#pragma once

// The interface script written out for the script engine, which evaluates files. The file sits in a
// fresh directory only this user can enter (mkdtemp), so no other user can pre-create or swap it; both
// go when this object does. Owned by the editor; message thread only.

#include <juce_core/juce_core.h>

namespace brisel
{

class TemporaryScriptFile
{
public:
    /** Writes data to a file whose name ends in nameEnding; check isReady() afterwards. */
    TemporaryScriptFile(const void* data, size_t size, const juce::String& nameEnding);
    ~TemporaryScriptFile();

    /** The write succeeded, the file exists and reads back as non-empty text. */
    bool isReady() const noexcept { return ready; }

    const juce::File& getFile() const noexcept { return file; }

private:
    juce::File directory;
    juce::File file;
    bool ready = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(TemporaryScriptFile)
};

} // namespace brisel
