// Shapes drawn through a real OpenGL context (Mesa under Xvfb): the sprite quad lands where its
// 0.2-scaled vertices put it, and each attribute reads its own part of the 48-byte vertex.
#include "WidgetWindow.h"
#include "support/MessageLoop.h"
#include "support/x11/XDisplaySupport.h"
#include "ui/gl/Shape.h"

#include <gtest/gtest.h>

#include <atomic>

namespace
{
// Positions are doubled, so the quad (canvasSide 0.4 once scaled) spans -0.4 ... 0.4 of the viewport. The
// colour shows the texture coordinate in red and green, the normal in blue (absent: 0.5 x 0.2) and
// the vertex colour's green in alpha.
const char* const vertexShader = "attribute vec4 position;\n"
                                 "attribute vec4 normal;\n"
                                 "attribute vec4 sourceColour;\n"
                                 "attribute vec2 textureCoordIn;\n"
                                 "varying vec4 shown;\n"
                                 "void main()\n"
                                 "{\n"
                                 "    shown = vec4(textureCoordIn, normal.x * 5.0, sourceColour.g);\n"
                                 "    gl_Position = vec4(position.xyz * 2.0, 1.0);\n"
                                 "}\n";
const char* const fragmentShader = "varying vec4 shown;\n"
                                   "void main() { gl_FragColor = shown; }\n";

constexpr int canvasSide = 100;

struct Probe : juce::Component, juce::OpenGLRenderer
{
    Probe()
    {
        context.setRenderer(this);
        context.setContinuousRepainting(false);
        context.setComponentPaintingEnabled(false);
        context.attachTo(*this);
    }
    ~Probe() override { context.detach(); }

    void newOpenGLContextCreated() override {}
    void openGLContextClosing() override {}

    void renderOpenGL() override
    {
        using namespace juce::gl;
        if (done)
            return;

        juce::OpenGLShaderProgram program(context);
        if (!program.addVertexShader(vertexShader) || !program.addFragmentShader(fragmentShader) ||
            !program.link())
        {
            error = program.getLastError().toStdString();
            done = true;
            return;
        }
        program.use();
        Attributes attributes(program);
        allAttributesFound =
            attributes.position && attributes.normal && attributes.sourceColour && attributes.textureCoordIn;

        glViewport(0, 0, canvasSide, canvasSide);
        glDisable(GL_BLEND);
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        {
            Shape plane(context);
            plane.draw(context, attributes);
            Shape sphere(context, WavefrontObjFile::AmbisonicModelParts::polySphere);
            sphereIndices = sphere.vertexBuffers.isEmpty() ? 0 : sphere.vertexBuffers[0]->numIndices;
        }

        // Rows count from the bottom: (31, 68) is just inside the quad's top left corner.
        const std::pair<int, int> spots[] = {{50, 50}, {31, 68}, {68, 31}, {10, 90}};
        for (size_t i = 0; i < std::size(spots); ++i)
            glReadPixels(spots[i].first, spots[i].second, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixels[i]);
        done = true;
    }

    juce::OpenGLContext context;
    std::atomic<bool> done{false};
    // Written by the render thread before done is set.
    std::string error;
    bool allAttributesFound = false;
    int sphereIndices = 0;
    GLubyte pixels[4][4] = {};
};
} // namespace

TEST(ShapeDrawing, ThePlaneFeedsEveryAttributeFromItsOwnOffset)
{
    ASSERT_TRUE(vantortest::hasDisplay());
    Probe probe;
    vantortest::WidgetWindow window(probe, canvasSide, canvasSide);
    ASSERT_TRUE(vantortest::pumpMessagesUntil(
        [&]
        {
            probe.context.triggerRepaint();
            return probe.done.load();
        },
        10000))
        << "no frame rendered";
    ASSERT_EQ(probe.error, "");
    EXPECT_TRUE(probe.allAttributesFound);
    EXPECT_EQ(probe.sphereIndices, 540);

    const auto& centre = probe.pixels[0];
    EXPECT_NEAR(centre[0], 128, 8);
    EXPECT_NEAR(centre[1], 128, 8);
    EXPECT_NEAR(centre[2], 128, 3) << "normals absent: 0.5";
    EXPECT_NEAR(centre[3], 128, 3) << "green vertices";
    const auto& topLeft = probe.pixels[1];
    EXPECT_LT(topLeft[0], 20);
    EXPECT_LT(topLeft[1], 20) << "texture (0, 0) at the top left";
    const auto& bottomRight = probe.pixels[2];
    EXPECT_GT(bottomRight[0], 235);
    EXPECT_GT(bottomRight[1], 235);
    const auto& outside = probe.pixels[3];
    EXPECT_EQ(outside[3], 0) << "nothing drawn beyond the quad";
}
