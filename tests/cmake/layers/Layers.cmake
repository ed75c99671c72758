# A two-layer tree whose lower layer includes the upper one: the layer check must name that include.
set(VANTOR_LAYERS low high)
