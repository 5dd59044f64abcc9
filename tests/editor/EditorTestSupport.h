#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "support/BareXServer.h"
#include "support/MessagePump.h"

#include <cmath>

// Helpers for tests that drive real editor components: simulated mouse events, pixel reads of
// rendered components, a repaint counter, and a real window for keyboard focus.
namespace EditorTest
{
// A left-button mouse event on a component, in its local coordinates.
// The first item of a menu, submenus included, that passes the test: its id, tick and state.
struct MenuEntry
{
    bool found = false;
    int id = 0;
    bool ticked = false, enabled = false;
};

template <typename Test>
MenuEntry findMenuEntry (const juce::PopupMenu& menu, Test&& test)
{
    for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
        if (const auto& item = it.getItem(); test (item))
            return { true, item.itemID, item.isTicked, item.isEnabled };
    return {};
}

inline juce::MouseEvent mouseEvent (juce::Component& target, juce::Point<float> position,
                                    juce::Point<float> downPosition, bool dragged = false)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position,
                             juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier),
                             juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, &target, &target, now,
                             downPosition, now, 1, dragged);
}

// Press, optional drag points, release: the sequence the component would see from the mouse.
inline void click (juce::Component& target, juce::Point<float> down, juce::Point<float> up)
{
    target.mouseDown (mouseEvent (target, down, down));
    if (up != down)
        target.mouseDrag (mouseEvent (target, up, down, true));
    target.mouseUp (mouseEvent (target, up, down, up != down));
}

// The component painted into an ARGB image over an opaque backdrop, optionally magnified so
// that thin strokes cover whole pixels.
inline juce::Image render (juce::Component& c, float scale = 1.0f, juce::Colour backdrop = juce::Colours::black)
{
    juce::Image image (juce::Image::ARGB, juce::roundToInt ((float) c.getWidth() * scale),
                       juce::roundToInt ((float) c.getHeight() * scale), true);
    juce::Graphics g (image);
    g.fillAll (backdrop);
    g.addTransform (juce::AffineTransform::scale (scale));
    c.paintEntireComponent (g, true);
    return image;
}

// Largest channel difference of two colours, alpha ignored.
inline int colourDistance (juce::Colour a, juce::Colour b)
{
    return juce::jmax (std::abs ((int) a.getRed() - (int) b.getRed()), std::abs ((int) a.getGreen() - (int) b.getGreen()),
                       std::abs ((int) a.getBlue() - (int) b.getBlue()));
}

inline juce::Colour pixelAt (const juce::Image& image, juce::Point<float> p)
{
    return image.getPixelAt ((int) std::floor (p.x), (int) std::floor (p.y));
}

// Counts the repaints a component asks for (a component repaints through its cached image when
// it has one) and paints through the component itself.
struct RepaintCounter : juce::CachedComponentImage
{
    explicit RepaintCounter (juce::Component& c) : owner (c) {}
    void paint (juce::Graphics& g) override { owner.paint (g); }
    bool invalidateAll() override { ++count; return true; }
    bool invalidate (const juce::Rectangle<int>&) override { ++count; return true; }
    void releaseResources() override {}

    juce::Component& owner;
    int count = 0;
};

// Dispatches whatever message-thread work is pending, then pauses briefly.
inline void dispatchPending()
{
    MessagePump::deliverPosted();
    juce::Thread::sleep (5);
}

// A real top-level window, so that components inside it can take the keyboard focus.
struct DesktopWindow : juce::Component
{
    explicit DesktopWindow (int width, int height)
    {
        setSize (width, height);
        setOpaque (true);
        addToDesktop (0);
        setVisible (true);
    }

    ~DesktopWindow() override { removeFromDesktop(); }

    void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::black); }

    // Waits (with a generous bound) until the window is mapped and a child can take the focus.
    bool focus (juce::Component& child)
    {
        const auto deadline = juce::Time::getMillisecondCounter() + 10000;
        while (juce::Time::getMillisecondCounter() < deadline)
        {
            child.grabKeyboardFocus();
            if (child.hasKeyboardFocus (false))
                return true;
            dispatchPending();
        }
        return false;
    }
};
} // namespace EditorTest
