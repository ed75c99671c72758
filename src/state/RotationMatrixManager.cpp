/*
 * Recomputes the 3x3 rotation matrix from the yaw, pitch and roll parameters and announces each
 * new matrix with a change message. Parameter callbacks may come on any thread, so they only
 * request a deferred update and pass a weak reference to this object with it. The constructor
 * computes the first matrix at once.
 */
#include "RotationMatrixManager.h"

#include "dsp/ambisonics/RotationMatrices.h"
#include "shared/ParameterIds.h"
#include "shared/threading/InvokeOnMessageThread.h"

namespace brisel
{
RotationMatrixManager::RotationMatrixManager(IParameterValueProvider& parameterProvider)
    : parameters(parameterProvider),
      listenerRegistration(
          parameterProvider, *this,
          {ParameterIds::panner3DYaw, ParameterIds::panner3DPitch, ParameterIds::panner3DRoll})
{
    // Creates the weak-reference master on the message thread; listeners on other threads only copy it.
    juce::WeakReference<RotationMatrixManager> self(this);

    // Fills the matrix before anyone can read it, so getRotationMatrix holds real values even
    // before any angle changes.
    updateRotationMatrix();
}

void RotationMatrixManager::parameterChanged(const juce::String& id, float)
{
    // Ignores ids outside the three registered angles.
    if (!listenerRegistration.contains(id))
        return;

    // Several angle changes may arrive before the message thread runs; each one only requests the
    // same recomputation.
    pendingUpdate.request(juce::WeakReference<RotationMatrixManager>(this),
                          [this] { updateRotationMatrix(); });
}

void RotationMatrixManager::updateRotationMatrix()
{
    const auto yaw = parameters.getRangedParameterValue(ParameterIds::panner3DYaw);
    const auto pitch = parameters.getRangedParameterValue(ParameterIds::panner3DPitch);
    const auto roll = parameters.getRangedParameterValue(ParameterIds::panner3DRoll);

    const auto rows = rotationmatrix::yawPitchRoll(yaw, pitch, roll);
    // The function returns nine values row by row: element (row, column) sits at row * 3 + column,
    // so (1, 2) is index 5.
    for (size_t row = 0; row < 3; ++row)
        for (size_t column = 0; column < 3; ++column)
            rotationMatrix(row, column) = static_cast<double>(rows[row * 3 + column]);

    sendChangeMessage();
}

} // namespace brisel
