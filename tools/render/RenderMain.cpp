// vantor-render: hosts the built Vantor Pocket VST3 the way a DAW does and renders audio through it.
// With no arguments it renders a short generated demo orbiting the listener.
#include "RenderJob.h"

#include <juce_events/juce_events.h>

#include <iostream>

int main(int argc, char* argv[])
{
    using namespace brisel::render;
    juce::ScopedJuceInitialiser_GUI juce;
    try
    {
        const auto options =
            parseRenderOptions(juce::StringArray(argv + 1, argc - 1), juce::File(VANTOR_DEFAULT_PLUGIN),
                               juce::File::getCurrentWorkingDirectory());
        if (options.showHelp)
            std::cout << getUsageText();
        else
            runRenderJob(options, std::cout, std::cerr);
        return 0;
    }
    catch (const UsageError& failure)
    {
        std::cerr << "vantor-render: " << failure.what() << " (--help lists the options)\n";
        return 2;
    }
    catch (const std::exception& failure)
    {
        std::cerr << "vantor-render: " << failure.what() << "\n";
        return 1;
    }
}
