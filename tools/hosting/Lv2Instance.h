#pragma once

// One running instance of an LV2 plug-in, hosted through lilv the way a Linux host does: it supplies
// the urid:map, options and buf-size:boundedBlockLength features, connects every port, sends
// parameter changes as patch:Set on the control atom port, hears the plug-in's own patch:Set
// reports, and saves and restores state through the plug-in's state interface.
// Not thread-safe: one thread drives an instance (the host's control and audio thread in one).

#include "Lv2World.h"
#include "UridMap.h"

#include <lilv/lilv.h>
#include <lv2/options/options.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace brisel::hosting
{
class Lv2Instance
{
public:
    /** Room for every parameter's patch:Set at once, and more than the plug-in asks for. */
    static constexpr uint32_t defaultAtomBufferBytes = 64 * 1024;

    /** Instantiates and activates the plug-in; throws std::runtime_error when it is not found or
        refuses to start. The world must outlive the instance. */
    Lv2Instance(const Lv2World& world, const std::string& pluginUri, double sampleRate, int maxBlockSize);
    ~Lv2Instance();
    Lv2Instance(const Lv2Instance&) = delete;
    Lv2Instance& operator=(const Lv2Instance&) = delete;

    int getNumAudioInputs() const { return static_cast<int>(audioInputPorts.size()); }
    int getNumAudioOutputs() const { return static_cast<int>(audioOutputPorts.size()); }

    /** Tells the plug-in whether it runs faster than real time (an offline render), through its
        lv2:freeWheeling port if it has one. */
    void setFreeWheeling(bool isFreeWheeling);

    /** Queues a patch:Set of the parameter (by URI, value in its own units) for the next block. */
    void setParameter(const std::string& parameterUri, float value);

    /** Runs one block of up to maxBlockSize samples; one pointer per audio port, in port order. */
    void process(const float* const* inputs, float* const* outputs, int numSamples);

    /** The last value the plug-in reported for each parameter (patch:Set on its output atom port). */
    const std::map<std::string, float>& getReportedParameters() const { return reportedParameters; }

    /** The plug-in's state as a host keeps it in a session: lilv's Turtle text of the state saved
        through the plug-in's state interface. */
    std::string saveState();

    /** Restores a state made by saveState(); throws std::runtime_error when the text is no state. */
    void restoreState(const std::string& stateText);

private:
    struct AtomBuffer
    {
        uint32_t portIndex = 0;
        std::vector<uint64_t> storage; // 64-bit words keep the atoms aligned
        uint32_t sizeInBytes() const { return static_cast<uint32_t>(storage.size() * sizeof(uint64_t)); }
    };
    struct PendingSet
    {
        std::string parameterUri;
        float value;
    };

    void connectPorts(const Lv2PluginDescription& description);
    void writeControlInput();
    void prepareControlOutput();
    void readControlOutput();

    const Lv2World& world;
    const LilvPlugin* plugin;
    UridMap urids;
    int maxBlockSize;
    // Blocks may be shorter than the maximum, down to a single sample.
    int32_t minBlockLengthOption = 1;
    int32_t maxBlockLengthOption;
    int32_t sequenceSizeOption = static_cast<int32_t>(defaultAtomBufferBytes);
    std::vector<LV2_Options_Option> options;
    std::vector<LV2_Feature> featureStorage;
    std::vector<const LV2_Feature*> features;
    LilvInstance* instance = nullptr;

    std::vector<uint32_t> audioInputPorts;
    std::vector<uint32_t> audioOutputPorts;
    std::vector<float> controlValues; // one per port; only the control ports' entries are connected
    AtomBuffer controlInput;
    AtomBuffer controlOutput;

    std::vector<PendingSet> pendingSets;
    std::map<std::string, float> reportedParameters;
};
} // namespace brisel::hosting
