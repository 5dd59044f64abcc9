/*
 * Paints the keys from a cached picture of the scale, the tonic and the notes the engine is
 * sounding. refresh() compares the processor's present state with that cache and repaints only on
 * a difference; the drawing methods read the cache through scaleColourOf() and isLit(). Notes
 * travel the other way: mouse presses change the window's own keyboard state, and the forwarder
 * repeats them on the processor's state.
 */
#include "editor/PerformanceKeyboard.h"

#include "editor/EditorFont.h"
#include "harmony/ScaleLibrary.h"
#include "plugin/TessaryProcessor.h"

namespace
{
namespace Ink
{
const juce::Colour whiteNote { 0xffb5c3c0 };
const juce::Colour blackNote { 0xff152027 };
const juce::Colour amber { 0xffffbc79 };
const juce::Colour teal { 0xff79dbd6 };

// The white key's base gradient, top to bottom.
const juce::Colour whiteStops[] { juce::Colour (0xff949cad), juce::Colour (0xffe6ebf3), juce::Colour (0xfff9f8f6),
                                  juce::Colour (0xffdadfe9) };
// The first and last stops are given to the gradient's constructor and the middle two are added in
// a loop, so the entries 0.0 and 1.0 are not read there.
constexpr double whiteStopPositions[] { 0.0, 0.28, 0.89, 1.0 };
const juce::Colour separator { 0xff30384a };
const juce::Colour label { 0xff30384a };

const juce::Colour blackShadow { 0x4304070e };
const juce::Colour blackBody { 0xff070b12 };
const juce::Colour capTop { 0xff121927 };
const juce::Colour capBottom { 0xff3d485c };
const juce::Colour capHighlight { 0x709aa6c0 };

const juce::Colour litDot { 0xff39281b };
} // namespace Ink

// Shares of the accent colour mixed into a white key: 0 leaves the key plain, 1 would replace its
// colour entirely.
constexpr float litAmount = 0.94f;
constexpr float hoverAmount = 0.58f;
constexpr float scaleAmount = 0.26f;
constexpr float stripHeight = 3.0f;
constexpr float labelBottomSpace = 5.0f;
constexpr float labelFontHeight = 12.0f;
constexpr float blackCorner = 1.8f;
constexpr float capInset = 1.4f;
constexpr float capCorner = 1.4f;
constexpr float capBottomSpace = 5.0f;
constexpr float capBottomSpaceLit = 2.0f;
constexpr float dotHeight = 0.72f;

int truncatedChoice (const std::atomic<float>* value, int count)
{
    // A missing parameter counts as choice 0. The fraction is cut off, and the limit keeps the
    // result usable as an index: with 12 choices, 3.9 gives 3 and 12 gives 11.
    const int v = value != nullptr ? (int) value->load (std::memory_order_relaxed) : 0;
    return juce::jlimit (0, count - 1, v);
}
} // namespace

PerformanceKeyboard::PerformanceKeyboard (TessaryProcessor& p)
    : juce::MidiKeyboardComponent (onScreen, juce::MidiKeyboardComponent::horizontalKeyboard),
      processor (p),
      forwarder (p.getPerformanceKeyboardState())
{
    // onScreen lives in the first base class, so it exists before the keyboard component that
    // takes a reference to it and outlives that component too.
    onScreen.addListener (&forwarder);
    setName ("Performance keyboard");
    setScrollButtonsVisible (false);
    setOctaveForMiddleC (4);
    setVelocity (0.76f, true);
    setColour (whiteNoteColourId, Ink::whiteNote);
    setColour (blackNoteColourId, Ink::blackNote);
    setColour (keyDownOverlayColourId, Ink::amber.withAlpha (0.82f));
    setColour (mouseOverKeyOverlayColourId, Ink::teal.withAlpha (0.48f));

    auto& tree = processor.getParameters();
    tonicValue = tree.getRawParameterValue ("tonic");
    scaleValue = tree.getRawParameterValue ("scale");
    refresh();
}

PerformanceKeyboard::~PerformanceKeyboard()
{
    // Must run while the forwarder is still attached, otherwise the note-offs would stop at
    // onScreen and the processor would keep the notes held.
    for (int channel = 1; channel <= 16; ++channel)
        onScreen.allNotesOff (channel);
    onScreen.removeListener (&forwarder);
}

void PerformanceKeyboard::refresh()
{
    const int tonic = truncatedChoice (tonicValue, 12);
    const int scale = truncatedChoice (scaleValue, numScales);
    const NoteSet sounding = processor.getSoundingNotes();

    // Compared with the old shownScale, so this has to come before the cache is updated. A new
    // tonic needs no new mask, because scaleColourOf() shifts the note instead. shownScale starts
    // at -1, so the constructor's call always builds the mask.
    if (scale != shownScale)
        scaleMask = pitchClassMask (scaleLibrary()[(size_t) scale]);

    if (scale == shownScale && tonic == shownTonic && sounding.words[0] == soundingMask[0]
        && sounding.words[1] == soundingMask[1])
        return;

    shownScale = scale;
    shownTonic = tonic;
    soundingMask[0] = sounding.words[0];
    soundingMask[1] = sounding.words[1];
    repaint();
}

juce::Colour PerformanceKeyboard::scaleColourOf (int midiNote) const noexcept
{
    // Measures the note from the tonic, since bit 0 of the mask stands for the tonic itself. With
    // tonic 2, note 64 becomes 62, pitch class 2, and bit 2 decides whether it is in the scale.
    const int p = pitchClassOf (midiNote - juce::jmax (0, shownTonic));
    if (((scaleMask >> p) & 1u) == 0)
        return juce::Colours::transparentBlack;
    return p == 0 ? Ink::amber : Ink::teal;
}

bool PerformanceKeyboard::isLit (int midiNote, bool isDown) const noexcept
{
    // A pressed key lights at once, without waiting for the engine's note to arrive through
    // refresh().
    if (isDown)
        return true;
    if (midiNote < 0 || midiNote > 127)
        return false;
    // The 128 notes are spread over two 64-bit words: note 69 is word 69 >> 6 = 1, bit 69 & 63 =
    // 5. The range check above keeps the index inside the array.
    return ((soundingMask[midiNote >> 6] >> (midiNote & 63)) & 1u) != 0;
}

void PerformanceKeyboard::drawWhiteNote (int note, juce::Graphics& g, juce::Rectangle<float> area, bool isDown,
                                         bool isOver, juce::Colour, juce::Colour)
{
    using namespace juce;
    const bool lit = isLit (note, isDown);
    const Colour scaleColour = scaleColourOf (note);

    // Lit wins over hover, and hover over the scale tint.
    Colour accent = scaleColour;
    float amount = scaleAmount;
    if (lit)
    {
        accent = Ink::amber;
        amount = litAmount;
    }
    else if (isOver)
    {
        accent = Ink::teal;
        amount = hoverAmount;
    }
    // Holds for a key outside the scale that is neither lit nor hovered. Mixing in the transparent
    // colour would make the key itself partly see-through.
    if (accent.isTransparent())
        amount = 0.0f;

    ColourGradient body (Ink::whiteStops[0].interpolatedWith (accent, amount), area.getTopLeft(),
                         Ink::whiteStops[3].interpolatedWith (accent, amount), area.getBottomLeft(), false);
    for (int s = 1; s < 3; ++s)
        body.addColour (Ink::whiteStopPositions[s], Ink::whiteStops[s].interpolatedWith (accent, amount));
    g.setGradientFill (body);
    g.fillRect (area);

    g.setColour (Ink::separator);
    g.fillRect (area.withWidth (1.0f));

    // Multiples of 12 are the Cs. With middle C set to octave 4 in the constructor, note 60 reads
    // "C4".
    if (note % 12 == 0 && area.getWidth() > minLabelledKeyWidth)
    {
        g.setColour (Ink::label);
        g.setFont (EditorFont::make (labelFontHeight));
        g.drawText (MidiMessage::getMidiNoteName (note, true, true, getOctaveForMiddleC()),
                    area.withTrimmedBottom (labelBottomSpace), Justification::centredBottom, false);
    }

    drawScaleStripAndDot (g, area, scaleColour, lit);
}

void PerformanceKeyboard::drawBlackNote (int note, juce::Graphics& g, juce::Rectangle<float> area, bool isDown,
                                         bool isOver, juce::Colour)
{
    using namespace juce;
    const bool lit = isLit (note, isDown);

    g.setColour (Ink::blackShadow);
    g.fillRoundedRectangle (area.translated (0.0f, 2.0f).expanded (1.0f, 0.0f), blackCorner);
    g.setColour (Ink::blackBody);
    g.fillRoundedRectangle (area, blackCorner);

    // A lit key's cap reaches 3 units lower, which makes it look pressed: on a key 60 high it is
    // 58 instead of 55. The limits at 0 keep very small keys from giving a negative size.
    const Rectangle<float> cap (area.getX() + capInset, area.getY(), jmax (area.getWidth() - 2.0f * capInset, 0.0f),
                                jmax (area.getHeight() - (lit ? capBottomSpaceLit : capBottomSpace), 0.0f));
    const Colour bottom = lit ? Ink::amber : (isOver ? Ink::teal : Ink::capBottom);
    g.setGradientFill (ColourGradient (Ink::capTop, cap.getTopLeft(), bottom, cap.getBottomLeft(), false));
    g.fillRoundedRectangle (cap, capCorner);
    g.setColour (Ink::capHighlight);
    g.fillRect (cap.getX(), cap.getBottom() - 1.0f, cap.getWidth(), 1.0f);

    // The scale colour appears on a black key just in this strip; the cap shows only lit and
    // hover.
    drawScaleStripAndDot (g, area, scaleColourOf (note), lit);
}

void PerformanceKeyboard::drawScaleStripAndDot (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour scaleColour, bool lit)
{
    using namespace juce;
    const float x = area.getX(), y = area.getY(), w = area.getWidth(), h = area.getHeight();
    if (! scaleColour.isTransparent())
    {
        const float strip = jmin (h, stripHeight);
        g.setColour (scaleColour);
        // Inset by 1 on each side, so the strips of neighbouring keys stay apart, and never taller
        // than the key.
        g.fillRect (x + 1.0f, y + h - strip, jmax (w - 2.0f, 0.0f), strip);
    }
    if (lit)
    {
        // This is the radius: 16% of the key width, held between 1 and 3.2. A key 15 wide gets
        // 2.4, and from a width of 20 the dot stops growing.
        const float d = jlimit (1.0f, 3.2f, w * 0.16f);
        g.setColour (Ink::litDot);
        g.fillEllipse (Rectangle<float> (2.0f * d, 2.0f * d).withCentre ({ x + w * 0.5f, y + dotHeight * h }));
    }
}
