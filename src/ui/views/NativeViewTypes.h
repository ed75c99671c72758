/*
 * Lists, as constant data, the 33 type names the editor offers the interface script.
 */
#pragma once

// The names of the native view types the editor offers the interface script, in registration order:
// the interface's own, then those of capabilities beside it (head tracking). Constant data; any thread.

#include <array>

namespace brisel
{

// Ten of these names are registered by registerAuxiliaryViewTypes and the last one by
// registerHeadTrackingViewType. Each must match its registered name exactly, since ViewManager
// looks factories up by the exact string. If the size were larger than the list, the extra
// trailing elements would be null pointers.
inline constexpr std::array<const char*, 33> nativeViewTypeNames{"LeftPanAreaView",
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
                                                                 "ProductLogo",
                                                                 "HeadTrackingView"};

} // namespace brisel
