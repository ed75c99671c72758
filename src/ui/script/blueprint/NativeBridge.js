// The native root's object: view creation, properties, child order and layout requests.
const Native = globalThis.__BlueprintNative__;

if (typeof Native !== 'object' || Native === null) {
  throw new Error('__BlueprintNative__ is missing: the script must run inside the native root');
}

export default Native;
