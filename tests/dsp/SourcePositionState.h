#pragma once

// A stand-in for the state controller with settable source positions and distance records, for the
// renderers that read them every block. Test thread (and the audio thread it drives) only.

#include "FakeProcessorState.h"

#include <vector>

namespace brisel::test
{

class SourcePositionState : public FakeProcessorState
{
public:
    SourcePositionState() : records(24) {}

    void setPositions(std::vector<juce::Vector3D<double>> newPositions)
    {
        positions = std::move(newPositions);
    }

    void getSourceGroupPositionListRealtime(std::vector<juce::Vector3D<double>>& out) const override
    {
        out.assign(positions.begin(), positions.end());
    }
    const std::vector<DistanceAttParam<float>>& getDistanceAttenuationParams() const override
    {
        return records;
    }
    std::vector<DistanceAttParam<float>>& distanceRecords() { return records; }

private:
    std::vector<juce::Vector3D<double>> positions;
    std::vector<DistanceAttParam<float>> records;
};

} // namespace brisel::test
