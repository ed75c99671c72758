/*
 * Loads a personal set and shares its parsed data. The file's bytes are read and hashed first. The
 * path is then parsed by the SOFA reader and checked for coverage, and the result is stored with
 * its equaliser in a process-wide cache keyed by that hash. The file is hashed again at the end,
 * and the load is refused if the two hashes differ. Each loaded object holds the cached
 * measurements through a shared pointer, so identical files are parsed and equalised once.
 */
#include "dsp/hrtf/PersonalResponseSet.h"

#include "dsp/hrtf/BinauralResponses.h"
#include "dsp/hrtf/CubeCorners.h"
#include "dsp/hrtf/Resampler.h"
#include "dsp/hrtf/SetCoverage.h"

#include <juce_cryptography/juce_cryptography.h>

#include <map>
#include <mutex>

namespace brisel
{
namespace
{
// Sets made in this process, by the hash of their bytes: a project with many instances on one file,
// or a file loaded again, is read and equalised once. The latest set stays even when no instance holds
// it, so that a host that closes and opens instances does not wait again.
template <typename Measured>
class MeasuredCache
{
public:
    template <typename Make>
    std::shared_ptr<const Measured> findOrMake(const juce::String& hash, Make&& make)
    {
        {
            const std::lock_guard<std::mutex> lock(mutex);
            // For a new hash, operator[] inserts an empty weak pointer whose lock() gives null, so
            // a hash never seen and a set no longer held both fall through to make.
            if (auto found = sets[hash].lock())
                return latest = found;
        }
        // make runs without the lock, so a slow parse does not hold up lookups of other hashes. If
        // it throws, nothing is stored.
        auto made = make();
        const std::lock_guard<std::mutex> lock(mutex);
        sets[hash] = made;
        latest = made;
        return made;
    }

private:
    std::mutex mutex;
    std::map<juce::String, std::weak_ptr<const Measured>> sets;
    std::shared_ptr<const Measured> latest;
};

juce::String hashOfBytes(const juce::MemoryBlock& bytes)
{
    return juce::SHA256(bytes).toHexString();
}

juce::MemoryBlock readBytes(const juce::File& file)
{
    juce::MemoryBlock bytes;
    if (!file.existsAsFile())
        throw hrir::RefusedSet("The file does not exist.");
    if (!file.loadFileAsData(bytes))
        throw hrir::RefusedSet("The file cannot be read.");
    return bytes;
}
} // namespace

PersonalResponseSet::PersonalResponseSet(juce::File source, juce::String contentHash,
                                         std::shared_ptr<const Measured> measurements)
    : file(std::move(source)), hash(std::move(contentHash)), measured(std::move(measurements))
{
}

juce::String PersonalResponseSet::hashOf(const juce::File& file)
{
    juce::MemoryBlock bytes;
    // An unreadable file gives an empty string, which never equals a 64-digit hash, so load
    // refuses it at its final check.
    return file.existsAsFile() && file.loadFileAsData(bytes) ? hashOfBytes(bytes) : juce::String();
}

std::shared_ptr<const PersonalResponseSet> PersonalResponseSet::load(const juce::File& path,
                                                                     const std::function<void()>& betweenReads)
{
    static MeasuredCache<Measured> cache;

    // readBytes throws RefusedSet for a missing or unreadable file before anything is parsed.
    const auto hash = hashOfBytes(readBytes(path));
    if (betweenReads)
        betweenReads();

    // On a cache hit nothing is parsed, but the file is still hashed again below.
    auto measured = cache.findOrMake(hash,
                                     [&]
                                     {
                                         auto set = hrir::readSofaFile(path.getFullPathName().toStdString());
                                         hrir::requireCoverage(set);
                                         return std::make_shared<const Measured>(std::move(set));
                                     });

    // What was parsed must be what was hashed: a file written while it was read is neither.
    if (hashOf(path) != hash)
        throw hrir::RefusedSet("The file changed while it was being read; load it again once it is complete.");

    return std::shared_ptr<const PersonalResponseSet>(new PersonalResponseSet(path, hash, std::move(measured)));
}

std::vector<std::vector<float>> PersonalResponseSet::cubeResponsesAt(double sampleRate) const
{
    const auto& set = getMeasurements();
    std::vector<std::vector<float>> responses;
    for (const auto& corner : hrir::cubeCorners)
    {
        // A linear search for the smallest angle. Only a strictly smaller angle replaces the
        // current choice, so a tie keeps the lower index.
        std::size_t nearest = 0;
        for (std::size_t m = 1; m < set.numMeasurements(); ++m)
            if (hrir::angleBetweenDegrees(set.direction(m), corner.direction) <
                hrir::angleBetweenDegrees(set.direction(nearest), corner.direction))
                nearest = m;

        // Ear 0 is pushed before ear 1 for each corner, so corner k's responses land at 2k and 2k
        // + 1.
        for (int ear = 0; ear < 2; ++ear)
        {
            const auto stored = hrir::resampleResponse(getEqualiser().equalise(set.response(nearest, ear)),
                                                       set.sampleRate(), hrir::cornerResponseRate);
            responses.push_back(binauralresponses::adaptToRate({stored.begin(), stored.end()},
                                                               hrir::cornerResponseRate, sampleRate));
        }
    }
    return responses;
}

} // namespace brisel
