#include "editor/SequencePanelDragButton.h"

namespace
{
// A hand holding something, drawn here rather than taken from the framework's dragging-hand
// cursor, whose image decoder reads outside its buffer on Linux. Made on the first hover, since
// an image cursor costs a native cursor (and, on Linux, the cursor library's setup).
namespace HandLook
{
constexpr int size = 20;
constexpr int hotSpot = 10;
constexpr float fingerWidth = 2.6f, fingerLength = 9.0f, fingerCorner = 1.3f;
constexpr float fingerX[] = { 5.0f, 8.0f, 11.0f, 14.0f };
constexpr float fingerTop[] = { 4.5f, 3.0f, 3.5f, 5.0f };
const juce::Rectangle<float> palm { 5.0f, 9.0f, 11.6f, 8.5f };
constexpr float palmCorner = 3.0f;
constexpr float thumbLength = 6.0f, thumbAngle = 0.65f, thumbX = 2.2f, thumbY = 8.4f;
constexpr float outlineWidth = 2.0f;
} // namespace HandLook

juce::MouseCursor draggingHand()
{
    using namespace HandLook;
    juce::Path hand;
    for (int i = 0; i < 4; ++i)
        hand.addRoundedRectangle (fingerX[i], fingerTop[i], fingerWidth, fingerLength, fingerCorner);
    hand.addRoundedRectangle (palm, palmCorner);
    juce::Path thumb;
    thumb.addRoundedRectangle (0.0f, 0.0f, thumbLength, fingerWidth, fingerCorner);
    thumb.applyTransform (juce::AffineTransform::rotation (thumbAngle).translated (thumbX, thumbY));
    hand.addPath (thumb);

    juce::Image image (juce::Image::ARGB, size, size, true);
    {
        juce::Graphics g (image);
        // The stroke first and the fill over it leave only the outer half of the outline.
        g.setColour (juce::Colours::black);
        g.strokePath (hand, juce::PathStrokeType (outlineWidth));
        g.setColour (juce::Colours::white);
        g.fillPath (hand);
    }
    return { image, hotSpot, hotSpot };
}
} // namespace

SequencePanelParts::DragButton::DragButton() : juce::TextButton ("Drag MIDI")
{
    setButtonText ("Drag MIDI");
    setTooltip ("Drag the current trigger pattern onto a MIDI track.");
}

void SequencePanelParts::DragButton::mouseEnter (const juce::MouseEvent& e)
{
    if (! handCursorSet)
    {
        handCursorSet = true;
        setMouseCursor (draggingHand());
    }
    juce::TextButton::mouseEnter (e);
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
