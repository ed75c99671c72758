#pragma once
// The skin behind the whole editor: one of four drawn faces, chosen by the configuration flags
// "isDark" and "isAdvanced" and stretched over the view. Created by the editor's view factory; message
// thread only.

#include "ui/kit/View.h"

#include <array>

namespace brisel
{

class BackgroundImageView : public blueprint::View, private juce::ValueTree::Listener
{
public:
    /** configTree is the processor's configuration tree; it must outlive the view. */
    explicit BackgroundImageView(juce::ValueTree& configTree);
    ~BackgroundImageView() override;

    /** The skin the flags choose now: light or dark, simple or advanced. */
    const juce::Image& getCurrentSkin() const;

    void paint(juce::Graphics& g) override;

private:
    void valueTreePropertyChanged(juce::ValueTree&, const juce::Identifier&) override;
    void valueTreeRedirected(juce::ValueTree&) override;

    // light-simple, light-advanced, dark-simple, dark-advanced
    const std::array<juce::Image, 4> skins;
    juce::ValueTree& configTree;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(BackgroundImageView)
};

} // namespace brisel
