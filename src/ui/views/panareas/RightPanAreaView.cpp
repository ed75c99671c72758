/*
 * Feeds a GLComponent a scene built from the controller on each tick and turns its mouse callbacks
 * into parameter gestures. A press decides whether the gesture is a rotation (ambisonic input: yaw
 * and pitch from the drag distance) or a move (X and Z from the normalised hit point).
 * gestureIsRotation keeps that choice so the release closes the same pair of gestures. A
 * command-press or double-click resets through resetToDefaults, and the config tree's dark flag
 * picks the background image.
 */
#include "ui/views/panareas/RightPanAreaView.h"

#include "shared/ConfigStateProperties.h"
#include "shared/EmbeddedImage.h"
#include "shared/ParameterIds.h"
#include "shared/SceneGeometry.h"
#include "ui/gl/PowerOfTwoImage.h"
#include "ui/gl/SceneCamera.h"

#include <iterator>

namespace brisel
{

namespace
{
constexpr int perspectiveRefreshHz = 30;
// Pixels of drag per radian of yaw or pitch.
constexpr float pixelsPerRadian = 50.0f;

// X and Z are the pair that a position drag and its reset move; this view never touches Y.
const juce::String* const dragPositionIds[] = {&ParameterIds::panner3DX, &ParameterIds::panner3DZ};
const juce::String* const rotationIds[] = {&ParameterIds::panner3DYaw, &ParameterIds::panner3DPitch};
} // namespace

RightPanAreaView::RightPanAreaView(IProcessorStateController& c, juce::ValueTree& tree,
                                   juce::OpenGLContext* glContext)
    : glComponent(glContext), controller(c), configTree(tree)
{
    // Without a context, the component still receives mouse events and scenes; only the renderer
    // hookup is skipped.
    if (glContext != nullptr)
    {
        // A context belongs to one component at a time, and takes a renderer only while detached.
        glContext->detach();
        glContext->setRenderer(&glComponent);
        glContext->attachTo(*getTopLevelComponent());
    }
    // The view also listens to the GL component and its children, besides the callbacks set below.
    glComponent.addMouseListener(this, true);
    addAndMakeVisible(glComponent);
    configTree.addListener(this);
    setBackground();

    glComponent.onMouseDown = [this](const juce::MouseEvent& e) { onMouseDown(e); };
    glComponent.onMouseDrag = [this](const juce::MouseEvent& e, const juce::Vector3D<double>& v, bool hit)
    { onMouseDrag(e, v, hit); };
    glComponent.onMouseUp = [this] { onMouseUp(); };
    glComponent.onMouseDoubleClick = [this](const juce::MouseEvent& e) { onMouseDoubleClick(e); };

    // One tick runs before the timer starts, so the component has a scene from the start.
    timerCallback();
    startTimerHz(perspectiveRefreshHz);
}

RightPanAreaView::~RightPanAreaView()
{
    stopTimer();
    configTree.removeListener(this);
    glComponent.removeMouseListener(this);
}

bool RightPanAreaView::hasAmbisonicInput() const
{
    return SpeakerLayout::isAmbisonic(controller.getCurrentChannelConfig(SpeakerLayout::input));
}

void RightPanAreaView::timerCallback()
{
    glComponent.updateScaleOnScreen();

    scene.inputLayout = controller.getCurrentChannelConfig(SpeakerLayout::input);
    scene.outputLayout = controller.getCurrentChannelConfig(SpeakerLayout::output);

    // Only channel-based layouts have speaker lists; for ambisonic or binaural ones, the scene
    // keeps whatever lists an earlier tick left.
    const auto channelBased = [](SpeakerLayout::ID id)
    { return !SpeakerLayout::isAmbisonic(id) && !SpeakerLayout::isBinaural(id); };
    if (channelBased(scene.inputLayout))
        scene.inputSpeakers = layoutDefs().at(scene.inputLayout).speakers;
    if (channelBased(scene.outputLayout))
        scene.outputSpeakerPositions = SpeakerLayout::getInitialSpeakerLayout(scene.outputLayout);

    if (SpeakerLayout::isAmbisonic(scene.inputLayout))
    {
        // The field's three angles go to the scene with their signs flipped, and the group and
        // source positions stay as the last tick set them.
        scene.ambisonicPitch = -controller.getRangedParameterValue(ParameterIds::panner3DPitch);
        scene.ambisonicYaw = -controller.getRangedParameterValue(ParameterIds::panner3DYaw);
        scene.ambisonicRoll = -controller.getRangedParameterValue(ParameterIds::panner3DRoll);
    }
    else
    {
        // Positions pass through camera::toGlPoint into the GL component's space; the list is
        // refilled in place and then converted element by element.
        scene.groupPosition = camera::toGlPoint(controller.getPosition());
        controller.getSourceGroupPositionListNonRealtime(scene.sourcePositions);
        for (auto& p : scene.sourcePositions)
            p = camera::toGlPoint(p);
    }
    // Head orientation is set only for a binaural output; any other output clears it.
    scene.headOrientation =
        SpeakerLayout::isBinaural(scene.outputLayout) ? controller.getHeadOrientation() : std::nullopt;
    glComponent.setScene(scene);
}

void RightPanAreaView::resized()
{
    glComponent.updateScaleOnScreen();
    glComponent.setViewSize(static_cast<float>(getWidth()), static_cast<float>(getHeight()));
    glComponent.setBounds(getLocalBounds());
    View::resized();
}

//==============================================================================
void RightPanAreaView::onMouseDown(const juce::MouseEvent& e)
{
    const auto ambisonic = hasAmbisonicInput();
    if (e.mods.isCommandDown())
    {
        if (ambisonic)
            resetAmbisonicRotation();
        else
            resetPannerPosition();
        isResetting = true;
    }

    // Remembered so onMouseUp ends the gestures this press began, even if the input configuration
    // changes during the drag.
    gestureIsRotation = ambisonic;
    for (const auto* id : ambisonic ? rotationIds : dragPositionIds)
        controller.beginChangeGesture(*id);
    if (ambisonic)
    {
        startYaw = controller.getRangedParameterValue(ParameterIds::panner3DYaw);
        startPitch = controller.getRangedParameterValue(ParameterIds::panner3DPitch);
    }
}

void RightPanAreaView::onMouseDrag(const juce::MouseEvent& e, const juce::Vector3D<double>& v, bool hit)
{
    if (isResetting)
        return;

    if (gestureIsRotation)
    {
        // Example: a drag of 100 px to the right from a yaw of 0 gives 0 − 100 / 50 = −2 rad
        // before wrapAngle; dragging down lowers pitch the same way.
        const auto yaw =
            scene::wrapAngle(startYaw - static_cast<float>(e.getDistanceFromDragStartX()) / pixelsPerRadian);
        const auto pitch = scene::wrapAngle(startPitch - static_cast<float>(e.getDistanceFromDragStartY()) /
                                                             pixelsPerRadian);
        controller.setParameterWithRangedValue(ParameterIds::panner3DYaw, yaw);
        controller.setParameterWithRangedValue(ParameterIds::panner3DPitch, pitch);
        return;
    }

    // A drag event without a hit leaves X and Z unchanged.
    if (!hit)
        return;
    // Unlike in the top view, the position here is absolute: it is the hit point's normalised X
    // and Z, not an offset from the press.
    controller.setValueNotifyingHost(ParameterIds::panner3DX, static_cast<float>(v.x));
    controller.setValueNotifyingHost(ParameterIds::panner3DZ, static_cast<float>(v.z));
}

void RightPanAreaView::onMouseUp()
{
    isResetting = false;
    for (const auto* id : gestureIsRotation ? rotationIds : dragPositionIds)
        controller.endChangeGesture(*id);
}

void RightPanAreaView::onMouseDoubleClick(const juce::MouseEvent& e)
{
    // A command-click already reset on its press.
    if (e.mods.isCommandDown())
        return;
    if (hasAmbisonicInput())
        resetAmbisonicRotation();
    else
        resetPannerPosition();
}

void RightPanAreaView::resetPannerPosition()
{
    resetToDefaults({std::begin(dragPositionIds), std::end(dragPositionIds)});
}

void RightPanAreaView::resetAmbisonicRotation()
{
    // Roll is reset too, though a drag turns only yaw and pitch.
    resetToDefaults({&ParameterIds::panner3DYaw, &ParameterIds::panner3DPitch, &ParameterIds::panner3DRoll});
}

void RightPanAreaView::resetToDefaults(const std::vector<const juce::String*>& ids)
{
    // Every gesture opens before any value moves, so a host can take the reset as one edit.
    for (const auto* id : ids)
        controller.beginChangeGesture(*id);
    for (const auto* id : ids)
        controller.setValueNotifyingHost(*id, controller.getDefaultParameterValue(*id));
    for (const auto* id : ids)
        controller.endChangeGesture(*id);
}

//==============================================================================
void RightPanAreaView::setBackground()
{
    // A missing property reads as light.
    const bool dark = configTree.getProperty(ConfigStateProperties::isDark, false);
    glComponent.setBackground(resizeImageToPowerOfTwo(
        loadEmbeddedImage(dark ? "RightPanArea_dark.png" : "RightPanArea_light.png")));
}

void RightPanAreaView::valueTreePropertyChanged(juce::ValueTree&, const juce::Identifier& property)
{
    if (property == ConfigStateProperties::isDark)
        setBackground();
}

void RightPanAreaView::valueTreeRedirected(juce::ValueTree&)
{
    // The tree now points at other data, so the background is read again.
    setBackground();
}

} // namespace brisel
