#pragma once

// The labels of the spherical source position: azimuth and elevation shown and typed in whole
// degrees (held in radians), radius in scene units. Dragging, typing, the keys and the wheel move the
// position in one gesture on X, Y and Z; a double-click or command-click sets the coordinate to 0. They
// ignore "paramId" and refresh at 30 Hz from construction. Message thread only.

#include "ui/views/widgets/LabelViewBase.h"

namespace brisel
{

class SphericalLabelView : public LabelViewBase
{
public:
    enum class Coordinate
    {
        azimuth,
        elevation,
        radius
    };

    SphericalLabelView(IProcessorStateController& controller, Coordinate coordinate);

    bool checkLabelAvailability() override;
    juce::String getParameterValueInText() override;

    /** Radians for the angles, scene units for the radius. */
    float getValue() override;
    void beginValueChange() override;
    void endValueChange() override;
    void setDraggedValue(float value) override;
    /** Degrees for the angles. */
    void setTypedValue(float value) override;
    void resetValue() override;
    /** Azimuth -pi..pi, elevation -pi/2..pi/2, radius 0 to the scene's corner distance. */
    juce::Range<float> getValueRange() override;
    const controls::ValueDescription& describeValue() override;
    juce::String getControlTitle() override;

private:
    struct Access;
    static const Access& accessOf(Coordinate coordinate);

    const Access& access;
};

class AzimuthLabelView : public SphericalLabelView
{
public:
    explicit AzimuthLabelView(IProcessorStateController& c) : SphericalLabelView(c, Coordinate::azimuth) {}
};

class ElevationLabelView : public SphericalLabelView
{
public:
    explicit ElevationLabelView(IProcessorStateController& c) : SphericalLabelView(c, Coordinate::elevation) {}
};

class RadiusLabelView : public SphericalLabelView
{
public:
    explicit RadiusLabelView(IProcessorStateController& c) : SphericalLabelView(c, Coordinate::radius) {}
};

} // namespace brisel
