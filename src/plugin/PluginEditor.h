#pragma once

// The plug-in's editor window: runs the embedded interface script in the view kit, offers it the native
// view types and parameter methods, forwards the configuration flags and keeps the window size in line
// with the layout. Created by the processor's createEditor; message thread only.

#include "plugin/EditorSizeManager.h"
#include "ui/TemporaryScriptFile.h"
#include "ui/kit/ReactApplicationRoot.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_opengl/juce_opengl.h>

#include <memory>

namespace brisel
{

class ApvtsManager;
class VantorAudioProcessor;

class VantorAudioProcessorEditor : public juce::AudioProcessorEditor, public juce::ValueTree::Listener
{
public:
    VantorAudioProcessorEditor(VantorAudioProcessor& processor, ApvtsManager& stateController,
                               const bool& isStandalone);
    ~VantorAudioProcessorEditor() override;

    void paint(juce::Graphics& g) override;
    void resized() override;
    void setScaleFactor(float newScale) override;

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
    /** Script failures are shown by the root; the host must not see them. */
    template <typename Fn>
    void containScriptErrors(Fn&& fn);

    VantorAudioProcessor& processor;
    ApvtsManager& stateController;
    juce::ValueTree& configState;

    // Destroyed in reverse: look and feel, size manager, GL context, script root, script file.
    std::unique_ptr<TemporaryScriptFile> scriptFile;
    blueprint::ReactApplicationRoot appRoot;
    juce::OpenGLContext glContext;
    std::unique_ptr<EditorSizeManager> sizeManager;
    std::unique_ptr<CustomMenuBarModel> menuBarModel;
    juce::LookAndFeel_V4 lookAndFeel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(VantorAudioProcessorEditor)
};

/** The stand-alone application's main window, or null inside a host. */
juce::DocumentWindow* getFilterWindow();

} // namespace brisel
