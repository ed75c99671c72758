#pragma once
// The product's name in the corner of the pan area; the script lays its own transparent view over it
// to toggle the about screen. Created by the editor's view factory; message thread only.

#include "ui/kit/View.h"

namespace brisel
{

class ProductLogo : public blueprint::View
{
public:
    ProductLogo();

    void resized() override;

private:
    class ProductLogoImageComponent : public juce::ImageComponent
    {
    public:
        ProductLogoImageComponent();
    };

    ProductLogoImageComponent image;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ProductLogo)
};

} // namespace brisel
