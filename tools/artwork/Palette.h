#pragma once
// The colours of the artwork: the interface script's accent colours and the two skins' neutrals.
// Constant data; any thread.

#include <juce_graphics/juce_graphics.h>

namespace artwork
{

/** Accents, as the interface script colours its values. */
namespace accent
{
inline const juce::Colour pink{0xffff9898};   // position and gain
inline const juce::Colour cyan{0xff2eceda};   // the EQ side
inline const juce::Colour yellow{0xffffe76a}; // rotation
inline const juce::Colour green{0xff95ff99};  // scale
inline const juce::Colour purple{0xffd8a7ff}; // density
inline const juce::Colour gray{0xff9aa0a8};   // unavailable
} // namespace accent

/** The neutrals of one skin. */
struct SkinPalette
{
    juce::Colour backgroundTop, backgroundBottom, panel, panelEdge, text, dimText, groove, knobBody, knobEdge,
        plate, switchOff, meterTrack, switchPlate, field;
};

inline SkinPalette darkPalette()
{
    return {juce::Colour(0xff24272c), juce::Colour(0xff17181b), juce::Colour(0xff2a2d33),
            juce::Colour(0xff40444c), juce::Colour(0xffd4d7dc), juce::Colour(0xff8d939c),
            juce::Colour(0xff0f1012), juce::Colour(0xff33373e), juce::Colour(0xff4a4f58),
            juce::Colour(0xff1f2125), juce::Colour(0xff5a5f68), juce::Colour(0xff0b0c0d),
            juce::Colour(0xff1b1d21), juce::Colour(0xff17191c)};
}

inline SkinPalette lightPalette()
{
    return {juce::Colour(0xffe6e8eb), juce::Colour(0xffd3d6da), juce::Colour(0xfff3f4f6),
            juce::Colour(0xffbfc4ca), juce::Colour(0xff2c2f34), juce::Colour(0xff5f656e),
            juce::Colour(0xff3a3d42), juce::Colour(0xff474b52), juce::Colour(0xff2f3237),
            juce::Colour(0xffe2e5e9), juce::Colour(0xffa3a9b1), juce::Colour(0xff2b2d31),
            juce::Colour(0xffe9ecef), juce::Colour(0xff34373c)};
}

/** The colour a script colour name ("pink", "yellow", ...) stands for; gray for any other name. */
inline juce::Colour accentByName(const juce::String& name)
{
    if (name == "pink")
        return accent::pink;
    if (name == "yellow")
        return accent::yellow;
    if (name == "green")
        return accent::green;
    if (name == "purple")
        return accent::purple;
    return accent::gray;
}

} // namespace artwork
