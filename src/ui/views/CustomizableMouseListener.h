#pragma once
// A mouse listener whose reactions are set from outside: each event calls its function when one is
// set and does nothing otherwise. Message thread only.

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace brisel
{

class CustomizableMouseListener : public juce::MouseListener
{
public:
    using Handler = std::function<void(const juce::MouseEvent&)>;

    Handler onMouseDown, onMouseDrag, onMouseUp, onMouseDoubleClick;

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
