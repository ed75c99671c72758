#pragma once

#include <juce_core/juce_core.h>

namespace brisel
{

/** Per-channel input and output levels for the editor's meters; values are linear.
    Called on the message thread. */
class IOLevelProviderInterface
{
public:
    virtual ~IOLevelProviderInterface() = default;

    virtual void getInputPeakLevels(juce::Array<float>& levels) = 0;
    virtual void getOutputPeakLevels(juce::Array<float>& levels) = 0;
    virtual void getInputRMSLevels(juce::Array<float>& levels) = 0;
    virtual void getOutputRMSLevels(juce::Array<float>& levels) = 0;
};

} // namespace brisel
