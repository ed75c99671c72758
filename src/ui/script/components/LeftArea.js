// Left of the top row: the top-view pan area, or the about screen while the logo toggle is on.
import React from 'react';
import { View } from '../blueprint';
import { LeftPanAreaView, AboutBGView, AboutTextView, ProductLogo } from './NativeViews';
import { column } from './SharedStyles';

const aboutBody = [
  'Vantor Pocket places a mono or stereo input as point sources in a three-dimensional scene.',
  '',
  'Copyright (c) Brisel. All rights reserved.',
  '',
  'Built with JUCE, the Duktape script engine, React and core-js, each under its own licence.',
  'Typeface: Roboto, Apache License 2.0.',
  'Binaural responses: MIT KEMAR measurements.',
].join('\n');

const styles = {
  leftPanArea: { 'aspect-ratio': 1, 'margin-top': '6.3%', 'margin-left': '1.5%', width: '95.5%' },
  aboutTextContainer: { 'aspect-ratio': 1, width: '95.5%', ...column, 'margin-top': '6.3%', 'margin-left': '1.5%' },
  aboutTextHeader: { width: '100%', height: '10%', 'margin-top': '6.3%', text: 'Brisel Vantor', 'font-size': '16' },
  aboutText: { width: '100%', height: '100%', text: aboutBody, 'font-size': '12' },
  logoContainer: { width: '40%', height: '8%', 'margin-top': '3%', 'margin-left': '7.5%' },
  logo: { width: '100%', height: '100%' },
};

const aboutBackground = { ...styles.leftPanArea, position: 'absolute' };

export default class LeftArea extends React.Component {
  constructor(props) {
    super(props);
    this.state = { showAbout: false };
    this.toggleAbout = this.toggleAbout.bind(this);
  }

  toggleAbout() {
    this.setState((state) => ({ showAbout: !state.showAbout }));
  }

  renderTop() {
    if (!this.state.showAbout) return <LeftPanAreaView style={styles.leftPanArea} />;
    return (
      <React.Fragment>
        <AboutBGView style={aboutBackground} />
        <View style={styles.aboutTextContainer}>
          <AboutTextView style={styles.aboutTextHeader} />
          <AboutTextView style={styles.aboutText} />
        </View>
      </React.Fragment>
    );
  }

  render() {
    return (
      <React.Fragment>
        {this.renderTop()}
        <ProductLogo style={styles.logoContainer}>
          <View style={styles.logo} onMouseDown={this.toggleAbout} />
        </ProductLogo>
      </React.Fragment>
    );
  }
}
