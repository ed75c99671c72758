#pragma once

// The kit's script engine: one Duktape heap, values crossing as juce::var, native functions as globals.
// Owned by ReactApplicationRoot; message thread only. Script functions handed to native code come back
// as callable juce::var methods that stay safe to call (as no-ops) after the engine is gone.

#include <juce_core/juce_core.h>

#include <functional>
#include <memory>
#include <stdexcept>

namespace blueprint
{

class EcmascriptEngine
{
public:
    /** A script failure: the error's text ("TypeError: ...") and, when the engine has it, its stack. */
    struct Error : std::runtime_error
    {
        Error(const juce::String& message, const juce::String& stackTrace);
        juce::String stack;
    };

    EcmascriptEngine();
    ~EcmascriptEngine();

    /** Runs script text; returns its completion value or throws Error. */
    juce::var evaluate(const juce::String& code, const juce::String& sourceName = "input");

    /** Runs a script file; throws Error when the file can't be read or the script fails. */
    juce::var evaluate(const juce::File& file);

    /** Makes fn callable from the script as the global function `name`. */
    void registerNativeMethod(const juce::String& name, juce::var::NativeFunction fn);

    /** Makes fn callable as `target.name`; the global object `target` is created when missing. */
    void registerNativeMethod(const juce::String& target, const juce::String& name,
                              juce::var::NativeFunction fn);

    /** Calls the script function at a dotted global path ("a.b.c") or throws Error. */
    juce::var invoke(const juce::String& path, const juce::Array<juce::var>& args);

    /** Receives failures of script functions that native code calls back outside evaluate/invoke
        (timers, view callbacks), where throwing would end in JUCE's event dispatch. */
    void setCallbackErrorHandler(std::function<void(const Error&)> handler);

    /** Drops every script value, timer and native method: a fresh heap. */
    void reset();

    struct Impl;

private:
    std::shared_ptr<Impl> impl;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(EcmascriptEngine)
};

} // namespace blueprint
