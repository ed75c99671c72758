// Advanced layout, right column: transcoding quality, density knob and the two attenuation curves.
import React from 'react';
import { View } from '../blueprint';
import {
  TranscodingQualitySlider,
  DistanceGainAttSelectView,
  DistanceGainAttPlotView,
  DistanceAttLinkSwitch,
  DistanceEqGainAttSelectView,
  DistanceEqGainAttPlotView,
} from './NativeViews';
import { attenuationSelector, pinkSelector, cyanSelector } from './SharedStyles';
import { KnobWithGenericLabel } from './KnobWithLabel';

const styles = {
  container: { 'flex-direction': 'column', 'align-items': 'center' },
  transcodingQualitySlider: { width: '63%', height: '5%', 'margin-top': '39.5%', 'margin-left': '-6%' },
  densityKnob: { width: '15%', 'aspect-ratio': 1, 'margin-top': '20.3%', 'margin-left': '41.5%' },
  densityKnobColor: { color: 'FFD8A7FF', 'background-color': '00000000' },
  loudnessSelect: { ...attenuationSelector, 'margin-top': '27.25%', ...pinkSelector },
  attenuationPlot: { width: '48.5%', 'aspect-ratio': 1.95, 'margin-top': '2.65%', 'margin-left': '-6.5%' },
  distanceAttLink: { width: '7%', 'aspect-ratio': 1, 'margin-top': '8.25%', 'margin-left': '-6.5%' },
  eqSelect: { ...attenuationSelector, 'margin-top': '10.5%', ...cyanSelector },
};

export default function AttenuationPanel(props) {
  return (
    <View {...props} style={{ ...props.style, ...styles.container }}>
      <TranscodingQualitySlider style={styles.transcodingQualitySlider} />
      <View style={styles.densityKnob}>
        <KnobWithGenericLabel
          style={styles.densityKnobColor}
          paramId="WChannelGain"
          start="-135"
          end="135"
          knobColor="purple"
        />
      </View>
      <DistanceGainAttSelectView style={styles.loudnessSelect} />
      <DistanceGainAttPlotView style={styles.attenuationPlot} />
      <DistanceAttLinkSwitch style={styles.distanceAttLink} />
      <DistanceEqGainAttSelectView style={styles.eqSelect} />
      <DistanceEqGainAttPlotView style={styles.attenuationPlot} />
    </View>
  );
}
