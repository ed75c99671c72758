// Style groups shared by several panels.
export const fill = { width: '100%', height: '100%' };

export const column = { display: 'flex', 'flex-direction': 'column' };

export const knobLabelArea = { width: '100%', height: '90%', 'margin-top': '7%' };

export const pinkText = { color: 'ffff9898', 'background-color': '00000000' };

const selectorBase = {
  'arrow-color': '00ffffff',
  'background-color': '00000000',
  'outline-color': '00000000',
  'focused-outline-color': 'ffffffff',
  'button-color': 'ffff0000',
  'popup-color': 'aa000000',
  'highlight-background-color': 'ff232323',
  'no-arrow': true,
};

export const pinkSelector = { ...selectorBase, color: 'ffff9898', 'highlight-color': 'ffff9898' };

export const cyanSelector = { ...selectorBase, color: 'ff2eceda', 'highlight-color': 'ff2eceda' };

export const positionKnobCell = { position: 'relative', width: '12.5%', 'aspect-ratio': 1, ...column };

export const positionLabelCell = { width: '18%', height: '23%' };

export const rotationKnobCell = { width: '14.5%', 'aspect-ratio': 1, 'margin-top': '12.4%' };

export const rotationKnobRange = { start: '-180', end: '180', knobColor: 'yellow' };

export const scaleKnobRange = { start: '-135', end: '135', knobColor: 'green' };

export const attenuationSelector = { width: '54.5%', height: '2.65%', 'margin-left': '-6%' };
