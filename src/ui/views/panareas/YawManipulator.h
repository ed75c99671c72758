#pragma once
// Turns the yaw by dragging the top view's ambisonic picture: the yaw follows the angle the pointer
// sweeps about the view's centre (clockwise on screen raises it), wrapped to -pi ... pi. Press, release,
// double-click and command-click reset and the wheel are those of every value widget. Message thread
// only.

#include "ui/views/interaction/GenericMouseListener.h"

namespace brisel
{

class YawManipulator : public GenericMouseListener
{
public:
    /** panArea is the view whose centre the pointer circles; both must outlive this. */
    YawManipulator(IProcessorStateController& controller, juce::Component& panArea);

    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;

private:
    juce::Component& panArea;
    juce::Point<int> previousPosition; // in the pan area's pixels

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(YawManipulator)
};

} // namespace brisel
