#pragma once

// The host's URID map and unmap features: every URI gets one small number for the life of the map.
// Thread-safe: plug-ins may map from any thread.

#include <lv2/urid/urid.h>

#include <deque>
#include <mutex>
#include <string>
#include <unordered_map>

namespace brisel::hosting
{
class UridMap
{
public:
    UridMap();
    UridMap(const UridMap&) = delete;
    UridMap& operator=(const UridMap&) = delete;

    LV2_URID map(const char* uri);
    /** The URI mapped to this URID, or null for a number never handed out. */
    const char* unmap(LV2_URID urid) const;

    /** The feature data handed to plug-ins and to lilv; valid as long as the map lives. */
    LV2_URID_Map* mapFeature() { return &mapData; }
    LV2_URID_Unmap* unmapFeature() { return &unmapData; }

private:
    mutable std::mutex mutex;
    std::unordered_map<std::string, LV2_URID> urids;
    // URID n is uris[n - 1]; a deque never moves its strings, so unmapped pointers stay valid.
    std::deque<std::string> uris;
    LV2_URID_Map mapData;
    LV2_URID_Unmap unmapData;
};
} // namespace brisel::hosting
