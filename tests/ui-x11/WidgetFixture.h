#pragma once

// A state controller as the plug-in owns it, what a host hears from it, and access to parameters in
// their own units, for the widget tests. Message thread only.

#include "WidgetWindow.h"
#include "shared/ParameterIds.h"
#include "state/StateTestProcessor.h"
#include "support/HostRecorder.h"
#include "support/MessageLoop.h"
#include "support/x11/XDisplaySupport.h"

#include <gtest/gtest.h>

namespace vantortest
{

inline const juce::ModifierKeys shift{juce::ModifierKeys::shiftModifier};
inline const juce::ModifierKeys command{juce::ModifierKeys::commandModifier};

struct WidgetFixture : ::testing::Test
{
    void SetUp() override { ASSERT_TRUE(hasDisplay()) << "needs an X display (registered under xvfb-run)"; }

    float ranged(const juce::String& id) const { return controller.getRangedParameterValue(id); }
    /** Sets a parameter as host automation would, then lets the views hear of it. */
    void automate(const juce::String& id, float rangedValue)
    {
        processor.set(id, rangedValue);
        flushMessageQueue();
    }

    statetest::StateTestProcessor processor;
    brisel::ApvtsManager& controller = processor.manager;
    HostRecorder host{processor};
};

} // namespace vantortest
