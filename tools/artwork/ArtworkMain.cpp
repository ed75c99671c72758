// vantor-artwork: draws every image the editor embeds into a folder (resources/images by default).
// Usage: vantor-artwork [output folder] [file name ...]  (names limit the run to those images)
#include "ArtworkCatalogue.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <iostream>

// The first argument is taken relative to the working directory; any further arguments are file
// names to draw.
int main(int argc, char* argv[])
{
    juce::ScopedJuceInitialiser_GUI juce;
    const auto folder =
        juce::File::getCurrentWorkingDirectory().getChildFile(argc > 1 ? argv[1] : "resources/images");
    juce::StringArray only;
    for (int i = 2; i < argc; ++i)
        only.add(argv[i]);

    if (!folder.createDirectory())
    {
        std::cerr << "cannot create " << folder.getFullPathName() << "\n";
        return 1;
    }
    try
    {
        for (const auto& image : artwork::artworkCatalogue())
        {
            // Names are matched exactly; a name that no catalogue entry has is silently ignored.
            if (!only.isEmpty() && !only.contains(image.fileName))
                continue;
            const auto file = folder.getChildFile(image.fileName);
            juce::MemoryOutputStream png;
            // The first image that fails to encode or write stops the run with 1, and files
            // written before it are kept.
            if (!juce::PNGImageFormat().writeImageToStream(image.draw(), png) ||
                !file.replaceWithData(png.getData(), png.getDataSize()))
            {
                std::cerr << "cannot write " << file.getFullPathName() << "\n";
                return 1;
            }
            // Sizes are shown in whole KiB, rounded down.
            std::cout << image.fileName << " (" << png.getDataSize() / 1024 << " KiB)\n";
        }
    }
    catch (const std::exception& error)
    {
        // An exception from any drawing function, such as a missing embedded typeface, ends the
        // run.
        std::cerr << error.what() << "\n";
        return 1;
    }
    return 0;
}
