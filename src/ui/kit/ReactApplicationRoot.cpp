/*
 * Binds the script's native calls to the view manager and wraps bundle evaluation and event
 * dispatch, so a script failure reaches the caller and also replaces the view tree with an error
 * panel. evaluate resets hooks, views, engine and error text in a fixed order, which reopens
 * dispatch. dispatchEventWithArgs, handleRuntimeError and the engine's callback handler all end in
 * showError, which sets errorText; isShowingError and paint both read that state.
 */
#include "ui/kit/ReactApplicationRoot.h"

namespace blueprint
{

namespace
{
// The global object the hooks are registered on and whose dispatchEvent the root invokes.
const juce::String nativeObject = "__BlueprintNative__";
}

// This handler only shows the error; unlike handleRuntimeError, it throws nothing.
ReactApplicationRoot::ReactApplicationRoot() : viewManager(this)
{
    // Failures of callbacks run from timers or mouse events can't be thrown through JUCE's dispatch.
    engine.setCallbackErrorHandler([this](const EcmascriptEngine::Error& error) { showError(error); });
}

ReactApplicationRoot::~ReactApplicationRoot() = default;

void ReactApplicationRoot::bindNativeRenderingHooks()
{
    using Args = const juce::var::NativeFunctionArgs&;
    // Reads argument i and gives a void var when the script passed fewer arguments, so no hook
    // indexes past the array.
    auto arg = [](Args args, int i) { return i < args.numArguments ? args.arguments[i] : juce::var(); };

    engine.registerNativeMethod(nativeObject, "createViewInstance",
                                [this, arg](Args args) -> juce::var
                                { return viewManager.createViewInstance(arg(args, 0).toString()); });
    engine.registerNativeMethod(nativeObject, "setViewProperty",
                                [this, arg](Args args) -> juce::var
                                {
                                    viewManager.setViewProperty(static_cast<int>(arg(args, 0)),
                                                                arg(args, 1).toString(), arg(args, 2));
                                    return juce::var::undefined();
                                });
    engine.registerNativeMethod(nativeObject, "insertChild",
                                [this, arg](Args args) -> juce::var
                                {
                                    viewManager.insertChild(static_cast<int>(arg(args, 0)),
                                                            static_cast<int>(arg(args, 1)),
                                                            static_cast<int>(arg(args, 2)));
                                    return juce::var::undefined();
                                });
    engine.registerNativeMethod(nativeObject, "removeChild",
                                [this, arg](Args args) -> juce::var
                                {
                                    viewManager.removeChild(static_cast<int>(arg(args, 0)),
                                                            static_cast<int>(arg(args, 1)));
                                    return juce::var::undefined();
                                });
    engine.registerNativeMethod(nativeObject, "getRootInstanceId",
                                [this](Args) -> juce::var { return viewManager.getRootViewId(); });
    engine.registerNativeMethod(nativeObject, "resetAfterCommit",
                                [this](Args) -> juce::var
                                {
                                    // The shown hooks never lay out on insert or property set;
                                    // layout runs here once per script call, after the tree
                                    // changes.
                                    viewManager.performRootShadowTreeLayout();
                                    return juce::var::undefined();
                                });
}

juce::var ReactApplicationRoot::evaluate(const juce::File& bundle)
{
    // The hook runs first, so it still sees the old views in the window before clearViewTables
    // removes them.
    if (beforeViewsCleared)
        beforeViewsCleared();
    // Views go before the engine resets, the same order in which the members are destroyed.
    viewManager.clearViewTables();
    engine.reset();
    // Clearing the text ends the error state: dispatchEventWithArgs forwards events again and
    // paint draws the tree.
    errorText.clear();
    // Bound again on every evaluate, against the freshly reset engine.
    bindNativeRenderingHooks();
    repaint();

    if (beforeBundleEvaluated)
        beforeBundleEvaluated(bundle);

    juce::var result;
    try
    {
        result = engine.evaluate(bundle);
    }
    catch (const EcmascriptEngine::Error& error)
    {
        // handleRuntimeError rethrows, so on failure afterBundleEvaluated is skipped and the
        // caller gets the error instead of a result.
        handleRuntimeError(error);
    }

    if (afterBundleEvaluated)
        afterBundleEvaluated(bundle);
    return result;
}

void ReactApplicationRoot::dispatchEventWithArgs(const juce::String& type, const juce::Array<juce::var>& args)
{
    // Once an error shows, events are dropped until the next evaluate clears errorText.
    if (isShowingError())
        return;

    // The event type goes first and the caller's arguments follow in order, e.g.
    // dispatchEvent("resize", 800, 600) calls the script's dispatchEvent("resize", 800, 600).
    juce::Array<juce::var> callArgs{type};
    callArgs.addArray(args);
    try
    {
        engine.invoke(nativeObject + ".dispatchEvent", callArgs);
    }
    catch (const EcmascriptEngine::Error& error)
    {
        handleRuntimeError(error);
    }
}

void ReactApplicationRoot::handleRuntimeError(const EcmascriptEngine::Error& error)
{
    showError(error);
    throw error;
}

void ReactApplicationRoot::showError(const EcmascriptEngine::Error& error)
{
    errorText = juce::String(error.what());
    // The stack, when the engine supplied one, is appended after a blank line.
    if (error.stack.isNotEmpty())
        errorText << "\n\n" << error.stack;
    // The tree would hide the message. Hidden, not destroyed: the failing callback may belong to one of
    // these views and still be running.
    for (auto* child : getChildren())
        child->setVisible(false);
    repaint();
}

void ReactApplicationRoot::paint(juce::Graphics& g)
{
    if (!isShowingError())
    {
        View::paint(g);
        return;
    }
    g.fillAll(juce::Colour(0xffa01010));
    g.setColour(juce::Colours::white);
    g.setFont(14.0f);
    // The text is inset by 16 px and fitted into at most 40 lines.
    g.drawFittedText(errorText, getLocalBounds().reduced(16), juce::Justification::topLeft, 40);
}

void ReactApplicationRoot::resized()
{
    // Every resize lays the whole shadow tree out again for the new size.
    viewManager.performRootShadowTreeLayout();
}

} // namespace blueprint
