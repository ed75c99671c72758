// vantor-models: writes the 3-D view's compiled-in model texts into a folder (resources/models by
// default). Usage: vantor-models [output folder]
#include "ModelCatalogue.h"

#include <iostream>

int main(int argc, char* argv[])
{
    const auto folder =
        juce::File::getCurrentWorkingDirectory().getChildFile(argc > 1 ? argv[1] : "resources/models");
    if (!folder.createDirectory())
    {
        std::cerr << "cannot create " << folder.getFullPathName() << "\n";
        return 1;
    }
    for (const auto& model : models::modelCatalogue())
    {
        const auto file = folder.getChildFile(model.fileName);
        if (!file.replaceWithText(models::objText(model), false, false, "\n"))
        {
            std::cerr << "cannot write " << file.getFullPathName() << "\n";
            return 1;
        }
        std::cout << model.fileName << "\n";
    }
    return 0;
}
