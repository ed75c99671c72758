// One run of the renderer.
#include "RenderJob.h"

#include "DemoSignal.h"
#include "Vst3Host.h"
#include "InputFile.h"
#include "HeadOrientationOption.h"
#include "PersonalResponsesOption.h"
#include "PluginParameters.h"
#include "Renderer.h"

#include <shared/ParameterIds.h>

#include <cmath>

namespace brisel::render
{
namespace
{
// The bar is shown only for inputs at least this long.
constexpr double progressBarMinimumSeconds = 10.0;

// fromInput marks the input layout added from the input's channel count rather than typed by the
// user, so the report can say so.
struct ResolvedSetting
{
    juce::String id;
    float normalised;
    bool fromInput;
};

std::unique_ptr<juce::AudioFormatReader> openInput(const RenderOptions& options)
{
    return options.rendersDemo() ? createDemoSignalReader(options.demoSampleRate) : openInputFile(options.input);
}

// Every value is read before any is set, so a bad one changes nothing.
std::vector<ResolvedSetting> resolveSettings(const PluginParameters& parameters,
                                             const std::vector<ParameterSetting>& settings,
                                             int numInputChannels)
{
    // Every text is turned into a normalised value here, and the first bad one throws before
    // anything has been set.
    std::vector<ResolvedSetting> resolved;
    bool inputLayoutSet = false;
    for (const auto& setting : settings)
    {
        resolved.push_back({setting.id, parameters.normalisedValue(setting.id, setting.value), false});
        // Without an explicit InputChannelConfig, one is added at the front from the channel
        // count: 1 channel gives "Mono" and any other count gives "Stereo". Being first, it is
        // applied and listed before the user's settings.
        inputLayoutSet = inputLayoutSet || setting.id == ParameterIds::inputChannelConfig;
    }

    // Unless asked otherwise, the plug-in takes the input as it comes.
    if (!inputLayoutSet)
        resolved.insert(resolved.begin(),
                        {ParameterIds::inputChannelConfig,
                         parameters.normalisedValue(ParameterIds::inputChannelConfig,
                                                    numInputChannels == 1 ? "Mono" : "Stereo"),
                         true});
    return resolved;
}

// With no circle, the automation does nothing.
BlockAutomation makeAutomation(const PluginParameters& parameters, const std::optional<CirclePath>& circle)
{
    if (!circle)
        return [](double) {};

    // Both ends of the circle are tried on X and on Y before rendering starts. For radius 3 that
    // is -3 and 3 on each axis, so a circle leaving the parameters' range fails at once, with a
    // message naming --circle.
    for (const auto* id : {&ParameterIds::panner3DX, &ParameterIds::panner3DY})
        for (const auto coordinate : {-circle->radius, circle->radius})
        {
            try
            {
                parameters.normalisedValue(*id, juce::String(coordinate));
            }
            catch (const std::runtime_error& failure)
            {
                throw std::runtime_error(std::string("--circle leaves the scene: ") + failure.what());
            }
        }

    auto& x = parameters.get(ParameterIds::panner3DX);
    auto& y = parameters.get(ParameterIds::panner3DY);
    // The function keeps references to parameters, x and y, so they must outlive it; in
    // runRenderJob they live across the whole render. Each call turns the path's position at that
    // time into text and then into normalised values, going through the same checks as --set.
    return [&parameters, &x, &y, path = *circle](double seconds)
    {
        const auto position = path.positionAt(seconds);
        x.setValue(parameters.normalisedValue(ParameterIds::panner3DX, juce::String(position.x)));
        y.setValue(parameters.normalisedValue(ParameterIds::panner3DY, juce::String(position.y)));
    };
}

// Example: 2 channels at 48000 Hz with 96000 samples gives "2 channels, 48000 Hz, 2.00 s".
juce::String describeSignal(int numChannels, double sampleRate, juce::int64 numSamples)
{
    return juce::String(numChannels) + (numChannels == 1 ? " channel, " : " channels, ") +
           juce::String(juce::roundToInt(sampleRate)) + " Hz, " +
           juce::String(static_cast<double>(numSamples) / sampleRate, 2) + " s";
}
} // namespace

// The order matters. The settings and the circle are checked first; then saved states are
// restored; then the settings are applied; only then is the output file created. A bad setting
// therefore stops the run before any folder or file is made.
void runRenderJob(const RenderOptions& options, std::ostream& out, std::ostream& progressStream)
{
    const auto input = openInput(options);
    // The plug-in is loaded at the input's sample rate, so the input is opened even for --list.
    const auto plugin = hosting::loadPlugin(options.plugin, input->sampleRate, options.blockSize);
    const PluginParameters parameters(*plugin.instance);
    out << plugin.description.name << " by " << plugin.description.manufacturerName << ", version "
        << plugin.description.version << " (" << plugin.description.category << ")\n"
        << "  from " << options.plugin.getFullPathName() << "\n";

    if (options.listParameters)
    {
        out << parameters.describeAll();
        return;
    }

    // Both are built before any saved state is restored or any value is set, so a refused value or
    // circle leaves the plug-in untouched.
    const auto settings = resolveSettings(parameters, options.settings, static_cast<int>(input->numChannels));
    const auto automate = makeAutomation(parameters, options.circle);
    // The saved states these carry hold every parameter too: restored first, so that the settings stay.
    if (options.hrtf != juce::File())
        usePersonalResponses(*plugin.instance, options.hrtf, out);
    if (options.headAngles)
        holdHeadOrientation(*plugin.instance, *options.headAngles, out);
    // Applied after the restores above, so a restored state cannot undo them.
    for (const auto& setting : settings)
        parameters.get(setting.id).setValue(setting.normalised);

    // The file's channel count follows the applied setting: "Mono" gives 1 channel, any other
    // label gives 2.
    const auto numOutputChannels =
        parameters.get(ParameterIds::outputChannelConfig).getCurrentValueAsText() == "Mono" ? 1 : 2;
    PendingWavFile output(options.output, input->sampleRate, numOutputChannels);

    out << "input:  "
        << (options.rendersDemo() ? juce::String("built-in demo signal") : options.input.getFullPathName())
        << ", "
        << describeSignal(static_cast<int>(input->numChannels), input->sampleRate, input->lengthInSamples)
        << "\nsettings:\n";
    for (const auto& setting : settings)
        out << "  " << setting.id << " = " << parameters.get(setting.id).getCurrentValueAsText()
            << (setting.fromInput ? "  (follows the input)" : "") << "\n";
    if (options.circle)
        out << "path:   circle of radius " << options.circle->radius
            << " around the listener, one turn every " << std::abs(options.circle->periodSeconds) << " s"
            << (options.circle->periodSeconds > 0.0 ? "" : ", counter-clockwise") << "\n";
    out << std::flush;

    const auto seconds = static_cast<double>(input->lengthInSamples) / input->sampleRate;
    // The bar needs at least progressBarMinimumSeconds of input. For example, 480000 samples at
    // 48000 Hz is exactly 10 s and shows it.
    ProgressBar progress(progressStream, input->lengthInSamples, seconds >= progressBarMinimumSeconds);
    const auto result =
        renderThroughPlugin(*plugin.instance, *input, numOutputChannels, options.blockSize, automate, output,
                            progress);
    // Committed only after the render returns. If anything before this throws, the pending file is
    // never moved onto the target.
    output.commit();

    // The -200 dB floor keeps silent output printable; a silent render reports -200.0 dBFS.
    out << "output: " << options.output.getFullPathName() << ", "
        << describeSignal(numOutputChannels, input->sampleRate, result.numSamples) << ", peak "
        << juce::String(juce::Decibels::gainToDecibels(result.peak, -200.0f), 1) << " dBFS\n";
}
} // namespace brisel::render
