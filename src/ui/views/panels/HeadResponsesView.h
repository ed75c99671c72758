#pragma once

// Where a headphone output is chosen: the "Responses…" button, whose menu loads a listener's own SOFA
// file (a file chooser) or goes back to the built-in set, and a line that names the set in use ("Built-in"
// or the file's name), says when one is loading, and shows why the last file was not taken (refused,
// missing or changed). Hidden for the loudspeaker outputs. Created and destroyed on the message thread;
// the parameter callback may come from any thread and is moved to the message thread.

#include "graph/PersonalResponses.h"
#include "shared/IProcessorStateController.h"
#include "shared/threading/CoalescedUpdate.h"
#include "state/ScopedParameterListener.h"
#include "ui/kit/View.h"

namespace brisel
{

class HeadResponsesView : public blueprint::View,
                          private juce::ChangeListener,
                          private juce::AudioProcessorValueTreeState::Listener
{
public:
    static constexpr int loadItemId = 1;
    static constexpr int builtInItemId = 2;

    HeadResponsesView(PersonalResponses& responses, IProcessorStateController& controller);
    ~HeadResponsesView() override;

    void resized() override;

    /** What the menu item does; the menu calls it. */
    void menuItemChosen(int itemId);

    juce::TextButton& getButton() noexcept { return button; }
    juce::Label& getStatus() noexcept { return status; }

private:
    void changeListenerCallback(juce::ChangeBroadcaster*) override { showState(); }
    void parameterChanged(const juce::String&, float) override;
    void showState();
    void showMenu();
    void chooseFile();

    PersonalResponses& responses;
    IProcessorStateController& controller;
    juce::TextButton button{juce::String::fromUTF8("Responses\xe2\x80\xa6")};
    juce::Label status;
    std::unique_ptr<juce::FileChooser> chooser;
    const juce::WeakReference<juce::Component> weakThis{this};
    CoalescedUpdate pendingUpdate;
    ScopedParameterListener parameterListener; // last: removed before anything it reaches

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(HeadResponsesView)
};

} // namespace brisel
