// The panel of both layouts: meters, selectors, pan area, 3-D view and the position knobs.
import React from 'react';
import { View } from '../blueprint';
import {
  InputLevelMeterView,
  InputChannelConfigSelect,
  RightPanAreaView,
  HelpButton,
  MasterGainSliderView,
  OutputLevelMeterView,
  GenericLabelView,
  OutputChannelConfigSelect,
  HeadResponsesView,
  AzimuthKnobView,
  AzimuthLabelView,
  ElevationKnobView,
  ElevationLabelView,
  RadiusKnobView,
  RadiusLabelView,
  AdvancedModeSwitch,
} from './NativeViews';
import { fill, column, knobLabelArea, pinkText, pinkSelector, positionKnobCell, positionLabelCell } from './SharedStyles';
import LeftArea from './LeftArea';

const sphericalPositionKnob = { position: 'absolute', ...fill, ...pinkText };

const styles = {
  topRow: { height: '73%' },
  inputContainer: { width: '15%', 'flex-direction': 'column' },
  inputLevel: {
    drawMode: '2',
    width: '20%',
    height: '48.6%',
    'margin-top': '65%',
    'margin-bottom': '19%',
    'margin-horizontal': '44%',
  },
  inputPicker: {
    ...pinkSelector,
    width: '60%',
    height: '5.5%',
    'margin-vertical': '19.2%',
    'margin-horizontal': '22%',
  },
  leftPanAreaWrap: { width: '35%', 'flex-direction': 'column' },
  rightPanAreaWrap: { width: '35%', ...column },
  rightPanArea: { 'aspect-ratio': 1, 'margin-top': '6.3%', 'margin-left': '3%', 'margin-right': '2%', width: '95%' },
  helpButton: { width: '5%', height: '5%', right: '0', 'margin-top': '5%', 'margin-left': '87.5%' },
  outputContainer: { width: '15%', 'flex-direction': 'column' },
  gainOutputWrap: { height: '73%', 'align-items': 'flex-end' },
  masterGainSlider: { width: '20%', height: '70%', 'margin-left': '20%' },
  outputLevel: { drawMode: '2', width: '20%', height: '66%', 'margin-left': '9%', 'margin-bottom': '5%' },
  masterGainLabel: {
    ...pinkText,
    width: '61%',
    height: '5.5%',
    'margin-top': '8.5%',
    'margin-horizontal': '17%',
    'font-scale': 0.575,
  },
  outputPicker: { ...pinkSelector, width: '61%', height: '5.5%', 'margin-top': '9%', 'margin-horizontal': '17%' },
  // Below the output panel, out of the flow so that nothing else moves; shown for headphones only.
  headResponses: { position: 'absolute', top: '93.3%', left: '6.5%', width: '78%', height: '6.7%' },
  bottomRow: { 'flex-grow': 1 },
  positionKnobContainer: { width: '45%', 'margin-top': '6.7%', 'margin-left': '5.65%', 'align-items': 'center' },
  azimuthLabelContainer: { ...positionKnobCell, 'margin-left': '12.3%' },
  elevationLabelContainer: { ...positionKnobCell, 'margin-left': '17%' },
  radiusLabelContainer: { ...positionKnobCell, 'margin-left': '16.5%' },
  azimuthKnob: { ...sphericalPositionKnob, start: '-180', end: '180', knobColor: 'pink' },
  elevationKnob: { ...sphericalPositionKnob, start: '90', end: '90', knobColor: 'pink' },
  radiusKnob: { ...sphericalPositionKnob, start: '-150', end: '150', knobColor: 'pink' },
  sphericalPositionLabel: { position: 'absolute', ...knobLabelArea, ...pinkText },
  LabelsContainer: { width: '40%', 'margin-top': '5%', 'align-items': 'center' },
  xLabelContainer: { 'margin-left': '17%', ...positionLabelCell },
  yLabelContainer: { 'margin-left': '10.5%', ...positionLabelCell },
  zLabelContainer: { 'margin-left': '11%', ...positionLabelCell },
  positionLabel: { ...pinkText, ...fill, 'margin-top': '2%', 'font-scale': 0.575 },
  advancedModeToggleContainer: { width: '16.5%', 'align-items': 'flex-end' },
  switch: { width: '50%', height: '18.5%', 'margin-bottom': '27%', 'margin-left': '21.5%' },
};

export default function MainPanel(props) {
  return (
    <View {...props} style={{ ...props.style, 'flex-direction': 'column' }}>
      <View style={styles.topRow}>
        <View style={styles.inputContainer}>
          <InputLevelMeterView style={styles.inputLevel} />
          <InputChannelConfigSelect style={styles.inputPicker} />
        </View>
        <View style={styles.leftPanAreaWrap}>
          <LeftArea />
        </View>
        <View style={styles.rightPanAreaWrap}>
          <RightPanAreaView style={styles.rightPanArea} />
          <HelpButton style={styles.helpButton} />
        </View>
        <View style={styles.outputContainer}>
          <View style={styles.gainOutputWrap}>
            <MasterGainSliderView style={styles.masterGainSlider} />
            <OutputLevelMeterView style={styles.outputLevel} />
          </View>
          <GenericLabelView paramId="MasterGain" style={styles.masterGainLabel} />
          <OutputChannelConfigSelect style={styles.outputPicker} />
          <HeadResponsesView style={styles.headResponses} />
        </View>
      </View>
      <View style={styles.bottomRow}>
        <View style={styles.positionKnobContainer}>
          <View style={styles.azimuthLabelContainer}>
            <AzimuthKnobView style={styles.azimuthKnob} />
            <AzimuthLabelView style={styles.sphericalPositionLabel} />
          </View>
          <View style={styles.elevationLabelContainer}>
            <ElevationKnobView style={styles.elevationKnob} />
            <ElevationLabelView style={styles.sphericalPositionLabel} />
          </View>
          <View style={styles.radiusLabelContainer}>
            <RadiusKnobView style={styles.radiusKnob} />
            <RadiusLabelView style={styles.sphericalPositionLabel} />
          </View>
        </View>
        <View style={styles.LabelsContainer}>
          <View style={styles.xLabelContainer}>
            <GenericLabelView paramId="Panner3D_X" style={styles.positionLabel} />
          </View>
          <View style={styles.yLabelContainer}>
            <GenericLabelView paramId="Panner3D_Y" style={styles.positionLabel} />
          </View>
          <View style={styles.zLabelContainer}>
            <GenericLabelView paramId="Panner3D_Z" style={styles.positionLabel} />
          </View>
        </View>
        <View style={styles.advancedModeToggleContainer}>
          <AdvancedModeSwitch style={styles.switch} />
        </View>
      </View>
    </View>
  );
}
