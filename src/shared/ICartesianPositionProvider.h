#pragma once

// Read face of the source group position (Panner3D_X, _Y, _Z) in scene units: +x right, +y front,
// +z up, listener at the origin, each axis within -3 to 3. Any thread; no locks, no allocation.

#include <juce_opengl/juce_opengl.h> // juce::Vector3D

namespace brisel
{

class ICartesianPositionProvider
{
public:
    virtual ~ICartesianPositionProvider() = default;

    virtual juce::Vector3D<double> getPosition() const = 0;
    virtual float getX() const = 0;
    virtual float getY() const = 0;
    virtual float getZ() const = 0;
};

} // namespace brisel
