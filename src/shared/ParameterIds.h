/*
 * Each constant is the exact text the parameter faces look up. Being inline, every translation
 * unit shares one object, and an identifier that names no parameter reads as 0 or is ignored.
 */
#pragma once

// The identifiers of the plug-in's 24 parameters. Every part of the program addresses a parameter
// through these constants, never through an inline string. Immutable; any thread.

#include <juce_core/juce_core.h>

namespace brisel::ParameterIds
{
inline const juce::String wChannelGain{"WChannelGain"};
inline const juce::String masterGain{"MasterGain"};
// This is the one integer parameter: setParameterWithRangedValue(id, int) acts only on it.
inline const juce::String transcodingOrder{"TranscodingOrder"};
// X, Y and Z hold the source group position, each limited to -3 to 3.
inline const juce::String panner3DX{"Panner3D_X"};
inline const juce::String panner3DY{"Panner3D_Y"};
inline const juce::String panner3DZ{"Panner3D_Z"};
inline const juce::String panner3DYaw{"Panner3D_YAW"};
inline const juce::String panner3DPitch{"Panner3D_PITCH"};
inline const juce::String panner3DRoll{"Panner3D_ROLL"};
inline const juce::String width{"Width"};
inline const juce::String height{"Height"};
inline const juce::String depth{"Depth"};
inline const juce::String widthHeightLink{"WidthHeightLink"};
inline const juce::String heightDepthLink{"HeightDepthLink"};
inline const juce::String depthWidthLink{"DepthWidthLink"};
// A start is kept below its end, and while DistanceAttLink is on, the gain and EQ attenuation move
// together.
inline const juce::String distanceGainAttStart{"DistanceGainAttStart"};
inline const juce::String distanceGainAttEnd{"DistanceGainAttEnd"};
inline const juce::String distanceGainAttCurve{"DistanceGainAttCurve"};
inline const juce::String distanceEqGainAttStart{"DistanceEqGainAttStart"};
inline const juce::String distanceEqGainAttEnd{"DistanceEqGainAttEnd"};
inline const juce::String distanceEqGainAttCurve{"DistanceEqGainAttCurve"};
inline const juce::String distanceAttLink{"DistanceAttLink"};
// The current layout is derived from these parameters' labels.
inline const juce::String inputChannelConfig{"InputChannelConfig"};
inline const juce::String outputChannelConfig{"OutputChannelConfig"};
} // namespace brisel::ParameterIds
