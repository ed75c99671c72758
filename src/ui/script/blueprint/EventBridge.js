// Fan-out of the events the native side sends with dispatchEvent(type, ...args).
const listeners = new Map();

function addListener(type, fn) {
  if (!listeners.has(type)) listeners.set(type, []);
  listeners.get(type).push(fn);
}

function removeListener(type, fn) {
  const list = listeners.get(type);
  if (!list) return;
  const index = list.indexOf(fn);
  if (index >= 0) list.splice(index, 1);
}

function emit(type, ...args) {
  const list = listeners.get(type);
  if (!list) return;
  // A listener may remove itself while we iterate.
  list.slice().forEach((fn) => fn(...args));
}

const EventBridge = { addListener, removeListener, emit };

export default EventBridge;
