/*
 * Draws the 3-D view: a 2-D background, channel sources with floor shadows and a group handle or
 * an ambisonic model, then output speakers or a headphone turned with a tracked head. The message
 * thread sets scene, size, scale and background under one mutex, and each frame the render thread
 * draws from copies of them. Sources are drawn twice per frame, first into an off-screen pick
 * buffer, then on screen, reading the pixel under a pending click in each pass. The mouse handlers
 * turn the pick into drag positions for the owner's callbacks.
 */
#include "ui/gl/GLComponent.h"

#include "shared/EmbeddedImage.h"
#include "ui/gl/AtlasTiles.h"
#include "ui/gl/PowerOfTwoImage.h"
#include "ui/gl/SceneCamera.h"
#include "ui/gl/ScenePointer.h"
#include "ui/gl/ViewShaders.h"

#include <algorithm>
#include <utility>

namespace brisel
{

using namespace juce::gl;

namespace
{
// Speakers stand a little outside the unit sphere so that sources at the same direction stay in front.
constexpr double speakerDistance = 1.15;
// The headphone picture: enlarged, slightly above the listener.
const juce::Vector3D<float> headphoneScale{2.5f, 2.5f, 1.0f};
// Also lifts the gaze mark by the same amount, so it sits level with the headphone.
constexpr float headphoneHeight = 0.25f;
// A tracked head: the headphone seen from the side as this part of its width; the mark of its gaze this
// far ahead of the listener (scene units) and this large.
constexpr float headphoneSideWidth = 0.4f;
constexpr double gazeMarkDistance = 1.2;
constexpr float gazeMarkScale = 0.7f;
// Floor shadows lie on the room's floor, just behind what casts them.
constexpr double shadowSetBack = 0.1;
// The ambisonic model sits a little in front of the listener.
constexpr float ambisonicModelDepth = -2.3f;

// Scene points are doubles, while the GL matrices take floats.
juce::Matrix3D<float> translation(const juce::Vector3D<double>& p)
{
    return juce::Matrix3D<float>::fromTranslation(
        {static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z)});
}

// Keeps x, drops y to the floor at -scene::halfWidth and moves z back: (0.3, 0.5, -1.0) becomes
// (0.3, -halfWidth, -1.1).
juce::Vector3D<double> shadowPoint(const juce::Vector3D<double>& glPoint)
{
    return {glPoint.x, -scene::halfWidth, glPoint.z - shadowSetBack};
}

// The comparison is exact, so any change at all counts as a new scene and asks for a frame.
bool samePoint(const juce::Vector3D<double>& p, const juce::Vector3D<double>& q)
{
    return p.x == q.x && p.y == q.y && p.z == q.z;
}

bool samePoints(const std::vector<juce::Vector3D<double>>& a, const std::vector<juce::Vector3D<double>>& b)
{
    // The four-iterator form also makes lists of different lengths unequal.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), samePoint);
}

// A uniform the program does not have is null, and each overload then does nothing.
void setUniform(const Uniforms::Uniform& uniform, GLint value)
{
    if (uniform != nullptr)
        uniform->set(value);
}

void setUniform(const Uniforms::Uniform& uniform, GLfloat value)
{
    if (uniform != nullptr)
        uniform->set(value);
}

void setUniform(const Uniforms::Uniform& uniform, juce::Point<float> value)
{
    if (uniform != nullptr)
        uniform->set(value.x, value.y);
}

void setUniform(const Uniforms::Uniform& uniform, const juce::Matrix3D<float>& value)
{
    // The sixteen values go over as stored, without transposing.
    if (uniform != nullptr)
        uniform->setMatrix4(value.mat, 1, GL_FALSE);
}
} // namespace

bool GLComponent::Scene::operator==(const Scene& other) const
{
    // Compares every field so that setScene can drop a scene that would draw the same frame.
    return samePoint(groupPosition, other.groupPosition) && outputLayout == other.outputLayout &&
           inputLayout == other.inputLayout && samePoints(sourcePositions, other.sourcePositions) &&
           samePoints(outputSpeakerPositions, other.outputSpeakerPositions) &&
           inputSpeakers == other.inputSpeakers && ambisonicPitch == other.ambisonicPitch &&
           ambisonicYaw == other.ambisonicYaw && ambisonicRoll == other.ambisonicRoll &&
           headOrientation == other.headOrientation;
}

GLComponent::ShaderTexts GLComponent::sceneShaders()
{
    return {shaders::sceneVertexShader, shaders::sceneFragmentShader()};
}

// The atlas images are decoded and scaled to power-of-two sizes here, on the constructing thread.
// They reach the GPU only when a context is created.
GLComponent::GLComponent(juce::OpenGLContext* c, ShaderTexts shaders)
    : context(c), shaderTexts(std::move(shaders)),
      sourceAtlasImage(resizeImageToPowerOfTwo(loadEmbeddedImage("PackedChannelSources.png"))),
      speakerAtlasImage(resizeImageToPowerOfTwo(loadEmbeddedImage("packedSpeakers.png")))
{
    setMouseCursor(juce::MouseCursor::DraggingHandCursor);
}

GLComponent::~GLComponent()
{
    // Without a context nothing was attached or registered, so there is nothing to undo.
    if (context == nullptr)
        return;
    // An attachment outlives its component unless detached, shown or not.
    if (context->getTargetComponent() == getParentComponent())
        context->detach();
    // The context outlives this renderer and may be attached elsewhere later.
    if (context->getTargetComponent() == nullptr)
        context->setRenderer(nullptr);
}

//==============================================================================
void GLComponent::requestFrame()
{
    // With no context, requests are dropped and nothing draws.
    if (context != nullptr)
        context->triggerRepaint();
}

void GLComponent::setScene(const Scene& newScene)
{
    {
        const std::lock_guard<std::mutex> guard(lock);
        // An unchanged scene returns before asking for a frame, and the request itself is made
        // after the lock is released.
        if (scene == newScene)
            return;
        scene = newScene;
    }
    requestFrame();
}

void GLComponent::setViewSize(float width, float height)
{
    {
        const std::lock_guard<std::mutex> guard(lock);
        // Does not mark a resize: the pick buffer follows the size only through resized() or a
        // scale change.
        viewWidth = width;
        viewHeight = height;
    }
    requestFrame();
}

void GLComponent::setBackground(const juce::Image& image)
{
    {
        const std::lock_guard<std::mutex> guard(lock);
        // drawBackground2D reads the image under the same lock on the render thread.
        background = image;
    }
    requestFrame();
}

void GLComponent::updateScaleOnScreen()
{
    const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect(getScreenBounds());
    // Gives physical pixels per logical unit: a component scale of 1.25 on a display of scale 2
    // gives 2.5.
    const auto scale = static_cast<float>(juce::Component::getApproximateScaleFactorForComponent(this) *
                                          (display != nullptr ? display->scale : 1.0));
    {
        const std::lock_guard<std::mutex> guard(lock);
        // Only a changed scale asks for a frame. renderOpenGL then sees frameScale differ from
        // renderingScale and rebuilds the pick buffer.
        if (scale == scaleOnScreen)
            return;
        scaleOnScreen = scale;
    }
    requestFrame();
}

int GLComponent::getPickedObject()
{
    const std::lock_guard<std::mutex> guard(lock);
    // Holds the result of the last off-screen pick, which mouseUp resets to nothingPicked.
    return pointerState.pickedObject;
}

//==============================================================================
void GLComponent::newOpenGLContextCreated()
{
    createShaders();
    for (auto [atlasTexture, image] :
         {std::pair(&sourceAtlas, &sourceAtlasImage), std::pair(&speakerAtlas, &speakerAtlasImage)})
    {
        atlasTexture->loadImage(*image);
        // Sprites are drawn smaller than their tiles (which serve twice the default size): minify
        // through mipmaps, not by skipping texels.
        if (glGenerateMipmap != nullptr)
        {
            // Mipmap generation and the filter setting both act on the texture bound to
            // GL_TEXTURE_2D.
            atlasTexture->bind();
            glGenerateMipmap(GL_TEXTURE_2D);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
            atlasTexture->unbind();
        }
    }
    // The copy gives the pick buffer its size and scale. Setting renderingScale here keeps the
    // first frame from building the buffer again unless a resize is pending.
    lockAndCopyMemberSet();
    renderingScale = frameScale;
    createPickBuffer();
    // JUCE 7.0.5 leaves a new context current on its render thread, which it shares with every other
    // editor's context; a frame it then skips keeps it so. Closing this editor makes the context current
    // on the message thread to free it, and the render thread's next switch to the other editor's
    // context releases one that another thread now holds (a crash in Mesa). Let go of it here; each
    // frame takes it again.
    juce::OpenGLContext::deactivateCurrentContext();
}

void GLComponent::createShaders()
{
    auto program = std::make_unique<juce::OpenGLShaderProgram>(*context);
    // Both texts pass through JUCE's GLSL 3 translation. A failing compile or link leaves shader
    // null.
    if (!program->addVertexShader(juce::OpenGLHelpers::translateVertexShaderToV3(shaderTexts.vertex)) ||
        !program->addFragmentShader(juce::OpenGLHelpers::translateFragmentShaderToV3(shaderTexts.fragment)) ||
        !program->link())
    {
        // From here on renderOpenGL draws only the background, since every 3-D pass is skipped
        // while shader is null.
        juce::Logger::outputDebugString("GLComponent: the 3-D view's shaders failed, only its background is "
                                        "drawn: " +
                                        program->getLastError().trim().replaceCharacters("\r\n", "  "));
        return;
    }

    shader = std::move(program);
    shader->use();
    // Shapes, attributes and uniforms are built only once the program has linked.
    quad = std::make_unique<Shape>(*context);
    loadAmbisonicVisualizer();
    attributes = std::make_unique<Attributes>(*shader);
    uniforms = std::make_unique<Uniforms>(*shader);
}

void GLComponent::loadAmbisonicVisualizer()
{
    using Part = WavefrontObjFile::AmbisonicModelParts;
    ambisonicSurfaces.clear();
    // Takes every part whose value lies from smallRing to centerCircle, so those parts must stay
    // consecutive in the enum. polySphere is loaded separately, to be drawn as wire.
    for (auto part = static_cast<int>(Part::smallRing); part <= static_cast<int>(Part::centerCircle); ++part)
        ambisonicSurfaces.push_back(std::make_unique<Shape>(*context, static_cast<Part>(part)));
    ambisonicWireSphere = std::make_unique<Shape>(*context, Part::polySphere);
}

void GLComponent::openGLContextClosing()
{
    // Runs while the context is still active, so the GL objects can be deleted before it goes.
    resetPointers();
    sourceAtlas.release();
    speakerAtlas.release();
    pickBuffer.release();
}

void GLComponent::resetPointers()
{
    // Objects built from the program are freed before the program itself.
    uniforms.reset();
    attributes.reset();
    ambisonicWireSphere.reset();
    ambisonicSurfaces.clear();
    quad.reset();
    shader.reset();
}

//==============================================================================
void GLComponent::lockAndCopyMemberSet()
{
    const std::lock_guard<std::mutex> guard(lock);
    // The render thread draws from these copies, so the message thread can change the scene
    // mid-frame without mixing two scenes in one frame.
    frameScene = scene;
    frameWidth = viewWidth;
    frameHeight = viewHeight;
    frameScale = scaleOnScreen;
    // Reading the flag clears it, so one resize rebuilds the pick buffer once.
    frameResized = std::exchange(resizeFlag, false);
}

int GLComponent::toPixels(float length) const
{
    // Converts logical to physical pixels: a width of 400 at scale 2.5 gives 1000.
    return juce::roundToInt(length * renderingScale);
}

void GLComponent::createPickBuffer()
{
    // A size of zero, as before the first layout, leaves no buffer, and the off-screen pass is
    // then skipped.
    pickBuffer.release();
    const auto width = toPixels(frameWidth), height = toPixels(frameHeight);
    if (width > 0 && height > 0)
        pickBuffer.initialise(*context, width, height);
}

void GLComponent::renderOpenGL()
{
    lockAndCopyMemberSet();

    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    // A new scale, or a resize since the last frame, rebuilds the pick buffer at the new pixel
    // size.
    if (frameScale != renderingScale || frameResized)
    {
        renderingScale = frameScale;
        createPickBuffer();
    }

    drawBackground2D();
    if (shader != nullptr)
    {
        const auto ambisonic = SpeakerLayout::isAmbisonic(frameScene.inputLayout);
        // The off-screen pass must come first. It finds the object under a pending click and, on a
        // hit, leaves the request open so that the on-screen pass reads the depth there and closes
        // it.
        drawSources(true, ambisonic);
        drawSources(false, ambisonic);
        // Speakers are drawn only on screen, into the state the on-screen source pass left, so
        // they can never be picked.
        drawSpeakers();
    }
    // Counts every frame, including those that drew only the background.
    ++framesDrawn;
}

void GLComponent::drawBackground2D()
{
    // The lock is held for the whole draw because background is shared with setBackground.
    const std::lock_guard<std::mutex> guard(lock);
    if (!background.isValid())
        return;
    std::unique_ptr<juce::LowLevelGraphicsContext> renderer(
        juce::createOpenGLGraphicsContext(*context, toPixels(frameWidth), toPixels(frameHeight)));
    if (renderer == nullptr)
        return;
    juce::Graphics g(*renderer);
    // The context is sized in physical pixels. Scaling by renderingScale lets the image be placed
    // in logical units, stretched over the whole view.
    g.addTransform(juce::AffineTransform::scale(renderingScale));
    g.drawImage(background, {0.0f, 0.0f, frameWidth, frameHeight}, juce::RectanglePlacement::stretchToFit);
}

void GLComponent::setDrawKind(DrawKind kind)
{
    // Every flag is set each time, so the previous kind is cleared and exactly one flag is on.
    setUniform(uniforms->renderShadow, GLint(kind == DrawKind::shadow));
    setUniform(uniforms->renderSpeakers, GLint(kind == DrawKind::speaker));
    setUniform(uniforms->renderHandle, GLint(kind == DrawKind::handle));
    setUniform(uniforms->renderSources, GLint(kind == DrawKind::source));
    setUniform(uniforms->renderAmbisonic, GLint(kind == DrawKind::ambisonic));
}

void GLComponent::drawSprite(const juce::Matrix3D<float>& model, juce::Point<float> uvOffset)
{
    // uvScale was set once per pass, so only the tile's offset changes per sprite.
    setUniform(uniforms->modelMatrix, model);
    setUniform(uniforms->uvOffset, uvOffset);
    quad->draw(*context, *attributes);
}

void GLComponent::drawSources(bool offScreen, bool ambisonic)
{
    if (offScreen)
    {
        // Without a pick buffer, as at zero size, there is no off-screen pass and no pick.
        if (!pickBuffer.isValid())
            return;
        pickBuffer.makeCurrentAndClear();
    }

    glEnable(GL_DEPTH_TEST);
    // LEQUAL lets a later sprite at equal depth draw over an earlier one.
    glDepthFunc(GL_LEQUAL);
    glClear(GL_DEPTH_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    const auto bindAtlas = [this](GLenum unit, juce::OpenGLTexture& atlasTexture)
    {
        context->extensions.glActiveTexture(unit);
        atlasTexture.bind();
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    };
    bindAtlas(GL_TEXTURE0, sourceAtlas);
    bindAtlas(GL_TEXTURE1, speakerAtlas);

    const auto side = toPixels(frameWidth);
    // The viewport is square, with the view's width on each side. readPickedPixel bounds its depth
    // read by the same side.
    glViewport(0, 0, side, side);

    shader->use();
    setUniform(uniforms->projectionMatrix, camera::projectionMatrix());
    setUniform(uniforms->viewMatrix, camera::viewMatrix());
    // Texture units 0 and 1 match the two atlases bound just above.
    setUniform(uniforms->packedSourcesTexture, GLint(0));
    setUniform(uniforms->packedSpeakersTex, GLint(1));
    setUniform(uniforms->uvScale, atlas::uvScale);
    setUniform(uniforms->renderToOffScreen, GLint(offScreen));

    if (ambisonic)
        drawAmbisonicVisualizer(offScreen);
    else
        drawPolygons(offScreen);

    // Runs before the off-screen buffer is released, so that pass reads from the pick buffer.
    readPickedPixel(offScreen);

    if (offScreen)
        pickBuffer.releaseAsRenderingTarget();
}

void GLComponent::readPickedPixel(bool offScreen)
{
    const std::lock_guard<std::mutex> guard(lock);
    auto& pointer = pointerState;
    if (!pointer.pickRequested)
        return;

    // GL rows count from the bottom: with height 400 at scale 2, a click at y 100 reads row
    // toPixels(300) = 600.
    const auto x = toPixels(pointer.lastMousePosition.x);
    const auto y = toPixels(frameHeight - pointer.lastMousePosition.y);
    if (offScreen)
    {
        // Outside the buffer nothing is read, and the zeroed bytes go to pickedObjectOf as they
        // are.
        GLubyte rgb[4] = {};
        if (x >= 0 && y >= 0 && x < pickBuffer.getWidth() && y < pickBuffer.getHeight())
        {
            // Alignment 1 packs the single RGB pixel into exactly three bytes.
            glPixelStorei(GL_PACK_ALIGNMENT, 1);
            glReadPixels(x, y, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, rgb);
        }
        pointer.pickedObject = pointer::pickedObjectOf(rgb[0], rgb[1]);
        // A miss closes the request here, so no depth is read. A hit keeps it open for the
        // on-screen pass.
        if (pointer.pickedObject == pointer::nothingPicked)
            pointer.pickRequested = false;
        else
            pointer.hit = true;
        return;
    }

    // Outside the view the depth stays 1.0, the far end of the depth range.
    GLfloat depth = 1.0f;
    const auto side = toPixels(frameWidth);
    if (x >= 0 && y >= 0 && x < side && y < side)
        glReadPixels(x, y, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
    pointer.depthUnderMouse = depth;
    // The on-screen pass always closes the request, whatever it read.
    pointer.pickRequested = false;
}

void GLComponent::drawPolygons(bool offScreen)
{
    // Tiles are looked up every frame, allocating on the render thread.
    const auto tiles = atlas::getSourcesTextureUVOffsetArray(frameScene.inputLayout);
    // When the layout and the position list differ in length, only as many sources are drawn as
    // both have.
    const auto count = std::min(tiles.size(), frameScene.sourcePositions.size());
    for (size_t j = 0; j < count; ++j)
    {
        const auto& p = frameScene.sourcePositions[j];
        if (!offScreen)
            drawShadowUnder(p);
        // A source without a speaker entry is taken as lfe, and lfe and higher speaker identifiers
        // get no bloom.
        const auto speaker = j < frameScene.inputSpeakers.size() ? frameScene.inputSpeakers[j] : speaker::lfe;
        setDrawKind(DrawKind::source);
        setUniform(uniforms->bloomPower, speaker >= speaker::lfe ? 0.0f : 1.0f);
        setUniform(uniforms->index, GLint(j));
        drawSprite(translation(p), tiles[j]);
    }
    drawHandle(offScreen);
}

void GLComponent::drawHandle(bool offScreen)
{
    const auto& p = frameScene.groupPosition;
    setDrawKind(DrawKind::handle);
    setUniform(uniforms->index, GLint(0));
    // The handle is drawn after the sources, so at equal depth it covers them. Its shadow is drawn
    // only on screen.
    drawSprite(translation(p), atlas::uvOffsetOf(atlas::handleTile));
    if (!offScreen)
        drawShadowUnder(p);
}

void GLComponent::drawShadowUnder(const juce::Vector3D<double>& glPoint)
{
    setDrawKind(DrawKind::shadow);
    drawSprite(translation(shadowPoint(glPoint)), atlas::uvOffsetOf(atlas::floorShadowTile));
}

void GLComponent::drawSpeakers()
{
    const auto layout = frameScene.outputLayout;
    // An ambisonic output has no speakers to show.
    if (SpeakerLayout::isAmbisonic(layout))
        return;

    setDrawKind(DrawKind::speaker);
    if (SpeakerLayout::isBinaural(layout))
    {
        // Binaural output shows the headphone instead, keeping the speaker draw kind set above.
        drawHeadphone();
        return;
    }

    const auto tiles = atlas::getSpeakersTextureUVOffsetArray(layout);
    const auto count = std::min(tiles.size(), frameScene.outputSpeakerPositions.size());
    // Each speaker is pushed out along its direction: a position at distance 1 lands at 1.15.
    for (size_t k = 0; k < count; ++k)
        drawSprite(translation(camera::toGlPoint(frameScene.outputSpeakerPositions[k]) * speakerDistance),
                   tiles[k]);
}

void GLComponent::drawHeadphone()
{
    // Scaled, turned with a tracked head, then put in place.
    const auto drawTurned = [this](const Quaternion& turn, float widthScale)
    {
        // Scaling the first three columns scales the picture's own axes before the turn: with
        // widthScale 0.4 the x column is scaled by 2.5 × 0.4 = 1.
        auto model = camera::toGlRotation(turn);
        for (int row = 0; row < 3; ++row)
        {
            model.mat[row] *= headphoneScale.x * widthScale;
            model.mat[4 + row] *= headphoneScale.y;
            model.mat[8 + row] *= headphoneScale.z;
        }
        // Elements 13 and 14 place the picture headphoneHeight up and half the scene's depth into
        // it.
        model.mat[13] = headphoneHeight;
        model.mat[14] = -camera::sceneDepth / 2.0f;
        drawSprite(model, atlas::uvOffsetOf(atlas::headphoneTile));
    };

    const auto& head = frameScene.headOrientation;
    // Without a tracked head, one picture is drawn, turned by a default Quaternion, and nothing
    // else.
    drawTurned(head.value_or(Quaternion{}), 1.0f);
    if (!head)
        return;

    // A flat picture vanishes edge-on when the head turns sideways: a narrow one across it stands for the
    // headphone seen from the side, and a glowing mark ahead of the face shows where the head looks.
    drawTurned(*head * Quaternion::aboutAxis(0.0, 0.0, 1.0, juce::MathConstants<double>::halfPi),
               headphoneSideWidth);
    // The point 1.2 units along the scene's front axis, turned with the head.
    const auto gaze = rotated(head->toMatrix(), juce::Vector3D<double>{0.0, gazeMarkDistance, 0.0});
    auto mark = translation(camera::toGlPoint(gaze) + juce::Vector3D<double>{0.0, headphoneHeight, 0.0});
    // The diagonal is overwritten to size the mark, which keeps its translation.
    mark.mat[0] = mark.mat[5] = mark.mat[10] = gazeMarkScale;
    setDrawKind(DrawKind::handle);
    drawSprite(mark, atlas::uvOffsetOf(atlas::glowTile));
    // Restores the speaker kind so the caller's state is as before.
    setDrawKind(DrawKind::speaker);
}

void GLComponent::drawAmbisonicVisualizer(bool offScreen)
{
    glEnable(GL_CULL_FACE);
    // Pitch, yaw and roll go into the rotation vector's x, y and z.
    auto model = juce::Matrix3D<float>::rotation(
        {frameScene.ambisonicPitch, frameScene.ambisonicYaw, frameScene.ambisonicRoll});
    // Element 14 moves the model along z to ambisonicModelDepth.
    model.mat[14] = ambisonicModelDepth;
    setUniform(uniforms->modelMatrix, model);
    setDrawKind(DrawKind::ambisonic);

    if (offScreen)
    {
        // The off-screen pass draws only the quad with this model matrix, not the model itself.
        quad->draw(*context, *attributes);
    }
    else
    {
        for (auto& surface : ambisonicSurfaces)
            surface->draw(*context, *attributes);
        // Culling is turned off for the wire sphere, and polygon mode returns to fill so later
        // draws are solid.
        glDisable(GL_CULL_FACE);
        glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
        ambisonicWireSphere->draw(*context, *attributes);
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    }
    // Also reached from the off-screen branch, which left culling on.
    glDisable(GL_CULL_FACE);
}

//==============================================================================
void GLComponent::mouseDown(const juce::MouseEvent& e)
{
    {
        // Callbacks here run with the lock held, so they must not call back into a member that
        // takes it, as std::mutex is not recursive.
        const std::lock_guard<std::mutex> guard(lock);
        pointerState.lastMousePosition = e.position;
        pointerState.pickRequested = true;
        if (onMouseDown)
            onMouseDown(e);
    }
    // The requested frame performs the pick this click asked for.
    requestFrame();
}

void GLComponent::mouseDrag(const juce::MouseEvent& e)
{
    const std::lock_guard<std::mutex> guard(lock);
    auto& pointer = pointerState;
    pointer.lastMousePosition = e.position;
    if (!onMouseDrag)
        return;

    // With an ambisonic input, the callback gets an empty point and no hit.
    if (SpeakerLayout::isAmbisonic(scene.inputLayout))
    {
        onMouseDrag(e, {}, false);
        return;
    }
    // A negative picked value gives no drag.
    if (pointer.pickedObject < 0)
        return;

    juce::Point<float> channelOffset;
    const auto picked = static_cast<size_t>(pointer.pickedObject);
    // For a source, this is its x and y offset from the group. For the handle, or an index past
    // the list, the offset stays zero.
    if (pointer.pickedObject != pointer::handlePicked && picked < scene.sourcePositions.size())
        channelOffset = {static_cast<float>(scene.sourcePositions[picked].x - scene.groupPosition.x),
                         static_cast<float>(scene.sourcePositions[picked].y - scene.groupPosition.y)};
    const auto group =
        pointer::groupPositionForDrag(e.position, viewWidth, pointer.depthUnderMouse, channelOffset);
    // The 2-D result goes out as x and z, with y zero.
    onMouseDrag(e, {group.x, 0.0, group.y}, pointer.hit);
}

void GLComponent::mouseUp(const juce::MouseEvent&)
{
    const std::lock_guard<std::mutex> guard(lock);
    // Drags do nothing until the next mouseDown picks again.
    pointerState.hit = false;
    pointerState.pickedObject = pointer::nothingPicked;
    if (onMouseUp)
        onMouseUp();
}

void GLComponent::mouseDoubleClick(const juce::MouseEvent& e)
{
    const std::lock_guard<std::mutex> guard(lock);
    if (onMouseDoubleClick)
        onMouseDoubleClick(e);
}

void GLComponent::resized()
{
    const std::lock_guard<std::mutex> guard(lock);
    // Only flags the resize. The render thread rebuilds the pick buffer on its next frame, and no
    // frame is requested here.
    resizeFlag = true;
}

} // namespace brisel
