// The renderer's command line.
#include "RenderOptions.h"

#include "DemoSignal.h"
#include "NumberText.h"

#include <shared/ParameterIds.h>

#include <cmath>

namespace brisel::render
{
namespace
{
// The text is split at the first '=', so "A=B=C" gives the identifier A and the value "B=C". A
// missing '=', an empty identifier or an empty value is refused.
ParameterSetting parseSetting(const juce::String& text)
{
    const auto id = text.upToFirstOccurrenceOf("=", false, false);
    const auto value = text.fromFirstOccurrenceOf("=", false, false);
    if (!text.contains("=") || id.isEmpty() || value.isEmpty())
        throw UsageError("--set needs IDENTIFIER=VALUE, got \"" + text.toStdString() + "\"");
    return {id, value};
}

// Exactly two comma-separated fields are needed. "2,8" gives radius 2 and period 8, while "2" or
// "2,8,1" is refused. A radius of 0 and a negative period are both accepted; runRenderJob reports
// a negative period as counter-clockwise.
CirclePath parseCircle(const juce::String& text)
{
    const auto fields = juce::StringArray::fromTokens(text, ",", "");
    const auto radius = fields.size() == 2 ? parseNumber(fields[0].trim()) : std::nullopt;
    const auto period = fields.size() == 2 ? parseNumber(fields[1].trim()) : std::nullopt;
    if (!radius || !period || *radius < 0.0 || *period == 0.0)
        throw UsageError("--circle needs RADIUS,PERIOD with a radius of 0 or more and a period other "
                         "than 0 seconds, got \"" +
                         text.toStdString() + "\"");
    return {*radius, *period};
}

// Whole numbers only: a host's block size and a studio's sample rates are whole.
int parseWholeNumber(const juce::String& option, const juce::String& text, int lowest, int highest)
{
    const auto number = parseNumber(text);
    if (!number || *number != std::floor(*number) || *number < lowest || *number > highest)
        throw UsageError(option.toStdString() + " needs a whole number from " + std::to_string(lowest) + " to " +
                         std::to_string(highest) + ", got \"" + text.toStdString() + "\"");
    return static_cast<int>(*number);
}

// Any finite number is accepted, with no range check here.
double parseAngle(const juce::String& option, const juce::String& text)
{
    const auto degrees = parseNumber(text);
    if (!degrees)
        throw UsageError(option.toStdString() + " needs an angle in degrees, got \"" + text.toStdString() + "\"");
    return *degrees;
}

// True when either horizontal coordinate is set by --set.
bool setsHorizontalPosition(const std::vector<ParameterSetting>& settings)
{
    for (const auto& setting : settings)
        if (setting.id == ParameterIds::panner3DX || setting.id == ParameterIds::panner3DY)
            return true;
    return false;
}
} // namespace

RenderOptions parseRenderOptions(const juce::StringArray& arguments, const juce::File& defaultPlugin,
                                 const juce::File& workingDirectory)
{
    // Each of these takes the next argument as its value. Anything else except --help, -h and
    // --list is refused, including bare file names.
    const juce::StringArray valueOptions{"--plugin",   "--in",         "--out",       "--set",   "--circle", "--hrtf",
                                         "--head-yaw", "--head-pitch", "--head-roll", "--block", "--rate"};
    RenderOptions options;
    options.plugin = defaultPlugin;
    // These record whether an option was typed, since its default value could also have been typed
    // by hand.
    bool outputGiven = false, rateGiven = false;

    for (int index = 0; index < arguments.size(); ++index)
    {
        const auto& name = arguments[index];
        // --help and --list only set flags, so later arguments are still parsed and can still
        // throw.
        if (name == "--help" || name == "-h")
        {
            options.showHelp = true;
            continue;
        }
        if (name == "--list")
        {
            options.listParameters = true;
            continue;
        }
        if (!valueOptions.contains(name))
            throw UsageError("unknown option \"" + name.toStdString() + "\"");
        // The value is the next argument taken as it is, even when it starts with "--". Only a
        // missing or empty one is refused.
        if (index + 1 >= arguments.size() || arguments[index + 1].isEmpty())
            throw UsageError(name.toStdString() + " needs a value");

        const auto& value = arguments[++index];
        // A repeated option keeps its last value, except --set, which adds one more setting each
        // time. The final else is reached only by --circle, the one value option not tested above.
        if (name == "--plugin")
            options.plugin = workingDirectory.getChildFile(value);
        else if (name == "--in")
            options.input = workingDirectory.getChildFile(value);
        else if (name == "--out")
        {
            options.output = workingDirectory.getChildFile(value);
            outputGiven = true;
        }
        else if (name == "--set")
            options.settings.push_back(parseSetting(value));
        else if (name == "--block")
            options.blockSize = parseWholeNumber(name, value, 1, 1 << 16);
        else if (name == "--rate")
        {
            options.demoSampleRate = parseWholeNumber(name, value, 8000, 384000);
            rateGiven = true;
        }
        else if (name == "--hrtf")
            options.hrtf = workingDirectory.getChildFile(value);
        else if (name.startsWith("--head-"))
        {
            // Any one of the three head options creates the angles. The other two keep the value a
            // default-constructed YawPitchRoll has.
            if (!options.headAngles)
                options.headAngles.emplace();
            auto& angles = *options.headAngles;
            (name == "--head-yaw" ? angles.yaw : name == "--head-pitch" ? angles.pitch : angles.roll) =
                parseAngle(name, value);
        }
        else
            options.circle = parseCircle(value);
    }

    // The circle drives Panner3D_X and Panner3D_Y on every block, so a --set for either would be
    // overwritten.
    if (options.circle && setsHorizontalPosition(options.settings))
        throw UsageError("--circle moves Panner3D_X and Panner3D_Y; do not --set them as well");

    if (rateGiven && !options.rendersDemo())
        throw UsageError("--rate sets the demo signal's rate; an --in file is rendered at its own");

    // The demo gets a default output path and, unless a position was given, the built-in orbit. An
    // input file with no --out is refused, unless the run only lists parameters or shows help.
    if (options.rendersDemo())
    {
        if (!outputGiven)
            options.output = workingDirectory.getChildFile("out/demo-binaural.wav");
        if (!options.circle && !setsHorizontalPosition(options.settings))
            options.circle = demoOrbit;
    }
    else if (!outputGiven && !options.listParameters && !options.showHelp)
        throw UsageError("--in needs an --out file to write");

    return options;
}

juce::String getUsageText()
{
    return "Usage: vantor-render [options]\n"
           "Renders audio through the Vantor Pocket VST3, hosted as a DAW would host it.\n"
           "With no options it renders a built-in demo orbiting the listener to out/demo-binaural.wav.\n"
           "\n"
           "  --in FILE            mono or stereo audio file to render (default: the demo signal)\n"
           "  --out FILE           WAV file to write (32-bit float; needed with --in)\n"
           "  --set ID=VALUE       set a parameter by its identifier, e.g. Panner3D_X=1.5, MasterGain=-6,\n"
           "                       OutputChannelConfig=Stereo; numbers are in the parameter's own unit\n"
           "                       (yaw, pitch and roll in radians), choices and switches by their label\n"
           "  --circle R,T         move the source group on a circle of radius R around the listener,\n"
           "                       one turn every T seconds, starting in front (negative T: other way)\n"
           "  --block N            render in blocks of N samples, as a host with that buffer size does\n"
           "                       (default 512)\n"
           "  --rate HZ            generate the demo signal at this sample rate (default 48000)\n"
           "  --hrtf FILE.sofa     render the headphone outputs with your own head-related set (an AES69\n"
           "                       SOFA file, SimpleFreeFieldHRIR) instead of the built-in one\n"
           "  --head-yaw DEG, --head-pitch DEG, --head-roll DEG\n"
           "                       hold the listener's head at this orientation on the headphone outputs,\n"
           "                       as a head tracker sends it (yaw 90: a source in front is heard on the\n"
           "                       left); the others 0; a VST3 bundle only\n"
           "  --plugin BUNDLE      the .vst3 or .lv2 bundle to load (default: the VST3 this build made)\n"
           "  --list               print the plug-in's parameters, values and labels, then stop\n"
           "  --help               print this text\n"
           "\n"
           "InputChannelConfig follows the input's channel count unless it is set. The output file has\n"
           "one channel for OutputChannelConfig=Mono, else two.\n";
}
} // namespace brisel::render
