#pragma once

// The names of the native view types the editor offers the interface script, in registration order.
// Constant data; any thread.

#include <array>

namespace brisel
{

inline constexpr std::array<const char*, 32> nativeViewTypeNames{"LeftPanAreaView",
                                                                 "RightPanAreaView",
                                                                 "InputLevelMeterView",
                                                                 "MasterGainSliderView",
                                                                 "OutputLevelMeterView",
                                                                 "BackgroundImageView",
                                                                 "ModalView",
                                                                 "KnobView",
                                                                 "InputChannelConfigSelect",
                                                                 "OutputChannelConfigSelect",
                                                                 "GenericLabelView",
                                                                 "RadianLabelView",
                                                                 "AzimuthLabelView",
                                                                 "ElevationLabelView",
                                                                 "RadiusLabelView",
                                                                 "AdvancedModeSwitch",
                                                                 "AboutBGView",
                                                                 "AboutTextView",
                                                                 "TranscodingQualitySlider",
                                                                 "DarkModeSwitch",
                                                                 "AzimuthKnobView",
                                                                 "ElevationKnobView",
                                                                 "RadiusKnobView",
                                                                 "DistanceGainAttPlotView",
                                                                 "DistanceGainAttSelectView",
                                                                 "DistanceEqGainAttPlotView",
                                                                 "DistanceEqGainAttSelectView",
                                                                 "ScaleLinkSwitch",
                                                                 "DistanceAttLinkSwitch",
                                                                 "ScaleLabelView",
                                                                 "HelpButton",
                                                                 "ProductLogo"};

/** Types of capabilities added beside the original set, registered after it. */
inline constexpr std::array<const char*, 2> addedViewTypeNames{"HeadResponsesView", "HeadTrackingView"};

} // namespace brisel
