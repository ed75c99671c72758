/*
 * Shows a button and a status label that are visible only when the output layout is binaural. The
 * status is rebuilt from PersonalResponses whenever it broadcasts a change, and after a change of
 * the output channel parameter through a coalesced update. The button's menu either starts an
 * asynchronous file chooser, whose result goes to PersonalResponses::load, or switches back to the
 * built-in set. Both asynchronous callbacks check a weak reference to the view before touching it.
 */
#include "ui/views/panels/HeadResponsesView.h"

#include "shared/ParameterIds.h"

namespace brisel
{
namespace
{
const juce::Colour textColour{0xffff9898};
const juce::Colour problemColour{0xffff4040};
} // namespace

HeadResponsesView::HeadResponsesView(PersonalResponses& personalResponses, IProcessorStateController& stateController)
    : responses(personalResponses), controller(stateController),
      parameterListener(stateController, *this, {ParameterIds::outputChannelConfig})
{
    button.setColour(juce::TextButton::textColourOffId, textColour);
    button.onClick = [this] { showMenu(); };
    button.setTitle("Head-related responses");
    status.setJustificationType(juce::Justification::centred);
    status.setMinimumHorizontalScale(0.5f);
    addAndMakeVisible(button);
    addAndMakeVisible(status);
    responses.addChangeListener(this);
    // Called once here so visibility and text are right before any change arrives.
    showState();
}

HeadResponsesView::~HeadResponsesView()
{
    responses.removeChangeListener(this);
}

void HeadResponsesView::resized()
{
    auto area = getLocalBounds();
    button.setBounds(area.removeFromTop(area.getHeight() / 2).reduced(2, 1));
    status.setBounds(area);
    // The status font follows the label's height with a floor of 8: a 20-pixel area gives 16, and
    // a 6-pixel area gives 8.
    status.setFont(juce::Font(std::max(8.0f, 0.8f * static_cast<float>(area.getHeight()))));
}

void HeadResponsesView::parameterChanged(const juce::String&, float)
{
    // The parameter callback may come from any thread, so the refresh is handed to pendingUpdate
    // rather than run here.
    pendingUpdate.request(weakThis, [this] { showState(); });
}

void HeadResponsesView::showState()
{
    const auto isHeadphones = SpeakerLayout::isBinaural(controller.getCurrentChannelConfig(SpeakerLayout::output));
    button.setVisible(isHeadphones);
    status.setVisible(isHeadphones);

    const auto& problem = responses.getProblem();
    // Loading takes precedence over a problem, and a problem over the set's name; the tooltip
    // still names the set in use when a problem hides it.
    const auto text = responses.isLoading()       ? juce::String::fromUTF8("Loading\xe2\x80\xa6")
                      : problem.isNotEmpty() ? problem
                                             : responses.getSetName();
    status.setText(text, juce::dontSendNotification);
    status.setTooltip(problem.isNotEmpty() ? problem + "\nIn use: " + responses.getSetName()
                                           : responses.getSetName());
    status.setColour(juce::Label::textColourId, problem.isNotEmpty() ? problemColour : textColour);
    button.setTooltip(button.getTitle() + ": " + responses.getSetName());
}

void HeadResponsesView::showMenu()
{
    juce::PopupMenu menu;
    menu.addItem(loadItemId, juce::String::fromUTF8("Load a SOFA file\xe2\x80\xa6"));
    // Built-in is shown ticked when getSet() returns null, that is when no file's set is loaded.
    menu.addItem(builtInItemId, "Built-in", true, responses.getSet() == nullptr);
    menu.showMenuAsync(juce::PopupMenu::Options().withTargetComponent(&button),
                       [weak = weakThis, this](int itemId)
                       {
                           // The menu can close after the view is gone; the weak reference is then
                           // null, so no member is reached.
                           if (weak != nullptr)
                               menuItemChosen(itemId);
                       });
}

void HeadResponsesView::menuItemChosen(int itemId)
{
    if (itemId == loadItemId)
        chooseFile();
    else if (itemId == builtInItemId)
        responses.useBuiltIn();
}

void HeadResponsesView::chooseFile()
{
    // The chooser opens at the loaded set's file, or at the home folder while the built-in set is
    // in use.
    const auto start = responses.getSet() != nullptr ? responses.getSet()->getFile()
                                                     : juce::File::getSpecialLocation(juce::File::userHomeDirectory);
    // Held in a member so the chooser stays alive until its asynchronous callback runs; a new
    // choice replaces any earlier chooser.
    chooser = std::make_unique<juce::FileChooser>("Choose a head-related set (AES69 SOFA)", start, "*.sofa");
    chooser->launchAsync(juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
                         [weak = weakThis, this](const juce::FileChooser& chosen)
                         {
                             // A cancelled chooser yields an empty File, which is ignored, as is
                             // any result that arrives after the view is deleted.
                             if (weak != nullptr && chosen.getResult() != juce::File())
                                 responses.load(chosen.getResult());
                         });
}

} // namespace brisel
