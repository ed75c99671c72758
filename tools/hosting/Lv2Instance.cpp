// One running instance of an LV2 plug-in hosted through lilv.
#include "Lv2Instance.h"

#include <lv2/atom/forge.h>
#include <lv2/atom/util.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/core/lv2.h>
#include <lv2/patch/patch.h>
#include <lv2/resize-port/resize-port.h>
#include <lv2/state/state.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

namespace brisel::hosting
{
namespace
{
// The subject of saved states; a session file would use its own.
constexpr auto stateUri = "urn:brisel:hosting:state";

// Reads the port's resize-port minimum size, treating an absent value as 0, and never returns less
// than the class's default atom buffer size.
uint32_t minimumAtomBufferBytes(LilvWorld* world, const LilvPlugin* plugin, uint32_t portIndex)
{
    auto* minimumSize = lilv_new_uri(world, LV2_RESIZE_PORT__minimumSize);
    auto* value = lilv_port_get(plugin, lilv_plugin_get_port_by_index(plugin, portIndex), minimumSize);
    const auto bytes = value != nullptr ? static_cast<uint32_t>(lilv_node_as_int(value)) : 0u;
    lilv_node_free(value);
    lilv_node_free(minimumSize);
    return std::max(bytes, Lv2Instance::defaultAtomBufferBytes);
}
} // namespace

// The options and features are filled before instantiation because the plug-in receives pointers
// into them. The constructor throws when the URI is unknown or instantiation fails, and in both
// cases no destructor runs.
Lv2Instance::Lv2Instance(const Lv2World& worldToUse, const std::string& pluginUri, double sampleRate,
                         int maxBlockSizeToUse)
    : world(worldToUse), plugin(world.findPlugin(pluginUri)), maxBlockSize(maxBlockSizeToUse),
      maxBlockLengthOption(maxBlockSizeToUse)
{
    if (plugin == nullptr)
        throw std::runtime_error("no LV2 plug-in " + pluginUri);

    const auto intType = urids.map(LV2_ATOM__Int);
    // Each option points at an int32 member. The nominal block length shares the maximum's
    // storage, so both report maxBlockSizeToUse.
    for (const auto& [key, value] : {std::pair{LV2_BUF_SIZE__minBlockLength, &minBlockLengthOption},
                                     std::pair{LV2_BUF_SIZE__maxBlockLength, &maxBlockLengthOption},
                                     std::pair{LV2_BUF_SIZE__nominalBlockLength, &maxBlockLengthOption},
                                     std::pair{LV2_BUF_SIZE__sequenceSize, &sequenceSizeOption}})
        options.push_back({LV2_OPTIONS_INSTANCE, 0, urids.map(key), sizeof(int32_t), intType, value});
    // An all-zero entry ends the options array.
    options.push_back({LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr});

    // Bounded block length carries no data. Announcing it promises block lengths within the
    // advertised bounds, and process checks the upper bound. featureStorage must not grow after
    // the next loop takes pointers into it.
    featureStorage = {{LV2_URID__map, urids.mapFeature()},
                      {LV2_URID__unmap, urids.unmapFeature()},
                      {LV2_OPTIONS__options, options.data()},
                      {LV2_BUF_SIZE__boundedBlockLength, nullptr}};
    for (const auto& feature : featureStorage)
        features.push_back(&feature);
    // A null pointer ends the feature list.
    features.push_back(nullptr);

    instance = lilv_plugin_instantiate(plugin, sampleRate, features.data());
    if (instance == nullptr)
        throw std::runtime_error("the LV2 plug-in " + pluginUri + " refused to start");

    // Every port is connected before activation, and the audio ports are connected again on each
    // process call.
    connectPorts(world.describe(pluginUri));
    lilv_instance_activate(instance);
}

Lv2Instance::~Lv2Instance()
{
    // The instance is deactivated before it is freed, matching the activation at the end of the
    // constructor.
    lilv_instance_deactivate(instance);
    lilv_instance_free(instance);
}

void Lv2Instance::connectPorts(const Lv2PluginDescription& description)
{
    // Control values are indexed by port index and connected by address, so controlValues must not
    // be resized after this.
    controlValues.assign(description.ports.size(), 0.0f);
    std::vector<float> defaults(description.ports.size(), 0.0f);
    lilv_plugin_get_port_ranges_float(plugin, nullptr, nullptr, defaults.data());

    for (const auto& port : description.ports)
    {
        switch (port.type)
        {
        case Lv2PortInfo::Type::audio:
            (port.isInput ? audioInputPorts : audioOutputPorts).push_back(port.index);
            break;
        case Lv2PortInfo::Type::control:
            // Ports without a default come back from lilv as NaN and start at 0.
            controlValues[port.index] = std::isnan(defaults[port.index]) ? 0.0f : defaults[port.index];
            lilv_instance_connect_port(instance, port.index, &controlValues[port.index]);
            break;
        case Lv2PortInfo::Type::atom:
        {
            auto& buffer = port.isInput ? controlInput : controlOutput;
            buffer.portIndex = port.index;
            const auto bytes = minimumAtomBufferBytes(world.get(), plugin, port.index);
            // The byte count is rounded up to whole 64-bit words, which keeps the atom buffer
            // 8-byte aligned. Example: 4097 bytes become 513 words, or 4104 bytes.
            buffer.storage.assign((bytes + sizeof(uint64_t) - 1) / sizeof(uint64_t), 0);
            lilv_instance_connect_port(instance, port.index, buffer.storage.data());
            break;
        }
        case Lv2PortInfo::Type::other:
            throw std::runtime_error("port " + port.symbol + " has a type this host does not know");
        }
    }
    // Both a control atom input and a control atom output are required, because patch:Set messages
    // go in and out through them.
    if (controlInput.storage.empty() || controlOutput.storage.empty())
        throw std::runtime_error("the plug-in has no control atom ports");
}

void Lv2Instance::setFreeWheeling(bool isFreeWheeling)
{
    auto* inputClass = lilv_new_uri(world.get(), LV2_CORE__InputPort);
    auto* freeWheeling = lilv_new_uri(world.get(), LV2_CORE__freeWheeling);
    // Without a port designated for free-wheeling, this does nothing. Otherwise the new value is
    // seen at the next run through the connected control value.
    if (const auto* port = lilv_plugin_get_port_by_designation(plugin, inputClass, freeWheeling))
        controlValues[lilv_port_get_index(plugin, port)] = isFreeWheeling ? 1.0f : 0.0f;
    lilv_node_free(freeWheeling);
    lilv_node_free(inputClass);
}

void Lv2Instance::setParameter(const std::string& parameterUri, float value)
{
    // Changes are queued in order, duplicates included, and are all sent at the start of the next
    // process call.
    pendingSets.push_back({parameterUri, value});
}

void Lv2Instance::process(const float* const* inputs, float* const* outputs, int numSamples)
{
    // inputs and outputs must hold at least as many channels as the plug-in has audio input and
    // output ports, in port order.
    if (numSamples < 1 || numSamples > maxBlockSize)
        throw std::invalid_argument("block length out of the announced bounds");

    // LV2 connects plain buffers; the plug-in only reads the inputs.
    for (size_t i = 0; i < audioInputPorts.size(); ++i)
        lilv_instance_connect_port(instance, audioInputPorts[i], const_cast<float*>(inputs[i]));
    for (size_t i = 0; i < audioOutputPorts.size(); ++i)
        lilv_instance_connect_port(instance, audioOutputPorts[i], outputs[i]);

    // Queued events are written first, then the output capacity is reset, the plug-in runs, and
    // any reported parameters are collected.
    writeControlInput();
    prepareControlOutput();
    lilv_instance_run(instance, static_cast<uint32_t>(numSamples));
    readControlOutput();
}

void Lv2Instance::writeControlInput()
{
    LV2_Atom_Forge forge;
    lv2_atom_forge_init(&forge, urids.mapFeature());
    lv2_atom_forge_set_buffer(&forge, reinterpret_cast<uint8_t*>(controlInput.storage.data()),
                              controlInput.sizeInBytes());

    LV2_Atom_Forge_Frame sequence;
    // Frame times are used as event times, and every change is stamped at frame 0, the start of
    // the block.
    lv2_atom_forge_sequence_head(&forge, &sequence, 0);
    for (const auto& set : pendingSets)
    {
        lv2_atom_forge_frame_time(&forge, 0);
        LV2_Atom_Forge_Frame object;
        lv2_atom_forge_object(&forge, &object, 0, urids.map(LV2_PATCH__Set));
        lv2_atom_forge_key(&forge, urids.map(LV2_PATCH__property));
        lv2_atom_forge_urid(&forge, urids.map(set.parameterUri.c_str()));
        lv2_atom_forge_key(&forge, urids.map(LV2_PATCH__value));
        // A zero reference means the forge ran out of buffer. The queue is then not cleared, so
        // the changes remain pending.
        if (lv2_atom_forge_float(&forge, set.value) == 0)
            throw std::runtime_error("too many parameter changes for one block");
        lv2_atom_forge_pop(&forge, &object);
    }
    lv2_atom_forge_pop(&forge, &sequence);
    pendingSets.clear();
}

void Lv2Instance::prepareControlOutput()
{
    // An empty output sequence is a chunk that tells the plug-in how much room it has.
    auto* atom = reinterpret_cast<LV2_Atom*>(controlOutput.storage.data());
    atom->type = urids.map(LV2_ATOM__Chunk);
    // The size excludes the atom header, so it is the room left for the plug-in's sequence.
    atom->size = controlOutput.sizeInBytes() - static_cast<uint32_t>(sizeof(LV2_Atom));
}

void Lv2Instance::readControlOutput()
{
    const auto* sequence = reinterpret_cast<const LV2_Atom_Sequence*>(controlOutput.storage.data());
    // If the plug-in left the chunk in place instead of writing a sequence, there is nothing to
    // read.
    if (sequence->atom.type != urids.map(LV2_ATOM__Sequence))
        return;

    const auto patchSet = urids.map(LV2_PATCH__Set);
    const auto floatType = urids.map(LV2_ATOM__Float);
    LV2_ATOM_SEQUENCE_FOREACH(sequence, event)
    {
        const auto objectType = urids.map(LV2_ATOM__Object);
        if (event->body.type != objectType)
            continue;
        const auto* object = reinterpret_cast<const LV2_Atom_Object*>(&event->body);
        if (object->body.otype != patchSet)
            continue;

        const LV2_Atom* property = nullptr;
        const LV2_Atom* value = nullptr;
        lv2_atom_object_get(object, urids.map(LV2_PATCH__property), &property, urids.map(LV2_PATCH__value),
                            &value, 0);
        // Only patch:Set messages with a URID property and a float value are kept. A later event
        // for the same URI overwrites an earlier one.
        if (property != nullptr && value != nullptr && property->type == urids.map(LV2_ATOM__URID) &&
            value->type == floatType)
            if (const auto* uri = urids.unmap(reinterpret_cast<const LV2_Atom_URID*>(property)->body))
                reportedParameters[uri] = reinterpret_cast<const LV2_Atom_Float*>(value)->body;
    }
}

std::string Lv2Instance::saveState()
{
    // No directories and no port-value callback are given, so the state holds only what the
    // plug-in stores through its state interface, limited to plain, portable data.
    auto* state = lilv_state_new_from_instance(plugin, instance, urids.mapFeature(), nullptr, nullptr,
                                               nullptr, nullptr, nullptr, nullptr,
                                               LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE, features.data());
    if (state == nullptr)
        throw std::runtime_error("the plug-in saved no state");
    auto* text =
        lilv_state_to_string(world.get(), urids.mapFeature(), urids.unmapFeature(), state, stateUri, nullptr);
    lilv_state_free(state);
    if (text == nullptr)
        throw std::runtime_error("the state could not be written");
    std::string result(text);
    lilv_free(text);
    return result;
}

void Lv2Instance::restoreState(const std::string& stateText)
{
    auto* state = lilv_state_new_from_string(world.get(), urids.mapFeature(), stateText.c_str());
    if (state == nullptr)
        throw std::runtime_error("not an LV2 state");
    // No port-value callback is passed, so only the plug-in's own stored properties are restored.
    lilv_state_restore(state, instance, nullptr, nullptr, LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE,
                       features.data());
    lilv_state_free(state);
}
} // namespace brisel::hosting
