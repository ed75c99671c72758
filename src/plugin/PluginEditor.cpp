/*
 * Hosts the scripted interface. The editor evaluates the embedded main.js bundle in its app root.
 * Just before the bundle runs, it registers the native view types and the parameter methods the
 * script calls. Afterwards it sends every config flag and the version string to the script. Later
 * config-tree changes are forwarded as events, sizing is delegated to EditorSizeManager, and in
 * the stand-alone app an Options menu passes its choices to the stand-alone window. Tab order
 * follows a reading-order traverser, and focus rings are repainted whenever the user switches
 * between keyboard and mouse.
 */
#include "plugin/PluginEditor.h"

#include "plugin/PluginProcessor.h"
#include "shared/EmbeddedResources.h"
#include "state/ApvtsManager.h"
#include "ui/views/interaction/ReadingOrderTraverser.h"
#include "ui/views/panels/HeadResponsesView.h"
#include "ui/views/panels/HeadTrackingView.h"
#include "ui/views/registries/AuxiliaryViewTypes.h"
#include "ui/views/registries/NativeViewTypes.h"
#include "ui/views/registries/PanAreaViewTypes.h"
#include "ui/views/registries/ValueWidgetTypes.h"

#include <juce_audio_utils/juce_audio_utils.h>
// The stand-alone wrapper's window class, to find it among the top-level windows.
#include <juce_audio_plugin_client/Standalone/juce_StandaloneFilterWindow.h>

namespace brisel
{

namespace
{
// Sent once per config property at startup and again on each later change, with the property name
// and its value as a bool.
const juce::String configStateChangeEvent = "CONFIG_STATE_CHANGE";
const juce::String setVersionEvent = "SET_VERSION";
// paint draws this text behind appRoot, so it shows only where the root draws nothing.
const juce::String loadFailureText = "Can't load ReactApplicationRoot";

/** A view type beside the interface's own, made by `makeView`. */
template <typename MakeView>
void registerAddedViewType(blueprint::ViewManager& viewManager, const char* name, MakeView makeView)
{
    // makeView is captured by copy, so the factory outlives this call. Each view it makes is
    // wrapped with its own layout node.
    viewManager.registerViewType(name,
                                 [makeView] { return blueprint::ViewManager::withLayoutNode(makeView()); });
}

juce::StandaloneFilterWindow* findStandaloneWindow()
{
    auto& desktop = juce::Desktop::getInstance();
    // Scans the top-level desktop components for the first stand-alone window. A plug-in host has
    // none, so the result is nullptr there.
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* window = dynamic_cast<juce::StandaloneFilterWindow*>(desktop.getComponent(i)))
            return window;
    return nullptr;
}
} // namespace

juce::DocumentWindow* getFilterWindow()
{
    return findStandaloneWindow();
}

//==============================================================================
VantorAudioProcessorEditor::CustomMenuBarModel::CustomMenuBarModel(Callback onItemSelected)
    : callback(std::move(onItemSelected))
{
}

juce::StringArray VantorAudioProcessorEditor::CustomMenuBarModel::getMenuBarNames()
{
    // A single top-level menu, which is why getMenuForIndex ignores its index.
    return {"Options"};
}

juce::PopupMenu VantorAudioProcessorEditor::CustomMenuBarModel::getMenuForIndex(int, const juce::String&)
{
    juce::PopupMenu menu;
    // Item IDs 1 to 4 are handed unchanged to the stand-alone window's handleMenuResult.
    menu.addItem(1, juce::translate("Audio/MIDI Settings..."));
    menu.addSeparator();
    menu.addItem(2, juce::translate("Save current state..."));
    menu.addItem(3, juce::translate("Load a saved state..."));
    menu.addSeparator();
    menu.addItem(4, juce::translate("Reset to default state"));
    return menu;
}

void VantorAudioProcessorEditor::CustomMenuBarModel::menuItemSelected(int menuItemID, int topLevelMenuIndex)
{
    // An empty callback makes a selection a no-op.
    if (callback)
        callback(menuItemID, topLevelMenuIndex);
}

//==============================================================================
VantorAudioProcessorEditor::VantorAudioProcessorEditor(VantorAudioProcessor& p, ApvtsManager& controller,
                                                       const bool& isStandalone)
    : juce::AudioProcessorEditor(p), processor(p), stateController(controller),
      configState(p.getConfigState())
{
    // Opaque because paint fills the whole area with the background colour.
    setOpaque(true);
    setWantsKeyboardFocus(true);
    // As a keyboard focus container, the editor's Tab order comes from
    // createKeyboardFocusTraverser.
    setFocusContainerType(FocusContainerType::keyboardFocusContainer);
    // The 3-D view asks for a frame whenever what it shows changes; repainting continuously would keep
    // a software renderer busy drawing the same picture hundreds of times a second.
    glContext.setContinuousRepainting(false);

    // Without an embedded main.js, scriptFile stays null and no bundle is evaluated.
    const auto script = getEmbeddedResource("main.js");
    if (!script.isEmpty())
        scriptFile = std::make_unique<TemporaryScriptFile>(script.data, script.size,
                                                           juce::String(VANTOR_BUNDLE_ID) + ".main.js");

    // A context detached only after its component has left the window leaves the window calling
    // into the freed context (JUCE 7.0.5 on Linux): the views let go of it while they still show.
    appRoot.beforeViewsCleared = [this] { glContext.detach(); };
    // These hooks run around each bundle evaluation, so view types and native methods exist before
    // the script uses them.
    appRoot.beforeBundleEvaluated = [this](const juce::File&) { beforeBundleEvaluated(); };
    appRoot.afterBundleEvaluated = [this](const juce::File&) { afterBundleEvaluated(); };

    // Added before evaluation, so flag changes made while the bundle loads are forwarded too.
    configState.addListener(this);

    if (scriptFile != nullptr && scriptFile->isReady())
        containScriptErrors([this] { appRoot.evaluate(scriptFile->getFile()); });

    // Created after the root is set up. The sizes it sets trigger resized, which lays out appRoot.
    sizeManager = std::make_unique<EditorSizeManager>(*this, configState);

    if (isStandalone)
        installStandaloneMenu();

    addAndMakeVisible(appRoot);
    // Hears the presses on every control, to hide the focus ring while the mouse is used.
    addMouseListener(this, true);
    juce::Desktop::getInstance().addFocusChangeListener(this);
}

VantorAudioProcessorEditor::~VantorAudioProcessorEditor()
{
    juce::Desktop::getInstance().removeFocusChangeListener(this);
    removeMouseListener(this);
    // The context is detached before the members that draw into it are destroyed.
    glContext.detach();
    configState.removeListener(this);
    // The menu bar is cleared before the model is freed, so the window or the macOS menu never
    // keeps a pointer to a deleted model.
    if (menuBarModel != nullptr)
    {
#if JUCE_MAC
        juce::MenuBarModel::setMacMainMenu(nullptr);
#else
        if (auto* window = getFilterWindow())
            window->setMenuBar(nullptr);
#endif
        menuBarModel.reset();
    }
}

void VantorAudioProcessorEditor::installStandaloneMenu()
{
    auto* window = getFilterWindow();
    // In a plug-in host there is no stand-alone window, so no menu is installed.
    if (window == nullptr)
        return;

    window->setUsingNativeTitleBar(true);
    menuBarModel = std::make_unique<CustomMenuBarModel>(
        [](int itemId, int)
        {
            // The window is looked up again on each selection rather than captured, and an ID of
            // 0, meaning nothing was chosen, is skipped.
            if (auto* standalone = findStandaloneWindow(); standalone != nullptr && itemId != 0)
                standalone->handleMenuResult(itemId);
        });
#if JUCE_MAC
    juce::MenuBarModel::setMacMainMenu(menuBarModel.get(), nullptr, {});
#else
    // Only macOS has an application menu bar; elsewhere the window carries the menu.
    window->setMenuBar(menuBarModel.get());
#endif
}

template <typename Fn>
void VantorAudioProcessorEditor::containScriptErrors(Fn&& fn)
{
    try
    {
        // Only EcmascriptEngine errors are caught. Any other exception passes through to the
        // caller.
        fn();
    }
    catch (const blueprint::EcmascriptEngine::Error&)
    {
        // The root already shows the error in place of the interface.
    }
}

//==============================================================================
void VantorAudioProcessorEditor::beforeBundleEvaluated()
{
    // Runs before the bundle, because the script creates its views and calls native methods while
    // it is evaluated.
    installViewTypes();
    installNativeMethods();
}

void VantorAudioProcessorEditor::afterBundleEvaluated()
{
    // Sends the initial state the script missed while it was not yet loaded.
    dispatchAllPropertiesInConfigState();
    appRoot.dispatchEvent(setVersionEvent, juce::String(VANTOR_VERSION_STRING));
}

void VantorAudioProcessorEditor::installViewTypes()
{
    auto& viewManager = appRoot.getViewManager();
    // The auxiliary views receive the processor, config tree and GL context in a single bundle.
    registerAuxiliaryViewTypes(viewManager, {processor, configState, &glContext});
    registerValueWidgetTypes(viewManager, stateController, processor);
    registerPanAreaViewTypes(viewManager, stateController, configState, &glContext);
    registerAddedViewType(
        viewManager, viewtype::headResponses,
        [this]
        { return std::make_unique<HeadResponsesView>(processor.getPersonalResponses(), stateController); });
    registerAddedViewType(viewManager, viewtype::headTracking,
                          [this] {
                              return std::make_unique<HeadTrackingView>(
                                  configState, processor.getHeadTracker(), stateController);
                          });
}

void VantorAudioProcessorEditor::installNativeMethods()
{
    using Args = const juce::var::NativeFunctionArgs&;
    auto& engine = appRoot.getEngine();
    // Finds the parameter named by the first argument. With no argument the result is nullptr;
    // otherwise it is whatever stateController.getParameter returns for that ID.
    auto parameterFor = [this](Args args) -> juce::RangedAudioParameter*
    {
        if (args.numArguments < 1)
            return nullptr;
        return stateController.getParameter(args.arguments[0].toString());
    };

    engine.registerNativeMethod("beginParameterChangeGesture",
                                [parameterFor](Args args) -> juce::var
                                {
                                    if (auto* parameter = parameterFor(args))
                                        parameter->beginChangeGesture();
                                    return juce::var::undefined();
                                });
    engine.registerNativeMethod(
        "setParameterValueNotifyingHost",
        [parameterFor](Args args) -> juce::var
        {
            // A call without a value argument does nothing. The value is taken as a float, on the
            // normalised scale setValueNotifyingHost uses.
            if (auto* parameter = parameterFor(args); parameter != nullptr && args.numArguments > 1)
                parameter->setValueNotifyingHost(static_cast<float>(args.arguments[1]));
            return juce::var::undefined();
        });
    engine.registerNativeMethod("endParameterChangeGesture",
                                [parameterFor](Args args) -> juce::var
                                {
                                    if (auto* parameter = parameterFor(args))
                                        parameter->endChangeGesture();
                                    return juce::var::undefined();
                                });
    engine.registerNativeMethod("getParameterValue",
                                [parameterFor](Args args) -> juce::var
                                {
                                    // An unknown parameter yields an empty object rather than
                                    // undefined, so the script always gets an object back.
                                    auto result = juce::DynamicObject::Ptr(new juce::DynamicObject());
                                    if (auto* parameter = parameterFor(args))
                                    {
                                        // The name is limited to 100 characters.
                                        result->setProperty("id", parameter->getName(100));
                                        result->setProperty("defaultValue", parameter->getDefaultValue());
                                        // getValue and getDefaultValue are normalised values,
                                        // while stringValue is the text shown for the current
                                        // value.
                                        result->setProperty("currentValue", parameter->getValue());
                                        result->setProperty("stringValue",
                                                            parameter->getCurrentValueAsText());
                                    }
                                    return juce::var(result.get());
                                });
}

void VantorAudioProcessorEditor::dispatchAllPropertiesInConfigState()
{
    for (int i = 0; i < configState.getNumProperties(); ++i)
    {
        const auto name = configState.getPropertyName(i);
        // Each value is cast to bool, the only type this event carries.
        appRoot.dispatchEvent(configStateChangeEvent, name.toString(), static_cast<bool>(configState[name]));
    }
}

//==============================================================================
void VantorAudioProcessorEditor::paint(juce::Graphics& g)
{
    // Filled fully, as setOpaque requires.
    g.fillAll(getLookAndFeel().findColour(juce::ResizableWindow::backgroundColourId));
    g.setColour(juce::Colours::white);
    g.setFont(15.0f);
    g.drawFittedText(loadFailureText, getLocalBounds(), juce::Justification::centred, 1);
}

void VantorAudioProcessorEditor::resized()
{
    appRoot.setBounds(getLocalBounds());
}

void VantorAudioProcessorEditor::setScaleFactor(float newScale)
{
    // The scale is stored for later display-limit calculations before the base class applies the
    // new transform and resized lays out the root again.
    sizeManager->setScaleFactor(newScale);
    juce::AudioProcessorEditor::setScaleFactor(newScale);
    resized();
}

std::unique_ptr<juce::ComponentTraverser> VantorAudioProcessorEditor::createKeyboardFocusTraverser()
{
    return std::make_unique<ReadingOrderTraverser>(*this);
}

bool VantorAudioProcessorEditor::keyPressed(const juce::KeyPress& key)
{
    // Tab is handled here only when the editor itself, not a child, holds focus. Otherwise false
    // lets the traverser move between controls.
    if (!key.isKeyCode(juce::KeyPress::tabKey) || !hasKeyboardFocus(false))
        return false;
    const auto controls = ReadingOrderTraverser(*this).getAllComponents(this);
    if (controls.empty())
        return false;
    (key.getModifiers().isShiftDown() ? controls.back() : controls.front())->grabKeyboardFocus();
    return true;
}

bool VantorAudioProcessorEditor::keyStateChanged(bool isKeyDown)
{
    // Any key press switches on keyboard navigation. Returning false leaves the key to the other
    // handlers.
    if (isKeyDown)
        setNavigatingByKeyboard(true);
    return false;
}

void VantorAudioProcessorEditor::mouseDown(const juce::MouseEvent&)
{
    // Heard for every control through the recursive mouse listener, so a click anywhere hides the
    // focus ring.
    setNavigatingByKeyboard(false);
}

void VantorAudioProcessorEditor::setNavigatingByKeyboard(bool byKeyboard)
{
    // std::exchange yields the old mode, so the ring is repainted only when the mode really
    // changes.
    if (std::exchange(navigatingByKeyboard, byKeyboard) != byKeyboard)
        repaintFocusRingOf(getCurrentlyFocusedComponent());
}

void VantorAudioProcessorEditor::globalFocusChanged(juce::Component* focused)
{
    // The previous owner's ring is erased and the new owner's drawn. The stored pointer is null if
    // that control was deleted.
    repaintFocusRingOf(focusedControl.getComponent());
    focusedControl = focused;
    repaintFocusRingOf(focused);
}

void VantorAudioProcessorEditor::repaintFocusRingOf(juce::Component* control)
{
    // Limited to controls inside this editor. The parent is repainted so that the area around the
    // control is redrawn as well.
    if (control != nullptr && isParentOf(control))
        control->getParentComponent()->repaint();
}

void VantorAudioProcessorEditor::valueTreePropertyChanged(juce::ValueTree& tree,
                                                          const juce::Identifier& property)
{
    // Only changes to this editor's config tree reach the script.
    if (tree != configState)
        return;
    // Wrapped so that an error thrown by a script handler does not escape into the ValueTree
    // notification.
    containScriptErrors(
        [&] {
            appRoot.dispatchEvent(configStateChangeEvent, property.toString(),
                                  static_cast<bool>(tree[property]));
        });
}

void VantorAudioProcessorEditor::valueTreeRedirected(juce::ValueTree& tree)
{
    // A replaced tree resends each of its properties, because the script holds only values it was
    // sent before.
    for (int i = 0; i < tree.getNumProperties(); ++i)
        valueTreePropertyChanged(tree, tree.getPropertyName(i));
    // Laid out again after the new state has been dispatched.
    resized();
}

} // namespace brisel
