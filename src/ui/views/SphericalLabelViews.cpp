/*
 * Drives a position label for one spherical coordinate by calling the controller through a table
 * of member pointers chosen once at construction. Reads, texts and writes go through that table,
 * while the begin and end of a change use the controller's position gesture for every coordinate.
 */
#include "ui/views/SphericalLabelViews.h"

namespace brisel
{

/** How a label reaches its coordinate through the controller. */
struct SphericalLabelView::Access
{
    bool (IProcessorStateController::*isAvailable)();
    float (ISphericalPositionProvider::*get)() const;
    juce::String (ISphericalPositionProvider::*getText)() const;
    void (ISphericalPositionController::*set)(float);
    bool isAngle; // typed in degrees
};

// The three tables are function-local statics, so the reference kept in access stays valid for the
// program's life; any coordinate other than azimuth or elevation gets the radius table.
const SphericalLabelView::Access& SphericalLabelView::accessOf(Coordinate coordinate)
{
    using C = IProcessorStateController;
    static const Access azimuth{&C::isAzimuthAvailable, &C::getAz, &C::getTextAz, &C::setAz, true};
    static const Access elevation{&C::isElevationAvailable, &C::getEl, &C::getTextEl, &C::setEl, true};
    static const Access radius{&C::isRadiusAvailable, &C::getRadius, &C::getTextRadius, &C::setRadius,
                                         false};
    switch (coordinate)
    {
    case Coordinate::azimuth:
        return azimuth;
    case Coordinate::elevation:
        return elevation;
    case Coordinate::radius:
        break;
    }
    return radius;
}

SphericalLabelView::SphericalLabelView(IProcessorStateController& c, Coordinate which)
    : LabelViewBase(c, {0.045f, 0.0045f}, {1.5f, 0.15f}), access(accessOf(which))
{
    // 1000 / 30 is integer division and gives 33.
    startRefreshing(1000 / 30);
}

bool SphericalLabelView::checkLabelAvailability()
{
    return (controller.*access.isAvailable)();
}

juce::String SphericalLabelView::getParameterValueInText()
{
    return (controller.*access.getText)();
}

float SphericalLabelView::getValue()
{
    return (controller.*access.get)();
}

void SphericalLabelView::beginValueChange()
{
    controller.beginPositionChange();
}

void SphericalLabelView::endValueChange()
{
    controller.endPositionChange();
}

void SphericalLabelView::setDraggedValue(float value)
{
    (controller.*access.set)(value);
}

void SphericalLabelView::setTypedValue(float value)
{
    // Angles are typed in degrees but held in radians: typing 90 sends about 1.5708, while the
    // radius passes through unchanged.
    setDraggedValue(access.isAngle ? juce::degreesToRadians(value) : value);
}

void SphericalLabelView::resetValue()
{
    // Zero skips the degree conversion, which is harmless because zero degrees and zero radians
    // agree.
    setDraggedValue(0.0f);
}

} // namespace brisel
