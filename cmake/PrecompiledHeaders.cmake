# JUCE's module headers are most of what each of the project's units parses. They are precompiled once
# per build tree, with the bottom layer's flags (vantor_precompile_juce_headers on vantor_shared), and
# every other target of the project reuses them (vantor_reuse_juce_headers).
#
# GCC takes a precompiled header only under the same code-model flags: the reusing executables compile
# as position-independent code (-fPIC), like the static library. A unit that cannot use the header
# parses the headers itself and says so (CMake adds -Winvalid-pch).
option(VANTOR_PRECOMPILE_HEADERS "Precompile JUCE's module headers for the project's own sources" ON)

# juce_dsp stays out: where it is visible, JUCE 7.0.5 fails to compile jmax<juce::int64> and
# jmin<juce::int64> (it tries SIMDRegister<long long>), so only the units that include it parse it.
set(VANTOR_PRECOMPILED_HEADERS
  <juce_audio_utils/juce_audio_utils.h>
  <juce_opengl/juce_opengl.h>)

function(vantor_precompile_juce_headers target)
  if(VANTOR_PRECOMPILE_HEADERS)
    target_precompile_headers(${target} PRIVATE ${VANTOR_PRECOMPILED_HEADERS})
  endif()
endfunction()

function(vantor_reuse_juce_headers target)
  if(NOT VANTOR_PRECOMPILE_HEADERS)
    return()
  endif()
  target_precompile_headers(${target} REUSE_FROM vantor_shared)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "EXECUTABLE")
    target_compile_options(${target} PRIVATE -fPIC)
  endif()
endfunction()
