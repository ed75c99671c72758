// Checked wrappers around the editor's native parameter methods.
const global = globalThis;

function checkParamId(paramId) {
  if (typeof paramId !== 'string' || paramId.length === 0) throw new Error('invalid paramId: ' + paramId);
}

export function beginParameterChangeGesture(paramId) {
  checkParamId(paramId);
  return global.beginParameterChangeGesture(paramId);
}

export function setParameterValueNotifyingHost(paramId, value) {
  checkParamId(paramId);
  if (typeof value !== 'number' || !isFinite(value)) throw new Error('invalid value: ' + value);
  return global.setParameterValueNotifyingHost(paramId, value);
}

export function endParameterChangeGesture(paramId) {
  checkParamId(paramId);
  return global.endParameterChangeGesture(paramId);
}

export function getParameterValue(paramId) {
  checkParamId(paramId);
  return global.getParameterValue(paramId);
}
