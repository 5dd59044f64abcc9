#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>
#include <functional>
#include <memory>
#include <utility>

// A knob or slider of the editor, handled the way players expect: a double-click returns it to
// its default (set with setDoubleClickReturnValue), Shift while dragging moves it ten times finer,
// each wheel notch and each arrow key moves it one step, Return opens its value entry. Every
// change is one gesture the host sees: a drag, a key press, a burst of wheel notches.
// A right-click or Ctrl-click opens the control's menu (when one is set) instead of moving it.
class Knob : public juce::Slider, private juce::Timer
{
public:
    // Wheel movement of one notch, a little under what the platforms send for one.
    static constexpr float wheelNotch = 0.14f;
    // A burst of wheel notches ends after this long without one.
    static constexpr int wheelBurstMs = 400;

    std::function<void()> onContextMenu;

    Knob() { setWantsKeyboardFocus (true); } // Tab reaches it; the arrows step it
    ~Knob() override { endWheelBurst(); }

    static bool isMenuClick (const juce::MouseEvent& e) noexcept
    {
        return e.mods.isPopupMenu() || e.mods.isCtrlDown();
    }

    // One step: the slider's interval, or a hundredth of its range when it has none.
    void stepBy (int steps)
    {
        const double interval = getInterval();
        const double step = interval > 0.0 ? interval : (getMaximum() - getMinimum()) / 100.0;
        setValue (juce::jlimit (getMinimum(), getMaximum(), getValue() + steps * step), juce::sendNotificationSync);
    }

    // Ends the current wheel burst's gesture now (the timer does it otherwise).
    void endWheelBurst()
    {
        stopTimer();
        wheelAmount = 0.0f;
        wheelGesture.reset();
    }

    bool isInWheelBurst() const noexcept { return wheelGesture != nullptr; }

    bool keyPressed (const juce::KeyPress& key) override
    {
        if (! isEnabled() || key.getModifiers().isAnyModifierKeyDown())
            return juce::Slider::keyPressed (key);
        if (key == juce::KeyPress::returnKey && isTextBoxEditable() && getTextBoxPosition() != NoTextBox)
        {
            showTextBox();
            return true;
        }
        int steps = 0;
        if (key == juce::KeyPress::rightKey || key == juce::KeyPress::upKey)
            steps = 1;
        else if (key == juce::KeyPress::leftKey || key == juce::KeyPress::downKey)
            steps = -1;
        if (steps == 0)
            return juce::Slider::keyPressed (key);
        const ScopedDragNotification gesture (*this);
        stepBy (steps);
        return true;
    }

    void mouseDown (const juce::MouseEvent& e) override
    {
        endWheelBurst();
        // The press, its drag and its release are the menu's: the value stays where it is.
        menuPress = onContextMenu != nullptr && isEnabled() && isMenuClick (e);
        if (! menuPress)
        {
            dragPosition = lastPosition = e.position;
            juce::Slider::mouseDown (e);
            return;
        }
        // The menu may outlive this press; call a copy, in case it replaces the handler.
        auto open = onContextMenu;
        open();
    }

    void mouseDrag (const juce::MouseEvent& e) override
    {
        if (menuPress)
            return;
        // The slider follows a pointer of its own, which Shift slows to a tenth.
        const float scale = e.mods.isShiftDown() ? 0.1f : 1.0f;
        dragPosition += (e.position - lastPosition) * scale;
        lastPosition = e.position;
        juce::Slider::mouseDrag (e.withNewPosition (dragPosition));
    }

    void mouseUp (const juce::MouseEvent& e) override
    {
        if (! std::exchange (menuPress, false))
            juce::Slider::mouseUp (e.withNewPosition (dragPosition));
    }

    void mouseDoubleClick (const juce::MouseEvent& e) override
    {
        if (! menuPress && ! isMenuClick (e))
            juce::Slider::mouseDoubleClick (e);
    }

    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override
    {
        if (! isEnabled() || e.mods.isAnyMouseButtonDown() || ! isScrollWheelEnabled())
        {
            juce::Slider::mouseWheelMove (e, wheel);
            return;
        }
        const float delta = std::abs (wheel.deltaX) > std::abs (wheel.deltaY) ? -wheel.deltaX : wheel.deltaY;
        const float amount = wheel.isReversed ? -delta : delta;
        int notches = 0;
        if (std::abs (amount) >= wheelNotch)
        {
            // A mouse wheel: each event is one notch, however far the platform says it goes.
            wheelAmount = 0.0f;
            notches = amount > 0.0f ? 1 : -1;
        }
        else
        {
            // A touch pad: small movements add up to notches.
            wheelAmount += amount;
            notches = (int) (wheelAmount / wheelNotch);
            wheelAmount -= (float) notches * wheelNotch;
        }
        if (notches != 0)
        {
            if (wheelGesture == nullptr)
                wheelGesture = std::make_unique<ScopedDragNotification> (*this);
            stepBy (notches);
        }
        if (wheelGesture != nullptr)
            startTimer (wheelBurstMs);
    }

    void mouseExit (const juce::MouseEvent& e) override
    {
        endWheelBurst();
        juce::Slider::mouseExit (e);
    }

    void focusLost (FocusChangeType cause) override
    {
        endWheelBurst();
        juce::Slider::focusLost (cause);
    }

private:
    void timerCallback() override { endWheelBurst(); }

    bool menuPress = false;
    juce::Point<float> dragPosition, lastPosition;
    float wheelAmount = 0.0f;
    std::unique_ptr<ScopedDragNotification> wheelGesture;
};
