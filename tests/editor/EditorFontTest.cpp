#include "editor/EditorFont.h"

#include <gtest/gtest.h>

namespace
{
juce::Rectangle<float> inkOf (const juce::String& text, bool bold)
{
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (EditorFont::make (20.0f, bold), text, 0.0f, 0.0f);
    juce::Path path;
    glyphs.createPath (path);
    return path.getBounds();
}
} // namespace

// Tonics, scales and chords are named with the musical signs: each must draw as a glyph of its
// own in both weights, not as an empty or substituted box.
TEST (EditorFont, DrawsTextAndTheMusicalSignsInBothWeights)
{
    for (bool bold : { false, true })
    {
        SCOPED_TRACE (bold ? "bold" : "regular");
        EXPECT_FALSE (inkOf ("Dorian", bold).isEmpty());

        juce::Rectangle<float> signs[3];
        int i = 0;
        for (auto sign : { juce::String::charToString (0x266d), juce::String::charToString (0x266e),
                           juce::String::charToString (0x266f) })
        {
            signs[i] = inkOf (sign, bold);
            EXPECT_GT (signs[i].getHeight(), 8.0f) << i;
            EXPECT_LT (signs[i].getHeight(), 24.0f) << i;
            ++i;
        }
        EXPECT_NE (signs[0], signs[2]);
        EXPECT_NE (signs[1], signs[2]);

        // A sign after a letter sits beside it rather than on it.
        const auto letter = inkOf ("C", bold);
        const auto pair = inkOf ("C" + juce::String::charToString (0x266f), bold);
        EXPECT_GT (pair.getRight(), letter.getRight() + 4.0f);
    }
}
