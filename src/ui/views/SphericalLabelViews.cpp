#include "ui/views/SphericalLabelViews.h"

namespace brisel
{

SphericalLabelView::SphericalLabelView(IProcessorStateController& c, Coordinate which)
    : LabelViewBase(c, {0.045f, 0.0045f}, {1.5f, 0.15f}), coordinate(which)
{
    startRefreshing(1000 / 30);
}

bool SphericalLabelView::checkLabelAvailability()
{
    switch (coordinate)
    {
    case Coordinate::azimuth:
        return controller.isAzimuthAvailable();
    case Coordinate::elevation:
        return controller.isElevationAvailable();
    case Coordinate::radius:
        break;
    }
    return controller.isRadiusAvailable();
}

juce::String SphericalLabelView::getParameterValueInText()
{
    switch (coordinate)
    {
    case Coordinate::azimuth:
        return controller.getTextAz();
    case Coordinate::elevation:
        return controller.getTextEl();
    case Coordinate::radius:
        break;
    }
    return controller.getTextRadius();
}

float SphericalLabelView::getValue()
{
    switch (coordinate)
    {
    case Coordinate::azimuth:
        return controller.getAz();
    case Coordinate::elevation:
        return controller.getEl();
    case Coordinate::radius:
        break;
    }
    return controller.getRadius();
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
    switch (coordinate)
    {
    case Coordinate::azimuth:
        controller.setAz(value);
        return;
    case Coordinate::elevation:
        controller.setEl(value);
        return;
    case Coordinate::radius:
        controller.setRadius(value);
        return;
    }
}

void SphericalLabelView::setTypedValue(float value)
{
    const bool isAngle = coordinate != Coordinate::radius;
    setDraggedValue(isAngle ? juce::degreesToRadians(value) : value);
}

void SphericalLabelView::resetValue()
{
    setDraggedValue(0.0f);
}

} // namespace brisel
