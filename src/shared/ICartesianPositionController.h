#pragma once

// Write face of the source group position. A begin/end pair is one gesture on X, Y and Z; each
// coordinate is limited to -3 to 3 by its parameter. Message thread.

#include <juce_opengl/juce_opengl.h> // juce::Vector3D

namespace brisel
{

class ICartesianPositionController
{
public:
    virtual ~ICartesianPositionController() = default;

    virtual void beginPositionChange() = 0;
    virtual void endPositionChange() = 0;
    virtual void setPosition(const juce::Vector3D<double>& position) = 0;
};

} // namespace brisel
