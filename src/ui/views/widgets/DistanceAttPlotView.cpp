/*
 * Wires a plot and two handles for one attenuation, gain or EQ. Each handle gets an
 * AttStartEndManipulator, which writes the start or end through the controller's limit-keeping
 * setters. A parameter listener on start, end and curve requests coalesced redraws. The curve and
 * the handle positions are both computed from the controller when drawn. The x coordinate is the
 * distance divided by the largest distance shown: the corner distance for spherical attenuation,
 * the half width for cubic. The y coordinate is one minus the attenuation factor.
 */
#include "ui/views/widgets/DistanceAttPlotView.h"

#include "shared/EmbeddedImage.h"
#include "shared/ParameterIds.h"
#include "shared/SceneGeometry.h"
#include "ui/views/interaction/ControlDescription.h"
#include "ui/views/interaction/FocusRing.h"
#include "ui/views/interaction/ValueAccessibility.h"

namespace brisel
{

namespace
{
// Matches the 12 x 12 handle artwork.
constexpr int handleSize = 12;
// Plot x range under spherical attenuation.
constexpr auto sphericalScale = static_cast<float>(scene::cornerDistance);
// Plot x range under cubic attenuation.
constexpr auto cubicScale = static_cast<float>(scene::halfWidth);
constexpr float focusRingMargin = 3.0f; // around a handle, within the plot's inset
} // namespace

//==============================================================================
AttenuationHandleImageComponent::AttenuationHandleImageComponent(bool isEq)
    : fallbackColour(isEq ? juce::Colour::fromRGB(46, 206, 218) : juce::Colour::fromRGB(255, 152, 152))
{
    // stretchToFit scales the artwork to the 12 x 12 bounds. An image that is not embedded is
    // invalid, and paint then draws the dot.
    setImage(loadEmbeddedImage(isEq ? "AttenHandleBlue.png" : "AttenHandlePink.png"),
             juce::RectanglePlacement::stretchToFit);
    setSize(handleSize, handleSize);
    setWantsKeyboardFocus(true);
    setMouseCursor(juce::MouseCursor::UpDownLeftRightResizeCursor);
}

juce::String AttenuationHandleImageComponent::getTooltip()
{
    // Empty until describeHandle sets the value text.
    return getValueText ? controls::tooltip(getTitle(), getValueText(), true) : juce::String();
}

std::unique_ptr<juce::AccessibilityHandler> AttenuationHandleImageComponent::createAccessibilityHandler()
{
    // The value text is read on each query, so screen readers hear the current distance.
    return makeValueAccessibilityHandler(*this, juce::AccessibilityRole::slider,
                                         [this] { return getValueText ? getValueText() : juce::String(); });
}

void AttenuationHandleImageComponent::paint(juce::Graphics& g)
{
    if (getImage().isValid())
    {
        juce::ImageComponent::paint(g);
        return;
    }
    // Inset by 1.5 px so the 1.2 px outline stays within the 12 px bounds.
    const auto dot = getLocalBounds().toFloat().reduced(1.5f);
    g.setColour(fallbackColour);
    g.fillEllipse(dot);
    g.setColour(juce::Colours::white.withAlpha(0.85f));
    g.drawEllipse(dot, 1.2f);
}

//==============================================================================
AttStartEndManipulator::AttStartEndManipulator(IProcessorStateController& c, const juce::String& id)
    : GenericMouseListener(c, id, {0.066f, 0.002f}, {2.0f, 0.02f})
{
}

void AttStartEndManipulator::mouseDrag(const juce::MouseEvent& e)
{
    // Nothing moves unless the base registered a press, or while it is resetting.
    if (!isPressed || isResetting)
        return;

    // From the drag start, so the handle moving under the mouse does not matter; shift is ignored.
    const auto pixels = static_cast<float>(e.getDistanceFromDragStartX() - e.getDistanceFromDragStartY());
    beginChangeOnce();
    // Half of 0.066, that is 0.033 per pixel, is added to the value at mouse-down; 14 px gives
    // 0.462.
    setThroughLimits(pixels * 0.5f * dragSensitivity[0] + valueAtMouseDown);
}

void AttStartEndManipulator::setKeyedValue(const juce::String&, float value)
{
    // The id is ignored: keyed values go through the same limits as drags, for this manipulator's
    // own parameter.
    setThroughLimits(value);
}

void AttStartEndManipulator::setThroughLimits(float value)
{
    // Any id other than the two start ids is treated as an end.
    if (paramId == ParameterIds::distanceGainAttStart || paramId == ParameterIds::distanceEqGainAttStart)
        controller.setAttStart(paramId, value);
    else
        controller.setAttEnd(paramId, value);
}

//==============================================================================
DistanceAttPlotView::DistanceAttPlotView(IProcessorStateController& c, bool eq)
    : controller(c), startId(eq ? ParameterIds::distanceEqGainAttStart : ParameterIds::distanceGainAttStart),
      endId(eq ? ParameterIds::distanceEqGainAttEnd : ParameterIds::distanceGainAttEnd),
      curveId(eq ? ParameterIds::distanceEqGainAttCurve : ParameterIds::distanceGainAttCurve), isEq(eq), plot(eq),
      startHandle(eq), endHandle(eq), startManipulator(c, startId), endManipulator(c, endId),
      parameterListener(c, *this, {startId, endId, curveId})
{
    addAndMakeVisible(plot);
    addAndMakeVisible(startHandle);
    addAndMakeVisible(endHandle);
    // The false argument listens only to the handle itself, not its children. The destructor
    // removes the mouse and key listeners again.
    startHandle.addMouseListener(&startManipulator, false);
    endHandle.addMouseListener(&endManipulator, false);
    startHandle.addKeyListener(&startManipulator);
    endHandle.addKeyListener(&endManipulator);
    describeHandle(startHandle, startId);
    describeHandle(endHandle, endId);
    // The curve can be drawn before layout; handle positions wait for resized, once the plot has
    // bounds.
    renderCurvePath();
    // A plot made while the curve is "Off" (the advanced panel opened again) shows no handles either.
    updateHandleVisibility();
}

DistanceAttPlotView::~DistanceAttPlotView()
{
    startHandle.removeKeyListener(&startManipulator);
    endHandle.removeKeyListener(&endManipulator);
    startHandle.removeMouseListener(&startManipulator);
    endHandle.removeMouseListener(&endManipulator);
}

void DistanceAttPlotView::describeHandle(AttenuationHandleImageComponent& handle, const juce::String& id)
{
    handle.setTitle(controller.getParameterName(id));
    handle.setValueText(
        [this, id] {
            // Captures id by value, so the lambda outlives this call and reads the current text
            // each time.
            return controls::withUnit(controller.getTextParameterValue(id),
                                      controls::describeParameter(id).unit);
        });
}

float DistanceAttPlotView::getScale() const
{
    const auto type = isEq ? controller.getEqSpatialAttenuationType() : controller.getSpatialAttenuationType();
    return type == SpatialAttenuationType::spherical ? sphericalScale : cubicScale;
}

float DistanceAttPlotView::getFactor(float distance) const
{
    // A point on the x axis at this distance stands for the distance.
    const juce::Vector3D<double> position(static_cast<double>(distance), 0.0, 0.0);
    return isEq ? controller.getEqGainAttenByPos(position) : controller.getGainAttenByPos(position);
}

void DistanceAttPlotView::renderCurvePath()
{
    const auto scale = getScale();
    // Maps the unit-square x back to a distance before asking for the factor; with scale s, x =
    // 0.5 samples distance s / 2.
    auto curve = DistanceAttPlotComponent::makeCurvePath([&](float x) { return getFactor(x * scale); });
    auto area = DistanceAttPlotComponent::makeClosedPath(curve);
    plot.setPaths(std::move(curve), std::move(area));
}

void DistanceAttPlotView::updateHandlePosition()
{
    const auto scale = getScale();
    const auto start = controller.getRangedParameterValue(startId);
    const auto end = controller.getRangedParameterValue(endId);
    // The start handle sits on the top edge (y = 0).
    placeHandle(startHandle, start / scale, 0.0f);

    const auto endX = end / scale;
    // An end beyond the largest distance shown is pinned to the right edge, at the curve's height
    // there; an end of 1.5 times the scale gives x = 1.
    if (endX >= 1.0f)
        placeHandle(endHandle, 1.0f, 1.0f - getFactor(scale));
    else
        placeHandle(endHandle, endX, 1.0f - getFactor(end));
}

void DistanceAttPlotView::placeHandle(juce::Component& handle, float x, float y)
{
    // getRelativePoint maps unit coordinates into the plot's bounds, which are in this view's
    // coordinates, the handles' parent space.
    handle.setCentrePosition(plot.getBounds().toFloat().getRelativePoint(x, y).roundToInt());
}

void DistanceAttPlotView::updateHandleVisibility()
{
    // Compares the parameter's text with the label of Off.
    const bool curveIsOff = controller.getTextParameterValue(curveId) ==
                            attenuationtype::getLabel(DistanceAttenuationType::off);
    startHandle.setVisible(!curveIsOff);
    endHandle.setVisible(!curveIsOff);
}

void DistanceAttPlotView::parameterChanged(const juce::String& id, float)
{
    // Each listened parameter can change the curve or the handle positions, so both are redone.
    // Handle visibility is a separate request, made only for the curve parameter.
    pendingUpdate.request(weakThis,
                          [this]
                          {
                              renderCurvePath();
                              updateHandlePosition();
                          });
    if (id == curveId)
        pendingVisibilityUpdate.request(weakThis, [this] { updateHandleVisibility(); });
}

void DistanceAttPlotView::resized()
{
    // Handle positions depend on the plot bounds, so they are recomputed after every layout.
    plot.setBounds(getLocalBounds().reduced(plotInset));
    updateHandlePosition();
}

void DistanceAttPlotView::paintOverChildren(juce::Graphics& g)
{
    // Rings are drawn over the children, in this view, so they can extend past a handle's bounds
    // into the inset.
    for (const auto* handle : {&startHandle, &endHandle})
        if (handle->isVisible() && focusring::shouldDraw(*handle))
        {
            const auto ring = handle->getBounds().toFloat().expanded(focusRingMargin);
            // A corner radius of half the width makes the ring round around the square handle.
            focusring::draw(g, ring, ring.getWidth() * 0.5f);
        }
}

} // namespace brisel
