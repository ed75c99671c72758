// Advanced layout, below the main panel: rotation knobs, scale knobs with their links, dark mode switch.
import React from 'react';
import { View } from '../blueprint';
import { ScaleLinkSwitch, DarkModeSwitch } from './NativeViews';
import { rotationKnobCell, rotationKnobRange, scaleKnobRange } from './SharedStyles';
import { KnobWithRadianLabel, KnobWithScaleLabel } from './KnobWithLabel';

const styles = {
  rotationContainer: { width: '36.75%', height: '50%', 'margin-top': '6%', 'margin-left': '7%' },
  yawKnob: { ...rotationKnobCell, 'margin-left': '10.4%' },
  pitchKnob: { ...rotationKnobCell, 'margin-left': '18.9%' },
  rollKnob: { ...rotationKnobCell, 'margin-left': '18.65%' },
  rotationLabelColor: { color: 'FFFFE76A', 'background-color': '00000000' },
  scaleContainer: { width: '33%', height: '83%', 'margin-left': '9%', 'flex-direction': 'column' },
  scaleTop: { width: '100%', height: '25.75%', 'margin-top': '12.75%' },
  widthKnob: { width: '15%', 'aspect-ratio': 1, 'margin-left': '13%', 'margin-top': '0.05%' },
  depthWidthLink: { width: '6%', 'aspect-ratio': 1, 'margin-top': '4.5%', 'margin-left': '21.25%' },
  depthKnob: { width: '15%', 'aspect-ratio': 1, 'margin-left': '20.8%', 'margin-top': '0.1%' },
  scaleMiddle: { width: '100%', height: '17%' },
  widthHeightLink: { width: '6%', 'aspect-ratio': 1, 'margin-top': '2.5%', 'margin-left': '34.9%' },
  heightDepthLink: { width: '6%', 'aspect-ratio': 1, 'margin-top': '1.75%', 'margin-left': '21.94%' },
  scaleBottom: { width: '100%', height: '35%' },
  heightKnob: { width: '15%', 'aspect-ratio': 1, 'margin-left': '44.5%', 'margin-top': '1.25%' },
  scaleLabelColor: { color: 'FF95FF99', 'background-color': '00000000' },
  darkModeSwitch: { width: '6.75%', height: '15%', 'margin-top': '8.8%', 'margin-left': '3.5%' },
};

function RotationKnob({ paramId, style }) {
  return (
    <View style={style}>
      <KnobWithRadianLabel paramId={paramId} style={styles.rotationLabelColor} {...rotationKnobRange} />
    </View>
  );
}

function ScaleKnob({ paramId, style }) {
  return (
    <View style={style}>
      <KnobWithScaleLabel paramId={paramId} style={styles.scaleLabelColor} {...scaleKnobRange} />
    </View>
  );
}

export default function RotationScalePanel(props) {
  return (
    <View {...props}>
      <View style={styles.rotationContainer}>
        <RotationKnob paramId="Panner3D_YAW" style={styles.yawKnob} />
        <RotationKnob paramId="Panner3D_PITCH" style={styles.pitchKnob} />
        <RotationKnob paramId="Panner3D_ROLL" style={styles.rollKnob} />
      </View>
      <View style={styles.scaleContainer}>
        <View style={styles.scaleTop}>
          <ScaleKnob paramId="Width" style={styles.widthKnob} />
          <ScaleLinkSwitch paramId="DepthWidthLink" style={styles.depthWidthLink} />
          <ScaleKnob paramId="Depth" style={styles.depthKnob} />
        </View>
        <View style={styles.scaleMiddle}>
          <ScaleLinkSwitch paramId="WidthHeightLink" style={styles.widthHeightLink} />
          <ScaleLinkSwitch paramId="HeightDepthLink" style={styles.heightDepthLink} />
        </View>
        <View style={styles.scaleBottom}>
          <ScaleKnob paramId="Height" style={styles.heightKnob} />
        </View>
      </View>
      <DarkModeSwitch style={styles.darkModeSwitch} />
    </View>
  );
}
