// Finds and describes LV2 plug-ins through lilv.
#include "Lv2World.h"

#include <lv2/atom/atom.h>
#include <lv2/core/lv2.h>
#include <lv2/patch/patch.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>

namespace brisel::hosting
{
namespace
{
// Vocabulary URIs not defined by the LV2 headers included here.
constexpr auto rdfsLabel = "http://www.w3.org/2000/01/rdf-schema#label";
constexpr auto rdfValue = "http://www.w3.org/1999/02/22-rdf-syntax-ns#value";
constexpr auto doapRelease = "http://usefulinc.com/ns/doap#release";
constexpr auto doapRevision = "http://usefulinc.com/ns/doap#revision";

// Node owns one lilv node and frees it when dropped. Nodes does the same for a lilv node
// collection.
struct NodeDeleter
{
    void operator()(LilvNode* node) const { lilv_node_free(node); }
};
using Node = std::unique_ptr<LilvNode, NodeDeleter>;

struct NodesDeleter
{
    void operator()(LilvNodes* nodes) const { lilv_nodes_free(nodes); }
};
using Nodes = std::unique_ptr<LilvNodes, NodesDeleter>;

Node uriNode(LilvWorld* world, const char* uri)
{
    return Node(lilv_new_uri(world, uri));
}

// A missing node reads as an empty string.
std::string textOf(const LilvNode* node)
{
    return node != nullptr ? lilv_node_as_string(node) : "";
}

/** The first object of (subject, predicate), or null. */
Node objectOf(LilvWorld* world, const LilvNode* subject, const char* predicate)
{
    // The predicate node is temporary and freed at the end of the statement. The object lilv
    // returns is a new node, owned by the returned Node.
    return Node(lilv_world_get(world, subject, uriNode(world, predicate).get(), nullptr));
}

// A missing object reads as 0, so a parameter without lv2:minimum and lv2:maximum gets the range
// 0..0.
float floatOf(LilvWorld* world, const LilvNode* subject, const char* predicate)
{
    const auto node = objectOf(world, subject, predicate);
    return node != nullptr ? lilv_node_as_float(node.get()) : 0.0f;
}

// The version is the doap:revision of the plug-in's doap:release node. It is empty when either is
// missing.
std::string versionOf(LilvWorld* world, const LilvPlugin* plugin)
{
    const auto release = objectOf(world, lilv_plugin_get_uri(plugin), doapRelease);
    return release != nullptr ? textOf(objectOf(world, release.get(), doapRevision).get()) : "";
}

// There is one entry per port in index order, so ports[i].index == i. A port that is not an audio,
// control or atom port keeps Type::other. isInput is false for any port not declared an input.
std::vector<Lv2PortInfo> portsOf(LilvWorld* world, const LilvPlugin* plugin)
{
    const auto inputClass = uriNode(world, LV2_CORE__InputPort);
    const auto audioClass = uriNode(world, LV2_CORE__AudioPort);
    const auto controlClass = uriNode(world, LV2_CORE__ControlPort);
    const auto atomClass = uriNode(world, LV2_ATOM__AtomPort);

    std::vector<Lv2PortInfo> ports;
    for (uint32_t index = 0; index < lilv_plugin_get_num_ports(plugin); ++index)
    {
        const auto* port = lilv_plugin_get_port_by_index(plugin, index);
        Lv2PortInfo info;
        info.index = index;
        info.symbol = textOf(lilv_port_get_symbol(plugin, port));
        info.isInput = lilv_port_is_a(plugin, port, inputClass.get());
        if (lilv_port_is_a(plugin, port, audioClass.get()))
            info.type = Lv2PortInfo::Type::audio;
        else if (lilv_port_is_a(plugin, port, controlClass.get()))
            info.type = Lv2PortInfo::Type::control;
        else if (lilv_port_is_a(plugin, port, atomClass.get()))
            info.type = Lv2PortInfo::Type::atom;
        ports.push_back(info);
    }
    return ports;
}

// For each scale point, a missing label reads as "" and a missing rdf:value as 0.
Lv2ParameterInfo parameterOf(LilvWorld* world, const LilvNode* parameter)
{
    Lv2ParameterInfo info;
    info.uri = textOf(parameter);
    info.label = textOf(objectOf(world, parameter, rdfsLabel).get());
    info.minimum = floatOf(world, parameter, LV2_CORE__minimum);
    info.maximum = floatOf(world, parameter, LV2_CORE__maximum);
    info.defaultValue = floatOf(world, parameter, LV2_CORE__default);

    const Nodes points(
        lilv_world_find_nodes(world, parameter, uriNode(world, LV2_CORE__scalePoint).get(), nullptr));
    LILV_FOREACH(nodes, i, points.get())
    {
        const auto* point = lilv_nodes_get(points.get(), i);
        info.scalePoints.emplace_back(textOf(objectOf(world, point, rdfsLabel).get()),
                                      floatOf(world, point, rdfValue));
    }
    // lilv returns the points in no particular order.
    std::sort(info.scalePoints.begin(), info.scalePoints.end(),
              [](const auto& a, const auto& b) { return a.second < b.second; });
    return info;
}

// Only the objects of the plug-in's patch:writable statements become parameters, in the order lilv
// returns them.
std::vector<Lv2ParameterInfo> parametersOf(LilvWorld* world, const LilvPlugin* plugin)
{
    std::vector<Lv2ParameterInfo> parameters;
    const Nodes writable(lilv_world_find_nodes(world, lilv_plugin_get_uri(plugin),
                                               uriNode(world, LV2_PATCH__writable).get(), nullptr));
    LILV_FOREACH(nodes, i, writable.get())
    {
        parameters.push_back(parameterOf(world, lilv_nodes_get(writable.get(), i)));
    }
    return parameters;
}

std::vector<std::string> requiredFeaturesOf(const LilvPlugin* plugin)
{
    std::vector<std::string> features;
    const Nodes required(lilv_plugin_get_required_features(plugin));
    LILV_FOREACH(nodes, i, required.get())
    {
        features.push_back(textOf(lilv_nodes_get(required.get(), i)));
    }
    return features;
}
} // namespace

std::optional<float> Lv2ParameterInfo::valueOfChoice(const std::string& choiceLabel) const
{
    // JUCE writes the points normalised and with six digits (a third is 0.333333), while patch:Set
    // carries the parameter's own units: a point is taken as the evenly spaced step it stands for.
    const auto lastStep = static_cast<float>(scalePoints.size()) - 1.0f;
    for (const auto& [pointLabel, value] : scalePoints)
        if (pointLabel == choiceLabel)
            return lastStep > 0.0f ? minimum + std::round(value * lastStep) / lastStep * (maximum - minimum)
                                   : minimum;
    return std::nullopt;
}

const Lv2ParameterInfo* Lv2PluginDescription::findParameter(const std::string& parameterUri) const
{
    for (const auto& parameter : parameters)
        if (parameter.uri == parameterUri)
            return &parameter;
    return nullptr;
}

// Only the given search path is loaded, not the environment's default. The world is freed in the
// destructor.
Lv2World::Lv2World(const std::string& searchPath) : world(lilv_world_new())
{
    const auto path = Node(lilv_new_string(world, searchPath.c_str()));
    lilv_world_set_option(world, LILV_OPTION_LV2_PATH, path.get());
    lilv_world_load_all(world);
}

Lv2World::~Lv2World()
{
    lilv_world_free(world);
}

// The URIs come in the order of lilv's plug-in collection.
std::vector<std::string> Lv2World::listPlugins() const
{
    std::vector<std::string> uris;
    const auto* plugins = lilv_world_get_all_plugins(world);
    LILV_FOREACH(plugins, i, plugins)
    {
        uris.push_back(textOf(lilv_plugin_get_uri(lilv_plugins_get(plugins, i))));
    }
    return uris;
}

const LilvPlugin* Lv2World::findPlugin(const std::string& uri) const
{
    return lilv_plugins_get_by_uri(lilv_world_get_all_plugins(world), uriNode(world, uri.c_str()).get());
}

// The bundle URI is turned into a local path that lilv allocates and lilv_free releases. A URI
// that is not a file gives an empty string.
std::string Lv2World::bundleDirectoryOf(const std::string& uri) const
{
    const auto* plugin = findPlugin(uri);
    if (plugin == nullptr)
        return {};
    auto* path = lilv_node_get_path(lilv_plugin_get_bundle_uri(plugin), nullptr);
    const std::string directory = path != nullptr ? path : "";
    lilv_free(path);
    return directory;
}

Lv2PluginDescription Lv2World::describe(const std::string& uri) const
{
    const auto* plugin = findPlugin(uri);
    if (plugin == nullptr)
        throw std::runtime_error("no LV2 plug-in " + uri);

    Lv2PluginDescription description;
    description.uri = uri;
    // Both lilv calls return owned nodes, which the temporary Node frees after the text is copied.
    description.name = textOf(Node(lilv_plugin_get_name(plugin)).get());
    description.vendor = textOf(Node(lilv_plugin_get_author_name(plugin)).get());
    description.version = versionOf(world, plugin);
    description.requiredFeatures = requiredFeaturesOf(plugin);
    description.ports = portsOf(world, plugin);
    description.parameters = parametersOf(world, plugin);
    return description;
}
} // namespace brisel::hosting
