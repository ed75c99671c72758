#pragma once
// The uniforms of the 3-D view's shader program, each present only when the program uses it. Created,
// set and deleted on the render thread with the context active.

#include <juce_opengl/juce_opengl.h>

#include <memory>

struct Uniforms
{
    explicit Uniforms(juce::OpenGLShaderProgram& program);

    using Uniform = std::unique_ptr<juce::OpenGLShaderProgram::Uniform>;
    Uniform projectionMatrix, viewMatrix, modelMatrix, packedSourcesTexture, index, renderToOffScreen,
        renderShadow, renderSpeakers, packedSpeakersTex, uvOffset, uvScale, renderHandle, renderSources,
        bloomPower, renderAmbisonic;
};
