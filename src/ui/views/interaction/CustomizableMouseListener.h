#pragma once

// A mouse listener whose reactions are functions set by its owner; an event without a function does
// nothing. Message thread only.

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace brisel
{

class CustomizableMouseListener : public juce::MouseListener
{
public:
    using Handler = std::function<void(const juce::MouseEvent&)>;

    Handler onMouseDown;
    Handler onMouseDrag;
    Handler onMouseUp;
    Handler onMouseDoubleClick;

    void mouseDown(const juce::MouseEvent& e) override { call(onMouseDown, e); }
    void mouseDrag(const juce::MouseEvent& e) override { call(onMouseDrag, e); }
    void mouseUp(const juce::MouseEvent& e) override { call(onMouseUp, e); }
    void mouseDoubleClick(const juce::MouseEvent& e) override { call(onMouseDoubleClick, e); }

private:
    static void call(const Handler& handler, const juce::MouseEvent& e)
    {
        if (handler)
            handler(e);
    }
};

} // namespace brisel
