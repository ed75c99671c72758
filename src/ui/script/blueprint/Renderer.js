// React host config that mirrors the element tree onto native views by id.
import ReactReconciler from 'react-reconciler';
import Native from './NativeBridge';

class ViewInstance {
  constructor(id) {
    this.id = id;
    this.children = [];
  }

  appendChild(child) {
    this.detach(child);
    this.children.push(child);
    Native.insertChild(this.id, child.id, -1);
  }

  insertBefore(child, before) {
    this.detach(child);
    const index = this.children.indexOf(before);
    if (index < 0) {
      this.appendChild(child);
      return;
    }
    this.children.splice(index, 0, child);
    Native.insertChild(this.id, child.id, index);
  }

  removeChild(child) {
    if (this.detach(child)) Native.removeChild(this.id, child.id);
  }

  detach(child) {
    const index = this.children.indexOf(child);
    if (index < 0) return false;
    this.children.splice(index, 1);
    return true;
  }
}

// Style keys become properties of their own, so a view holds one flat property set.
function flattenProps(props) {
  const flat = {};
  Object.keys(props).forEach((key) => {
    if (key === 'children') return;
    if (key === 'style' && props.style) {
      Object.assign(flat, props.style);
      return;
    }
    flat[key] = props[key];
  });
  return flat;
}

function diffProps(oldProps, newProps) {
  const before = flattenProps(oldProps);
  const after = flattenProps(newProps);
  const changes = [];
  Object.keys(before).forEach((key) => {
    if (!(key in after)) changes.push([key, undefined]);
  });
  Object.keys(after).forEach((key) => {
    if (before[key] !== after[key]) changes.push([key, after[key]]);
  });
  return changes.length > 0 ? changes : null;
}

function applyChanges(instance, changes) {
  changes.forEach(([key, value]) => Native.setViewProperty(instance.id, key, value));
}

const noop = () => {};

const hostConfig = {
  now: Date.now,
  supportsMutation: true,
  supportsPersistence: false,
  supportsHydration: false,
  isPrimaryRenderer: true,
  scheduleTimeout: setTimeout,
  cancelTimeout: clearTimeout,
  noTimeout: -1,

  getRootHostContext: () => ({}),
  getChildHostContext: (parentContext) => parentContext,
  getPublicInstance: (instance) => instance,
  prepareForCommit: () => null,
  resetAfterCommit: () => Native.resetAfterCommit(),
  preparePortalMount: noop,

  createInstance(type, props) {
    const instance = new ViewInstance(Native.createViewInstance(type));
    applyChanges(instance, diffProps({}, props) || []);
    return instance;
  },
  createTextInstance(text) {
    throw new Error('Text must be a property of a text view: "' + text + '"');
  },
  appendInitialChild: (parent, child) => parent.appendChild(child),
  finalizeInitialChildren: () => false,
  shouldSetTextContent: () => false,

  prepareUpdate: (instance, type, oldProps, newProps) => diffProps(oldProps, newProps),
  commitUpdate: (instance, changes) => applyChanges(instance, changes),
  commitMount: noop,

  appendChild: (parent, child) => parent.appendChild(child),
  appendChildToContainer: (container, child) => container.appendChild(child),
  insertBefore: (parent, child, before) => parent.insertBefore(child, before),
  insertInContainerBefore: (container, child, before) => container.insertBefore(child, before),
  removeChild: (parent, child) => parent.removeChild(child),
  removeChildFromContainer: (container, child) => container.removeChild(child),
  clearContainer: (container) => container.children.slice().forEach((c) => container.removeChild(c)),

  hideInstance: (instance) => Native.setViewProperty(instance.id, 'visible', false),
  unhideInstance: (instance) => Native.setViewProperty(instance.id, 'visible', true),
  resetTextContent: noop,
  commitTextUpdate: noop,
  hideTextInstance: noop,
  unhideTextInstance: noop,
};

const reconciler = ReactReconciler(hostConfig);

let rootContainer = null;

export function getRootContainer() {
  if (rootContainer === null) rootContainer = new ViewInstance(Native.getRootInstanceId());
  return rootContainer;
}

const LegacyRoot = 0;

export function render(element, container, callback) {
  if (!container.fiberRoot) container.fiberRoot = reconciler.createContainer(container, LegacyRoot, false, null);
  reconciler.updateContainer(element, container.fiberRoot, null, callback);
}
