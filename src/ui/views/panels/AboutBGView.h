#pragma once
// The about screen's background picture, stretched over the view. Created by the editor's view
// factory; message thread only.

#include "ui/kit/View.h"

namespace brisel
{

class AboutBGView : public blueprint::View
{
public:
    AboutBGView();

    void paint(juce::Graphics& g) override;

private:
    const juce::Image image;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(AboutBGView)
};

} // namespace brisel
