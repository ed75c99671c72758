// The editor on a real display: time from createEditor to its first frame painted on screen, and the
// message thread's CPU share and frame rate while the open editor sits idle or follows automation of
// every automatable parameter, against the same editor with placeholders for every native view.
// Needs an X display; run under xvfb-run -a -s "-screen 0 1920x1080x24".
#include "PlaceholderView.h"
#include "ThreadCpuTime.h"
#include "plugin/PluginEditor.h"
#include "plugin/PluginProcessor.h"
#include "shared/ConfigStateProperties.h"
#include "shared/EmbeddedResources.h"
#include "support/x11/XDisplaySupport.h"
#include "ui/views/panareas/RightPanAreaView.h"
#include "ui/views/registries/NativeViewTypes.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <thread>
#include <vector>

namespace
{
using Clock = std::chrono::steady_clock;
using vantorbench::processSeconds;
using vantorbench::threadSeconds;

bool skipWithoutDisplay(benchmark::State& state)
{
    if (vantortest::hasDisplay())
        return false;
    state.SkipWithError("no X display; run under xvfb-run -a -s \"-screen 0 1920x1080x24\"");
    return true;
}

/** The simple (0) or the advanced (1) layout, as the benchmark's first argument asks. */
void showLayoutOfFirstArgument(brisel::VantorAudioProcessor& processor, const benchmark::State& state)
{
    processor.getConfigState().setProperty(brisel::ConfigStateProperties::isAdvanced, state.range(0) != 0,
                                           nullptr);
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

    /** Waits until the editor is on screen and idle: first frame painted, start-up logo gone, start-up
        work settled. */
    void waitUntilSettled()
    {
        waitForFirstFrame();
        waitForStartUpLogoToGo();
        pump(500);
    }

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

    /** Runs the interface script again with a placeholder for every native view type: the editor
        as it was before its widgets existed, the baseline of the load figures. */
    void showPlaceholdersOnly()
    {
        showPlaceholdersFor({brisel::nativeViewTypeNames.begin(), brisel::nativeViewTypeNames.end()});
    }

    /** Runs the interface script again with placeholders for the named native view types. */
    void showPlaceholdersFor(std::vector<const char*> names)
    {
        auto& root = dynamic_cast<brisel::VantorAudioProcessorEditor&>(*editor).getScriptRoot();
        const auto installWidgets = root.beforeBundleEvaluated;
        root.beforeBundleEvaluated = [&root, installWidgets, names](const juce::File& file)
        {
            installWidgets(file);
            for (const auto* name : names)
                root.getViewManager().registerViewType(
                    name,
                    [typeName = juce::String(name)]
                    {
                        auto view = std::make_unique<brisel::PlaceholderView>(typeName);
                        auto shadow = std::make_unique<blueprint::ShadowView>(view.get());
                        return blueprint::ViewManager::ViewPair(std::move(view), std::move(shadow));
                    });
        };
        const auto script = brisel::getEmbeddedResource("main.js");
        bundle.getFile().replaceWithData(script.data, script.size);
        root.evaluate(bundle.getFile());
    }

    brisel::VantorAudioProcessorEditor& getEditor()
    {
        return dynamic_cast<brisel::VantorAudioProcessorEditor&>(*editor);
    }

    /** Frames the 3-D view has drawn, 0 while it is a placeholder. */
    int threeDFramesDrawn()
    {
        std::function<brisel::RightPanAreaView*(juce::Component&)> search =
            [&](juce::Component& c) -> brisel::RightPanAreaView*
        {
            if (auto* view = dynamic_cast<brisel::RightPanAreaView*>(&c))
                return view;
            for (auto* child : c.getChildren())
                if (auto* found = search(*child))
                    return found;
            return nullptr;
        };
        auto* view = search(*editor);
        return view != nullptr ? view->getGLComponent().getNumFramesDrawn() : 0;
    }

    int framesPainted = 0;

private:
    std::unique_ptr<juce::AudioProcessorEditor> editor;
    juce::TemporaryFile bundle{".js"};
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
    window.waitUntilSettled();

    const auto frames = window.framesPainted;
    const auto start = Clock::now();
    measureIdleMessageThread(state);
    const auto wall = std::chrono::duration<double>(Clock::now() - start).count();
    state.counters["frames_per_s"] = double(window.framesPainted - frames) / wall;
}
} // namespace

/** Host automation of every automatable parameter from another thread, a slow sweep per parameter,
    each parameter written every 10 ms. */
class Automation
{
public:
    explicit Automation(juce::AudioProcessor& processor)
    {
        for (auto* parameter : processor.getParameters())
            if (parameter->isAutomatable())
                parameters.push_back(parameter);
        thread = std::thread(
            [this]
            {
                for (int step = 0; running; ++step)
                {
                    for (size_t i = 0; i < parameters.size(); ++i)
                        parameters[i]->setValueNotifyingHost(0.5f +
                                                             0.4f * std::sin(0.05f * float(step) + float(i)));
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
                }
            });
    }

    ~Automation()
    {
        running = false;
        thread.join();
    }

private:
    std::vector<juce::AudioProcessorParameter*> parameters;
    std::atomic<bool> running{true};
    std::thread thread;
};

/** Message-thread load of the editor with its widgets against the placeholder editor, measured in
    turns in one process. Arguments: advanced layout (0, 1), automation running (0, 1). */
void EditorMessageThreadLoad(benchmark::State& state)
{
    if (skipWithoutDisplay(state))
        return;
    vantortest::prepareXlib();
    juce::ScopedJuceInitialiser_GUI juce;
    brisel::VantorAudioProcessor processor;
    showLayoutOfFirstArgument(processor, state);
    std::unique_ptr<Automation> automation;
    if (state.range(1) != 0)
        automation = std::make_unique<Automation>(processor);

    const auto measure = [](EditorWindow& window, double seconds)
    {
        const auto cpuStart = threadSeconds();
        const auto start = Clock::now();
        const auto frames = window.framesPainted;
        pump(int(seconds * 1000));
        const auto wall = std::chrono::duration<double>(Clock::now() - start).count();
        return std::pair<double, double>{100.0 * (threadSeconds() - cpuStart) / wall,
                                         double(window.framesPainted - frames) / wall};
    };

    double widgetsCpu = 0, placeholdersCpu = 0, widgetsFps = 0, placeholdersFps = 0;
    for (auto _ : state)
    {
        for (const bool placeholders : {false, true})
        {
            EditorWindow window(processor);
            if (placeholders)
                window.showPlaceholdersOnly();
            window.waitUntilSettled();
            const auto [cpu, fps] = measure(window, 2.0);
            (placeholders ? placeholdersCpu : widgetsCpu) += cpu;
            (placeholders ? placeholdersFps : widgetsFps) += fps;
        }
    }
    const auto n = double(state.iterations());
    state.counters["widgets_cpu_percent"] = widgetsCpu / n;
    state.counters["placeholders_cpu_percent"] = placeholdersCpu / n;
    state.counters["cpu_ratio"] = widgetsCpu / std::max(placeholdersCpu, 1e-9);
    state.counters["widgets_frames_per_s"] = widgetsFps / n;
    state.counters["placeholders_frames_per_s"] = placeholdersFps / n;
}

/** CPU time of the whole process (every thread: message, OpenGL renderer, Mesa's) while the editor sits
    idle, with the 3-D view drawing on change (as shipped), with it repainting continuously, and with a
    placeholder in its place, measured in turns in one process. Argument: advanced layout (0, 1). */
void EditorThreeDViewProcessLoad(benchmark::State& state)
{
    if (skipWithoutDisplay(state))
        return;
    vantortest::prepareXlib();
    juce::ScopedJuceInitialiser_GUI juce;
    brisel::VantorAudioProcessor processor;
    showLayoutOfFirstArgument(processor, state);

    enum Variant
    {
        onChange,
        continuous,
        placeholder,
        numVariants
    };
    double cpu[numVariants] = {}, fps[numVariants] = {};
    for (auto _ : state)
    {
        for (int variant = 0; variant < numVariants; ++variant)
        {
            EditorWindow window(processor);
            if (variant == placeholder)
                window.showPlaceholdersFor({"RightPanAreaView"});
            window.waitUntilSettled();
            if (variant == continuous)
                window.getEditor().getOpenGLContext().setContinuousRepainting(true);

            const auto cpuStart = processSeconds();
            const auto framesStart = window.threeDFramesDrawn();
            const auto start = Clock::now();
            pump(2000);
            const auto wall = std::chrono::duration<double>(Clock::now() - start).count();
            cpu[variant] += 100.0 * (processSeconds() - cpuStart) / wall;
            fps[variant] += double(window.threeDFramesDrawn() - framesStart) / wall;
        }
    }
    const auto n = double(state.iterations());
    state.counters["on_change_cpu_percent"] = cpu[onChange] / n;
    state.counters["continuous_cpu_percent"] = cpu[continuous] / n;
    state.counters["placeholder_cpu_percent"] = cpu[placeholder] / n;
    state.counters["on_change_ratio"] = cpu[onChange] / std::max(cpu[placeholder], 1e-9);
    state.counters["continuous_ratio"] = cpu[continuous] / std::max(cpu[placeholder], 1e-9);
    state.counters["on_change_frames_per_s"] = fps[onChange] / n;
    state.counters["continuous_frames_per_s"] = fps[continuous] / n;
}

BENCHMARK(EditorFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(ProcessorIdleWithoutEditor)->Unit(benchmark::kMillisecond)->Iterations(6);
BENCHMARK(EditorIdle)->Unit(benchmark::kMillisecond)->Iterations(6);
BENCHMARK(EditorMessageThreadLoad)
    ->ArgNames({"advanced", "automated"})
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(EditorThreeDViewProcessLoad)
    ->ArgNames({"advanced"})
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
