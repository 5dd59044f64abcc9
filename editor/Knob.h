#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A knob of the editor. The slider's own arrow-key handling sets the value without telling the
// host that a change begins and ends, so each handled key press is wrapped in a gesture here.
class Knob : public juce::Slider
{
public:
    bool keyPressed (const juce::KeyPress& key) override
    {
        const bool arrow = key == juce::KeyPress::leftKey || key == juce::KeyPress::rightKey
                           || key == juce::KeyPress::upKey || key == juce::KeyPress::downKey;
        if (! arrow || key.getModifiers().isAnyModifierKeyDown() || ! isEnabled())
            return juce::Slider::keyPressed (key);

        const ScopedDragNotification gesture (*this);
        return juce::Slider::keyPressed (key);
    }
};
