#pragma once

// Constants shared by the parameter texts and the master gain stage.

namespace brisel::AppDefines
{
/** At or below this level the master gain counts as minus infinity (silence). */
inline constexpr float masterGainDecibelMin = -74.99f;
} // namespace brisel::AppDefines
