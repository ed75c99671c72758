#pragma once
// The 3-D view's shader program, as GLSL 1.10 text that juce::OpenGLHelpers translates for newer
// contexts. One program draws every sprite (sources, handle, shadows, speakers, headphone) from the two
// atlases, the ambisonic model, and the pick pass that writes what is under each pixel as its red and
// green. Constant data; any thread.

#include <juce_core/juce_core.h>

namespace brisel::shaders
{

/** The pick pass writes (index + 1) / pickSteps as red for channel index, with green full for the
    handle; an ambisonic field reads as the last step. */
inline constexpr int pickSteps = 24;

extern const char* const sceneVertexShader;
/** The fragment shader, with pickSteps in it. */
juce::String sceneFragmentShader();

} // namespace brisel::shaders
