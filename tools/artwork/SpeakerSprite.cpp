/*
 * Paints a loudspeaker cabinet as a shaded box, and a soft floor shadow to go under it.
 * paintSpeakerSprite builds an orthonormal cabinet frame from the scene direction. It lists the
 * six box faces in that frame and drops those turned away from the camera. It projects the rest
 * orthographically into the area, shades each one by its angle to a fixed light, and draws the
 * driver circles on the front face through an affine map from face coordinates. The box is convex,
 * so the kept faces never overlap and are drawn without depth sorting.
 */
#include "SpeakerSprite.h"

#include "Palette.h"

namespace artwork
{

namespace
{
using Vec = juce::Vector3D<double>;

// A near-zero vector falls back to the y axis, so later cross products always get a defined input.
Vec normalised(Vec v)
{
    const double length = v.length();
    return length > 1e-9 ? v / length : Vec(0.0, 1.0, 0.0);
}

Vec cross(Vec a, Vec b)
{
    return a ^ b;
}
} // namespace

void paintSpeakerSprite(juce::Graphics& g, juce::Rectangle<float> area, Vec direction)
{
    // Cabinet axes: front faces the listener, width is horizontal, up completes the frame.
    const Vec front = normalised(-direction);
    // Side is z × front, which is horizontal. Example: direction (0,1,0) gives front (0,-1,0),
    // side (1,0,0) and then up (0,0,1).
    Vec side = cross(Vec(0.0, 0.0, 1.0), front);
    // When front is parallel to z (a speaker straight above or below), the cross product is zero
    // and the x axis is used instead.
    side = side.length() < 1e-6 ? Vec(1.0, 0.0, 0.0) : normalised(side);
    // Front and side are perpendicular unit vectors, so up comes out as a unit vector without
    // normalising.
    const Vec up = cross(front, side);
    // The cabinet is 1.1 wide, 1.6 tall and 1 deep in scene units. Its farthest corner lies about
    // 1.09 from the centre, so with scale 0.36 of the width every corner projects within 0.39
    // widths of the centre, inside a square area.
    const double halfWidth = 0.55, halfHeight = 0.8, halfDepth = 0.5;

    // Orthographic view from behind the listener: screen x = scene x, screen up = scene z; a face is
    // seen when its normal points back at the camera (negative y).
    const float scale = area.getWidth() * 0.36f;
    const auto centre = area.getCentre();
    // Depth (y) is dropped, and z is negated because screen y grows downwards.
    auto project = [&](Vec p)
    { return juce::Point<float>(centre.x + float(p.x) * scale, centre.y - float(p.z) * scale); };

    // The face centre is normal × offset, and a and b are unit axes along it with half extents ha
    // and hb.
    struct Face
    {
        Vec normal, a, b; // a and b span the face
        double ha, hb, offset;
    };
    const Face faces[] = {{front, side, up, halfWidth, halfHeight, halfDepth},
                          {-front, side, up, halfWidth, halfHeight, halfDepth},
                          {side, front, up, halfDepth, halfHeight, halfWidth},
                          {-side, front, up, halfDepth, halfHeight, halfWidth},
                          {up, side, front, halfWidth, halfDepth, halfHeight},
                          {-up, side, front, halfWidth, halfDepth, halfHeight}};
    const Vec light = normalised(Vec(-0.4, -0.6, 0.7));
    for (const auto& face : faces)
    {
        // The camera looks along +y, so only faces with a clearly negative normal.y are seen. The
        // tolerance also drops faces seen edge-on. The front face is therefore drawn only when
        // direction.y is positive.
        if (face.normal.y >= -1e-6)
            continue;
        const Vec c = face.normal * face.offset;
        juce::Path quad;
        quad.startNewSubPath(project(c + face.a * face.ha + face.b * face.hb));
        quad.lineTo(project(c - face.a * face.ha + face.b * face.hb));
        quad.lineTo(project(c - face.a * face.ha - face.b * face.hb));
        quad.lineTo(project(c + face.a * face.ha - face.b * face.hb));
        quad.closeSubPath();
        // The shading runs from 0.45 for faces turned from the light to 1 for a face squarely lit,
        // so no face goes fully dark.
        const float lit = 0.45f + 0.55f * float(juce::jmax(0.0, face.normal * light));
        g.setColour(juce::Colour(0xff3a3f47).interpolatedWith(juce::Colour(0xffc6ccd5), lit));
        g.fillPath(quad);
        g.setColour(juce::Colour(0xff15171a));
        g.strokePath(quad, juce::PathStrokeType(area.getWidth() * 0.025f));

        if (&face == &faces[0])
        {
            // The cone, a circle on the front face.
            const auto origin = project(c);
            const auto ax = project(c + face.a) - origin, ay = project(c + face.b) - origin;
            // The transform maps face coordinates (u along side, v along up, in scene units) to
            // origin + u·ax + v·ay. Circles on a turned face therefore become ellipses. Positive
            // path y is higher on the cabinet: the large circle spans -0.6 to 0.16 and the small
            // one 0.35 to 0.67, inside the half height of 0.8.
            const auto toFace = juce::AffineTransform(ax.x, ay.x, origin.x, ax.y, ay.y, origin.y);
            juce::Path cone;
            cone.addEllipse(-0.38f, -0.6f, 0.76f, 0.76f);
            cone.addEllipse(-0.16f, 0.35f, 0.32f, 0.32f);
            g.setColour(juce::Colour(0xff1b1d21));
            g.fillPath(cone, toFace);
            g.setColour(accent::cyan.withAlpha(0.8f));
            juce::Path dust;
            dust.addEllipse(-0.1f, -0.32f, 0.2f, 0.2f);
            g.fillPath(dust, toFace);
        }
    }
}

// The ellipse is inset 12% of the width at each side and 30% of the height at top and bottom. The
// radial gradient fades to transparent at its right edge. Example: a 100 × 100 area gives a 76 ×
// 40 ellipse with a 38-unit radius, so the top and bottom edges, 20 from the centre, are only
// partly faded.
void paintFloorShadow(juce::Graphics& g, juce::Rectangle<float> area)
{
    const auto ellipse = area.reduced(area.getWidth() * 0.12f, area.getHeight() * 0.3f);
    juce::ColourGradient shade(juce::Colours::black.withAlpha(0.6f), ellipse.getCentreX(),
                               ellipse.getCentreY(), juce::Colours::black.withAlpha(0.0f), ellipse.getRight(),
                               ellipse.getCentreY(), true);
    g.setGradientFill(shade);
    g.fillEllipse(ellipse);
}

} // namespace artwork
