/*
 * Compares screen captures to find what a renderer drew. changesWithin counts the pixels inside an
 * area, clipped to both pictures, whose colours differ clearly, and averages their centres.
 * settledCapture captures again and again until two captures in a row are pixel-identical.
 * saveTestPng writes a picture into the test output folder.
 */
#include "ScreenChanges.h"

#include "support/MessageLoop.h"
#include "support/x11/XDisplaySupport.h"

#include <cstdlib>

namespace vantortest
{

namespace
{
// Sums the absolute red, green and blue differences and ignores alpha. Only a sum above 30 counts,
// so (10, 10, 11) differs but (10, 10, 10) does not.
bool differs(juce::Colour a, juce::Colour b)
{
    return std::abs(a.getRed() - b.getRed()) + std::abs(a.getGreen() - b.getGreen()) +
               std::abs(a.getBlue() - b.getBlue()) >
           30;
}

bool sameImage(const juce::Image& a, const juce::Image& b)
{
    if (!a.isValid() || !b.isValid() || a.getBounds() != b.getBounds())
        return false;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt(x, y) != b.getPixelAt(x, y))
                return false;
    return true;
}
} // namespace

Changes changesWithin(const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area)
{
    Changes changes;
    area = area.getIntersection(a.getBounds()).getIntersection(b.getBounds());
    double sumX = 0.0, sumY = 0.0;
    for (auto y = area.getY(); y < area.getBottom(); ++y)
        for (auto x = area.getX(); x < area.getRight(); ++x)
            if (differs(a.getPixelAt(x, y), b.getPixelAt(x, y)))
            {
                ++changes.count;
                // Adds half a pixel so the centre is that of the pixel square and not its corner.
                sumX += x + 0.5;
                sumY += y + 0.5;
            }
    if (changes.count > 0)
        changes.centre = {sumX / changes.count, sumY / changes.count};
    return changes;
}

juce::Image settledCapture(juce::Rectangle<int> screenArea)
{
    juce::Image previous, current = captureScreenArea(screenArea);
    // The default-constructed previous is invalid, so the first check always fails and at least
    // one recapture follows. There are at most 100 recaptures, with 30 ms of messages between
    // them.
    for (int i = 0; i < 100 && !sameImage(previous, current); ++i)
    {
        pumpMessages(30);
        previous = current;
        current = captureScreenArea(screenArea);
    }
    return current;
}

void saveTestPng(const juce::Image& image, const juce::String& fileName)
{
    const auto file = juce::File(VANTOR_TEST_OUTPUT_DIR).getChildFile(fileName);
    file.deleteFile();
    juce::FileOutputStream out(file);
    juce::PNGImageFormat().writeImageToStream(image, out);
}

} // namespace vantortest
