// Root component: keeps the configuration flags the native side sends and renders the layout.
import React from 'react';
import { EventBridge } from '../blueprint';
import MainLayout from './MainLayout';

export default class App extends React.Component {
  constructor(props) {
    super(props);
    this.state = { configState: {} };
    this.onConfigStateChange = this.onConfigStateChange.bind(this);
  }

  componentDidMount() {
    EventBridge.addListener('CONFIG_STATE_CHANGE', this.onConfigStateChange);
  }

  componentWillUnmount() {
    EventBridge.removeListener('CONFIG_STATE_CHANGE', this.onConfigStateChange);
  }

  onConfigStateChange(name, value) {
    this.setState((state) => ({ configState: { ...state.configState, [name]: value } }));
  }

  render() {
    return <MainLayout {...this.props} configState={this.state.configState} />;
  }
}
