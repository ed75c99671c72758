/*
 * Paints the editor's skin under the live controls from a `ScriptLayout`, placing each panel,
 * scale, groove and caption by the bounds of the elements it frames. `drawSkin` creates an opaque
 * image of the requested size and scales window coordinates onto it, so one layout serves any
 * resolution. `Painter` holds the graphics, the layout, the two mode flags and the skin's palette.
 * `paint` fills the background, then calls the section painters, the last four only in advanced
 * mode. Sections look their elements up with `find`, which throws `std::out_of_range` when the
 * script lacks one, ending the whole drawing.
 */
#include "SkinPainter.h"

#include <cmath>

#include "ArtworkFont.h"
#include "Palette.h"
#include "ui/views/widgets/DistanceAttPlotView.h"
#include "ui/views/widgets/TranscodingQualitySlider.h"

namespace artwork
{

SkinPalette skinPalette(bool dark)
{
    return dark ? darkPalette() : lightPalette();
}

namespace
{
using Rect = juce::Rectangle<float>;
constexpr float pi = juce::MathConstants<float>::pi;

// The first element's bounds are taken as they stand; later ones are unioned in. An empty list
// gives an empty rectangle.
Rect unionOf(const std::vector<LaidOutElement>& elements)
{
    Rect area;
    for (const auto& e : elements)
        area = area.isEmpty() ? e.bounds : area.getUnion(e.bounds);
    return area;
}

class Painter
{
public:
    Painter(juce::Graphics& graphics, const ScriptLayout& l, bool isAdvanced, bool isDark)
        : g(graphics), layout(l), advanced(isAdvanced), dark(isDark), p(skinPalette(isDark))
    {
    }

    // Order matters: the background goes first, and each later section paints over earlier ones
    // wherever their areas overlap.
    void paint()
    {
        const auto window = layout.window.toFloat();
        g.setGradientFill(juce::ColourGradient(p.backgroundTop, 0.0f, 0.0f, p.backgroundBottom, 0.0f,
                                               window.getBottom(), false));
        g.fillRect(window);

        paintInput();
        paintPanAreas();
        paintOutput();
        paintPosition();
        paintAdvancedSwitch();
        if (advanced)
        {
            paintRotation();
            paintScale();
            paintAttenuation();
            paintDarkSwitch();
        }
    }

private:
    //==============================================================================
    void panel(Rect area, const juce::String& title, juce::Colour accentColour)
    {
        // A titled panel gets an accent bar and a 12-px caption in its top-left. An empty title
        // gives a bare frame, as the pan areas use.
        g.setColour(p.panel);
        g.fillRoundedRectangle(area, 8.0f);
        g.setColour(p.panelEdge);
        g.drawRoundedRectangle(area.reduced(0.5f), 8.0f, 1.0f);
        if (title.isEmpty())
            return;
        g.setColour(accentColour);
        g.fillRoundedRectangle(Rect(area.getX() + 12.0f, area.getY() + 9.0f, 3.0f, 12.0f), 1.5f);
        caption(title, Rect(area.getX() + 20.0f, area.getY() + 6.0f, area.getWidth() - 28.0f, 18.0f),
                juce::Justification::centredLeft, 12.0f, p.text);
    }

    void caption(const juce::String& text, Rect area, juce::Justification justification,
                 float height = minimumCaptionHeight + 1.0f, std::optional<juce::Colour> colour = {})
    {
        // The colour defaults to `dimText`. The height is raised to at least
        // `minimumCaptionHeight`; its default is one above that.
        g.setColour(colour.value_or(p.dimText));
        g.setFont(robotoFont(juce::jmax(height, minimumCaptionHeight)));
        g.drawText(text, area, justification, false);
    }

    void field(Rect area)
    {
        g.setColour(p.field);
        g.fillRoundedRectangle(area, 4.0f);
        g.setColour(p.panelEdge);
        g.drawRoundedRectangle(area.reduced(0.5f), 4.0f, 1.0f);
    }

    /** A knob body with its scale from start to end degrees (0 at 12 o'clock, clockwise). */
    void knob(const LaidOutElement& e, juce::Colour colour)
    {
        // The knob uses the largest square centred in its bounds, with "start" and "end" in
        // degrees. When the end is not past the start, 360 is added, so the scale runs clockwise
        // through 12 o'clock; start 225 and end 135 become 225 to 495, a 270° sweep.
        const auto square =
            e.bounds.withSizeKeepingCentre(juce::jmin(e.bounds.getWidth(), e.bounds.getHeight()),
                                           juce::jmin(e.bounds.getWidth(), e.bounds.getHeight()));
        const float size = square.getWidth();
        const auto c = square.getCentre();
        float start = e.prop("start").getFloatValue(), end = e.prop("end").getFloatValue();
        if (end <= start)
            end += 360.0f;

        // Scale: an arc with ticks, outside the body.
        juce::Path arc;
        const float r = size * 0.47f;
        arc.addCentredArc(c.x, c.y, r, r, 0.0f, start * pi / 180.0f, end * pi / 180.0f, true);
        g.setColour(colour.withAlpha(0.35f));
        g.strokePath(arc, juce::PathStrokeType(juce::jmax(1.0f, size * 0.02f)));
        const int ticks = 10;
        for (int i = 0; i <= ticks; ++i)
        {
            // Eleven ticks are spaced evenly. The direction (sin, −cos) gives 0 at 12 o'clock
            // going clockwise, the same convention as the arc. The end and middle ticks start
            // further in, at 0.40, making them longer, and the two end ticks are brighter.
            const float angle = (start + (end - start) * float(i) / ticks) * pi / 180.0f;
            const auto dir = juce::Point<float>(std::sin(angle), -std::cos(angle));
            const float inner = i == 0 || i == ticks || i == ticks / 2 ? 0.40f : 0.43f;
            g.setColour(colour.withAlpha(i == 0 || i == ticks ? 0.9f : 0.55f));
            g.drawLine(juce::Line<float>(c + dir * (size * inner), c + dir * (size * 0.47f)), 1.2f);
        }

        // The body is 76% of the square. Its shadow is shifted down by 2.5% of the size and is
        // darker on the dark skin.
        const auto body = Rect(size * 0.76f, size * 0.76f).withCentre(c);
        g.setColour(juce::Colours::black.withAlpha(dark ? 0.45f : 0.22f));
        g.fillEllipse(body.translated(0.0f, size * 0.025f).expanded(1.0f));
        g.setColour(p.knobBody);
        g.fillEllipse(body);
        g.setColour(p.knobEdge);
        g.drawEllipse(body, 1.0f);
    }

    void knobCaption(const LaidOutElement& e, const juce::String& text)
    {
        // The caption strip is 20 px wider than the knob on each side and 14 px tall, starting 1
        // px below it, so wide captions are not cut.
        caption(
            text,
            Rect(e.bounds.getX() - 20.0f, e.bounds.getBottom() + 1.0f, e.bounds.getWidth() + 40.0f, 14.0f),
            juce::Justification::centredTop);
    }

    /** The groove under a level meter, with a dB scale on the given side. */
    void meterTrack(const LaidOutElement& e, bool scaleOnLeft)
    {
        const auto groove = e.bounds.expanded(2.0f);
        g.setColour(p.meterTrack);
        g.fillRoundedRectangle(groove, 2.0f);
        // The top margin m is at most 8 px, and dB maps linearly: 0 dB at top + m, −48 dB at the
        // bottom. For a 108-px meter, m = 8 and h = 100, so −12 dB lands at top + 8 + 0.25 × 100 =
        // top + 33.
        const float m = juce::jmin(e.bounds.getHeight(), 8.0f), h = e.bounds.getHeight() - m;
        for (int db : {0, -6, -12, -24, -36, -48})
        {
            const float y = e.bounds.getY() + m + (1.0f - float(db + 48) / 48.0f) * h;
            // Ticks are 4 px long just outside the groove on the chosen side, with a 24-px label
            // beyond each tick.
            const float x0 = scaleOnLeft ? groove.getX() - 5.0f : groove.getRight() + 1.0f;
            g.setColour(db == 0 ? accent::pink : p.dimText);
            g.drawLine(x0, y, x0 + 4.0f, y, 1.0f);
            const auto label = scaleOnLeft ? Rect(x0 - 26.0f, y - 6.0f, 24.0f, 12.0f)
                                           : Rect(x0 + 6.0f, y - 6.0f, 24.0f, 12.0f);
            caption(juce::String(db), label,
                    scaleOnLeft ? juce::Justification::centredRight : juce::Justification::centredLeft,
                    minimumCaptionHeight);
        }
    }

    void faderTrack(const LaidOutElement& e)
    {
        // The slot is 4 px wide, centred, and 5 px short of the bounds at each end. Nine ticks
        // mark its eighths on both sides; ticks 0, 4 and 8 are drawn at full strength.
        const auto slot = e.bounds.withSizeKeepingCentre(4.0f, e.bounds.getHeight() - 10.0f);
        g.setColour(p.groove);
        g.fillRoundedRectangle(slot, 2.0f);
        g.setColour(accent::pink.withAlpha(0.5f));
        g.drawRoundedRectangle(slot.expanded(1.0f), 2.0f, 1.0f);
        for (int i = 0; i <= 8; ++i)
        {
            const float y = slot.getY() + slot.getHeight() * float(i) / 8.0f;
            g.setColour(p.dimText.withAlpha(i % 4 == 0 ? 1.0f : 0.5f));
            g.drawLine(slot.getX() - 7.0f, y, slot.getX() - 3.0f, y, 1.0f);
            g.drawLine(slot.getRight() + 3.0f, y, slot.getRight() + 7.0f, y, 1.0f);
        }
    }

    /** A switch plate with a toggle showing its state, exactly over the switch's hit area. */
    void switchPlate(const LaidOutElement& e, const juce::String& text, bool on, juce::Colour onColour)
    {
        const auto plate = e.bounds;
        g.setColour(p.switchPlate);
        g.fillRoundedRectangle(plate, 6.0f);
        g.setColour(p.panelEdge);
        g.drawRoundedRectangle(plate.reduced(0.5f), 6.0f, 1.0f);

        // A wide plate puts the track at its left with the text to the right; a tall plate puts
        // the track at its top with the text below. The track is 45% of the plate's short side,
        // capped at 16 px; a 120 × 32 plate gets a 14.4 × 25.9 track centred 8 + 13 px from its
        // left.
        const bool wide = plate.getWidth() >= plate.getHeight();
        const float trackHeight = juce::jmin(16.0f, (wide ? plate.getHeight() : plate.getWidth()) * 0.45f);
        const auto track =
            wide ? Rect(trackHeight * 1.8f, trackHeight)
                       .withCentre({plate.getX() + 8.0f + trackHeight * 0.9f, plate.getCentreY()})
                 : Rect(trackHeight * 1.8f, trackHeight)
                       .withCentre({plate.getCentreX(), plate.getY() + 6.0f + trackHeight * 0.5f});
        g.setColour(on ? onColour : p.switchOff);
        g.fillRoundedRectangle(track, trackHeight * 0.5f);
        // The thumb is 4 px smaller than the track's height and sits at the right end when on, at
        // the left end when off.
        const auto thumb =
            Rect(trackHeight - 4.0f, trackHeight - 4.0f)
                .withCentre({on ? track.getRight() - trackHeight * 0.5f : track.getX() + trackHeight * 0.5f,
                             track.getCentreY()});
        g.setColour(juce::Colours::white);
        g.fillEllipse(thumb);

        const auto textArea =
            wide ? plate.withTrimmedLeft(track.getRight() - plate.getX() + 4.0f).reduced(2.0f, 0.0f)
                 : plate.withTrimmedTop(track.getBottom() - plate.getY() + 2.0f).reduced(1.0f);
        caption(text, textArea, wide ? juce::Justification::centredLeft : juce::Justification::centredTop,
                minimumCaptionHeight, p.text);
    }

    void linkFrame(const LaidOutElement& e, juce::Colour colour)
    {
        // The fill and frame extend 3 px around the switch.
        g.setColour(p.field);
        g.fillRoundedRectangle(e.bounds.expanded(3.0f), 5.0f);
        g.setColour(colour.withAlpha(0.6f));
        g.drawRoundedRectangle(e.bounds.expanded(3.0f), 5.0f, 1.0f);
    }

    //==============================================================================
    void paintInput()
    {
        const auto meter = layout.find("InputLevelMeterView");
        const auto select = layout.find("InputChannelConfigSelect");
        // The panel covers the meter and the selector, grown 14 px sideways and 10 px vertically,
        // plus 24 px more at the top for the title; a negative trim grows the rectangle.
        const auto area = unionOf({meter, select}).expanded(14.0f, 10.0f).withTrimmedTop(-24.0f);
        panel(area, "INPUT", accent::pink);
        meterTrack(meter, true);
        caption("dB", Rect(meter.bounds.getX() - 30.0f, meter.bounds.getBottom() + 4.0f, 28.0f, 12.0f),
                juce::Justification::centredRight);
        // Selector and field captions sit in a 13-px strip 15 px above the element they name.
        caption("Channels", select.bounds.translated(0.0f, -15.0f).withHeight(13.0f),
                juce::Justification::centred);
        field(select.bounds);
    }

    void paintOutput()
    {
        const auto fader = layout.find("MasterGainSliderView");
        const auto meter = layout.find("OutputLevelMeterView");
        // The gain field is the one label view whose `paramId` is `MasterGain`.
        const auto gain = layout.find("GenericLabelView", "paramId", "MasterGain");
        const auto select = layout.find("OutputChannelConfigSelect");
        const auto area = unionOf({fader, meter, gain, select}).expanded(14.0f, 10.0f).withTrimmedTop(-24.0f);
        panel(area, "OUTPUT", accent::pink);
        faderTrack(fader);
        meterTrack(meter, false);
        caption("Gain dB", gain.bounds.translated(0.0f, -15.0f).withHeight(13.0f),
                juce::Justification::centred);
        field(gain.bounds);
        caption("Channels", select.bounds.translated(0.0f, -15.0f).withHeight(13.0f),
                juce::Justification::centred);
        field(select.bounds);
    }

    void paintPanAreas()
    {
        const auto left = layout.find("LeftPanAreaView").bounds;
        const auto right = layout.find("RightPanAreaView").bounds;
        // Each pan area is framed 5 px outside its bounds and filled with the groove colour. Its
        // title goes in a strip 17 px above; a right-aligned hint later shares the same strip.
        for (const auto& [area, title] : {std::pair(left, "Top view"), std::pair(right, "Perspective")})
        {
            panel(area.expanded(5.0f), {}, accent::pink);
            g.setColour(p.groove);
            g.fillRect(area);
            caption(title, Rect(area.getX(), area.getY() - 17.0f, area.getWidth(), 14.0f),
                    juce::Justification::centredLeft, 11.0f);
        }
        caption("X, Y: metres   front up", Rect(left.getX(), left.getY() - 17.0f, left.getWidth(), 14.0f),
                juce::Justification::centredRight, minimumCaptionHeight);
        caption("Drag: X, Z", Rect(right.getX(), right.getY() - 17.0f, right.getWidth(), 14.0f),
                juce::Justification::centredRight, minimumCaptionHeight);
    }

    void paintPosition()
    {
        const auto az = layout.find("AzimuthKnobView");
        const auto el = layout.find("ElevationKnobView");
        const auto radius = layout.find("RadiusKnobView");
        std::vector<LaidOutElement> members{az, el, radius};
        // The three coordinate labels are found by `paramId` and added to the union, so the panel
        // covers them as well as the knobs.
        const char* axes[] = {"Panner3D_X", "Panner3D_Y", "Panner3D_Z"};
        for (const auto* id : axes)
            members.push_back(layout.find("GenericLabelView", "paramId", id));
        const auto area =
            unionOf(members).expanded(16.0f, 6.0f).withTrimmedTop(-18.0f).withTrimmedBottom(-16.0f);
        panel(area, "POSITION", accent::pink);

        for (const auto& [knobElement, text] :
             {std::pair(az, "Azimuth \xc2\xb0"), std::pair(el, "Elevation \xc2\xb0"),
              std::pair(radius, "Distance m")})
        {
            // The knob's colour comes from its `knobColor` property through `accentByName`, so an
            // unknown name gives gray.
            knob(knobElement, accentByName(knobElement.prop("knobColor")));
            // `CharPointer_UTF8` makes the caption's bytes read as UTF-8.
            knobCaption(knobElement, juce::CharPointer_UTF8(text));
        }
        const char* names[] = {"X m", "Y m", "Z m"};
        for (int i = 0; i < 3; ++i)
        {
            const auto label = layout.find("GenericLabelView", "paramId", axes[i]);
            field(label.bounds.reduced(2.0f, 1.0f));
            caption(names[i],
                    label.bounds.translated(0.0f, label.bounds.getHeight() + 1.0f).withHeight(13.0f),
                    juce::Justification::centredTop);
        }
    }

    void paintAdvancedSwitch()
    {
        switchPlate(layout.find("AdvancedModeSwitch"), "Advanced", advanced, accent::pink);
    }

    void paintRotation()
    {
        std::vector<LaidOutElement> knobs;
        const std::pair<const char*, const char*> rotation[] = {{"Panner3D_YAW", "Yaw \xc2\xb0"},
                                                                {"Panner3D_PITCH", "Pitch \xc2\xb0"},
                                                                {"Panner3D_ROLL", "Roll \xc2\xb0"}};
        for (const auto& [id, text] : rotation)
            knobs.push_back(layout.find("KnobView", "paramId", id));
        panel(unionOf(knobs).expanded(18.0f, 8.0f).withTrimmedTop(-20.0f).withTrimmedBottom(-16.0f),
              "ROTATION", accent::yellow);
        for (size_t i = 0; i < knobs.size(); ++i)
        {
            knob(knobs[i], accent::yellow);
            knobCaption(knobs[i], juce::CharPointer_UTF8(rotation[i].second));
        }
    }

    void paintScale()
    {
        // The panel covers every scale link switch and the three knobs. The switches are looked up
        // again later for their frames.
        auto members = layout.ofType("ScaleLinkSwitch");
        const std::pair<const char*, const char*> scales[] = {
            {"Width", "Width \xc3\x97"}, {"Height", "Height \xc3\x97"}, {"Depth", "Depth \xc3\x97"}};
        for (const auto& [id, text] : scales)
            members.push_back(layout.find("KnobView", "paramId", id));
        panel(unionOf(members).expanded(18.0f, 8.0f).withTrimmedTop(-20.0f).withTrimmedBottom(-16.0f),
              "SCALE", accent::green);
        for (const auto& link : layout.ofType("ScaleLinkSwitch"))
            linkFrame(link, accent::green);
        for (const auto& [id, text] : scales)
        {
            const auto k = layout.find("KnobView", "paramId", id);
            knob(k, accent::green);
            knobCaption(k, juce::CharPointer_UTF8(text));
        }
    }

    void paintAttenuation()
    {
        const auto slider = layout.find("TranscodingQualitySlider");
        const auto density = layout.find("KnobView", "paramId", "WChannelGain");
        const auto gainSelect = layout.find("DistanceGainAttSelectView");
        const auto gainPlot = layout.find("DistanceGainAttPlotView");
        const auto link = layout.find("DistanceAttLinkSwitch");
        const auto eqSelect = layout.find("DistanceEqGainAttSelectView");
        const auto eqPlot = layout.find("DistanceEqGainAttPlotView");

        // The strip is turned about its centre: the panel holds both of its ends, the order marks go
        // beyond them and the caption under its middle.
        const auto centre = slider.bounds.getCentre();
        // The strip is turned by `turnRadians` about its centre, so its ends are placed along the
        // turned direction, each 12 px beyond half the slider's width. `Rect(lowEnd, highEnd)` is
        // the box both points span, whichever way the turn leans.
        const auto halfLength = slider.bounds.getWidth() * 0.5f + 12.0f;
        const auto along = juce::Point<float>(std::cos(brisel::TranscodingQualitySlider::turnRadians),
                                              std::sin(brisel::TranscodingQualitySlider::turnRadians));
        const auto lowEnd = centre - along * halfLength, highEnd = centre + along * halfLength;
        const auto transcoding = unionOf({density})
                                     .getUnion(Rect(lowEnd, highEnd))
                                     .expanded(18.0f, 8.0f)
                                     .withTrimmedTop(-22.0f)
                                     .withTrimmedBottom(-16.0f);
        panel(transcoding, "TRANSCODING", accent::cyan);
        // The two end labels are each centred on a 12 × 13 box at their end point.
        for (const auto& [text, end] : {std::pair{"1", lowEnd}, std::pair{"7", highEnd}})
            caption(text, Rect(12.0f, 13.0f).withCentre(end), juce::Justification::centred);
        // The caption is centred 44 px right of and 40 px below the strip's centre.
        caption("Quality (order)", Rect(110.0f, 13.0f).withCentre(centre.translated(44.0f, 40.0f)),
                juce::Justification::centred);
        knob(density, accent::purple);
        knobCaption(density, "Density dB");

        // Room above the first selector for the panel's title and then the selector's caption.
        const auto distance = unionOf({gainSelect, gainPlot, link, eqSelect, eqPlot})
                                  .expanded(16.0f, 8.0f)
                                  .withTrimmedTop(-36.0f)
                                  .withTrimmedBottom(-18.0f);
        panel(distance, "DISTANCE", accent::pink);
        for (const auto& [select, plot, text, colour] :
             {std::tuple(gainSelect, gainPlot, "Distance gain", accent::pink),
              std::tuple(eqSelect, eqPlot, "Distance EQ", accent::cyan)})
        {
            caption(text, select.bounds.translated(0.0f, -15.0f).withHeight(13.0f),
                    juce::Justification::centredLeft, 11.0f, colour);
            field(select.bounds);
            // The curve's square lies inside the view, leaving room for the handles on its edges.
            const auto curve = plot.bounds.reduced(float(brisel::DistanceAttPlotView::plotInset));
            g.setColour(p.groove);
            g.fillRoundedRectangle(curve.expanded(2.0f), 3.0f);
            g.setColour(colour.withAlpha(0.5f));
            g.drawRoundedRectangle(curve.expanded(2.0f), 3.0f, 1.0f);
            // "Start", "distance m" and "End" share one strip 7 px under the curve, told apart
            // only by their justification.
            const auto under = Rect(curve.getX(), curve.getBottom() + 7.0f, curve.getWidth(), 13.0f);
            caption("Start", under, juce::Justification::centredLeft);
            caption("distance m", under, juce::Justification::centred);
            caption("End", under, juce::Justification::centredRight);
        }
        linkFrame(link, accent::pink);
        caption("Link",
                Rect(link.bounds.getRight() + 6.0f, link.bounds.getY(), 40.0f, link.bounds.getHeight()),
                juce::Justification::centredLeft);
    }

    void paintDarkSwitch() { switchPlate(layout.find("DarkModeSwitch"), "Dark", dark, accent::cyan); }

    // References: the `Painter` must not outlive the `Graphics` or the layout it was built with.
    juce::Graphics& g;
    const ScriptLayout& layout;
    const bool advanced, dark;
    // The palette is chosen once, in the constructor, from the dark flag.
    const SkinPalette p;
};
} // namespace

// The image is RGB with no alpha, since the skin is the bottom layer. The transform maps layout
// window pixels onto the image; an 800-px-wide window drawn into a 1600-px image is scaled by 2.
juce::Image drawSkin(const ScriptLayout& layout, bool advanced, bool dark, juce::Point<int> imageSize)
{
    juce::Image image(juce::Image::RGB, imageSize.x, imageSize.y, true, juce::SoftwareImageType());
    juce::Graphics g(image);
    g.addTransform(juce::AffineTransform::scale(float(imageSize.x) / float(layout.window.getWidth()),
                                                float(imageSize.y) / float(layout.window.getHeight())));
    Painter(g, layout, advanced, dark).paint();
    return image;
}

} // namespace artwork
