#pragma once

// Finding what a renderer drew by comparing two pictures of the same window: the pixels that changed
// inside an area and their centre, and a capture of the screen once it has stopped changing. Needs an
// X display; message thread only.

#include <juce_graphics/juce_graphics.h>

namespace vantortest
{

struct Changes
{
    int count = 0;
    juce::Point<double> centre; // of the changed pixels, in image pixels
};

/** The pixels inside the area (clipped to the pictures) whose colours differ clearly between a and b. */
Changes changesWithin(const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area);

/** The screen area once two captures in a row agree: the last frame drawn has reached the screen. */
juce::Image settledCapture(juce::Rectangle<int> screenArea);

/** Writes the picture as a PNG into the test output folder, replacing any older one. */
void saveTestPng(const juce::Image& image, const juce::String& fileName);

} // namespace vantortest
