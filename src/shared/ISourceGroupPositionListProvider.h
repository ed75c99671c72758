#pragma once

// Read face of the published source positions, one per input channel. The real-time read is for one
// audio-thread reader at a time and neither locks nor allocates when the vector has the capacity
// (24 entries suffice); the non-real-time read is for any other thread.

#include <juce_opengl/juce_opengl.h> // juce::Vector3D

#include <vector>

namespace brisel
{

class ISourceGroupPositionListProvider
{
public:
    virtual ~ISourceGroupPositionListProvider() = default;

    virtual void getSourceGroupPositionListRealtime(std::vector<juce::Vector3D<double>>& positions) const = 0;
    virtual void
    getSourceGroupPositionListNonRealtime(std::vector<juce::Vector3D<double>>& positions) const = 0;
};

} // namespace brisel
