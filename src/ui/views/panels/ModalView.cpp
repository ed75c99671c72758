/*
 * Shows the modal veil: while it lives it holds the editor's OpenGL context, which the constructor
 * attaches here, and it paints a dark fill under a stretched panel image.
 */
#include "ui/views/panels/ModalView.h"

#include "shared/EmbeddedImage.h"

namespace brisel
{

ModalView::ModalView(const juce::ValueTree&, juce::OpenGLContext* context)
    : glContext(context), image(loadEmbeddedImage("Modal.png"))
{
    if (glContext == nullptr)
        return;
    // A context belongs to one component at a time.
    if (glContext->isAttached())
        glContext->detach();
    glContext->attachTo(*this);
}

ModalView::~ModalView()
{
    // Skips the detach if another component has taken the context since.
    if (glContext != nullptr && glContext->getTargetComponent() == this)
        glContext->detach();
}

void ModalView::paint(juce::Graphics& g)
{
    View::paint(g);
    g.setColour(juce::Colours::black.withAlpha(0.8f));
    g.fillRect(g.getClipBounds().withPosition(0, 0));
    g.drawImage(image, getLocalBounds().toFloat(), juce::RectanglePlacement::stretchToFit);
}

} // namespace brisel
