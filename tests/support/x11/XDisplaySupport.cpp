/*
 * Wraps Xlib for test programs: checks DISPLAY, sets Xlib up once, injects pointer, button, wheel
 * and key events through XTest, and copies a screen area into a JUCE RGB image. Fake input goes
 * over one static connection from inputDisplay and is flushed with XSync after each call, so
 * events reach the server in call order. A capture opens and closes its own connection and
 * rescales each TrueColor channel to 0..255.
 */
#include "support/x11/XDisplaySupport.h"

#include <cstdlib>
#include <memory>

// Xlib's macros (None, Bool, Status) clash with JUCE names: include it after JUCE.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace vantortest
{

namespace
{
// Returning 0 tells Xlib the error is handled, so it does not end the process.
int ignoreXError(Display*, XErrorEvent*)
{
    return 0;
}

struct DisplayCloser
{
    void operator()(Display* display) const { XCloseDisplay(display); }
};

struct ImageDestroyer
{
    void operator()(XImage* image) const { XDestroyImage(image); }
};

/** Bit shift and width of a colour channel in a TrueColor pixel. */
struct Channel
{
    explicit Channel(unsigned long m) : mask(m)
    {
        // Shift counts the mask's trailing zero bits and max keeps the shifted mask: 0xF800 gives
        // shift 11, max 31, so a raw value 31 reads as 255.
        while (m != 0 && (m & 1) == 0)
        {
            m >>= 1;
            ++shift;
        }
        max = m;
    }

    juce::uint8 read(unsigned long pixel) const
    {
        // A zero mask leaves max 0, which reads as 0 instead of dividing by zero.
        return max == 0 ? 0 : static_cast<juce::uint8>(((pixel & mask) >> shift) * 255 / max);
    }

    unsigned long mask;
    int shift = 0;
    unsigned long max = 0;
};
} // namespace

bool hasDisplay()
{
    const auto* display = std::getenv("DISPLAY");
    return display != nullptr && *display != '\0';
}

void prepareXlib()
{
    // The static initialiser runs the setup once per process, however often this is called.
    static const bool prepared = []
    {
        XInitThreads();
        XSetErrorHandler(ignoreXError);
        return true;
    }();
    juce::ignoreUnused(prepared);
}

namespace
{
/** One connection for the fake input, kept open so the events keep their order. */
Display* inputDisplay()
{
    // Opened on the first call; if that fails the pointer stays null and every later call returns
    // null.
    static std::unique_ptr<Display, DisplayCloser> display(XOpenDisplay(nullptr));
    if (display == nullptr)
        return nullptr;
    // XTest support is queried once, on the first successful connection.
    static const bool hasXTest = []
    {
        int eventBase = 0, errorBase = 0, major = 0, minor = 0;
        return XTestQueryExtension(display.get(), &eventBase, &errorBase, &major, &minor) != 0;
    }();
    return hasXTest ? display.get() : nullptr;
}

template <typename Fake>
bool sendFake(Fake&& fake)
{
    auto* display = inputDisplay();
    if (display == nullptr)
        return false;
    fake(display);
    // Waits until the server has processed the events, with the queue kept.
    XSync(display, 0);
    return true;
}
} // namespace

bool fakePointerMove(juce::Point<int> screenPosition)
{
    // Screen -1 means the screen the pointer is on.
    return sendFake([&](Display* d) { XTestFakeMotionEvent(d, -1, screenPosition.x, screenPosition.y, CurrentTime); });
}

bool fakeLeftButton(bool down)
{
    // Button 1 is the left button; 1 presses, 0 releases.
    return sendFake([&](Display* d) { XTestFakeButtonEvent(d, 1, down ? 1 : 0, CurrentTime); });
}

bool fakeWheelNotches(int notches)
{
    // X reports the wheel as buttons 4 (away from the user) and 5 (towards), one click per notch.
    return sendFake(
        [&](Display* d)
        {
            // Zero notches sends nothing; each notch is one press and release.
            const unsigned button = notches > 0 ? 4 : 5;
            for (int i = 0; i < std::abs(notches); ++i)
            {
                XTestFakeButtonEvent(d, button, 1, CurrentTime);
                XTestFakeButtonEvent(d, button, 0, CurrentTime);
            }
        });
}

bool fakeKey(const char* keysymName, bool withShift)
{
    const auto keysym = XStringToKeysym(keysymName);
    if (keysym == NoSymbol)
        return false;
    return sendFake(
        [&](Display* d)
        {
            const auto shift = XKeysymToKeycode(d, XK_Shift_L);
            const auto key = XKeysymToKeycode(d, keysym);
            if (withShift)
                XTestFakeKeyEvent(d, shift, 1, CurrentTime);
            XTestFakeKeyEvent(d, key, 1, CurrentTime);
            XTestFakeKeyEvent(d, key, 0, CurrentTime);
            if (withShift)
                XTestFakeKeyEvent(d, shift, 0, CurrentTime);
        });
}

juce::Image captureScreenArea(juce::Rectangle<int> area)
{
    std::unique_ptr<Display, DisplayCloser> display(XOpenDisplay(nullptr));
    // An empty area returns a null image before any request to the server.
    if (display == nullptr || area.isEmpty())
        return {};

    const auto root = DefaultRootWindow(display.get());
    std::unique_ptr<XImage, ImageDestroyer> shot(
        XGetImage(display.get(), root, area.getX(), area.getY(), static_cast<unsigned>(area.getWidth()),
                  static_cast<unsigned>(area.getHeight()), AllPlanes, ZPixmap));
    if (shot == nullptr)
        return {};

    const Channel red(shot->red_mask), green(shot->green_mask), blue(shot->blue_mask);
    juce::Image image(juce::Image::RGB, area.getWidth(), area.getHeight(), false);
    juce::Image::BitmapData pixels(image, juce::Image::BitmapData::writeOnly);
    for (int y = 0; y < area.getHeight(); ++y)
        for (int x = 0; x < area.getWidth(); ++x)
        {
            // XGetPixel decodes each pixel whatever the image's depth and byte order.
            const auto pixel = XGetPixel(shot.get(), x, y);
            pixels.setPixelColour(x, y, juce::Colour(red.read(pixel), green.read(pixel), blue.read(pixel)));
        }
    return image;
}

} // namespace vantortest
