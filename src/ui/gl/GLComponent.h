#pragma once
// The OpenGL renderer of the 3-D view: the room's background, the input channels as glowing sprites
// with floor shadows, the group handle, the output speakers or the headphone, or for an ambisonic input
// a wire-and-surface model of the field turned by yaw, pitch and roll; the headphone turns with a tracked
// head. A pick pass into an off-screen
// buffer tells which sprite lies under a mouse press.
//
// Threads: the message thread writes the scene and the pointer state (setters, mouse handlers, resized)
// under the lock; the render thread copies them under the same lock at the start of a frame and draws
// from its copy. A frame is drawn only when something it shows changed, so an idle view costs nothing.

#include "shared/ChannelConfig.h"
#include "shared/Quaternion.h"
#include "ui/gl/Attributes.h"
#include "ui/gl/Shape.h"
#include "ui/gl/Uniforms.h"

#include <juce_opengl/juce_opengl.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

namespace brisel
{

class GLComponent : public juce::OpenGLRenderer, public juce::Component
{
public:
    /** What the view shows; GL points per camera::toGlPoint. */
    struct Scene
    {
        juce::Vector3D<double> groupPosition; // GL point
        SpeakerLayout::ID outputLayout = SpeakerLayout::cube8ch;
        SpeakerLayout::ID inputLayout = SpeakerLayout::monoInput;
        std::vector<juce::Vector3D<double>> sourcePositions;        // GL points, channel order
        std::vector<juce::Vector3D<double>> outputSpeakerPositions; // scene unit directions
        std::vector<speaker::ID> inputSpeakers;
        float ambisonicPitch = 0.0f, ambisonicYaw = 0.0f, ambisonicRoll = 0.0f; // negated, radians
        std::optional<Quaternion> headOrientation; // headphones turned with the tracked head

        bool operator==(const Scene& other) const;
        bool operator!=(const Scene& other) const { return !(*this == other); }
    };

    struct ShaderTexts
    {
        juce::String vertex, fragment;
    };
    /** The view's own program. */
    static ShaderTexts sceneShaders();

    /** The context is the editor's; the view attaches it. Message thread. */
    explicit GLComponent(juce::OpenGLContext* context, ShaderTexts shaders = sceneShaders());
    ~GLComponent() override;

    /** Set by the view; each is called on the message thread with the lock held. */
    std::function<void(const juce::MouseEvent&)> onMouseDown;
    std::function<void(const juce::MouseEvent&, const juce::Vector3D<double>&, bool hit)> onMouseDrag;
    std::function<void()> onMouseUp;
    std::function<void(const juce::MouseEvent&)> onMouseDoubleClick;

    /** Message thread: each asks for a frame when it changes what is shown. */
    void setScene(const Scene& scene);
    void setViewSize(float width, float height);
    void setBackground(const juce::Image& image);

    /** The object the last press picked: pointer::nothingPicked, pointer::handlePicked or a channel.
        Known once the frame after the press has been drawn. Message thread. */
    int getPickedObject();

    /** Reads the view's scale on screen, the frame buffer's pixels per view pixel: the transforms above
        it (a host's scale factor on the editor) times the display's scale. JUCE's rendering scale on
        Linux is the display's alone. Asks for a frame when it changed. Message thread. */
    void updateScaleOnScreen();

    /** Frames drawn since the context was attached. Any thread. */
    int getNumFramesDrawn() const noexcept { return framesDrawn.load(); }

    //==============================================================================
    void newOpenGLContextCreated() override;
    void renderOpenGL() override;
    void openGLContextClosing() override;

    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void mouseDoubleClick(const juce::MouseEvent& e) override;
    void resized() override;

private:
    void requestFrame();
    void createShaders();
    void loadAmbisonicVisualizer();
    void lockAndCopyMemberSet();
    void createPickBuffer();
    void drawBackground2D();
    void drawSources(bool offScreen, bool ambisonic);
    void drawPolygons(bool offScreen);
    void drawHandle(bool offScreen);
    void drawSpeakers();
    void drawHeadphone();
    void drawAmbisonicVisualizer(bool offScreen);
    void drawShadowUnder(const juce::Vector3D<double>& glPoint);
    void drawSprite(const juce::Matrix3D<float>& model, juce::Point<float> uvOffset);
    void readPickedPixel(bool offScreen);
    /** What the shader's next draw calls draw; selects its one "render..." flag. */
    enum class DrawKind
    {
        shadow,
        speaker,
        handle,
        source,
        ambisonic
    };
    void setDrawKind(DrawKind kind);
    /** A length in view pixels as frame-buffer pixels at the current rendering scale. */
    int toPixels(float length) const;
    void resetPointers();

    juce::OpenGLContext* context;
    const ShaderTexts shaderTexts;

    // Render thread, while the context is active.
    std::unique_ptr<juce::OpenGLShaderProgram> shader;
    std::unique_ptr<Shape> quad;
    std::vector<std::unique_ptr<Shape>> ambisonicSurfaces;
    std::unique_ptr<Shape> ambisonicWireSphere;
    std::unique_ptr<Attributes> attributes;
    std::unique_ptr<Uniforms> uniforms;
    juce::OpenGLTexture sourceAtlas, speakerAtlas;
    juce::OpenGLFrameBuffer pickBuffer;
    float renderingScale = 1.0f;
    std::atomic<int> framesDrawn{0};

    // Decoded on the message thread, uploaded when the context is created.
    const juce::Image sourceAtlasImage, speakerAtlasImage;

    // Shared: written by the message thread, read by the render thread, all under the lock.
    struct PointerState
    {
        juce::Point<float> lastMousePosition;
        bool pickRequested = false;
        int pickedObject = -1;
        bool hit = false;
        float depthUnderMouse = 1.0f;
    };
    std::mutex lock;
    Scene scene;
    float viewWidth = 0.0f, viewHeight = 0.0f;
    float scaleOnScreen = 1.0f;
    bool resizeFlag = false;
    juce::Image background;
    PointerState pointerState;

    // The render thread's copy, taken at the start of each frame.
    Scene frameScene;
    float frameWidth = 0.0f, frameHeight = 0.0f, frameScale = 1.0f;
    bool frameResized = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(GLComponent)
};

} // namespace brisel
