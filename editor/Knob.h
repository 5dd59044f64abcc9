#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <utility>

// A knob of the editor. The slider's own arrow-key handling sets the value without telling the
// host that a change begins and ends, so each handled key press is wrapped in a gesture here.
// A right-click or Ctrl-click opens the control's menu (when one is set) instead of moving it.
class Knob : public juce::Slider
{
public:
    std::function<void()> onContextMenu;

    static bool isMenuClick (const juce::MouseEvent& e) noexcept
    {
        return e.mods.isPopupMenu() || e.mods.isCtrlDown();
    }

    bool keyPressed (const juce::KeyPress& key) override
    {
        const bool arrow = key == juce::KeyPress::leftKey || key == juce::KeyPress::rightKey
                           || key == juce::KeyPress::upKey || key == juce::KeyPress::downKey;
        if (! arrow || key.getModifiers().isAnyModifierKeyDown() || ! isEnabled())
            return juce::Slider::keyPressed (key);

        const ScopedDragNotification gesture (*this);
        return juce::Slider::keyPressed (key);
    }

    void mouseDown (const juce::MouseEvent& e) override
    {
        // The press, its drag and its release are the menu's: the value stays where it is.
        menuPress = onContextMenu != nullptr && isEnabled() && isMenuClick (e);
        if (! menuPress)
        {
            juce::Slider::mouseDown (e);
            return;
        }
        // The menu may outlive this press; call a copy, in case it replaces the handler.
        auto open = onContextMenu;
        open();
    }

    void mouseDrag (const juce::MouseEvent& e) override
    {
        if (! menuPress)
            juce::Slider::mouseDrag (e);
    }

    void mouseUp (const juce::MouseEvent& e) override
    {
        if (! std::exchange (menuPress, false))
            juce::Slider::mouseUp (e);
    }

    void mouseDoubleClick (const juce::MouseEvent& e) override
    {
        if (! menuPress && ! isMenuClick (e))
            juce::Slider::mouseDoubleClick (e);
    }

private:
    bool menuPress = false;
};
