// Entry module: checks the editor's native methods, then renders the interface.
import './polyfills';
import React from 'react';
import { render, getRootContainer } from './blueprint';
import * as NativeMethods from './NativeMethods';
import App from './components/App';

['beginParameterChangeGesture', 'endParameterChangeGesture', 'setParameterValueNotifyingHost', 'getParameterValue'].forEach(
  (name) => {
    if (typeof globalThis[name] !== 'function') throw new Error('Native method is not registered: ' + name);
  }
);

// Checked wrappers for script code (and tests) that drive parameters directly.
globalThis.NativeMethods = NativeMethods;

render(<App />, getRootContainer());
