/*
 * Builds one pointer per named uniform of the view's shader program, each null when the linked
 * program has no active uniform of that name, so a caller checks it before setting.
 */
#include "ui/gl/Uniforms.h"

namespace
{
Uniforms::Uniform createUniform(juce::OpenGLShaderProgram& program, const char* name)
{
    // glGetUniformLocation gives -1 for a name the program lacks or that the compiler dropped as
    // unused.
    if (juce::gl::glGetUniformLocation(program.getProgramID(), name) < 0)
        return {};
    return std::make_unique<juce::OpenGLShaderProgram::Uniform>(program, name);
}
} // namespace

// Each name must match the shader text exactly; a misspelt one yields a null pointer with no
// error.
Uniforms::Uniforms(juce::OpenGLShaderProgram& program)
    : projectionMatrix(createUniform(program, "projectionMatrix")),
      viewMatrix(createUniform(program, "viewMatrix")), modelMatrix(createUniform(program, "modelMatrix")),
      packedSourcesTexture(createUniform(program, "packedSourcesTexture")),
      index(createUniform(program, "index")), renderToOffScreen(createUniform(program, "renderToOffScreen")),
      renderShadow(createUniform(program, "renderShadow")),
      renderSpeakers(createUniform(program, "renderSpeakers")),
      packedSpeakersTex(createUniform(program, "packedSpeakersTex")),
      uvOffset(createUniform(program, "uvOffset")), uvScale(createUniform(program, "uvScale")),
      renderHandle(createUniform(program, "renderHandle")),
      renderSources(createUniform(program, "renderSources")),
      bloomPower(createUniform(program, "bloomPower")),
      renderAmbisonic(createUniform(program, "renderAmbisonic"))
{
}
