#pragma once

// Stand-in for a native view type: paints its type name inside its bounds, so that the editor's load
// can be measured as it was before its widgets existed. Message thread only.

#include "ui/kit/View.h"

namespace brisel
{

class PlaceholderView : public blueprint::View
{
public:
    explicit PlaceholderView(juce::String typeName);

    const juce::String& getTypeName() const noexcept { return typeName; }

    void paint(juce::Graphics& g) override;

private:
    const juce::String typeName;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PlaceholderView)
};

} // namespace brisel
