// A knob with a value label laid over it; the three composites differ only in the label type.
import React from 'react';
import { View } from '../blueprint';
import { KnobView, GenericLabelView, RadianLabelView, ScaleLabelView } from './NativeViews';
import { column, knobLabelArea } from './SharedStyles';

const styles = {
  container: { position: 'relative', ...column, width: '100%', height: '100%' },
  knob: { position: 'absolute', width: '100%', height: '100%' },
  label: { position: 'absolute', ...knobLabelArea },
};

function knobWithLabel(Label) {
  return function KnobWithLabel(props) {
    return (
      <View style={styles.container}>
        <KnobView {...props} style={{ ...props.style, ...styles.knob }} />
        <Label {...props} style={{ ...props.style, ...styles.label }} />
      </View>
    );
  };
}

export const KnobWithGenericLabel = knobWithLabel(GenericLabelView);
export const KnobWithRadianLabel = knobWithLabel(RadianLabelView);
export const KnobWithScaleLabel = knobWithLabel(ScaleLabelView);
