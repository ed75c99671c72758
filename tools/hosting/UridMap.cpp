// The host's URID map and unmap features.
#include "UridMap.h"

namespace brisel::hosting
{
UridMap::UridMap()
{
    mapData.handle = this;
    // The lambdas capture nothing, so they convert to the plain C function pointers the feature
    // structs hold. The handle set beside each one brings the call back to this object, which is
    // why copying is deleted.
    mapData.map = [](LV2_URID_Map_Handle handle, const char* uri)
    { return static_cast<UridMap*>(handle)->map(uri); };
    unmapData.handle = this;
    unmapData.unmap = [](LV2_URID_Unmap_Handle handle, LV2_URID urid)
    { return static_cast<const UridMap*>(handle)->unmap(urid); };
}

LV2_URID UridMap::map(const char* uri)
{
    const std::lock_guard<std::mutex> lock(mutex);
    // Inserts only for a new URI, numbered one past the count, so the first URI gets 1 and a
    // repeated URI returns the number it got first; 0 is never handed out.
    const auto [entry, added] = urids.emplace(uri, static_cast<LV2_URID>(uris.size() + 1));
    if (added)
        uris.emplace_back(uri);
    return entry->second;
}

const char* UridMap::unmap(LV2_URID urid) const
{
    const std::lock_guard<std::mutex> lock(mutex);
    // 0 and anything above the count of stored URIs were never handed out.
    if (urid == 0 || urid > uris.size())
        return nullptr;
    return uris[urid - 1].c_str();
}
} // namespace brisel::hosting
