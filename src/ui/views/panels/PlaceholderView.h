#pragma once

// Stand-in for a native view type whose real widget is not built yet: paints its type name inside its
// bounds so the script's layout can be seen and tested. Created by the editor's view factories;
// message thread only.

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
