// The kit's script library: rendering into native views, the container element and the event bridge.
import EventBridge from './EventBridge';
import Native from './NativeBridge';
import { render, getRootContainer } from './Renderer';

Native.dispatchEvent = (type, ...args) => EventBridge.emit(type, ...args);

export const View = 'View';
export { EventBridge, render, getRootContainer };
