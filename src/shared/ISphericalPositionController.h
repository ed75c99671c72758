#pragma once

// Write face of the spherical view of the source group position (radians, scene units). Every
// begin/end pair is one gesture on the three position parameters. Message thread.

namespace brisel
{

class ISphericalPositionController
{
public:
    virtual ~ISphericalPositionController() = default;

    virtual void beginAzChange() = 0;
    virtual void endAzChange() = 0;
    virtual void setAz(float radians) = 0;
    virtual void beginElChange() = 0;
    virtual void endElChange() = 0;
    virtual void setEl(float radians) = 0;
    virtual void beginRadiusChange() = 0;
    virtual void endRadiusChange() = 0;
    virtual void setRadius(float radius) = 0;
};

} // namespace brisel
