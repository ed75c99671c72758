/*
 * Declares one string constant per native view type and gathers them all, in declaration order,
 * into a fixed-size array that other code can walk. As inline constexpr variables, each name has a
 * single definition shared by every file that includes this header, so the array's pointers all
 * lead to that one storage. The array's length of 34 is written by hand and must match the
 * constants. A name added without raising it fails to compile, while raising it without adding a
 * name leaves null pointers at the end.
 */
#pragma once

// The element names of the native view types the editor offers the interface script. Each is written
// here once: the registries register under these constants, and the script wraps each in
// ui/script/components/NativeViews.js (a test compares the two). Constant data; any thread.

#include <array>

namespace brisel
{

namespace viewtype
{
// Registered by registerPanAreaViewTypes with the controller only. The script must use the string
// values, not the constant names.
inline constexpr char leftPanArea[] = "LeftPanAreaView";
// Also registered there, with the controller, the configuration tree and the OpenGL context.
inline constexpr char rightPanArea[] = "RightPanAreaView";
// Registered among the auxiliary views and built with the level provider and the input side; the
// output meter gets the output side.
inline constexpr char inputLevelMeter[] = "InputLevelMeterView";
// Built from the controller alone by the value-widget registry, like the knobs and labels.
inline constexpr char masterGainSlider[] = "MasterGainSliderView";
inline constexpr char outputLevelMeter[] = "OutputLevelMeterView";
inline constexpr char backgroundImage[] = "BackgroundImageView";
// Built with a const configuration tree and the editor's OpenGL context, which it holds while it
// exists.
inline constexpr char modal[] = "ModalView";
inline constexpr char knob[] = "KnobView";
// Both selectors share one widget type and differ only in the side given at registration. Unlike
// most of these names, their strings carry no View suffix.
inline constexpr char inputChannelConfigSelect[] = "InputChannelConfigSelect";
inline constexpr char outputChannelConfigSelect[] = "OutputChannelConfigSelect";
inline constexpr char genericLabel[] = "GenericLabelView";
inline constexpr char radianLabel[] = "RadianLabelView";
inline constexpr char azimuthLabel[] = "AzimuthLabelView";
inline constexpr char elevationLabel[] = "ElevationLabelView";
inline constexpr char radiusLabel[] = "RadiusLabelView";
// Built on the configuration tree; a press toggles its isAdvanced flag.
inline constexpr char advancedModeSwitch[] = "AdvancedModeSwitch";
inline constexpr char aboutBG[] = "AboutBGView";
inline constexpr char aboutText[] = "AboutTextView";
inline constexpr char transcodingQualitySlider[] = "TranscodingQualitySlider";
inline constexpr char darkModeSwitch[] = "DarkModeSwitch";
inline constexpr char azimuthKnob[] = "AzimuthKnobView";
inline constexpr char elevationKnob[] = "ElevationKnobView";
inline constexpr char radiusKnob[] = "RadiusKnobView";
// The gain and EQ attenuation pairs share view types. The plots differ by a bool flag, and the
// selects differ by the curve parameter id.
inline constexpr char distanceGainAttPlot[] = "DistanceGainAttPlotView";
inline constexpr char distanceGainAttSelect[] = "DistanceGainAttSelectView";
inline constexpr char distanceEqGainAttPlot[] = "DistanceEqGainAttPlotView";
inline constexpr char distanceEqGainAttSelect[] = "DistanceEqGainAttSelectView";
inline constexpr char scaleLinkSwitch[] = "ScaleLinkSwitch";
// The only value widget whose factory sets a parameter id after construction.
inline constexpr char distanceAttLinkSwitch[] = "DistanceAttLinkSwitch";
inline constexpr char scaleLabel[] = "ScaleLabelView";
inline constexpr char helpButton[] = "HelpButton";
// Built with no arguments by the auxiliary registry, like the about views and the help button.
inline constexpr char productLogo[] = "ProductLogo";
inline constexpr char headResponses[] = "HeadResponsesView";
inline constexpr char headTracking[] = "HeadTrackingView";
} // namespace viewtype

/** Every native view type, the interface's own first, then those of the capabilities added beside it. */
inline constexpr std::array<const char*, 34> nativeViewTypeNames{viewtype::leftPanArea,
                                                                 viewtype::rightPanArea,
                                                                 viewtype::inputLevelMeter,
                                                                 viewtype::masterGainSlider,
                                                                 viewtype::outputLevelMeter,
                                                                 viewtype::backgroundImage,
                                                                 viewtype::modal,
                                                                 viewtype::knob,
                                                                 viewtype::inputChannelConfigSelect,
                                                                 viewtype::outputChannelConfigSelect,
                                                                 viewtype::genericLabel,
                                                                 viewtype::radianLabel,
                                                                 viewtype::azimuthLabel,
                                                                 viewtype::elevationLabel,
                                                                 viewtype::radiusLabel,
                                                                 viewtype::advancedModeSwitch,
                                                                 viewtype::aboutBG,
                                                                 viewtype::aboutText,
                                                                 viewtype::transcodingQualitySlider,
                                                                 viewtype::darkModeSwitch,
                                                                 viewtype::azimuthKnob,
                                                                 viewtype::elevationKnob,
                                                                 viewtype::radiusKnob,
                                                                 viewtype::distanceGainAttPlot,
                                                                 viewtype::distanceGainAttSelect,
                                                                 viewtype::distanceEqGainAttPlot,
                                                                 viewtype::distanceEqGainAttSelect,
                                                                 viewtype::scaleLinkSwitch,
                                                                 viewtype::distanceAttLinkSwitch,
                                                                 viewtype::scaleLabel,
                                                                 viewtype::helpButton,
                                                                 viewtype::productLogo,
                                                                 viewtype::headResponses,
                                                                 viewtype::headTracking};

} // namespace brisel
