#pragma once
// How the 3-D view sees the scene: a fixed camera behind the listener looking to the front. A scene
// point (x right, y front, z up, -3 ... 3) is drawn at the GL point (x, z, depth (y + 3) / -6), so the
// back of the scene lies at GL depth 0, the listener at -2.1 and the front at -4.2; the camera stands 6
// in front of GL depth 0 with a frustum of +-3 at distance 5.9. Constant data and pure functions; any
// thread.

#include "shared/Quaternion.h"
#include "shared/SceneGeometry.h"

#include <juce_opengl/juce_opengl.h>

namespace brisel::camera
{

/** GL depth of the front of the scene below its back. */
inline constexpr float sceneDepth = 4.2f;

/** The GL point at which a scene point is drawn. */
inline juce::Vector3D<double> toGlPoint(const juce::Vector3D<double>& scenePoint)
{
    return {scenePoint.x, scenePoint.z,
            sceneDepth * (scenePoint.y + scene::halfWidth) / (-2.0 * scene::halfWidth)};
}

/** A turn of scene points as the same turn of GL points: the model matrix of an object at the origin
    of GL space, before its scale and position. */
inline juce::Matrix3D<float> toGlRotation(const Quaternion& sceneRotation)
{
    // GL x, y, z are the scene's x, z and -y.
    constexpr int sceneAxis[] = {0, 2, 1};
    constexpr double sign[] = {1.0, 1.0, -1.0};
    const auto m = sceneRotation.toMatrix();
    juce::Matrix3D<float> gl;
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            gl.mat[column * 4 + row] =
                static_cast<float>(sign[row] * sign[column] * m[static_cast<size_t>(sceneAxis[row] * 3 + sceneAxis[column])]);
    return gl;
}

inline juce::Matrix3D<float> projectionMatrix()
{
    return juce::Matrix3D<float>::fromFrustum(-3.0f, 3.0f, -3.0f, 3.0f, 5.9f, 13.0f);
}

inline juce::Matrix3D<float> viewMatrix()
{
    return juce::Matrix3D<float>::fromTranslation({0.0f, 0.0f, -6.0f});
}

/** A GL point as a fraction of the square view: (0, 0) top left, (1, 1) bottom right. */
inline juce::Point<double> toViewFraction(const juce::Vector3D<double>& glPoint)
{
    const auto& p = projectionMatrix().mat;
    const auto& v = viewMatrix().mat;
    const auto eyeX = glPoint.x + v[12], eyeY = glPoint.y + v[13], eyeZ = glPoint.z + v[14];
    const auto w = p[11] * eyeZ; // -eyeZ: the distance in front of the camera
    return {(p[0] * eyeX / w + 1.0) / 2.0, (1.0 - p[5] * eyeY / w) / 2.0};
}

} // namespace brisel::camera
