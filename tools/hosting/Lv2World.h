#pragma once

// Finds LV2 plug-ins the way a Linux host does, through lilv over a search path of bundle folders,
// and describes one from its manifest: identity, ports and patch parameters. Any one thread at a
// time.

#include <lilv/lilv.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace brisel::hosting
{
struct Lv2PortInfo
{
    enum class Type
    {
        audio,
        control,
        atom,
        other
    };

    uint32_t index = 0;
    std::string symbol;
    Type type = Type::other;
    bool isInput = false;
};

/** A parameter the plug-in takes through patch:Set; values in the parameter's own units. */
struct Lv2ParameterInfo
{
    std::string uri;
    std::string label;
    float minimum = 0.0f;
    float maximum = 0.0f;
    float defaultValue = 0.0f;
    /** Label and value of each choice of a discrete parameter, by rising value; empty for a continuous
        one. */
    std::vector<std::pair<std::string, float>> scalePoints;

    /** The value of the choice with this label, if there is one. */
    std::optional<float> valueOfChoice(const std::string& choiceLabel) const;
};

struct Lv2PluginDescription
{
    std::string uri;
    std::string name;
    std::string vendor;
    /** The release's version string ("1.11.0"). */
    std::string version;
    std::vector<std::string> requiredFeatures;
    std::vector<Lv2PortInfo> ports;
    std::vector<Lv2ParameterInfo> parameters;

    const Lv2ParameterInfo* findParameter(const std::string& parameterUri) const;
};

class Lv2World
{
public:
    /** Loads every bundle in the search path (folders separated by ':', as in LV2_PATH). */
    explicit Lv2World(const std::string& searchPath);
    ~Lv2World();
    Lv2World(const Lv2World&) = delete;
    Lv2World& operator=(const Lv2World&) = delete;

    /** The URIs of every plug-in found. */
    std::vector<std::string> listPlugins() const;

    /** The local folder of the bundle that holds the plug-in with this URI; empty when none does. */
    std::string bundleDirectoryOf(const std::string& uri) const;

    /** Null when no plug-in has this URI. */
    const LilvPlugin* findPlugin(const std::string& uri) const;

    /** Throws std::runtime_error when no plug-in has this URI. */
    Lv2PluginDescription describe(const std::string& uri) const;

    LilvWorld* get() const { return world; }

private:
    LilvWorld* world;
};
} // namespace brisel::hosting
