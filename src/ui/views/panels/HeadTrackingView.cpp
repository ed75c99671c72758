/*
 * Builds the head-tracking panel. The toggles and the port field edit HeadTrackingSettings by
 * reading them from the configuration tree, changing one field and writing them back. The tree's
 * listener callbacks then call showSettings, which mirrors the stored values into the controls and
 * switches the skin when isDark changes. Separately, a timer refreshes the status line from the
 * tracker's status and the head orientation. paint draws the plate and the title itself, and
 * resized lays everything out in units of a sixth of the height.
 */
#include "ui/views/panels/HeadTrackingView.h"

#include "shared/ConfigStateProperties.h"
#include "tracking/TrackerAngles.h"

namespace brisel
{
namespace
{
using Mode = HeadTrackingSettings::Mode;
using State = IHeadTrackerController::Status::State;

// The rotation panel's yellow, unless the script gives a "color".
const juce::Colour defaultAccent{0xffffe76a};

// One skin's colours; paint and applySkin both take them from skinColours, so the plate and the
// controls match.
struct SkinColours
{
    juce::Colour plate, edge, text, dimText, field;
};

// The plate and field colours carry alpha, so whatever lies behind the view shows through them.
SkinColours skinColours(bool dark)
{
    if (dark)
        return {juce::Colours::white.withAlpha(0.04f), juce::Colours::white.withAlpha(0.14f),
                juce::Colour(0xffe0e0e0), juce::Colour(0xff9aa0a8), juce::Colours::black.withAlpha(0.35f)};
    return {juce::Colours::white.withAlpha(0.55f), juce::Colours::black.withAlpha(0.16f),
            juce::Colour(0xff2c2f34), juce::Colour(0xff5f656e), juce::Colours::white.withAlpha(0.7f)};
}

// Rounds to the nearest whole number and appends a fixed suffix; 12.6 gives "13", -0.4 gives "0".
juce::String angleText(double value)
{
    return juce::String(juce::roundToInt(value)) + juce::String(juce::CharPointer_UTF8("\xc2\xb0"));
}

juce::String describeAngles(const tracker::YawPitchRoll& angles)
{
    return "yaw " + angleText(angles.yaw) + "   pitch " + angleText(angles.pitch) + "   roll " + angleText(angles.roll);
}
} // namespace

HeadTrackingView::HeadTrackingView(juce::ValueTree& tree, IHeadTrackerController& headTracker,
                                   const IHeadOrientationProvider& headOrientation)
    : configTree(tree), tracker(headTracker), orientation(headOrientation)
{
    // Each toggle's new state is captured before changeSettings runs, so the edit writes the state
    // the click produced; switching on selects OSC mode.
    onSwitch.onClick = [this]
    { changeSettings([on = onSwitch.getToggleState()](auto& s) { s.mode = on ? Mode::osc : Mode::off; }); };
    // Recentring goes straight to the tracker and is not stored in the tree.
    recenterButton.onClick = [this] { tracker.recenter(); };
    invertYaw.onClick = [this]
    { changeSettings([on = invertYaw.getToggleState()](auto& s) { s.inversions.yaw = on; }); };
    invertPitch.onClick = [this]
    { changeSettings([on = invertPitch.getToggleState()](auto& s) { s.inversions.pitch = on; }); };
    invertRoll.onClick = [this]
    { changeSettings([on = invertRoll.getToggleState()](auto& s) { s.inversions.roll = on; }); };

    // Five digits reach 99999, so the range is checked later, in takeTypedPort.
    portEditor.setInputRestrictions(5, "0123456789");
    portEditor.setJustification(juce::Justification::centred);
    portEditor.onReturnKey = [this] { takeTypedPort(); };
    portEditor.onFocusLost = [this] { takeTypedPort(); };
    portEditor.onEscapeKey = [this] { showSettings(); };

    // Named for tests and accessibility.
    onSwitch.setComponentID("headTrackingOn");
    portEditor.setComponentID("headTrackingPort");
    recenterButton.setComponentID("headTrackingRecenter");
    invertYaw.setComponentID("headTrackingInvertYaw");
    invertPitch.setComponentID("headTrackingInvertPitch");
    invertRoll.setComponentID("headTrackingInvertRoll");

    // Read out by screen readers and shown when the pointer rests on a control.
    const auto describe = [](juce::Component& control, juce::SettableTooltipClient& tip, const char* title,
                             const char* what)
    {
        control.setTitle(title);
        tip.setTooltip(juce::String(title) + ": " + what);
    };
    describe(onSwitch, onSwitch, "Head tracking", "follow an OSC head tracker on the port");
    describe(portEditor, portEditor, "Head tracker port", "the UDP port the tracker sends to");
    describe(recenterButton, recenterButton, "Recenter", "the head's present orientation becomes straight ahead");
    describe(invertYaw, invertYaw, "Invert yaw", "for a tracker that turns the other way");
    describe(invertPitch, invertPitch, "Invert pitch", "for a tracker that tilts the other way");
    describe(invertRoll, invertRoll, "Invert roll", "for a tracker that rolls the other way");

    statusLine.setJustificationType(juce::Justification::centredLeft);
    statusLine.setMinimumHorizontalScale(0.7f);

    for (auto* component : std::initializer_list<juce::Component*>{&onSwitch, &portLabel, &portEditor, &recenterButton,
                                                                    &invertLabel, &invertYaw, &invertPitch,
                                                                    &invertRoll, &statusLine})
        addAndMakeVisible(component);

    configTree.addListener(this);
    // Applied before showSettings so that its comparison with isDark finds the two equal and does
    // not recolour everything a second time.
    applySkin(configTree.getProperty(ConfigStateProperties::isDark, false));
    showSettings();
    // One direct call fills the status line at once instead of leaving it empty until the first
    // tick, about 67 ms later at 15 Hz.
    timerCallback();
    startTimerHz(refreshHz);
}

HeadTrackingView::~HeadTrackingView()
{
    configTree.removeListener(this);
}

// Read-modify-write: fields the edit leaves alone keep their stored values, and a write that
// changes a property notifies this view's listener, which refreshes the controls.
void HeadTrackingView::changeSettings(const std::function<void(HeadTrackingSettings&)>& edit)
{
    auto settings = HeadTrackingSettings::readFrom(configTree);
    edit(settings);
    settings.writeTo(configTree);
}

void HeadTrackingView::takeTypedPort()
{
    // Empty text reads as 0.
    const auto port = portEditor.getText().getIntValue();
    if (HeadTrackingSettings::isValidPort(port))
        changeSettings([port](auto& s) { s.port = port; });
    showSettings(); // a port out of range goes back to the one in use
}

void HeadTrackingView::showSettings()
{
    const auto settings = HeadTrackingSettings::readFrom(configTree);
    onSwitch.setToggleState(settings.mode != Mode::off, juce::dontSendNotification);
    // The port text is kept while the editor has focus, so a change elsewhere in the tree does not
    // overwrite unfinished typing; an empty field is refilled even then.
    if (!portEditor.hasKeyboardFocus(true) || portEditor.getText().isEmpty())
        portEditor.setText(juce::String(settings.port), false);
    invertYaw.setToggleState(settings.inversions.yaw, juce::dontSendNotification);
    invertPitch.setToggleState(settings.inversions.pitch, juce::dontSendNotification);
    invertRoll.setToggleState(settings.inversions.roll, juce::dontSendNotification);
    // The recenter button is enabled only in OSC mode.
    recenterButton.setEnabled(settings.mode == Mode::osc);

    // Compared first so that a change to any other setting does not redo all the colours.
    if (const bool dark = configTree.getProperty(ConfigStateProperties::isDark, false); dark != isDark)
        applySkin(dark);
}

void HeadTrackingView::applySkin(bool dark)
{
    isDark = dark;
    const auto colours = skinColours(dark);
    // The status line gets the main text colour, and the two captions get the dimmer one.
    for (auto* label : {&portLabel, &invertLabel, &statusLine})
        label->setColour(juce::Label::textColourId, label == &statusLine ? colours.text : colours.dimText);
    for (auto* toggle : {&onSwitch, &invertYaw, &invertPitch, &invertRoll})
    {
        toggle->setColour(juce::ToggleButton::textColourId, colours.text);
        toggle->setColour(juce::ToggleButton::tickColourId, colours.text);
        toggle->setColour(juce::ToggleButton::tickDisabledColourId, colours.dimText);
    }
    portEditor.setColour(juce::TextEditor::backgroundColourId, colours.field);
    portEditor.setColour(juce::TextEditor::textColourId, colours.text);
    portEditor.setColour(juce::TextEditor::outlineColourId, colours.edge);
    // The editor's text colour setting affects text typed afterwards, so the text already shown is
    // recoloured here as well.
    portEditor.applyColourToAllText(colours.text);
    recenterButton.setColour(juce::TextButton::buttonColourId, colours.field);
    recenterButton.setColour(juce::TextButton::textColourOffId, colours.text);
    // The plate is painted by this view itself, so it must be redrawn in the new colours.
    repaint();
}

void HeadTrackingView::timerCallback()
{
    const auto text = describeStatus();
    // Compared first so the label repaints only when the text changes, not on every tick.
    if (statusLine.getText() != text)
        statusLine.setText(text, juce::dontSendNotification);
}

juce::String HeadTrackingView::describeStatus() const
{
    const auto status = tracker.getStatus();
    const auto port = juce::String(status.port);
    const auto head = orientation.getHeadOrientation();
    // With no orientation the angles are an empty string, and the messages that use them end in
    // blanks.
    const auto angles = head ? describeAngles(tracker::anglesOfHeadOrientation(*head)) : juce::String();
    // The receiving state breaks out to the shared return after the switch, as does any state not
    // listed.
    switch (status.state)
    {
    case State::off:
        return "Off: the scene turns with the head";
    case State::fixed:
        return "Fixed orientation: " + angles;
    case State::portInUse:
        return "Port " + port + " is in use by another program: not tracking";
    case State::listening:
        return "Waiting for a tracker on UDP port " + port + "   " + angles;
    case State::receiving:
        break;
    }
    return "Tracking on UDP port " + port + "   " + angles;
}

void HeadTrackingView::paint(juce::Graphics& g)
{
    const auto colours = skinColours(isDark);
    // The half-pixel inset keeps the 1-pixel outline inside the bounds, so its outer edge is not
    // clipped.
    const auto bounds = getLocalBounds().toFloat().reduced(0.5f);
    const auto corner = bounds.getHeight() * 0.1f;
    g.setColour(colours.plate);
    g.fillRoundedRectangle(bounds, corner);
    g.setColour(colours.edge);
    g.drawRoundedRectangle(bounds, corner, 1.0f);

    // The title, marked in the panel's colour as the other panels are.
    const auto unit = bounds.getHeight() / 6.0f;
    g.setColour(View::parseColour(props["color"], defaultAccent));
    // At a 60-pixel height the unit is 10, so the accent bar is 2 by 10 pixels at (6, 7.5), just
    // left of the title, which starts at x 11.
    g.fillRoundedRectangle({unit * 0.6f, unit * 0.75f, unit * 0.2f, unit * 1.0f}, unit * 0.1f);
    g.setColour(colours.text);
    g.setFont(unit * 0.95f);
    g.drawText("HEAD TRACKING", juce::Rectangle<float>(unit * 1.1f, unit * 0.5f, unit * 9.0f, unit * 1.5f),
               juce::Justification::centredLeft, false);
}

void HeadTrackingView::resized()
{
    // In units of a sixth of the height: the title and the controls on the first three, the status line
    // on the last two.
    const auto unit = getHeight() / 6.0f;
    // The captions, the status line and the port field share one font scaled to the height.
    const auto font = juce::Font(unit * 0.95f);
    for (auto* label : {&portLabel, &invertLabel, &statusLine})
        label->setFont(font);
    portEditor.setFont(font);

    // The control row starts 10 units in, to the right of the title, and leaves 0.6 units at the
    // right; at a 60-pixel height it starts at x 100, 4 pixels down, and is 20 pixels tall.
    auto row = juce::Rectangle<float>(unit * 10.0f, unit * 0.4f, getWidth() - unit * 10.6f, unit * 2.0f);
    // Each call cuts the given number of units from the row's left and rounds them to whole
    // pixels; the removeFromLeft calls in between leave the gaps.
    auto take = [&row, unit](float units) { return row.removeFromLeft(unit * units).toNearestInt(); };
    onSwitch.setBounds(take(3.2f));
    row.removeFromLeft(unit * 0.8f);
    portLabel.setBounds(take(2.6f));
    // The field is trimmed by 0.2 units top and bottom, so it is shorter than the toggles beside
    // it and centred on the same row.
    portEditor.setBounds(take(3.6f).reduced(0, juce::roundToInt(unit * 0.2f)));
    row.removeFromLeft(unit * 1.0f);
    recenterButton.setBounds(take(5.4f).reduced(0, juce::roundToInt(unit * 0.15f)));
    row.removeFromLeft(unit * 1.2f);
    invertLabel.setBounds(take(3.2f));
    invertYaw.setBounds(take(3.6f));
    invertPitch.setBounds(take(4.2f));
    invertRoll.setBounds(take(3.6f));

    // Spans the width less half a unit on each side, from 3.3 to 5.3 units down: 33 to 53 pixels
    // at a 60-pixel height.
    statusLine.setBounds(juce::Rectangle<float>(unit * 0.5f, unit * 3.3f, getWidth() - unit * 1.0f, unit * 2.0f)
                             .toNearestInt());
}

} // namespace brisel
