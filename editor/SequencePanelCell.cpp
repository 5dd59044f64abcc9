/*
 * Draws one step of the pattern and turns mouse input on it into selection, velocity changes and
 * rest toggles. The owner hands in a set of values through show(), and paint() works from those
 * plus the hover and drag state, without reading the parameter. A drag writes the velocity
 * parameter directly inside a change gesture and then calls back, so that the owner can hand in
 * fresh values. setStep() must come first, as drags are ignored until a parameter is set, and
 * endDrag() is the one place that closes a gesture.
 */
#include "editor/SequencePanelCell.h"

#include "editor/EditorFont.h"
#include "editor/Palette.h"

namespace
{
// The cell's look, in its own units (56 x 41 on the panel).
namespace Look
{
const juce::Colour inactiveBase { 0xFF101C25 };
const juce::Colour soundingBase { 0xFF1A3440 };
const juce::Colour restBase { 0xFF0A151E };
const juce::Colour quietTint { 0xFF254250 };
const juce::Colour idleOutline { 0xFF34505E };
const juce::Colour activeNumber { 0xFFBDCDE3 };
const juce::Colour inactiveNumber { 0xFF708490 };
const juce::Colour soundingText { 0xFFFFFFF0 };
const juce::Colour quietText { 0xFFBDCDE3 };
const juce::Colour velocityTrack { 0xFF41525F };

constexpr float hoverBrightness = 1.11f;
constexpr float playingMix = 0.38f;
constexpr float quietMix = 0.07f;
constexpr float soundingMixBase = 0.1f;
// Full velocity gives 0.1 + 127 * 0.00068, about 0.19, which stays well below the 0.38 of a
// playing step, so the playing step stands out at any velocity.
constexpr float soundingMixPerVelocity = 0.00068f;

constexpr float bodyInset = 1.0f;
constexpr float bodyCorner = 5.0f;
constexpr float outlineInset = 0.6f;
constexpr float selectedOutlineWidth = 1.4f;
constexpr float outlineWidth = 1.0f;

constexpr float playingBarInset = 6.0f;
constexpr float playingBarHeight = 3.0f;
constexpr float playingBarCorner = 1.5f;

const juce::Rectangle<float> numberArea { 6.0f, 2.0f, 22.0f, 14.0f };
constexpr float numberFontHeight = 13.0f;

constexpr float dotDiameter = 2.7f;
constexpr float dotY = 8.0f;
constexpr float firstDotFromRight = 8.0f;
constexpr float dotSpacing = 4.5f;

constexpr float mainTextX = 3.0f, mainTextY = 12.0f, mainTextHeight = 20.0f;
constexpr float mainFontHeight = 16.0f;

constexpr float barX = 6.0f, barFromBottom = 6.0f, barWidthLess = 10.0f, barHeight = 2.5f;

// A chance below 100 %, right-aligned in the top corner beside the number.
const juce::Rectangle<float> chanceArea { 24.0f, 2.0f, 29.0f, 10.0f };
constexpr float chanceFontHeight = 10.0f;
} // namespace Look

// "C♯4" for note 61: sharps with the musical sign, middle C in octave 4.
juce::String noteName (int note)
{
    return juce::MidiMessage::getMidiNoteName (note, true, true, 4).replace ("#", juce::String::charToString (0x266f));
}
} // namespace

SequencePanelParts::Cell::Cell()
{
    setTooltip ("Drag up or down for velocity. Double-click for rest or note. Dots show repeated hits.");
}

SequencePanelParts::Cell::~Cell()
{
    endDrag();
}

// The drag is ended before the pointer changes; otherwise the gesture begun on the old parameter
// would be ended on the new one. The index counts from 0, the name from 1.
void SequencePanelParts::Cell::setStep (int stepIndex, juce::RangedAudioParameter& velocityParameter)
{
    endDrag();
    index = stepIndex;
    velocity = &velocityParameter;
    setName ("Step " + juce::String (stepIndex + 1));
    repaint();
}

// Returns whether anything changed. Equal values cause no repaint, which lets the owner call this
// on every refresh.
bool SequencePanelParts::Cell::show (const Shown& values)
{
    if (values == shown)
        return false;
    shown = values;
    repaint();
    return true;
}

// Can be called at any time and any number of times: the flag is cleared first, so each begun
// gesture is ended once. dragMoved is left set, so the rest of the same press neither starts a new
// drag nor counts as a click.
void SequencePanelParts::Cell::endDrag()
{
    if (! dragging)
        return;
    dragging = false;
    if (velocity != nullptr)
        velocity->endChangeGesture();
    repaint();
}

void SequencePanelParts::Cell::mouseEnter (const juce::MouseEvent&)
{
    hovered = true;
    repaint();
}

void SequencePanelParts::Cell::mouseExit (const juce::MouseEvent&)
{
    hovered = false;
    repaint();
}

void SequencePanelParts::Cell::mouseDown (const juce::MouseEvent&)
{
    // A gesture left open (a lost mouse up) must not swallow the next one.
    endDrag();
    dragMoved = false;
}

void SequencePanelParts::Cell::mouseDrag (const juce::MouseEvent& e)
{
    if (velocity == nullptr || ! e.mods.isLeftButtonDown())
        return;

    const float dy = e.position.y - e.mouseDownPosition.y;
    if (! dragging)
    {
        // Small movements still count as a click. Once a drag has been ended in mid-press,
        // dragMoved keeps further movement from opening another gesture.
        if (std::abs (dy) < dragThreshold || dragMoved)
            return;
        dragMoved = true;
        // Selection comes before the start value is read and the gesture begins, because the owner
        // may update parameters while it selects.
        if (onSelect)
            onSelect (index);
        dragStartVelocity = juce::roundToInt (velocity->convertFrom0to1 (velocity->getValue()));
        lastSetVelocity = dragStartVelocity;
        dragging = true;
        velocity->beginChangeGesture();
    }

    // One unit of velocity per unit of movement, upwards for more since y grows downwards.
    // Starting at 100, a move of 40 up gives 140, held to 127. The distance is taken from the
    // mouse down point, so moving back there restores 100.
    const int value = juce::jlimit (0, 127, dragStartVelocity - juce::roundToInt (dy));
    // The host is told just when the whole number changes, not at each mouse event.
    if (value == lastSetVelocity)
        return;
    lastSetVelocity = value;
    velocity->setValueNotifyingHost (velocity->convertTo0to1 ((float) value));
    if (onVelocityChanged)
        onVelocityChanged();
    repaint();
}

// A plain click selects on release. After a drag the step is already selected, so only the gesture
// remains to be closed.
void SequencePanelParts::Cell::mouseUp (const juce::MouseEvent&)
{
    if (dragging || dragMoved)
    {
        endDrag();
        return;
    }
    if (onSelect)
        onSelect (index);
}

void SequencePanelParts::Cell::mouseDoubleClick (const juce::MouseEvent&)
{
    if (onDoubleClick)
        onDoubleClick (index);
}

void SequencePanelParts::Cell::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();
    const bool sounding = isSounding();
    const auto accent = (shown.selected || shown.playing) ? Palette::amber : Palette::teal;

    // A step beyond the pattern's length takes the inactive base whatever its velocity.
    auto base = ! shown.active ? Look::inactiveBase : (sounding ? Look::soundingBase : Look::restBase);
    if (hovered)
        base = base.withMultipliedBrightness (Look::hoverBrightness);

    const auto tint = sounding ? accent : Look::quietTint;
    // Share of the tint at the top edge, fading to the plain base at the bottom. Playing overrides
    // velocity; a sounding step at velocity 100 gets 0.168.
    const float mix = shown.playing ? Look::playingMix
                    : sounding     ? Look::soundingMixBase + (float) shown.velocity * Look::soundingMixPerVelocity
                                   : Look::quietMix;
    const auto body = bounds.reduced (Look::bodyInset);
    g.setGradientFill (juce::ColourGradient::vertical (base.interpolatedWith (tint, mix), body.getY(), base, body.getBottom()));
    g.fillRoundedRectangle (body, Look::bodyCorner);

    const auto outline = bounds.reduced (Look::outlineInset);
    // Selection decides the outline even while the step plays; the bar at the top still marks it
    // as playing then.
    if (shown.selected)
    {
        g.setColour (Palette::amber);
        g.drawRoundedRectangle (outline, Look::bodyCorner, Look::selectedOutlineWidth);
    }
    else
    {
        g.setColour (shown.playing ? Palette::teal : Look::idleOutline);
        g.drawRoundedRectangle (outline, Look::bodyCorner, Look::outlineWidth);
    }

    if (shown.playing)
    {
        g.setColour (Palette::amber);
        g.fillRoundedRectangle (bounds.withTrimmedLeft (Look::playingBarInset)
                                    .withTrimmedRight (Look::playingBarInset)
                                    .withHeight (Look::playingBarHeight),
                                Look::playingBarCorner);
    }

    g.setFont (EditorFont::make (Look::numberFontHeight));
    // Numbers 1, 5, 9 and so on are amber to mark groups of four, but not on inactive steps.
    g.setColour (! shown.active ? Look::inactiveNumber : (index % 4 == 0 ? Palette::amber : Look::activeNumber));
    g.drawText (juce::String (index + 1), Look::numberArea, juce::Justification::centredLeft, false);

    // Chance and repeat dots share the top right corner, and chance wins: a step with 50 % chance
    // and three repeats shows "50%" and no dots.
    if (sounding && shown.chance < 100)
    {
        g.setFont (EditorFont::make (Look::chanceFontHeight));
        g.setColour (Palette::amber);
        g.drawText (juce::String (shown.chance) + "%", Look::chanceArea, juce::Justification::centredRight, false);
    }
    else if (sounding && shown.repeats > 1)
    {
        g.setColour (Palette::teal);
        for (int r = 0; r < shown.repeats; ++r)
        {
            // Dots run from right to left: at a width of 56 their centres lie at 48, 43.5, 39 and
            // so on.
            const float cx = bounds.getWidth() - Look::firstDotFromRight - (float) r * Look::dotSpacing;
            g.fillEllipse (cx - Look::dotDiameter * 0.5f, Look::dotY - Look::dotDiameter * 0.5f, Look::dotDiameter,
                           Look::dotDiameter);
        }
    }

    const juce::Rectangle<float> mainArea { Look::mainTextX, Look::mainTextY, bounds.getWidth() - 2.0f * Look::mainTextX,
                                            Look::mainTextHeight };
    g.setFont (EditorFont::make (Look::mainFontHeight, true));
    // During a drag the velocity being set takes the place of the note name.
    if (dragging)
    {
        g.setColour (Palette::amber);
        g.drawText (juce::String (lastSetVelocity), mainArea, juce::Justification::centred, false);
    }
    else
    {
        g.setColour (sounding ? Look::soundingText : Look::quietText);
        g.drawText (shown.velocity == 0 ? juce::String ("-") : noteName (shown.note), mainArea,
                    juce::Justification::centred, false);
    }

    if (sounding)
    {
        const float trackWidth = bounds.getWidth() - Look::barWidthLess;
        const float y = bounds.getHeight() - Look::barFromBottom;
        g.setColour (Look::velocityTrack);
        g.fillRect (Look::barX, y, trackWidth, Look::barHeight);
        g.setColour (accent);
        // At a width of 56 the track is 46 wide, so velocity 64 fills about 23 of it and 127 all
        // of it.
        g.fillRect (Look::barX, y, (float) shown.velocity * trackWidth / 127.0f, Look::barHeight);
    }
}
