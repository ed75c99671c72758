// Whole-window layout: the simple layout, or the advanced one with the two extra panels.
import React from 'react';
import { View } from '../blueprint';
import { BackgroundImageView, HeadTrackingView } from './NativeViews';
import { fill } from './SharedStyles';
import MainPanel from './MainPanel';
import RotationScalePanel from './RotationScalePanel';
import AttenuationPanel from './AttenuationPanel';

const styles = {
  app: { width: '100%', height: '100%', 'background-color': '#ffbbbbbf' },
  background: { ...fill, position: 'absolute' },
  // In the advanced layout's free band between the top row and the position panel, as wide as that.
  headTracking: {
    position: 'absolute', left: '6.8%', top: '48.8%', width: '53.9%', height: '9%', color: 'FFFFE76A',
  },
};

export default function MainLayout({ configState }) {
  const isAdvanced = configState.isAdvanced === true;
  return (
    <View style={styles.app}>
      <BackgroundImageView style={styles.background} />
      <View style={fill}>
        <View style={{ 'flex-direction': 'column', width: isAdvanced ? '73.22%' : '100%', height: '100%' }}>
          <MainPanel style={{ width: '100%', height: isAdvanced ? '70.95%' : '92%' }} />
          {isAdvanced && <RotationScalePanel style={{ height: '29.05%' }} />}
        </View>
        {isAdvanced && <AttenuationPanel style={{ width: '26.78%' }} />}
      </View>
      {isAdvanced && <HeadTrackingView style={styles.headTracking} />}
    </View>
  );
}
