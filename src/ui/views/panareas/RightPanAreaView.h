#pragma once
// The square 3-D view of the scene (script type "RightPanAreaView"): a room seen from behind the
// listener, drawn by a GLComponent on the editor's OpenGL context. Dragging a channel or the handle
// moves the group left-right and up-down (X and Z); for an ambisonic input, dragging turns yaw and
// pitch; a double-click or command-click puts them back. The scene is polled at 30 Hz. Message thread
// only.

#include "shared/IProcessorStateController.h"
#include "ui/gl/GLComponent.h"
#include "ui/kit/View.h"

#include <vector>

namespace brisel
{

class RightPanAreaView : public blueprint::View, private juce::ValueTree::Listener, private juce::Timer
{
public:
    /** The controller, the tree and the context must outlive the view; the context may be null (no
        3-D drawing). */
    RightPanAreaView(IProcessorStateController& controller, juce::ValueTree& configTree,
                     juce::OpenGLContext* context);
    ~RightPanAreaView() override;

    /** Reads the layouts and positions (or the field's angles) into the GL component. */
    void timerCallback() override;
    void resized() override;

    void onMouseDown(const juce::MouseEvent& e);
    void onMouseDrag(const juce::MouseEvent& e, const juce::Vector3D<double>& normalisedPosition, bool hit);
    void onMouseUp();
    void onMouseDoubleClick(const juce::MouseEvent& e);
    void resetPannerPosition();
    void resetAmbisonicRotation();

    GLComponent& getGLComponent() noexcept { return glComponent; }

private:
    void valueTreePropertyChanged(juce::ValueTree& tree, const juce::Identifier& property) override;
    void valueTreeRedirected(juce::ValueTree& tree) override;
    void setBackground();
    /** Sets each parameter to its default inside one gesture per parameter. */
    void resetToDefaults(const std::vector<const juce::String*>& ids);
    bool hasAmbisonicInput() const;

    GLComponent glComponent;
    IProcessorStateController& controller;
    juce::ValueTree& configTree;
    float startYaw = 0.0f, startPitch = 0.0f; // radians, at the press
    bool isResetting = false;
    bool gestureIsRotation = false; // which pair of gestures the press began
    GLComponent::Scene scene;       // reused by every tick

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(RightPanAreaView)
};

} // namespace brisel
