/*
 * Keeps one gain and high-shelf record for each possible source in step with the distance
 * attenuation parameters, the source positions and the sample rate. Parameter changes may arrive
 * on any thread and are handed to pendingUpdate, which runs updateAttenuationParams on the message
 * thread. Position and audio state broadcasts call it directly. Each update reads the position
 * list, computes a gain from the gain curve and a shelf gain from the EQ curve for each listed
 * source, and stores both in the records the panner reads.
 */
#include "DistanceAttenuationManager.h"

#include "shared/ParameterIds.h"
#include "shared/threading/InvokeOnMessageThread.h"

#include <algorithm>

namespace brisel
{
namespace
{
using Coefficients = juce::dsp::IIR::Coefficients<float>;

// The shelf corner and Q are fixed; only the shelf gain follows distance.
constexpr double shelfFrequency = 4000.0;
constexpr double shelfQ = 1.0;
constexpr double minimumShelfGain = 0.001; // -60 dB at full EQ attenuation
// Before prepareToPlay there is no sample rate; shelves are designed at this one until there is.
constexpr double fallbackSampleRate = 48000.0;
} // namespace

DistanceAttenuationManager::DistanceAttenuationManager(SourceGroupPositionManager& sourceGroupPositions,
                                                       IParameterValueProvider& parameterProvider,
                                                       IAudioStateProvider& audioState)
    : params(maxNumSources), sourceGroupPositionManager(sourceGroupPositions), audioStateProvider(audioState),
      gainAttenuation(parameterProvider), eqGainAttenuation(parameterProvider),
      listenerRegistration(parameterProvider, *this,
                           {ParameterIds::distanceGainAttStart, ParameterIds::distanceGainAttEnd,
                            ParameterIds::distanceGainAttCurve, ParameterIds::distanceEqGainAttStart,
                            ParameterIds::distanceEqGainAttEnd, ParameterIds::distanceEqGainAttCurve})
{
    // Creates the weak-reference master on the message thread; listeners on other threads only copy it.
    juce::WeakReference<DistanceAttenuationManager> self(this);

    // A flat shelf until the first update.
    for (auto& param : params)
        param.coefficients = Coefficients::makeHighShelf(fallbackSampleRate, 2000.0f, 1.0f, 1.0f);

    sourceGroupPositionManager.addChangeListener(this);
    audioStateProvider.addChangeListener(this);
}

DistanceAttenuationManager::~DistanceAttenuationManager()
{
    // Both registrations are undone here so the broadcasters stop calling a destroyed listener.
    audioStateProvider.removeChangeListener(this);
    sourceGroupPositionManager.removeChangeListener(this);
}

void DistanceAttenuationManager::updateAttenuationParams()
{
    sourceGroupPositionManager.getPositionListNonRealtime(positions);

    const auto reportedRate = audioStateProvider.getCurrentSampleRate();
    // A rate of 0 or below, as reported before playback starts, falls back: 0 gives 48000.
    const auto sampleRate = reportedRate > 0.0 ? reportedRate : fallbackSampleRate;

    // Positions beyond the record count are ignored. Records beyond the position list keep their
    // last gain and shelf.
    const auto numSources = std::min(positions.size(), params.size());
    for (size_t i = 0; i < numSources; ++i)
    {
        params[i].gain.store(gainAttenuation(positions[i]));

        // The floor keeps the shelf gain above zero: an EQ attenuation of 0 becomes 0.001.
        const auto shelfGain =
            std::max(static_cast<double>(eqGainAttenuation(positions[i])), minimumShelfGain);
        params[i].replaceCoefficients(
            Coefficients::makeHighShelf(sampleRate, static_cast<float>(shelfFrequency),
                                        static_cast<float>(shelfQ), static_cast<float>(shelfGain)));
    }
}

void DistanceAttenuationManager::parameterChanged(const juce::String& id, float)
{
    // Only the six identifiers registered in the constructor start an update.
    if (!listenerRegistration.contains(id))
        return;

    // The work goes through pendingUpdate with a weak reference to this, so it runs on the message
    // thread and not on the thread that reported the change.
    pendingUpdate.request(juce::WeakReference<DistanceAttenuationManager>(this),
                          [this] { updateAttenuationParams(); });
}

void DistanceAttenuationManager::changeListenerCallback(juce::ChangeBroadcaster* source)
{
    // Broadcasts from any other source are ignored.
    if (source == &sourceGroupPositionManager || source == &audioStateProvider)
        updateAttenuationParams();
}

} // namespace brisel
