#pragma once
// Moves the source group in the horizontal plane by dragging its handle or any channel icon in the top
// view: a drag across the whole view moves X or Y by their whole range, dragging up moves to the
// front. A command-click resets X and Y to their defaults and the rest of that press does nothing; a
// double-click resets them too. Message thread only.

#include "shared/IProcessorStateController.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace brisel
{

class HandlePositionManipulator : public juce::MouseListener
{
public:
    /** panArea is the view whose size maps pixels to the parameters' range; both must outlive this. */
    HandlePositionManipulator(IProcessorStateController& controller, juce::Component& panArea);

    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void mouseDoubleClick(const juce::MouseEvent& e) override;

    /** Sends the defaults of X and Y to the host, in a gesture of their own. */
    void resetParamter();

private:
    IProcessorStateController& controller;
    juce::Component& panArea;
    float startX = 0.0f, startY = 0.0f; // normalised, read at mouse down
    bool isResetting = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(HandlePositionManipulator)
};

} // namespace brisel
