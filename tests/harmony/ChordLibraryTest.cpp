#include "harmony/ChordLibrary.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace
{
std::vector<int> parse (const char* formula)
{
    return makeChordFormula ({ "", "", formula, "" }).semitones;
}
} // namespace

TEST (ChordFormulaParser, DegreesAccidentalsAndCompoundIntervals)
{
    const struct { const char* formula; std::vector<int> semitones; uint16_t mask; } cases[] = {
        { "1 \u266D3 \u266D5 \u266D\u266D7", { 0, 3, 6, 9 }, 0x249 },
        { "1 4 \u266D7 \u266D10", { 0, 5, 10, 15 }, 0x429 },        // 15 still sets bit 3
        { "1 3 5 \u266D7 9 \u266F11 13", { 0, 4, 7, 10, 14, 18, 21 }, 0x6D5 },
        { "1 3 5 \u266D7 \u266D9 \u266F9", { 0, 4, 7, 10, 13, 15 }, 0x49B },
        { "\u266D1", { -1 }, 0x800 },                                // below the root wraps to bit 11
        { "1 \u266F\u266F4", { 0, 7 }, 0x081 },
        { "8 15", { 12, 24 }, 0x001 },
        { "1 5\u266D", { 0, 7 }, 0x081 },                            // only leading signs count
        { "1 b3", { 0, 4 }, 0x011 },                                 // ASCII b is not a flat
        { "1 3", { 0, 4 }, 0x011 },
        { "", {}, 0 },
    };
    for (const auto& c : cases)
    {
        const ChordFormula f = makeChordFormula ({ "s", "n", c.formula, "d" });
        EXPECT_EQ (f.semitones, c.semitones) << c.formula;
        EXPECT_EQ (f.mask, c.mask) << c.formula;
        EXPECT_EQ (f.formula, c.formula);
    }
}

TEST (ChordFormulaParser, SkipsTokensWithoutADegree)
{
    EXPECT_EQ (parse ("1  3"), (std::vector<int> { 0, 4 }));
    EXPECT_EQ (parse ("1 \u266D 5"), (std::vector<int> { 0, 7 }));
    EXPECT_EQ (parse ("0 1"), (std::vector<int> { 0 }));
}

// The semitones column of the table, which the library must derive from the formula texts.
TEST (ChordLibrary, DerivesEveryRowFromItsFormula)
{
    const std::vector<int> expected[numChordFormulas] = {
        { 0, 4, 7 }, { 0, 3, 7 }, { 0, 3, 6 }, { 0, 4, 8 }, { 0, 2, 7 }, { 0, 5, 7 }, { 0, 4, 6 },
        { 0, 4, 7, 9 }, { 0, 3, 7, 9 }, { 0, 4, 7, 11 }, { 0, 4, 7, 10 }, { 0, 3, 7, 10 }, { 0, 3, 7, 11 },
        { 0, 3, 6, 10 }, { 0, 3, 6, 9 }, { 0, 5, 7, 10 }, { 0, 2, 7, 10 }, { 0, 5, 7, 11 }, { 0, 4, 6, 10 },
        { 0, 4, 8, 10 }, { 0, 4, 8, 11 }, { 0, 4, 6, 11 }, { 0, 4, 7, 14 }, { 0, 3, 7, 14 }, { 0, 4, 7, 17 },
        { 0, 3, 7, 17 }, { 0, 4, 7, 18 },
        { 0, 4, 7, 9, 14 }, { 0, 3, 7, 9, 14 }, { 0, 4, 7, 11, 14 }, { 0, 4, 7, 10, 14 }, { 0, 3, 7, 10, 14 },
        { 0, 3, 7, 11, 14 }, { 0, 3, 6, 10, 14 }, { 0, 4, 7, 10, 13 }, { 0, 4, 7, 10, 15 }, { 0, 5, 7, 10, 14 },
        { 0, 5, 7, 10, 13 }, { 0, 4, 6, 10, 14 }, { 0, 4, 8, 10, 14 }, { 0, 4, 8, 11, 14 }, { 0, 4, 6, 10, 13 },
        { 0, 4, 8, 10, 13 }, { 0, 4, 6, 10, 15 }, { 0, 4, 8, 10, 15 }, { 0, 4, 7, 10, 13, 15 },
        { 0, 4, 7, 10, 18 }, { 0, 4, 7, 11, 18 }, { 0, 3, 7, 10, 17 }, { 0, 4, 7, 10, 14, 17 },
        { 0, 3, 7, 10, 14, 17 }, { 0, 4, 7, 11, 14, 17 }, { 0, 4, 7, 10, 14, 18 }, { 0, 4, 7, 11, 14, 18 },
        { 0, 4, 7, 10, 21 }, { 0, 4, 7, 10, 20 }, { 0, 4, 7, 10, 13, 20 }, { 0, 4, 7, 10, 14, 21 },
        { 0, 5, 7, 10, 14, 21 }, { 0, 3, 7, 10, 14, 17, 21 }, { 0, 4, 7, 11, 14, 21 },
        { 0, 4, 7, 10, 14, 18, 21 }, { 0, 4, 7, 11, 14, 18, 21 },
        { 0, 7 }, { 0, 5, 10 }, { 0, 5, 10, 15 }, { 0, 7, 14 }, { 0, 2, 6 }, { 0, 5, 6 }, { 0, 2, 8 },
        { 0, 5, 8 }, { 0, 4, 11 }, { 0, 4, 10 }, { 0, 3, 10 }, { 0, 3, 11 }, { 0, 4, 9 }, { 0, 3, 9 },
    };

    const auto& table = chordLibrary();
    ASSERT_EQ ((int) table.size(), numChordFormulas);
    EXPECT_EQ (&table, &chordLibrary());

    for (int i = 0; i < numChordFormulas; ++i)
    {
        const ChordFormula& f = table[(size_t) i];
        SCOPED_TRACE (f.name);
        EXPECT_EQ (f.semitones, expected[i]) << "index " << i;

        unsigned mask = 0;
        for (int s : expected[i])
            mask |= 1u << (s % 12);
        EXPECT_EQ (f.mask, mask);
        EXPECT_EQ (f.highestOffset(), expected[i].back());
    }
}

TEST (ChordLibrary, ToneCountsPerSize)
{
    int perSize[8] = {};
    for (const auto& f : chordLibrary())
    {
        ASSERT_GE (f.toneCount(), 2);
        ASSERT_LE (f.toneCount(), 7);
        ++perSize[f.toneCount()];
    }
    EXPECT_EQ (perSize[2], 1);
    EXPECT_EQ (perSize[3], 19);
    EXPECT_EQ (perSize[4], 21);
    EXPECT_EQ (perSize[5], 23);
    EXPECT_EQ (perSize[6], 10);
    EXPECT_EQ (perSize[7], 3);
}

TEST (ChordLibrary, NamesAndSymbols)
{
    const auto& table = chordLibrary();
    std::set<std::string> names, symbols;
    for (const auto& f : table)
    {
        EXPECT_TRUE (names.insert (f.name).second) << "duplicate name " << f.name;
        EXPECT_TRUE (symbols.insert (f.symbol).second) << "duplicate symbol " << f.symbol;
        EXPECT_FALSE (f.description.empty()) << f.name;
    }

    const struct { int index; const char* symbol; const char* name; const char* formula; } cases[] = {
        { 0, "", "Major triad", "1 3 5" },
        { 9, "maj7", "Major seventh", "1 3 5 7" },
        { 13, "m7\u266D5", "Half-diminished seventh", "1 \u266D3 \u266D5 \u266D7" },
        { 14, "dim7", "Fully diminished seventh", "1 \u266D3 \u266D5 \u266D\u266D7" },
        { 45, "7(\u266D9\u266F9)", "Dominant with both altered ninths", "1 3 5 \u266D7 \u266D9 \u266F9" },
        { 62, "maj13(\u266F11)", "Major thirteenth with sharp eleventh", "1 3 5 7 9 \u266F11 13" },
        { 63, "5", "Power chord", "1 5" },
        { 76, "m6(no5)", "Minor sixth without fifth", "1 \u266D3 6" },
    };
    for (const auto& c : cases)
    {
        const ChordFormula& f = table[(size_t) c.index];
        EXPECT_EQ (f.symbol, c.symbol) << "index " << c.index;
        EXPECT_EQ (f.name, c.name) << "index " << c.index;
        EXPECT_EQ (f.formula, c.formula) << "index " << c.index;
    }

    EXPECT_EQ (table[9].description, "The major seventh sits a semitone below the octave.");
    EXPECT_EQ (table[63].description, "The root and perfect fifth create an open voicing without a third.");

    const std::vector<std::string> list = chordNames();
    ASSERT_EQ ((int) list.size(), numChordFormulas);
    for (int i = 0; i < numChordFormulas; ++i)
        EXPECT_EQ (list[(size_t) i], table[(size_t) i].name);
}

TEST (ChordLibrary, SameMaskDifferentSemitones)
{
    const ChordFormula& quintal = chordLibrary()[66];
    const ChordFormula& sus2 = chordLibrary()[4];
    EXPECT_EQ (quintal.mask, sus2.mask);
    EXPECT_NE (quintal.semitones, sus2.semitones);
}

TEST (ChordLibrary, RotationAndFit)
{
    const ChordFormula& major = chordLibrary()[0];
    EXPECT_EQ (rotatedMask (major, 0), 0x091);
    EXPECT_EQ (rotatedMask (major, 11), (1u << 11) | (1u << 3) | (1u << 6)); // B D# F#
    EXPECT_EQ (rotatedMask (major, -1), rotatedMask (major, 11));

    const uint16_t cMajor = 0xAB5;
    EXPECT_TRUE (fitsMask (major, 0, cMajor));   // C
    EXPECT_FALSE (fitsMask (major, 2, cMajor));  // D major needs F#
    EXPECT_TRUE (fitsMask (chordLibrary()[1], 2, cMajor));
    EXPECT_TRUE (fitsMask (chordLibrary()[57], 7, cMajor)); // G13
    EXPECT_FALSE (fitsMask (chordLibrary()[57], 5, cMajor)); // F13 needs Eb
}
