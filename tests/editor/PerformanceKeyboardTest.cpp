/*
 * Renders the keyboard to an image and compares single pixels with colours worked out
 * independently here, then presses keys with synthetic mouse events and watches the processor's
 * keyboard state. The fixture ties one keyboard to one processor: MIDI is played in blocks,
 * refresh() brings the keyboard up to date, and only then is an image taken. An image is a
 * snapshot, so a new one is rendered after a change. The last test builds its own objects because
 * it needs to control when they are destroyed.
 */
#include "editor/PerformanceKeyboard.h"
#include "harmony/ScaleLibrary.h"
#include "support/ProcessorHarness.h"
#include "tests/editor/EditorTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using EditorTest::colourDistance;

constexpr int lowest = 48, highest = 72; // C3 to C5: 15 white keys
constexpr int whiteKeys = 15;
constexpr int keyboardHeight = 62;

// The white key's base gradient, each stop moved toward an accent by an amount.
juce::Colour whiteKeyColour (float position, juce::Colour accent, float amount)
{
    const juce::Colour stops[] { juce::Colour (0xff949cad), juce::Colour (0xffe6ebf3), juce::Colour (0xfff9f8f6),
                                 juce::Colour (0xffdadfe9) };
    // The gradient runs from y 0 to y 1, so a position is simply a fraction of the key's height.
    // Each stop is tinted before the gradient is built; an amount of 0 leaves the base colours and
    // 1 would give the pure accent.
    juce::ColourGradient g (stops[0].interpolatedWith (accent, amount), 0.0f, 0.0f,
                            stops[3].interpolatedWith (accent, amount), 0.0f, 1.0f, false);
    g.addColour (0.28, stops[1].interpolatedWith (accent, amount));
    g.addColour (0.89, stops[2].interpolatedWith (accent, amount));
    return g.getColourAtPosition (position);
}

struct KeyboardFixture : testing::Test
{
    KeyboardFixture() { layOut (40.0f); }

    void layOut (float keyWidth)
    {
        keyboard.setAvailableRange (lowest, highest);
        keyboard.setKeyWidth (keyWidth);
        // The width is rounded up to whole pixels so that the last key is not cut off: 15 keys of
        // 40 give 600.
        keyboard.setSize ((int) std::ceil (keyWidth * whiteKeys), keyboardHeight);
        keyboard.setVisible (true);
    }

    // Puts one message at the start of a block of 256 samples and processes it, so successive
    // calls reach the processor in order, one block apart.
    void play (const juce::MidiMessage& m)
    {
        juce::MidiBuffer midi;
        midi.addEvent (m, 0);
        h.block (256, midi);
    }

    // A pixel of a white key, below the black keys and clear of its left line and label.
    juce::Colour whiteKeyPixel (const juce::Image& image, int note, int row) const
    {
        const auto r = keyboard.getRectangleForKey (note);
        // On a key 40 wide this is 7 pixels in from the left edge: 15 percent is 6, plus 1.
        return image.getPixelAt ((int) (r.getX() + r.getWidth() * 0.15f) + 1, row);
    }

    // Uses the centre of the pixel row, as the renderer does: row 50 of 62 gives 50.5 / 62, about
    // 0.81, which lies between the stops at 0.28 and 0.89.
    static float rowPosition (int row) { return ((float) row + 0.5f) / (float) keyboardHeight; }

    // Must stay above the keyboard, which is built from this processor. Members are destroyed in
    // reverse order, so the keyboard goes first.
    ProcessorHarness h;
    PerformanceKeyboard keyboard { *h.processor };
};

TEST_F (KeyboardFixture, ANoteHeldOnlyByTheSustainPedalIsLitUntilReleased)
{
    const int note = 60;
    const int row = 50; // below the black keys
    const juce::Colour amber (0xffffbc79), teal (0xff79dbd6);

    play (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100));
    // The pedal has to be down before the note-off arrives, or the note would end with the key.
    play (juce::MidiMessage::controllerEvent (1, 64, 127));
    play (juce::MidiMessage::noteOff (1, note));
    ASSERT_TRUE (h.processor->getSoundingNotes().contains (note)) << "the pedal holds the note";
    // The mask 0xffff covers all 16 channels. With no key down in this state, the light checked
    // below can only come from the sounding notes.
    ASSERT_FALSE (h.processor->getPerformanceKeyboardState().isNoteOnForChannels (0xffff, note));

    keyboard.refresh();
    auto image = EditorTest::render (keyboard);
    EXPECT_LE (colourDistance (whiteKeyPixel (image, note, row), whiteKeyColour (rowPosition (row), amber, 0.94f)), 3);
    const auto key = keyboard.getRectangleForKey (note);
    const juce::Point<float> dot (key.getCentreX(), key.getY() + 0.72f * key.getHeight());
    EXPECT_LE (colourDistance (EditorTest::pixelAt (image, dot), juce::Colour (0xff39281b)), 3) << "lit dot";

    play (juce::MidiMessage::controllerEvent (1, 64, 0));
    ASSERT_FALSE (h.processor->getSoundingNotes().contains (note));
    keyboard.refresh();
    image = EditorTest::render (keyboard);
    // C is in the default D minor: back to the faint scale tint, and no dot.
    EXPECT_LE (colourDistance (whiteKeyPixel (image, note, row), whiteKeyColour (rowPosition (row), teal, 0.26f)), 3);
    EXPECT_GT (colourDistance (EditorTest::pixelAt (image, dot), juce::Colour (0xff39281b)), 60) << "no dot";
}

TEST_F (KeyboardFixture, KeysShowTheirPlaceInTheScaleAndOutsideItThePlainBase)
{
    const int tonic = (int) h.processor->getParameters().getRawParameterValue ("tonic")->load();
    const int scale = (int) h.processor->getParameters().getRawParameterValue ("scale")->load();
    const uint16_t key = keyMask (scale, tonic);
    const auto isWhite = [] (int n) { return ! juce::MidiMessage::isMidiNoteBlack (n); };
    // Finds the lowest white key that meets the condition, leaving out both end keys and the Cs,
    // whose labels could disturb the pixels. With D as the tonic it passes the black key 49 and
    // stops at 50. It returns -1 when nothing fits, which the loop below asserts against before
    // using the note.
    const auto firstWhite = [&] (auto wanted) {
        for (int n = lowest + 1; n < highest; ++n)
            if (isWhite (n) && n % 12 != 0 && wanted (n))
                return n;
        return -1;
    };

    struct Case
    {
        const char* name;
        int note;
        juce::Colour accent;
        float amount;
    };
    const juce::Colour amber (0xffffbc79), teal (0xff79dbd6);
    // The notes are searched for rather than fixed, so the cases follow the default tonic and
    // scale. The transparent accent has no effect, since its amount is 0.
    const Case cases[] {
        { "outside the scale", firstWhite ([&] (int n) { return ! inKey (n, key); }), juce::Colours::transparentBlack, 0.0f },
        { "tonic", firstWhite ([&] (int n) { return pitchClassOf (n - tonic) == 0; }), amber, 0.26f },
        { "scale tone", firstWhite ([&] (int n) { return inKey (n, key) && pitchClassOf (n - tonic) != 0; }), teal, 0.26f },
    };

    keyboard.refresh();
    const auto image = EditorTest::render (keyboard);
    for (const auto& c : cases)
    {
        ASSERT_GE (c.note, 0) << c.name;
        // These rows lie below the black keys and above the bottom strip, on both sides of the
        // gradient stop at 0.89: row 50 is at about 0.81 and row 58 at about 0.94.
        for (const int row : { 46, 50, 55, 58 })
            EXPECT_LE (colourDistance (whiteKeyPixel (image, c.note, row), whiteKeyColour (rowPosition (row), c.accent, c.amount)), 3)
                << c.name << " row " << row;

        // The bottom strip: the scale colour, or nothing but the base outside the scale.
        const juce::Colour strip = c.amount > 0.0f ? c.accent : whiteKeyColour (rowPosition (keyboardHeight - 2), c.accent, 0.0f);
        EXPECT_LE (colourDistance (whiteKeyPixel (image, c.note, keyboardHeight - 2), strip), 3) << c.name << " strip";
    }
}

TEST_F (KeyboardFixture, OnlyCKeysWiderThanFifteenCarryTheirName)
{
    struct Case
    {
        float keyWidth;
        bool labelled;
    };
    // Widths 16 and 15 pin the limit from both sides: a C of exactly 15 must stay blank.
    for (const auto& c : { Case { 40.0f, true }, Case { 16.0f, true }, Case { 15.0f, false }, Case { 12.0f, false } })
    {
        layOut (c.keyWidth);
        const auto image = EditorTest::render (keyboard);
        for (int note = lowest; note <= highest; ++note)
        {
            if (juce::MidiMessage::isMidiNoteBlack (note))
                continue;
            // Dark ink in the label's place at the bottom of the key.
            const auto r = keyboard.getRectangleForKey (note);
            int ink = 0;
            // Scans rows 44 to 56, the 13 rows that end 5 above the bottom edge. The columns leave
            // out the key's borders, so that a dividing line is not counted as ink.
            for (int y = keyboardHeight - 5 - 13; y < keyboardHeight - 5; ++y)
                for (int x = (int) r.getX() + 2; x < (int) r.getRight() - 1; ++x)
                    ink += image.getPixelAt (x, y).getBrightness() < 0.5f ? 1 : 0;
            const bool expectLabel = c.labelled && note % 12 == 0;
            if (expectLabel)
                EXPECT_GT (ink, 0) << "note " << note << " width " << c.keyWidth;
            else
                EXPECT_EQ (ink, 0) << "note " << note << " width " << c.keyWidth;
        }
    }
}

// What the keyboard sends to the processor's keyboard state.
struct NoteOnLog : juce::MidiKeyboardState::Listener
{
    // Keeps note and velocity in order of arrival and ignores the channel.
    void handleNoteOn (juce::MidiKeyboardState*, int, int note, float velocity) override { notes.push_back ({ note, velocity }); }
    void handleNoteOff (juce::MidiKeyboardState*, int, int, float) override {}

    struct Entry
    {
        int note;
        float velocity;
    };
    std::vector<Entry> notes;
};

TEST_F (KeyboardFixture, AClickPlaysWithVelocityFromTheHeightAndLightsTheKey)
{
    // Hit tests need the keyboard inside a real window.
    EditorTest::DesktopWindow window (keyboard.getWidth(), keyboard.getHeight());
    window.addAndMakeVisible (keyboard);
    NoteOnLog log;
    auto& state = h.processor->getPerformanceKeyboardState();
    // The state holds only a pointer to the log, which is local to this test while the state
    // belongs to the fixture, so the log is removed again at the end.
    state.addListener (&log);

    const int note = 64;
    const auto key = keyboard.getRectangleForKey (note);
    for (const float fraction : { 0.75f, 0.95f })
    {
        const juce::Point<float> at (key.getX() + key.getWidth() * 0.3f, fraction * keyboardHeight);
        // Clearing first makes the size check count this press alone.
        log.notes.clear();
        keyboard.mouseDown (EditorTest::mouseEvent (keyboard, at, at));
        ASSERT_EQ (log.notes.size(), 1u) << fraction;
        EXPECT_EQ (log.notes[0].note, note);
        // Velocity grows with the distance down the key, up to 0.76 at the bottom: a press at 0.75
        // of the height gives 0.57, and one at 0.95 gives about 0.72.
        EXPECT_NEAR (log.notes[0].velocity, 0.76f * fraction, 0.002f) << fraction;

        // Held by the mouse: lit before the processor has even seen it.
        const auto image = EditorTest::render (keyboard);
        const juce::Point<float> dot (key.getCentreX(), key.getY() + 0.72f * key.getHeight());
        EXPECT_LE (colourDistance (EditorTest::pixelAt (image, dot), juce::Colour (0xff39281b)), 3);

        keyboard.mouseUp (EditorTest::mouseEvent (keyboard, at, at));
        EXPECT_FALSE (state.isNoteOnForChannels (0xffff, note));
    }
    state.removeListener (&log);
    window.removeChildComponent (&keyboard);
}
// Hosts close plug-in windows at any moment, also while the mouse holds a key.
TEST (PerformanceKeyboard, ClosingTheWindowWithAKeyHeldReleasesIt)
{
    // Declared outside the inner block so that the processor and its state outlive the keyboard
    // and can still be asked about the note.
    ProcessorHarness h;
    auto& state = h.processor->getPerformanceKeyboardState();
    {
        PerformanceKeyboard keyboard { *h.processor };
        keyboard.setAvailableRange (48, 72);
        keyboard.setKeyWidth (40.0f);
        keyboard.setSize (600, 62);
        EditorTest::DesktopWindow window (keyboard.getWidth(), keyboard.getHeight());
        window.addAndMakeVisible (keyboard);
        const auto key = keyboard.getRectangleForKey (60);
        const juce::Point<float> at (key.getX() + key.getWidth() * 0.3f, 50.0f);
        keyboard.mouseDown (EditorTest::mouseEvent (keyboard, at, at));
        ASSERT_TRUE (state.isNoteOn (1, 60));
        // Takes the keyboard out of the window with the button still down; no mouseUp is ever
        // sent.
        window.removeChildComponent (&keyboard);
    }
    // Checked after both the removal and the keyboard's destruction, so it holds whichever of the
    // two lets go of the note.
    EXPECT_FALSE (state.isNoteOnForChannels (0xffff, 60));
}
} // namespace
