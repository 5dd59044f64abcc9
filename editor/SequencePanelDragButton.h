#pragma once

#include "editor/SequencePanelParts.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// "Drag MIDI": pulled away from where it was pressed, it hands the pattern to the host as a
// MIDI clip, once per press.
class SequencePanelParts::DragButton : public juce::TextButton
{
public:
    DragButton();

    // Called once per press, when the pointer has left the press point far enough.
    std::function<void()> onDragOut;

    void mouseEnter (const juce::MouseEvent& e) override; // shows the dragging hand
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;

    // The drag starts when the distance, truncated to whole units, exceeds this.
    static constexpr int dragThreshold = 4;

private:
    bool startedThisPress = false;
    bool handCursorSet = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DragButton)
};
