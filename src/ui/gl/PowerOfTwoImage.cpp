/*
 * Rescales an image whose sides are not both powers of two, capping each side at 1024; an invalid
 * image comes back unchanged.
 */
#include "ui/gl/PowerOfTwoImage.h"

namespace brisel
{

namespace
{
constexpr int largestSide = 1024;
} // namespace

juce::Image resizeImageToPowerOfTwo(juce::Image image)
{
    if (!image.isValid() || (juce::isPowerOfTwo(image.getWidth()) && juce::isPowerOfTwo(image.getHeight())))
        return image;
    // Each side rounds up on its own: 300 x 64 becomes 512 x 64, and 1500 shrinks to 1024.
    return image.rescaled(std::min(juce::nextPowerOfTwo(image.getWidth()), largestSide),
                          std::min(juce::nextPowerOfTwo(image.getHeight()), largestSide),
                          juce::Graphics::mediumResamplingQuality);
}

} // namespace brisel
