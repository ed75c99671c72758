/*
 * Drives the label base for one spherical coordinate through a table of member pointers picked
 * once at construction, so every hook calls through that table. Writes go to the position
 * controller inside a position gesture. Angles are typed in degrees and converted to radians, and
 * the reset writes 0.
 */
#include "ui/views/widgets/SphericalLabelViews.h"

#include "shared/SceneGeometry.h"

namespace brisel
{

/** How a label reaches its coordinate through the controller. */
struct SphericalLabelView::Access
{
    // The member pointers give the coordinate's availability, raw value, display text and setter
    // on the controller.
    bool (IProcessorStateController::*isAvailable)();
    float (ISphericalPositionProvider::*get)() const;
    juce::String (ISphericalPositionProvider::*getText)() const;
    void (ISphericalPositionController::*set)(float);
    bool isAngle; // typed in degrees
    const char* title;
    juce::Range<float> range;
    // A function, called each time the description is wanted.
    const controls::ValueDescription& (*describe)();
};

const SphericalLabelView::Access& SphericalLabelView::accessOf(Coordinate coordinate)
{
    using C = IProcessorStateController;
    // The tables are function statics, built on the first call and kept to the program's end, so
    // the access reference stays valid for a label's whole life.
    constexpr auto pi = juce::MathConstants<float>::pi;
    // clang-format off
    static const Access azimuth{
        &C::isAzimuthAvailable, &C::getAz, &C::getTextAz, &C::setAz, true,
        "Azimuth", {-pi, pi}, controls::azimuthOrElevation,
    };
    static const Access elevation{
        &C::isElevationAvailable, &C::getEl, &C::getTextEl, &C::setEl, true,
        "Elevation", {-pi / 2.0f, pi / 2.0f}, controls::azimuthOrElevation,
    };
    static const Access radius{
        &C::isRadiusAvailable, &C::getRadius, &C::getTextRadius, &C::setRadius, false,
        "Distance", {0.0f, static_cast<float>(scene::cornerDistance)}, controls::radius,
    };
    // clang-format on
    switch (coordinate)
    {
    case Coordinate::azimuth:
        return azimuth;
    case Coordinate::elevation:
        return elevation;
    case Coordinate::radius:
        // Radius breaks out and is returned after the switch, so every path returns a table, even
        // a value outside the enum.
        break;
    }
    return radius;
}

SphericalLabelView::SphericalLabelView(IProcessorStateController& c, Coordinate which)
    : LabelViewBase(c, {0.045f, 0.0045f}, {1.5f, 0.15f}), access(accessOf(which))
{
    // 1000 / 30 is 33 ms, about 30 Hz, and starts at construction instead of waiting for a
    // paramId.
    startRefreshing(1000 / 30);
    updateTitle();
}

bool SphericalLabelView::checkLabelAvailability()
{
    // Calls the selected member on the controller, e.g. isAzimuthAvailable for the azimuth label.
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
    // Typed 45 on an angle becomes about 0.785 rad; a typed radius goes through unchanged.
    setDraggedValue(access.isAngle ? juce::degreesToRadians(value) : value);
}

void SphericalLabelView::resetValue()
{
    // Goes through the setter, so 0 means radians for the angles and scene units for the radius.
    setDraggedValue(0.0f);
}

juce::Range<float> SphericalLabelView::getValueRange()
{
    return access.range;
}

const controls::ValueDescription& SphericalLabelView::describeValue()
{
    return access.describe();
}

juce::String SphericalLabelView::getControlTitle()
{
    return access.title;
}

} // namespace brisel
