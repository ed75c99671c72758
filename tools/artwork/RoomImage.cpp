#include "RoomImage.h"

#include "Icons.h"
#include "Palette.h"

namespace artwork
{

namespace
{
constexpr int roomSize = 512;
// The 3-D view's camera: frustum of half-width 3 at the near distance 5.9, eye 6 in front of the
// back of the scene, scene depth mapped onto 4.2 GL units.
constexpr float focal = 5.9f / 3.0f;
constexpr float eyeDistance = 6.0f;
constexpr float depthSpan = 4.2f;

/** A scene point (x right, y front, z up) in image pixels. */
juce::Point<float> project(float x, float y, float z)
{
    const float distance = eyeDistance + depthSpan * (y + 3.0f) / 6.0f;
    const float ndcX = focal * x / distance, ndcY = focal * z / distance;
    return {(ndcX + 1.0f) * 0.5f * roomSize, (1.0f - ndcY) * 0.5f * roomSize};
}

juce::Path quad(juce::Point<float> a, juce::Point<float> b, juce::Point<float> c, juce::Point<float> d)
{
    juce::Path p;
    p.startNewSubPath(a);
    p.lineTo(b);
    p.lineTo(c);
    p.lineTo(d);
    p.closeSubPath();
    return p;
}
} // namespace

juce::Image drawRoom(bool dark)
{
    auto image = blankImage(roomSize, roomSize);
    juce::Graphics g(image);
    const auto wall = dark ? juce::Colour(0xff1d2024) : juce::Colour(0xffdfe2e6);
    const auto farWall = dark ? juce::Colour(0xff25292e) : juce::Colour(0xffeceef1);
    const auto floor = dark ? juce::Colour(0xff2c3036) : juce::Colour(0xffc9cdd3);
    const auto line = dark ? juce::Colour(0xff3e434b) : juce::Colour(0xffaeb4bc);
    g.fillAll(wall);

    // The walls as seen: floor and ceiling, side walls, and the far wall at the front of the scene.
    const float n = -3.0f, f = 3.0f;
    g.setColour(floor);
    g.fillPath(quad(project(n, n, n), project(f, n, n), project(f, f, n), project(n, f, n)));
    g.setColour(farWall);
    g.fillRect(juce::Rectangle<float>(project(n, f, f), project(f, f, n)));

    // A metre grid on the floor and the far wall.
    g.setColour(line);
    for (int i = -3; i <= 3; ++i)
    {
        const float v = float(i);
        g.drawLine(juce::Line<float>(project(v, n, n), project(v, f, n)), 1.0f);
        g.drawLine(juce::Line<float>(project(n, v, n), project(f, v, n)), 1.0f);
        g.drawLine(juce::Line<float>(project(v, f, n), project(v, f, f)), 1.0f);
        g.drawLine(juce::Line<float>(project(n, f, v), project(f, f, v)), 1.0f);
    }
    for (float x : {n, f})
        for (float z : {n, f})
            g.drawLine(juce::Line<float>(project(x, n, z), project(x, f, z)), 1.5f);

    // The listener's place on the floor, and the front marked in the script's pink.
    const auto listener = project(0.0f, 0.0f, n);
    g.setColour(accent::pink.withAlpha(0.6f));
    g.drawEllipse(juce::Rectangle<float>(26.0f, 9.0f).withCentre(listener), 2.0f);
    g.drawLine(juce::Line<float>(project(0.0f, 2.6f, n), project(0.0f, 3.0f, n)), 3.0f);
    return image;
}

} // namespace artwork
