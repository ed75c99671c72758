// The kit's script engine: values across the boundary, native methods, script errors, timers.
#include "support/MessageLoop.h"
#include "ui/kit/EcmascriptEngine.h"

#include <gtest/gtest.h>

using blueprint::EcmascriptEngine;

TEST(EcmascriptEngine, ValuesCrossTheBoundaryBothWays)
{
    EcmascriptEngine engine;
    juce::Array<juce::var> seen;
    // Records every argument and returns the first. The result therefore shows a nested object
    // going script to native and back again.
    engine.registerNativeMethod("echo",
                                [&](const juce::var::NativeFunctionArgs& args)
                                {
                                    for (int i = 0; i < args.numArguments; ++i)
                                        seen.add(args.arguments[i]);
                                    return args.numArguments > 0 ? args.arguments[0] : juce::var();
                                });

    // Five arguments, including undefined, must all arrive as separate vars.
    const auto result = engine.evaluate("echo({a: 1.5, b: [true, 'x']}, 'text', 7, false, undefined)");
    ASSERT_EQ(seen.size(), 5);
    EXPECT_DOUBLE_EQ(static_cast<double>(result["a"]), 1.5);
    EXPECT_TRUE(static_cast<bool>(result["b"][0]));
    EXPECT_EQ(result["b"][1].toString(), "x");
    EXPECT_EQ(seen[1].toString(), "text");
    EXPECT_EQ(static_cast<int>(seen[2]), 7);
    EXPECT_FALSE(static_cast<bool>(seen[3]));
    EXPECT_TRUE(seen[4].isUndefined());

    // Checks that Symbol, Proxy and Object.assign are available as functions in this engine.
    EXPECT_EQ(engine.evaluate("typeof Symbol + typeof Proxy + typeof Object.assign").toString(),
              "functionfunctionfunction");
}

TEST(EcmascriptEngine, ScriptAndNativeFailuresBecomeErrors)
{
    EcmascriptEngine engine;
    // The native lambda throws a C++ exception. Its message must reach EcmascriptEngine::Error,
    // and script code can catch it with its message in e.message.
    engine.registerNativeMethod("fails",
                                [](const juce::var::NativeFunctionArgs&) -> juce::var
                                { throw std::runtime_error("native trouble"); });

    // Pairs of code and a substring expected in what().
    const std::pair<const char*, const char*> cases[] = {
        {"throw new Error('boom')", "boom"},
        {"undefinedFunction()", "ReferenceError"},
        {"var x = ;", "SyntaxError"},
        {"fails()", "native trouble"},
        {"try { fails() } catch (e) { throw new Error('caught: ' + e.message) }", "caught: native trouble"},
    };
    for (const auto& [code, expected] : cases)
    {
        try
        {
            engine.evaluate(code);
            // Reached only if evaluate returned instead of throwing.
            ADD_FAILURE() << code << " did not throw";
        }
        catch (const EcmascriptEngine::Error& e)
        {
            EXPECT_NE(std::string(e.what()).find(expected), std::string::npos)
                << code << " gave " << e.what();
        }
    }
    // The heap stays usable after failures.
    EXPECT_EQ(static_cast<int>(engine.evaluate("1 + 1")), 2);
}

TEST(EcmascriptEngine, InvokesDottedPathsAndScriptFunctionsHeldByNativeCode)
{
    EcmascriptEngine engine;
    juce::var held;
    engine.registerNativeMethod("hold",
                                [&](const juce::var::NativeFunctionArgs& args)
                                {
                                    held = args.arguments[0];
                                    return juce::var();
                                });
    // box is a global. invoke resolves "box.add" and calls it with box as this, so calls becomes
    // 3.
    engine.evaluate("var box = {calls: 0, add: function (n) { this.calls += n; return this.calls; }};"
                    "hold(function (n) { return n * 2; });");

    EXPECT_EQ(static_cast<int>(engine.invoke("box.add", {3})), 3);
    // A missing member or a missing object throws Error instead of returning undefined.
    EXPECT_THROW(engine.invoke("box.missing", {}), EcmascriptEngine::Error);
    EXPECT_THROW(engine.invoke("nothing.here", {}), EcmascriptEngine::Error);

    ASSERT_TRUE(held.isMethod());
    juce::var arg(21);
    // A script function passed to native code arrives as a method var that C++ can call: 21
    // doubled is 42.
    EXPECT_EQ(static_cast<int>(held.getNativeFunction()(juce::var::NativeFunctionArgs({}, &arg, 1))), 42);

    // A held function outliving its heap is a harmless no-op.
    engine.reset();
    EXPECT_TRUE(held.getNativeFunction()(juce::var::NativeFunctionArgs({}, &arg, 1)).isUndefined());
}

TEST(EcmascriptEngine, TimersRunOnTheMessageThreadAndCanBeCancelled)
{
    EcmascriptEngine engine;
    // Extra setTimeout arguments reach the callback ('zero' + '!'). The cleared timeout never
    // runs, and the interval clears itself on its third tick, so ticks ends at 3.
    engine.evaluate(
        "var log = [];"
        "setTimeout(function (a) { log.push('zero' + a); }, 0, '!');"
        "setTimeout(function () { log.push('later'); }, 20);"
        "var cancelled = setTimeout(function () { log.push('cancelled'); }, 0);"
        "clearTimeout(cancelled);"
        "var ticks = 0; var iv = setInterval(function () { if (++ticks == 3) clearInterval(iv); }, 1);");
    EXPECT_EQ(static_cast<int>(engine.evaluate("log.length")), 0); // nothing runs synchronously
    // Timer callbacks run only while messages are pumped, so this waits up to 2000 ms for the
    // expected log.
    EXPECT_TRUE(vantortest::pumpMessagesUntil(
        [&] { return engine.evaluate("log.join(',') + '/' + ticks").toString() == "zero!,later/3"; }, 2000))
        << engine.evaluate("log.join(',') + '/' + ticks").toString();
}

TEST(EcmascriptEngine, AnEarlierTimeoutRunsFirstWhenTheMessageThreadFallsBehind)
{
    // Another timer keeps the timer thread's message waiting in the queue, ahead of the zero-delay
    // post. A message thread busy for longer than the timer thread waits for that message (300 ms)
    // lets it count the busy time against the longer timeout, which the waiting message then runs
    // first.
    struct Busy : juce::Timer
    {
        void timerCallback() override {}
    } busy;
    // Starting the timer and pumping briefly gets the timer thread running before the engine's
    // timeouts exist.
    busy.startTimer(1);
    vantortest::pumpMessages(20);
    juce::Thread::sleep(10); // the timer thread posts its next message

    EcmascriptEngine engine;
    engine.evaluate("var log = [];"
                    "setTimeout(function () { log.push('first'); }, 0);"
                    "setTimeout(function () { log.push('second'); }, 5);");
    // Keeps the message thread busy longer than the 300 ms mentioned above, before any message is
    // pumped.
    juce::Thread::sleep(400);
    EXPECT_TRUE(vantortest::pumpMessagesUntil([&] { return engine.evaluate("log.length").equals(2); }, 2000));
    EXPECT_EQ(engine.evaluate("log.join(',')").toString(), "first,second");
}

TEST(EcmascriptEngine, CallbackFailuresOutsideScriptCallsGoToTheHandler)
{
    EcmascriptEngine engine;
    juce::String reported;
    // A throw inside a timer callback has no evaluate call to propagate to, so it goes to this
    // handler.
    engine.setCallbackErrorHandler([&](const EcmascriptEngine::Error& e) { reported = e.what(); });
    engine.evaluate("setTimeout(function () { throw new Error('late failure'); }, 0);");
    EXPECT_TRUE(vantortest::pumpMessagesUntil([&] { return reported.isNotEmpty(); }, 2000));
    EXPECT_TRUE(reported.contains("late failure"));
}
