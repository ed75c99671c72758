#pragma once
// The help icon: a press on it opens the quick-start page that ships with the plug-in in the default
// browser, and reaches the script like any press on a view. Created by the editor's view factory;
// message thread only.

#include "ui/kit/View.h"

#include <functional>

namespace brisel
{

class HelpButton : public blueprint::View
{
public:
    using PageOpener = std::function<void(const juce::URL&)>;

    /** openPage shows a page; the default asks the desktop's browser without waiting. */
    explicit HelpButton(PageOpener openPage = {});
    ~HelpButton() override;

    void resized() override;
    void mouseDown(const juce::MouseEvent& e) override;

    juce::Component& getImageComponent() noexcept { return image; }

private:
    class HelpImageComponent : public juce::ImageComponent
    {
    public:
        HelpImageComponent();
    };

    HelpImageComponent image;
    PageOpener openPage;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(HelpButton)
};

} // namespace brisel
