#pragma once

// The root view of a script-built interface: owns the script engine and the view manager, runs a
// bundle between two hooks and forwards native events to the script. Script failures inside evaluate
// and dispatchEvent are thrown on as EcmascriptEngine::Error; afterwards the root shows the error and
// ignores events until the next evaluate. Owned by the editor; message thread only.

#include "ui/kit/EcmascriptEngine.h"
#include "ui/kit/View.h"
#include "ui/kit/ViewManager.h"

#include <functional>

namespace blueprint
{

class ReactApplicationRoot : public View
{
public:
    ReactApplicationRoot();
    ~ReactApplicationRoot() override;

    /** Runs before the views of an earlier evaluation leave the window, while they still show in it. */
    std::function<void()> beforeViewsCleared;
    /** Both hooks receive the bundle file; they run right before and right after its evaluation. */
    std::function<void(const juce::File&)> beforeBundleEvaluated;
    std::function<void(const juce::File&)> afterBundleEvaluated;

    /** Starts a fresh engine and view tree and runs the bundle; throws EcmascriptEngine::Error. */
    juce::var evaluate(const juce::File& bundle);

    /** Calls the script's __BlueprintNative__.dispatchEvent(type, args...); a no-op while an error shows. */
    template <typename... Args>
    void dispatchEvent(const juce::String& type, Args&&... args)
    {
        dispatchEventWithArgs(type, {juce::var(std::forward<Args>(args))...});
    }

    void dispatchEventWithArgs(const juce::String& type, const juce::Array<juce::var>& args);

    /** Shows the error and throws it on. */
    [[noreturn]] void handleRuntimeError(const EcmascriptEngine::Error& error);

    bool isShowingError() const noexcept { return errorText.isNotEmpty(); }

    EcmascriptEngine& getEngine() noexcept { return engine; }
    ViewManager& getViewManager() noexcept { return viewManager; }

    void paint(juce::Graphics& g) override;
    void resized() override;

private:
    void showError(const EcmascriptEngine::Error& error);
    void bindNativeRenderingHooks();

    // Declared before the views: views may hold script callbacks, so they go first.
    EcmascriptEngine engine;
    ViewManager viewManager;
    juce::String errorText;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ReactApplicationRoot)
};

} // namespace blueprint
