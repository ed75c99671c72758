#pragma once

// The knobs of the spherical position: azimuth and elevation over -pi..pi, radius over 0..5.2 scene
// units. They ignore "paramId" and take their availability from the position's parameters. Message
// thread only.

#include "ui/views/widgets/KnobView.h"

namespace brisel
{

class AzimuthKnobView : public KnobView
{
public:
    using KnobView::KnobView;
    float getNormalizedValueFromState() override;
    bool checkKnobAvailability() override;
};

class ElevationKnobView : public KnobView
{
public:
    using KnobView::KnobView;
    float getNormalizedValueFromState() override;
    bool checkKnobAvailability() override;
};

class RadiusKnobView : public KnobView
{
public:
    using KnobView::KnobView;
    float getNormalizedValueFromState() override;
    bool checkKnobAvailability() override;
};

} // namespace brisel
