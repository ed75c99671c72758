// Entry point of the windowed tests: Xlib is prepared before JUCE opens the display, and the JUCE
// message manager lives on the test thread.
#include "support/x11/XDisplaySupport.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

int main(int argc, char** argv)
{
    vantortest::prepareXlib();
    ::testing::InitGoogleTest(&argc, argv);
    juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
