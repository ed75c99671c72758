#pragma once
// The help icon: a press on it (or a press key while it has keyboard focus) opens the quick-start page
// that ships with the plug-in in the default browser; a press with the mouse also reaches the script
// like any press on a view. Created by the editor's view factory; message thread only.

#include "ui/views/interaction/PressableView.h"

#include <functional>

namespace brisel
{

class HelpButton : public PressableView
{
public:
    using PageOpener = std::function<void(const juce::URL&)>;

    /** openPage shows a page; the default asks the desktop's browser without waiting. */
    explicit HelpButton(PageOpener openPage = {});
    ~HelpButton() override;

    void resized() override;
    void mouseDown(const juce::MouseEvent& e) override;
    /** Opens the quick-start page. */
    void press() override;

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
