// The measured head-related impulse responses of a SOFA file (SimpleFreeFieldHRIR, two receivers),
// read with libmysofa, with the measured directions in the scene's axes.
#pragma once

#include "dsp/hrtf/MeasuredResponses.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

struct MYSOFA_HRTF;

namespace brisel::hrir
{

class SofaResponses : public MeasuredResponses
{
public:
    /** Throws std::runtime_error when the file cannot be read or is not a two-ear FIR set with
        one sample rate and no separate delays. */
    explicit SofaResponses(const std::string& path);

    double sampleRate() const override;
    std::size_t numMeasurements() const override;
    Direction direction(std::size_t measurement) const override;

    /** The measurement whose direction is closest to the given one (great-circle distance). */
    std::size_t nearestMeasurement(const Direction& wanted) const;

    /** The raw response of one receiver, as stored in the file. */
    std::vector<double> response(std::size_t measurement, int receiver) const override;

private:
    struct Free
    {
        void operator()(MYSOFA_HRTF* hrtf) const;
    };
    std::unique_ptr<MYSOFA_HRTF, Free> hrtf;
};

} // namespace brisel::hrir
