# The layers of src/, bottom first: one library each. A layer's sources include only their own folder
# and the layers below it (cmake/CheckLayers.cmake checks every include line); its library links the
# layer below, and through it every lower one. README's "Layout" table says what each holds.
set(VANTOR_LAYERS
  shared
  layouts
  dsp/convolution
  dsp/ambisonics
  dsp/attenuation
  dsp/panning
  dsp/hrtf
  dsp/binaural
  state
  tracking
  graph
  ui/kit
  ui/gl
  ui/views/interaction
  ui/views/widgets
  ui/views/panareas
  ui/views/panels
  ui/views/registries
  plugin)
