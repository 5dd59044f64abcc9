#include "editor/SequencePanelDragButton.h"

SequencePanelParts::DragButton::DragButton() : juce::TextButton ("Drag MIDI")
{
    setButtonText ("Drag MIDI");
    setTooltip ("Drag the current trigger pattern onto a MIDI track.");
    setMouseCursor (juce::MouseCursor::DraggingHandCursor);
}

void SequencePanelParts::DragButton::mouseDown (const juce::MouseEvent& e)
{
    startedThisPress = false;
    juce::TextButton::mouseDown (e);
}

void SequencePanelParts::DragButton::mouseDrag (const juce::MouseEvent& e)
{
    juce::TextButton::mouseDrag (e);
    if (startedThisPress || ! e.mods.isLeftButtonDown())
        return;
    if ((int) e.position.getDistanceFrom (e.mouseDownPosition) <= dragThreshold)
        return;
    startedThisPress = true;
    if (onDragOut)
        onDragOut();
}
