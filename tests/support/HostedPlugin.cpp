#include "support/HostedPlugin.h"

#include <gtest/gtest.h>

namespace vantortest
{

juce::File getBuiltVst3Bundle()
{
    // The build puts the library at <bundle>/Contents/x86_64-linux/.
    return juce::File(VANTOR_VST3_BINARY_DIR).getParentDirectory().getParentDirectory();
}

juce::PluginDescription describeBuiltPlugin()
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile(found, getBuiltVst3Bundle().getFullPathName());
    if (found.size() != 1)
        throw std::runtime_error("expected one plug-in in " +
                                 getBuiltVst3Bundle().getFullPathName().toStdString());
    return *found.getFirst();
}

std::unique_ptr<juce::AudioPluginInstance> loadBuiltPlugin(double sampleRate, int blockSize)
{
    juce::VST3PluginFormat format;
    juce::String error;
    auto instance = format.createInstanceFromDescription(describeBuiltPlugin(), sampleRate, blockSize, error);
    if (instance == nullptr)
        throw std::runtime_error("cannot load the built plug-in: " + error.toStdString());
    return instance;
}

} // namespace vantortest
