/*
 * Sets the hosted plug-in's head tracking to fixed angles by editing its saved configuration state
 * and restoring it, then prints the held orientation.
 */
#include "HeadOrientationOption.h"

#include "Vst3State.h"

#include <tracking/HeadTrackingSettings.h>

namespace brisel::render
{

void holdHeadOrientation(juce::AudioPluginInstance& plugin, const tracker::YawPitchRoll& angles, std::ostream& out)
{
    HeadTrackingSettings settings;
    settings.mode = HeadTrackingSettings::Mode::fixed;
    settings.fixedAngles = angles;

    const auto held =
        hosting::withEditedConfigState(plugin, [&](juce::ValueTree& configState) { settings.writeTo(configState); });
    // An empty block means the state has no place for the settings, so nothing is restored.
    if (held.isEmpty())
        throw std::runtime_error("--head-yaw, --head-pitch and --head-roll: this plug-in's state cannot hold a "
                                 "head orientation (a VST3 bundle of Vantor Pocket can)");
    // The edited state takes effect only once the plug-in restores it here.
    plugin.setStateInformation(held.getData(), static_cast<int>(held.getSize()));
    out << "head:   yaw " << angles.yaw << ", pitch " << angles.pitch << ", roll " << angles.roll
        << " degrees, held (headphone outputs)\n";
}

} // namespace brisel::render
