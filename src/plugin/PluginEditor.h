#pragma once

// The plug-in's editor window: runs the embedded interface script in the view kit, offers it the native
// view types and parameter methods, forwards the configuration flags and keeps the window size in line
// with the layout. It is the keyboard focus container of its controls: Tab and Shift-Tab move through
// them in reading order (the first Tab from the editor itself goes to the first or last control), and
// it tells them whether to show their focus ring (after a key, not after a mouse press). It shows the
// controls' tooltips. Created by the processor's createEditor; message thread only.

#include "plugin/EditorLookAndFeel.h"
#include "plugin/EditorSizeManager.h"
#include "ui/kit/ReactApplicationRoot.h"
#include "ui/kit/TemporaryScriptFile.h"
#include "ui/views/interaction/ControlTooltipWindow.h"
#include "ui/views/interaction/FocusRing.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_opengl/juce_opengl.h>

#include <memory>

namespace brisel
{

class ApvtsManager;
class VantorAudioProcessor;

class VantorAudioProcessorEditor : public juce::AudioProcessorEditor,
                                   public juce::ValueTree::Listener,
                                   public IKeyboardNavigationProvider,
                                   private juce::FocusChangeListener
{
public:
    VantorAudioProcessorEditor(VantorAudioProcessor& processor, ApvtsManager& stateController,
                               const bool& isStandalone);
    ~VantorAudioProcessorEditor() override;

    void paint(juce::Graphics& g) override;
    void resized() override;
    void setScaleFactor(float newScale) override;

    std::unique_ptr<juce::ComponentTraverser> createKeyboardFocusTraverser() override;
    /** Tab while no control has focus: to the first control (Shift-Tab: the last). */
    bool keyPressed(const juce::KeyPress& key) override;
    /** Any key held down in the editor shows the focus ring. */
    bool keyStateChanged(bool isKeyDown) override;
    /** A press anywhere in the editor (its own or a child's) hides the focus ring. */
    void mouseDown(const juce::MouseEvent& e) override;
    bool isNavigatingByKeyboard() const override { return navigatingByKeyboard; }

    void valueTreePropertyChanged(juce::ValueTree& tree, const juce::Identifier& property) override;
    void valueTreeRedirected(juce::ValueTree& tree) override;

    blueprint::ReactApplicationRoot& getScriptRoot() noexcept { return appRoot; }
    juce::OpenGLContext& getOpenGLContext() noexcept { return glContext; }

    /** The stand-alone application's "Options" menu. */
    class CustomMenuBarModel : public juce::MenuBarModel
    {
    public:
        using Callback = std::function<void(int itemId, int topLevelMenuIndex)>;
        explicit CustomMenuBarModel(Callback onItemSelected);

        juce::StringArray getMenuBarNames() override;
        juce::PopupMenu getMenuForIndex(int topLevelMenuIndex, const juce::String& menuName) override;
        void menuItemSelected(int menuItemID, int topLevelMenuIndex) override;

    private:
        Callback callback;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(CustomMenuBarModel)
    };

    CustomMenuBarModel* getMenuBarModel() noexcept { return menuBarModel.get(); }

private:
    void beforeBundleEvaluated();
    void afterBundleEvaluated();
    void installViewTypes();
    void installNativeMethods();
    void dispatchAllPropertiesInConfigState();
    void installStandaloneMenu();
    void setNavigatingByKeyboard(bool byKeyboard);
    void globalFocusChanged(juce::Component* focused) override;
    /** Repaints a control of this editor and its parent, which may draw the control's focus ring. */
    void repaintFocusRingOf(juce::Component* control);
    /** Script failures are shown by the root; the host must not see them. */
    template <typename Fn>
    void containScriptErrors(Fn&& fn);

    VantorAudioProcessor& processor;
    ApvtsManager& stateController;
    juce::ValueTree& configState;

    // Destroyed in reverse: tooltips, size manager, GL context, script root, script file, look and feel.
    SharedEditorLookAndFeel lookAndFeel;
    std::unique_ptr<TemporaryScriptFile> scriptFile;
    blueprint::ReactApplicationRoot appRoot;
    juce::OpenGLContext glContext;
    std::unique_ptr<EditorSizeManager> sizeManager;
    std::unique_ptr<CustomMenuBarModel> menuBarModel;
    ControlTooltipWindow tooltipWindow{*this};
    bool navigatingByKeyboard = false;
    juce::Component::SafePointer<juce::Component> focusedControl; // the last one told of

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(VantorAudioProcessorEditor)
};

/** The stand-alone application's main window, or null inside a host. */
juce::DocumentWindow* getFilterWindow();

} // namespace brisel
