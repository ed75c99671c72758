#pragma once
// The vertex attributes of the 3-D view's shader program that a Shape feeds: "position", "normal",
// "sourceColour" and "textureCoordIn", each present only when the program uses it. Created, used and
// deleted on the render thread with the context active.

#include <juce_opengl/juce_opengl.h>

struct Attributes
{
    explicit Attributes(juce::OpenGLShaderProgram& program);

    /** Points each present attribute at its part of the bound array buffer's 48-byte vertices. */
    void enable() const;
    void disable() const;

    std::unique_ptr<juce::OpenGLShaderProgram::Attribute> position, normal, sourceColour, textureCoordIn;
};
