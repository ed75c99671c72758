// The editor on a real display: time from createEditor to its first frame painted on screen, and the
// message thread's CPU share and frame rate while the open editor sits idle. Needs an X display; run
// under xvfb-run -a -s "-screen 0 1920x1080x24".
#include "ThreadCpuTime.h"
#include "plugin/PluginProcessor.h"
#include "support/x11/XDisplaySupport.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace
{
using Clock = std::chrono::steady_clock;
using vantorbench::threadSeconds;

bool skipWithoutDisplay(benchmark::State& state)
{
    if (vantortest::hasDisplay())
        return false;
    state.SkipWithError("no X display; run under xvfb-run -a -s \"-screen 0 1920x1080x24\"");
    return true;
}

void pump(int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil(milliseconds);
}

/** A desktop window around the editor, as a host gives it, that counts the frames painted in it. */
class EditorWindow : public juce::Component
{
public:
    explicit EditorWindow(juce::AudioProcessor& processor) : editor(processor.createEditor())
    {
        addAndMakeVisible(*editor);
        setSize(editor->getWidth(), editor->getHeight());
        setOpaque(true);
        addToDesktop(0);
        setVisible(true);
    }

    // Children paint before this, so it closes every frame.
    void paintOverChildren(juce::Graphics&) override { ++framesPainted; }

    void waitForFirstFrame()
    {
        while (framesPainted == 0)
            pump(1);
    }

    /** The framework's start-up logo shows over the first editor of a process for 2 s, then fades for
        2 s, repainting as it goes: idle begins once it has gone. */
    void waitForStartUpLogoToGo()
    {
        const auto showsLogo = [this]
        {
            for (auto* child : editor->getChildren())
                if (dynamic_cast<juce::JUCESplashScreen*>(child) != nullptr)
                    return true;
            return false;
        };
        while (showsLogo())
            pump(10);
    }

    int framesPainted = 0;

private:
    std::unique_ptr<juce::AudioProcessorEditor> editor;
};

void EditorFirstFrame(benchmark::State& state)
{
    if (skipWithoutDisplay(state))
        return;
    vantortest::prepareXlib();
    juce::ScopedJuceInitialiser_GUI juce;
    brisel::VantorAudioProcessor processor;

    for (auto _ : state)
    {
        const auto start = Clock::now();
        EditorWindow window(processor);
        window.waitForFirstFrame();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
}

/** The message thread's CPU share while it only runs its loop for the iterations' time. */
void measureIdleMessageThread(benchmark::State& state)
{
    const auto cpuStart = threadSeconds();
    const auto start = Clock::now();
    for (auto _ : state)
        pump(500);
    const auto wall = std::chrono::duration<double>(Clock::now() - start).count();
    state.counters["cpu_percent"] = 100.0 * (threadSeconds() - cpuStart) / wall;
}

// Baseline: the processor's own message-thread work (meters, graph updater) without an editor.
void ProcessorIdleWithoutEditor(benchmark::State& state)
{
    if (skipWithoutDisplay(state))
        return;
    vantortest::prepareXlib();
    juce::ScopedJuceInitialiser_GUI juce;
    brisel::VantorAudioProcessor processor;
    pump(500); // let start-up work settle
    measureIdleMessageThread(state);
}

void EditorIdle(benchmark::State& state)
{
    if (skipWithoutDisplay(state))
        return;
    vantortest::prepareXlib();
    juce::ScopedJuceInitialiser_GUI juce;
    brisel::VantorAudioProcessor processor;
    EditorWindow window(processor);
    window.waitForFirstFrame();
    window.waitForStartUpLogoToGo();
    pump(500); // let start-up work settle

    const auto frames = window.framesPainted;
    const auto start = Clock::now();
    measureIdleMessageThread(state);
    const auto wall = std::chrono::duration<double>(Clock::now() - start).count();
    state.counters["frames_per_s"] = double(window.framesPainted - frames) / wall;
}
} // namespace

BENCHMARK(EditorFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(ProcessorIdleWithoutEditor)->Unit(benchmark::kMillisecond)->Iterations(6);
BENCHMARK(EditorIdle)->Unit(benchmark::kMillisecond)->Iterations(6);
