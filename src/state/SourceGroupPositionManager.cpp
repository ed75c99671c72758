/*
 * Builds one source position per speaker of the current input layout. Each speaker is scaled by
 * width, depth and height, rotated by the rotation manager's matrix, moved by the group position
 * and clamped to the scene cube. The result is then published for both real-time and non-real-time
 * readers. A recomputation follows a change of a registered parameter, deferred to the message
 * thread, or a change message from the rotation manager. Each published list is followed by a
 * change broadcast of its own.
 */
#include "SourceGroupPositionManager.h"

#include "shared/ParameterIds.h"
#include "shared/SceneGeometry.h"
#include "shared/threading/InvokeOnMessageThread.h"

namespace brisel
{
namespace
{
// Each coordinate is clamped to plus or minus scene::halfWidth, which makes the scene a cube
// centred on the origin.
constexpr double sceneLimit = scene::halfWidth;

// Matrix times column vector: component r of the result is the dot product of row r with v.
juce::Vector3D<double> rotate(const juce::dsp::Matrix<double>& matrix, const juce::Vector3D<double>& v)
{
    return {matrix(0, 0) * v.x + matrix(0, 1) * v.y + matrix(0, 2) * v.z,
            matrix(1, 0) * v.x + matrix(1, 1) * v.y + matrix(1, 2) * v.z,
            matrix(2, 0) * v.x + matrix(2, 1) * v.y + matrix(2, 2) * v.z};
}

juce::Vector3D<double> limitToScene(const juce::Vector3D<double>& v)
{
    return {juce::jlimit(-sceneLimit, sceneLimit, v.x), juce::jlimit(-sceneLimit, sceneLimit, v.y),
            juce::jlimit(-sceneLimit, sceneLimit, v.z)};
}
} // namespace

SourceGroupPositionManager::SourceGroupPositionManager(RotationMatrixManager& rotation,
                                                       ICartesianPositionProvider& cartesian,
                                                       ICurrentChannelConfigProvider& channelConfig,
                                                       IParameterValueProvider& parameterProvider)
    : rotationMatrixManager(rotation), cartesianPosition(cartesian), currentChannelConfig(channelConfig),
      parameters(parameterProvider),
      listenerRegistration(parameterProvider, *this,
                           {ParameterIds::panner3DX, ParameterIds::panner3DY, ParameterIds::panner3DZ,
                            ParameterIds::width, ParameterIds::height, ParameterIds::depth,
                            ParameterIds::inputChannelConfig})
{
    // Creates the weak-reference master on the message thread; listeners on other threads only copy it.
    juce::WeakReference<SourceGroupPositionManager> self(this);

    // Stays registered until the destructor, so the rotation manager must outlive this object.
    rotationMatrixManager.addChangeListener(this);

    // Publishes a list straight away, so readers have positions before any parameter changes.
    updatePositionList();
}

SourceGroupPositionManager::~SourceGroupPositionManager()
{
    rotationMatrixManager.removeChangeListener(this);
}

void SourceGroupPositionManager::updatePositionList()
{
    const auto input = currentChannelConfig.getCurrentChannelConfig(SpeakerLayout::input);
    // An ambisonic input has no speaker positions, so the last published list stays and no change
    // message is sent.
    if (SpeakerLayout::isAmbisonic(input))
        return;

    const auto& matrix = rotationMatrixManager.getRotationMatrix();
    const auto groupPosition = cartesianPosition.getPosition();

    auto positions = std::make_unique<PositionList>();
    for (const auto& speaker : SpeakerLayout::getInitialSpeakerLayout(input))
        positions->push_back(limitToScene(rotate(matrix, applyScale(speaker)) + groupPosition));

    // The whole list is built first and handed over in one call, not edited in place.
    positionList.replace(std::move(positions));
    sendChangeMessage();
}

juce::Vector3D<double> SourceGroupPositionManager::applyScale(const juce::Vector3D<double>& position) const
{
    return {position.x * static_cast<double>(parameters.getRangedParameterValue(ParameterIds::width)),
            position.y * static_cast<double>(parameters.getRangedParameterValue(ParameterIds::depth)),
            position.z * static_cast<double>(parameters.getRangedParameterValue(ParameterIds::height))};
}

void SourceGroupPositionManager::getPositionListNonRealtime(PositionList& positions) const
{
    positionList.readNonRealtime(positions);
}

void SourceGroupPositionManager::getPositionListRealtime(PositionList& positions) const
{
    positionList.readRealtime(positions);
}

void SourceGroupPositionManager::changeListenerCallback(juce::ChangeBroadcaster* source)
{
    // Only the rotation manager is listened to, but the sender is checked before recomputing.
    if (source == &rotationMatrixManager)
        updatePositionList();
}

void SourceGroupPositionManager::parameterChanged(const juce::String& id, float)
{
    if (!listenerRegistration.contains(id))
        return;

    // The same deferral as in the rotation manager: the request carries a weak reference and runs
    // updatePositionList on the message thread.
    pendingUpdate.request(juce::WeakReference<SourceGroupPositionManager>(this),
                          [this] { updatePositionList(); });
}

} // namespace brisel
