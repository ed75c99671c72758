// One component per native view type the interface uses; each passes its properties and children on.
import React from 'react';

function nativeView(name) {
  const component = (props) => React.createElement(name, props);
  component.displayName = name;
  return component;
}

export const LeftPanAreaView = nativeView('LeftPanAreaView');
export const RightPanAreaView = nativeView('RightPanAreaView');
export const InputLevelMeterView = nativeView('InputLevelMeterView');
export const MasterGainSliderView = nativeView('MasterGainSliderView');
export const OutputLevelMeterView = nativeView('OutputLevelMeterView');
export const BackgroundImageView = nativeView('BackgroundImageView');
export const HeadResponsesView = nativeView('HeadResponsesView');
export const KnobView = nativeView('KnobView');
export const InputChannelConfigSelect = nativeView('InputChannelConfigSelect');
export const OutputChannelConfigSelect = nativeView('OutputChannelConfigSelect');
export const GenericLabelView = nativeView('GenericLabelView');
export const RadianLabelView = nativeView('RadianLabelView');
export const AzimuthLabelView = nativeView('AzimuthLabelView');
export const ElevationLabelView = nativeView('ElevationLabelView');
export const RadiusLabelView = nativeView('RadiusLabelView');
export const AdvancedModeSwitch = nativeView('AdvancedModeSwitch');
export const AboutBGView = nativeView('AboutBGView');
export const AboutTextView = nativeView('AboutTextView');
export const TranscodingQualitySlider = nativeView('TranscodingQualitySlider');
export const DarkModeSwitch = nativeView('DarkModeSwitch');
export const AzimuthKnobView = nativeView('AzimuthKnobView');
export const ElevationKnobView = nativeView('ElevationKnobView');
export const RadiusKnobView = nativeView('RadiusKnobView');
export const DistanceGainAttPlotView = nativeView('DistanceGainAttPlotView');
export const DistanceGainAttSelectView = nativeView('DistanceGainAttSelectView');
export const DistanceEqGainAttPlotView = nativeView('DistanceEqGainAttPlotView');
export const DistanceEqGainAttSelectView = nativeView('DistanceEqGainAttSelectView');
export const ScaleLinkSwitch = nativeView('ScaleLinkSwitch');
export const DistanceAttLinkSwitch = nativeView('DistanceAttLinkSwitch');
export const ScaleLabelView = nativeView('ScaleLabelView');
export const HelpButton = nativeView('HelpButton');
export const ProductLogo = nativeView('ProductLogo');
export const HeadTrackingView = nativeView('HeadTrackingView');
