/*
 * Points the shader program's vertex inputs at the interleaved Shape::Vertex records of the bound
 * buffer for each draw, and switches them off after. An input the linked program lacks is held as
 * null and is skipped by enable and disable.
 */
#include "ui/gl/Attributes.h"

#include "ui/gl/Shape.h"

namespace
{
std::unique_ptr<juce::OpenGLShaderProgram::Attribute> createAttribute(juce::OpenGLShaderProgram& program,
                                                                      const char* name)
{
    using namespace juce::gl;
    // A negative location means the linked program has no active attribute of this name.
    if (glGetAttribLocation(program.getProgramID(), name) < 0)
        return {};
    return std::make_unique<juce::OpenGLShaderProgram::Attribute>(program, name);
}

void enableAttribute(const std::unique_ptr<juce::OpenGLShaderProgram::Attribute>& attribute, int size,
                     size_t byteOffset)
{
    using namespace juce::gl;
    if (attribute == nullptr)
        return;
    // With an array buffer bound, the pointer argument is a byte offset into it, and the stride of
    // one whole vertex steps from record to record.
    glVertexAttribPointer(attribute->attributeID, size, GL_FLOAT, GL_FALSE, sizeof(Shape::Vertex),
                          reinterpret_cast<GLvoid*>(byteOffset));
    glEnableVertexAttribArray(attribute->attributeID);
}

void disableAttribute(const std::unique_ptr<juce::OpenGLShaderProgram::Attribute>& attribute)
{
    if (attribute != nullptr)
        juce::gl::glDisableVertexAttribArray(attribute->attributeID);
}
} // namespace

Attributes::Attributes(juce::OpenGLShaderProgram& program)
    : position(createAttribute(program, "position")), normal(createAttribute(program, "normal")),
      sourceColour(createAttribute(program, "sourceColour")),
      textureCoordIn(createAttribute(program, "textureCoordIn"))
{
}

void Attributes::enable() const
{
    enableAttribute(position, 3, offsetof(Shape::Vertex, position));
    enableAttribute(normal, 3, offsetof(Shape::Vertex, normal));
    enableAttribute(sourceColour, 4, offsetof(Shape::Vertex, colour));
    enableAttribute(textureCoordIn, 2, offsetof(Shape::Vertex, textureCoordinate));
}

void Attributes::disable() const
{
    // Pointers to the members are listed because an initializer list copies its elements and a
    // unique_ptr cannot be copied.
    for (const auto* attribute : {&position, &normal, &sourceColour, &textureCoordIn})
        disableAttribute(*attribute);
}
