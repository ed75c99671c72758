#pragma once
// What is read of a measured head-related set: its sample rate and, per measurement, the direction and
// the impulse response of each of the two receivers (ears). Implementations are read-only once made;
// any thread may read them.

#include "dsp/hrtf/Direction.h"

#include <cstddef>
#include <vector>

namespace brisel::hrir
{

class MeasuredResponses
{
public:
    virtual ~MeasuredResponses() = default;

    /** Hz, > 0. */
    virtual double sampleRate() const = 0;
    virtual std::size_t numMeasurements() const = 0;
    /** Unit vector in the scene's axes (+x right, +y front, +z up); measurement < numMeasurements(). */
    virtual Direction direction(std::size_t measurement) const = 0;
    /** The response of receiver 0 or 1, as measured. */
    virtual std::vector<double> response(std::size_t measurement, int receiver) const = 0;
};

} // namespace brisel::hrir
