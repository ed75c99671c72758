#pragma once
// A dark veil with a framed panel over the whole editor. It takes the editor's OpenGL context for as
// long as it lives, so the 3-D view stops drawing over it. Created by the editor's view factory;
// message thread only.

#include "ui/kit/View.h"

#include <juce_opengl/juce_opengl.h>

namespace brisel
{

class ModalView : public blueprint::View
{
public:
    /** glContext is the editor's (not owned; may be null). */
    ModalView(const juce::ValueTree& configTree, juce::OpenGLContext* glContext);
    ~ModalView() override;

    void paint(juce::Graphics& g) override;

private:
    juce::OpenGLContext* glContext;
    const juce::Image image;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ModalView)
};

} // namespace brisel
