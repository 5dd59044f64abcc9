#include "harmony/ChordBuilder.h"
#include "harmony/KeySpelling.h"

#include <gtest/gtest.h>

TEST (KeySpelling, FlatKeysSpellWithFlatsAndSharpKeysWithSharps)
{
    const std::vector<int> major { 0, 2, 4, 5, 7, 9, 11 };
    const std::vector<int> minor { 0, 2, 3, 5, 7, 8, 10 };
    const std::vector<int> chromatic { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 };
    struct Case
    {
        int tonic;
        const std::vector<int>& scale;
        bool flats;
    };
    const Case cases[] = {
        { 2, minor, true },      // D minor: B♭
        { 2, major, false },     // D major: F♯ C♯
        { 5, major, true },      // F major: B♭
        { 10, major, true },     // B♭ major
        { 11, major, false },    // B major: A♯
        { 0, minor, true },      // C minor: E♭ A♭ B♭
        { 4, minor, false },     // E minor: F♯
        { 6, major, true },      // G♭ major, as the tonic box names it (F♯ major ties)
        { 0, major, false },     // no accidentals: C's own name, sharps
        { 3, chromatic, true },  // every letter twice either way: the tonic's name E♭ decides
        { 7, chromatic, false }, // G
        { -10, minor, true },    // taken mod 12: D minor
    };
    for (const auto& c : cases)
        EXPECT_EQ (KeySpelling::prefersFlats (c.tonic, c.scale), c.flats) << c.tonic;
}

TEST (KeySpelling, NamesAndLabelsTakeTheSpelling)
{
    EXPECT_EQ (noteName (10, true), "B\u266D");
    EXPECT_EQ (noteName (10, false), "A\u266F");
    EXPECT_EQ (noteName (10), "A\u266F");
    EXPECT_EQ (noteName (4, true), "E");
    EXPECT_EQ (chordLabel (3, 1, true), "E\u266Dm");
    EXPECT_EQ (chordLabel (3, 1), "D\u266Fm");
}
