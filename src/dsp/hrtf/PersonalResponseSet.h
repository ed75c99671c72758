#pragma once
// A listener's own head-related set, read from a SOFA file: the checked measurements, the diffuse-field
// equaliser designed from them (the same method as for the built-in responses), and what identifies the
// file (its path, the SHA-256 of its bytes, a name to show). Made by load() on a background or message
// thread, never the audio thread (it reads the disk, allocates and takes a second or two); read-only
// afterwards and shared between the renderers of one plug-in, which adapt it to their rate.

#include "dsp/hrtf/DiffuseFieldEqualiser.h"
#include "dsp/hrtf/SofaReader.h"

#include <juce_core/juce_core.h>

#include <functional>
#include <memory>

namespace brisel
{

class PersonalResponseSet
{
public:
    /** Reads, checks and equalises the file at path. Throws hrir::RefusedSet with a message for the user
        when the file cannot be read, is refused by the reader or the coverage check, or changes between
        the first reading of its bytes and the end of the load. betweenReads runs after the first
        reading (tests change the file there). Sets already made from the same bytes in this process
        are shared, not made again. */
    static std::shared_ptr<const PersonalResponseSet> load(const juce::File& path,
                                                           const std::function<void()>& betweenReads = {});

    /** The SHA-256 of a file's bytes as 64 lower-case hex digits; empty when it cannot be read. */
    static juce::String hashOf(const juce::File& file);

    const juce::File& getFile() const noexcept { return file; }
    const juce::String& getHash() const noexcept { return hash; }
    /** The file's name without its extension. */
    juce::String getName() const { return file.getFileNameWithoutExtension(); }
    const hrir::SofaSet& getMeasurements() const noexcept { return measured->set; }
    const hrir::DiffuseFieldEqualiser& getEqualiser() const noexcept { return measured->equaliser; }

    /** The sixteen responses of the cube corners (corner k's left ear at 2k, right at 2k + 1) at
        sampleRate (Hz, > 0): the measurement nearest each corner, equalised, brought to the rate the
        built-in corner responses are stored at and adapted from there as they are. Allocates. */
    std::vector<std::vector<float>> cubeResponsesAt(double sampleRate) const;

private:
    struct Measured
    {
        explicit Measured(hrir::SofaSet read) : set(std::move(read)), equaliser(set) {}
        hrir::SofaSet set;
        hrir::DiffuseFieldEqualiser equaliser;
    };
    PersonalResponseSet(juce::File, juce::String, std::shared_ptr<const Measured>);

    juce::File file;
    juce::String hash;
    std::shared_ptr<const Measured> measured;
};

} // namespace brisel
