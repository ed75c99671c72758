// The transcoding slider, the gain fader, the link switches and the attenuation plot in a real window
// with synthesized mouse and wheel events, on the real state controller.
#include "WidgetFixture.h"
#include "ui/views/widgets/DistanceAttLinkSwitch.h"
#include "ui/views/widgets/DistanceAttPlotView.h"
#include "ui/views/widgets/MasterGainSliderView.h"
#include "ui/views/widgets/ScaleLinkSwitch.h"
#include "ui/views/widgets/TranscodingQualitySlider.h"

#include <cmath>

using namespace brisel;
using namespace vantortest;

namespace
{

// Owns a widget and the window that shows it. The window is declared after the widget, so it is
// destroyed first and leaves the desktop while the widget still exists.
template <typename Widget>
struct Opened
{
    std::unique_ptr<Widget> widget;
    std::unique_ptr<WidgetWindow> window;
};

template <typename Widget, typename... Args>
Opened<Widget> open(int width, int height, Args&&... args)
{
    Opened<Widget> opened{std::make_unique<Widget>(std::forward<Args>(args)...), nullptr};
    opened.window = std::make_unique<WidgetWindow>(*opened.widget, width, height);
    // One off-screen paint, so the views apply their script props before a test inspects or clicks
    // them.
    opened.window->paint();
    return opened;
}

/** The slider turns itself within its parent: it sits in a plain container window. */
struct SliderTest : WidgetFixture
{
    // The slider's bounds are set inside the container before the window opens. The window then
    // sizes only the container, to 300 x 200, and the slider keeps its 180 x 27 at (60, 80).
    void open()
    {
        slider = std::make_unique<TranscodingQualitySlider>(controller);
        container.addAndMakeVisible(*slider);
        slider->setBounds(60, 80, 180, 27);
        window = std::make_unique<WidgetWindow>(container, 300, 200);
    }

    /** A point of the strip's own (turned) coordinates, in the window. */
    juce::Point<float> onStrip(juce::Point<float> p)
    {
        // The image carries the turn, so a point on it maps rotated into the container. The
        // container fills the window from (0, 0).
        return container.getLocalPoint(&const_cast<SliderImageComponent&>(slider->getImage()), p);
    }

    void dragAlongStrip(juce::Point<float> offset)
    {
        // The middle of a 180 x 27 strip, in its unturned coordinates.
        const juce::Point<float> middle(90, 13);
        window->drag(onStrip(middle), onStrip(middle + offset));
    }

    juce::Component container;
    std::unique_ptr<TranscodingQualitySlider> slider;
    std::unique_ptr<WidgetWindow> window;
};
} // namespace

TEST_F(SliderTest, DragsWholeOrdersAlongTheStrip)
{
    automate(ParameterIds::inputChannelConfig, 1.0f);
    automate(ParameterIds::outputChannelConfig, 1.0f); // stereo to stereo: the order applies
    struct Case
    {
        juce::Point<float> offset;
        int expected;
    };
    // Along the strip each pixel moves the order by 0.033 (61 px gives 2.013). Downward across it
    // each pixel moves the order by -0.033. The result rounds to the nearest whole order.
    const Case cases[] = {
        {{61, 0}, 7},   // 5 + 2.013, to the nearest order
        {{15, 0}, 5},   // 5 + 0.495: within half a step the order stays, however the pointer jitters
        {{16, 0}, 6},   // 5 + 0.528
        {{0, 10}, 5},   // 5 - 0.33
        {{0, 16}, 4},   // 5 - 0.528: down as far as up
        {{-200, 0}, 1}, // the parameter's range limits it
    };
    open();
    EXPECT_TRUE(slider->isTransformed()) << "turned by -40 degrees";
    for (const auto& c : cases)
    {
        // Each case starts from order 5 with an empty host record, so the gesture counts below
        // belong to this drag alone.
        automate(ParameterIds::transcodingOrder, 5.0f);
        host.clear();
        dragAlongStrip(c.offset);
        EXPECT_EQ(controller.getRangedParameterIntValue(ParameterIds::transcodingOrder), c.expected)
            << c.offset.toString();
        // One drag opens and closes exactly one gesture, however many one-pixel steps it moves
        // through.
        EXPECT_EQ(host.gesturesBegun(ParameterIds::transcodingOrder), 1);
        EXPECT_EQ(host.gesturesEnded(ParameterIds::transcodingOrder), 1);
        // The image learns of the new value on a later message, so the queue is flushed before its
        // shown order is checked.
        flushMessageQueue();
        EXPECT_EQ(slider->getImage().getShownOrder(), c.expected);
    }
}

TEST_F(SliderTest, WhileTheOrderDoesNotApplyOnlyTheWheelMovesIt)
{
    automate(ParameterIds::inputChannelConfig, 1.0f); // stereo input, binaural output
    automate(ParameterIds::transcodingOrder, 4.0f);
    open();
    EXPECT_EQ(slider->getImage().getShownOrder(), 0) << "shows the disabled strip";
    // With binaural output a drag leaves the order at 4. A wheel delta of 1.0 still moves it by
    // two orders, from 4 to 6.
    dragAlongStrip({70, 0});
    EXPECT_EQ(controller.getRangedParameterIntValue(ParameterIds::transcodingOrder), 4);
    window->wheel(onStrip({90, 13}), 1.0f);
    EXPECT_EQ(controller.getRangedParameterIntValue(ParameterIds::transcodingOrder), 6);

    // Stereo output makes the order apply again, and the strip shows the 6 that the wheel set
    // while it was disabled.
    automate(ParameterIds::outputChannelConfig, 1.0f);
    EXPECT_EQ(slider->getImage().getShownOrder(), 6);
}

//==============================================================================
using FaderTest = WidgetFixture;

TEST_F(FaderTest, HandleTopFollowsTheGain)
{
    auto fader = open<MasterGainSliderView>(40, 300, controller);
    auto& slider = fader.widget->getSlider();
    // A top of 261 means v = 0 at -20 dB and a top of 0 means v = 1 at 12 dB. 0 dB lands at v of
    // about 0.63, since 261 x 0.37 rounds to 97.
    const std::pair<float, int> cases[] = {{-20.0f, 261}, {12.0f, 0}, {0.0f, 97}}; // 0.87 x 300 x (1 - v)
    for (const auto& [decibels, top] : cases)
    {
        automate(ParameterIds::masterGain, decibels);
        // Called directly so the handle moves now, without waiting for the slider's timer.
        slider.timerCallback();
        EXPECT_EQ(slider.getHandle().getY(), top) << decibels;
    }
    EXPECT_EQ(slider.getHandle().getHeight(), 45);
}

TEST_F(FaderTest, DragUpRaisesCommandClickRestoresAndTheWheelSteps)
{
    auto fader = open<MasterGainSliderView>(40, 300, controller);
    auto& slider = fader.widget->getSlider();
    // Places the handle for the current gain before its centre is read.
    slider.timerCallback();
    const auto onHandle = slider.getHandle().getBounds().getCentre().toFloat();
    fader.window->click(onHandle);
    EXPECT_EQ(host.totalGesturesBegun(), 0) << "a plain click changes nothing";

    fader.window->drag(onHandle, onHandle - juce::Point<float>(0, 20));
    EXPECT_NEAR(ranged(ParameterIds::masterGain), 3.0f, 1e-4f); // 20 x 0.15 dB
    EXPECT_EQ(host.gesturesBegun(ParameterIds::masterGain), 1);

    // The handle moved with the drag, so it is placed again before the command-click aims at it.
    // That click resets the gain to 0 dB as a gesture of its own.
    slider.timerCallback();
    fader.window->click(slider.getHandle().getBounds().getCentre().toFloat(), command);
    EXPECT_FLOAT_EQ(ranged(ParameterIds::masterGain), 0.0f);
    EXPECT_EQ(host.gesturesBegun(ParameterIds::masterGain), 2);
    EXPECT_EQ(host.gesturesEnded(ParameterIds::masterGain), 2);

    // The wheel acts anywhere on the fader, here near its bottom and far from the handle. A delta
    // of 1.0 moves the gain by 3 dB.
    fader.window->wheel({20, 290}, 1.0f); // up raises
    EXPECT_NEAR(ranged(ParameterIds::masterGain), 3.0f, 1e-4f);
    fader.window->wheel(slider.getHandle().getBounds().getCentre().toFloat(), -1.0f); // over the handle too
    EXPECT_NEAR(ranged(ParameterIds::masterGain), 0.0f, 1e-4f);
    // The drag and the command-click make two gestures, and each wheel event adds one more.
    EXPECT_EQ(host.gesturesBegun(ParameterIds::masterGain), 4);
}

//==============================================================================
namespace
{
struct LinkTest : WidgetFixture
{
    void setScales(float width, float height, float depth)
    {
        automate(ParameterIds::width, width);
        automate(ParameterIds::height, height);
        automate(ParameterIds::depth, depth);
    }

    // Sets all three links and turns on exactly those whose ids are listed. Ids are compared by
    // address, so callers must pass the ParameterIds objects themselves.
    void setLinks(std::initializer_list<const juce::String*> on)
    {
        for (const auto* id :
             {&ParameterIds::widthHeightLink, &ParameterIds::heightDepthLink, &ParameterIds::depthWidthLink})
            automate(*id, std::find(on.begin(), on.end(), id) != on.end() ? 1.0f : 0.0f);
    }

    // Reads the links as a string of 0 and 1 in the order WH, HD, DW. For example, "101" means
    // width-height and depth-width are on.
    juce::String linksOn() const
    {
        juce::String on;
        for (const auto* id :
             {&ParameterIds::widthHeightLink, &ParameterIds::heightDepthLink, &ParameterIds::depthWidthLink})
            on << (controller.getBoolParameterValue(*id) ? "1" : "0");
        return on;
    }
};
} // namespace

TEST_F(LinkTest, ScaleLinkOutcomes)
{
    const auto* wh = &ParameterIds::widthHeightLink;
    const auto* hd = &ParameterIds::heightDepthLink;
    const auto* dw = &ParameterIds::depthWidthLink;
    struct Case
    {
        const char* name;
        std::initializer_list<const juce::String*> before;
        const juce::String* clicked;
        const char* linksAfter;     // WH, HD, DW
        float width, height, depth; // from 2, 1, 0.5
    };
    // Two links on imply the third, so turning on a second link turns on all three. Turning one
    // off from all three leaves none, but from two set by the host, turning one off keeps the
    // other. Turning a link off never changes the scales.
    const Case cases[] = {
        {"none, on WidthHeight", {}, wh, "100", 2, 2, 0.5f},
        {"none, on HeightDepth", {}, hd, "010", 2, 0.5f, 0.5f},
        {"none, on DepthWidth", {}, dw, "001", 2, 1, 2},
        {"one, on a second", {wh}, hd, "111", 2, 2, 2},
        {"all, one off", {wh, hd, dw}, dw, "000", 2, 1, 0.5f},
        {"one, off again", {hd}, hd, "000", 2, 1, 0.5f},
        {"two from the host, on the third", {wh, hd}, dw, "111", 2, 2, 2},
        {"two from the host, one off", {wh, dw}, wh, "001", 2, 1, 2},
    };
    for (const auto& c : cases)
    {
        setLinks(c.before);
        setScales(2.0f, 1.0f, 0.5f);
        // A fresh switch for each case. Its paramId is given as a property, and the paint applies
        // it before the click.
        auto link = open<ScaleLinkSwitch>(40, 40, controller);
        link.widget->setProperty("paramId", *c.clicked);
        link.window->paint();
        link.window->click(link.window->centre());
        EXPECT_EQ(linksOn(), c.linksAfter) << c.name;
        EXPECT_FLOAT_EQ(ranged(ParameterIds::width), c.width) << c.name;
        EXPECT_FLOAT_EQ(ranged(ParameterIds::height), c.height) << c.name;
        EXPECT_FLOAT_EQ(ranged(ParameterIds::depth), c.depth) << c.name;
        // Refreshes the image, which should then match the clicked link's parameter.
        link.widget->timerCallback();
        EXPECT_EQ(link.widget->getImage().isOn(), controller.getBoolParameterValue(*c.clicked)) << c.name;
    }
}

TEST_F(LinkTest, BeforeItsParameterIsNamedASwitchDoesNothing)
{
    // No property and no paint here, so the switch never receives a parameter id.
    auto link = std::make_unique<ScaleLinkSwitch>(controller);
    WidgetWindow window(*link, 40, 40);
    window.click(window.centre());
    EXPECT_EQ(linksOn(), "000");
    EXPECT_EQ(host.totalGesturesBegun(), 0);
}

TEST_F(LinkTest, DistanceLinkCopiesTheGainSettingsOnlyWhenTurnedOn)
{
    automate(ParameterIds::distanceGainAttCurve, 1.0f); // "Linear"
    automate(ParameterIds::distanceGainAttStart, 0.5f);
    automate(ParameterIds::distanceGainAttEnd, 8.0f);
    auto link = open<DistanceAttLinkSwitch>(40, 40, controller);
    // Here the id is set directly through setParamId rather than through a painted property.
    link.widget->setParamId(ParameterIds::distanceAttLink);
    link.window->click(link.window->centre());
    EXPECT_TRUE(controller.getBoolParameterValue(ParameterIds::distanceAttLink));
    EXPECT_EQ(controller.getTextParameterValue(ParameterIds::distanceEqGainAttCurve), "Linear");
    EXPECT_FLOAT_EQ(ranged(ParameterIds::distanceEqGainAttStart), 0.5f);
    EXPECT_NEAR(ranged(ParameterIds::distanceEqGainAttEnd), 8.0f, 1e-5f);

    // The gain end changes to 3 while linked and then the link turns off. The EQ end keeps 8, so
    // neither step carries the new value across.
    automate(ParameterIds::distanceGainAttEnd, 3.0f);
    link.window->click(link.window->centre());
    EXPECT_FALSE(controller.getBoolParameterValue(ParameterIds::distanceAttLink));
    EXPECT_NEAR(ranged(ParameterIds::distanceEqGainAttEnd), 8.0f, 1e-5f);
}

//==============================================================================
namespace
{
struct PlotTest : WidgetFixture
{
    // Walks every path element and checks its first point. A NaN or infinite coordinate from a
    // degenerate curve fails the check.
    static bool isFinite(const juce::Path& path)
    {
        for (juce::Path::Iterator i(path); i.next();)
            if (!std::isfinite(i.x1) || !std::isfinite(i.y1))
                return false;
        return true;
    }

    static juce::Point<float> centreOf(juce::Component& c) { return c.getBounds().getCentre().toFloat(); }

    /** The curve's unit square in a 195 x 100 plot: inset so the edge handles lie inside the view. */
    static constexpr float inset = DistanceAttPlotView::plotInset;
    static constexpr float curveWidth = 195.0f - 2.0f * inset, curveHeight = 100.0f - 2.0f * inset;
};
} // namespace

TEST_F(PlotTest, DraggingTheStartPastTheEndStopsJustBelowIt)
{
    automate(ParameterIds::distanceGainAttEnd, 3.0f);
    auto plot = open<DistanceAttPlotView>(195, 100, controller, false);
    auto& start = plot.widget->getStartHandle();
    EXPECT_EQ(start.getWidth(), 12);
    // Positions run from 0 at the left edge to 5.196152 at the right edge, so start 1 sits at 1 /
    // 5.196152 of the curve width.
    EXPECT_NEAR(centreOf(start).x, inset + curveWidth / 5.196152f, 1.0f); // start 1, on the top edge
    EXPECT_NEAR(centreOf(start).y, inset, 1.0f);

    const auto from = centreOf(start);
    plot.window->drag(from, from + juce::Point<float>(150, 0)); // 1 + 150 x 0.033 is beyond 3
    const auto end = ranged(ParameterIds::distanceGainAttEnd);
    // The start stops 0.0001 below the end, not on it.
    EXPECT_FLOAT_EQ(ranged(ParameterIds::distanceGainAttStart), end - 0.0001f);
    EXPECT_EQ(host.gesturesBegun(ParameterIds::distanceGainAttStart), 1);
    EXPECT_EQ(host.gesturesEnded(ParameterIds::distanceGainAttStart), 1);
}

TEST_F(PlotTest, AnEndBeyondThePlotSitsOnTheRightEdge)
{
    automate(ParameterIds::distanceGainAttEnd, 20.0f);
    auto plot = open<DistanceAttPlotView>(195, 100, controller, false);
    const auto end = centreOf(plot.widget->getEndHandle());
    // An end of 20 lies past the plot's 5.196152, so the handle sits on the right edge. Its height
    // there follows the gain factor at that distance.
    EXPECT_NEAR(end.x, inset + curveWidth, 1.0f);
    const auto factor = controller.getGainAttenByPos({5.196152, 0.0, 0.0});
    EXPECT_NEAR(end.y, inset + (1.0f - factor) * curveHeight, 1.0f);
}

TEST_F(PlotTest, EveryPixelOfAHandleOnTheTopOrRightEdgeTakesTheMouse)
{
    // The start on the top edge; the end beyond the plot, on the right edge; the curve "Linear", so
    // the end's curve point would lie in the bottom-right corner.
    automate(ParameterIds::distanceGainAttCurve, 1.0f);
    automate(ParameterIds::distanceGainAttEnd, 20.0f);
    auto plot = open<DistanceAttPlotView>(195, 100, controller, false);
    for (auto* handle : {&plot.widget->getStartHandle(), &plot.widget->getEndHandle()})
    {
        const auto bounds = handle->getBounds();
        EXPECT_TRUE(plot.widget->getLocalBounds().contains(bounds)) << bounds.toString();
        // Every pixel of each handle must hit-test to the handle itself, and not to the plot or a
        // sibling. The first failure stops the loop.
        for (int y = bounds.getY(); y < bounds.getBottom(); ++y)
            for (int x = bounds.getX(); x < bounds.getRight(); ++x)
                ASSERT_EQ(plot.widget->getComponentAt(x, y), handle) << x << ", " << y;
    }

    // A drag from the part that lay outside the view before moves the start as from its middle.
    const auto start = plot.widget->getStartHandle().getBounds();
    const auto above = juce::Point<float>(float(start.getCentreX()), float(start.getY()) + 1.0f);
    plot.window->drag(above, above + juce::Point<float>(30, 0));
    EXPECT_NEAR(ranged(ParameterIds::distanceGainAttStart), 1.99f, 1e-4f); // 1 + 30 x 0.5 x 0.066
}

TEST_F(PlotTest, OffHidesTheHandlesAlsoOnAPlotMadeWhileTheCurveIsOff)
{
    automate(ParameterIds::distanceGainAttCurve, 0.0f); // "Off" before the plot exists
    auto plot = open<DistanceAttPlotView>(195, 100, controller, false);
    EXPECT_FALSE(plot.widget->getStartHandle().isVisible()) << "the advanced panel opened again";
    EXPECT_FALSE(plot.widget->getEndHandle().isVisible());
    // Off: along the top edge and down the right edge.
    const auto bounds = plot.widget->getPlot().getCurvePath().getBounds();
    // The path is in unit coordinates, so the Off shape spans the whole 1 x 1 square.
    EXPECT_EQ(bounds, juce::Rectangle<float>(0, 0, 1, 1));

    automate(ParameterIds::distanceGainAttCurve, 1.0f);
    EXPECT_TRUE(plot.widget->getStartHandle().isVisible());
    EXPECT_TRUE(plot.widget->getEndHandle().isVisible());
    automate(ParameterIds::distanceGainAttCurve, 0.0f);
    EXPECT_FALSE(plot.widget->getStartHandle().isVisible());
    EXPECT_FALSE(plot.widget->getEndHandle().isVisible());
}

TEST_F(PlotTest, WheelAndResetMayPutTheStartAtTheEndAndTheCurveStaysAStep)
{
    automate(ParameterIds::distanceGainAttEnd, 1.5f);
    auto plot = open<DistanceAttPlotView>(195, 100, controller, false);
    auto& start = plot.widget->getStartHandle();
    // The wheel sets the start alone, past the end: 1 + 2 x 2.
    plot.window->wheel(centreOf(start), 2.0f);
    EXPECT_GE(ranged(ParameterIds::distanceGainAttStart), ranged(ParameterIds::distanceGainAttEnd));
    flushMessageQueue();
    EXPECT_TRUE(isFinite(plot.widget->getPlot().getCurvePath()));
    // The start (5) now lies past the end (1.5), and the gain becomes a hard step. It is 1 up to
    // the start and 0 just beyond it, while the curve path stays finite.
    EXPECT_FLOAT_EQ(controller.getGainAttenByPos({1.0, 0.0, 0.0}), 1.0f);
    EXPECT_FLOAT_EQ(controller.getGainAttenByPos({5.0, 0.0, 0.0}), 1.0f);
    EXPECT_FLOAT_EQ(controller.getGainAttenByPos({5.1, 0.0, 0.0}), 0.0f);

    // Start and end both at 0 (a command-click resets the end to its default, so set it as a host).
    automate(ParameterIds::distanceGainAttEnd, 0.0f);
    automate(ParameterIds::distanceGainAttStart, 0.0f);
    EXPECT_TRUE(isFinite(plot.widget->getPlot().getCurvePath()));
    EXPECT_TRUE(std::isfinite(controller.getGainAttenByPos({0.0, 0.0, 0.0})));

    // Called directly so the end handle sits at its new value of 0 before the command-click aims
    // at it.
    plot.widget->updateHandlePosition();
    plot.window->click(centreOf(plot.widget->getEndHandle()), command);
    EXPECT_NEAR(ranged(ParameterIds::distanceGainAttEnd), 5.7157674f, 1e-5f);
}
