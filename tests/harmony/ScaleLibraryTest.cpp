#include "harmony/ScaleLibrary.h"

#include <gtest/gtest.h>

#include <iterator>
#include <set>
#include <string>

namespace
{
const ScaleDefinition& scale (int index) { return scaleLibrary()[(size_t) index]; }

uint16_t maskOfBits (std::initializer_list<int> bits)
{
    unsigned m = 0;
    for (int b : bits)
        m |= 1u << b;
    return (uint16_t) m;
}
} // namespace

TEST (ScaleLibrary, HasFiftyTwoWellFormedScalesWithUniqueNames)
{
    const auto& table = scaleLibrary();
    ASSERT_EQ ((int) table.size(), numScales);
    EXPECT_EQ (&table, &scaleLibrary());

    std::set<std::string> names;
    for (const auto& s : table)
    {
        SCOPED_TRACE (s.name);
        EXPECT_TRUE (names.insert (s.name).second) << "duplicate name";
        EXPECT_FALSE (s.summary.empty());
        EXPECT_FALSE (s.story.empty());
        ASSERT_GE (s.size(), 5);
        ASSERT_LE (s.size(), 12);
        EXPECT_EQ (s.intervals.front(), 0);
        for (int i = 1; i < s.size(); ++i)
            EXPECT_LT (s.intervals[(size_t) i - 1], s.intervals[(size_t) i]);
        EXPECT_LE (s.intervals.back(), 11);
        EXPECT_EQ (__builtin_popcount (pitchClassMask (s)), s.size());
    }
}

// Choice texts carry Unicode signs and en dashes; a plain "b" or "-" would break saved
// choice lookups in hosts.
TEST (ScaleLibrary, NamesUseExactSigns)
{
    const struct { int index; const char* name; } cases[] = {
        { 0, "Major / Ionian" },
        { 1, "Natural Minor / Aeolian" }, // default of the "scale" parameter
        { 8, "Locrian \u266E6" },
        { 9, "Ionian \u266F5" },
        { 15, "Dorian \u266D2" },
        { 27, "Locrian \u266D\u266D7" },
        { 36, "Diminished (Half\u2013Whole)" },
        { 37, "Diminished (Whole\u2013Half)" },
        { 39, "Chromatic" },
        { 51, "Hexatonic \u266D2 \u266F5" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (scale (c.index).name, c.name) << "index " << c.index;
}

TEST (ScaleLibrary, CategoriesAreContiguousInTheirOrder)
{
    const struct { int first; const char* category; } blocks[] = {
        { 0, "Diatonic Modes" },       { 7, "Harmonic Minor Modes" }, { 14, "Melodic Minor Modes" },
        { 21, "Harmonic Major Modes" }, { 28, "Pentatonic and Blues" }, { 35, "Symmetric Scales" },
        { 40, "Other Scales" },         { 46, "Bebop Scales" },         { 48, "Hexatonic Scales" },
        { numScales, "" },
    };
    for (size_t b = 0; b + 1 < std::size (blocks); ++b)
        for (int i = blocks[b].first; i < blocks[b + 1].first; ++i)
            EXPECT_EQ (scale (i).category, blocks[b].category) << "index " << i;
}

TEST (ScaleLibrary, Masks)
{
    EXPECT_EQ (pitchClassMask (scale (0)), maskOfBits ({ 0, 2, 4, 5, 7, 9, 11 }));
    EXPECT_EQ (pitchClassMask (scale (39)), 0xFFF);
    for (int t = 0; t < 12; ++t)
        EXPECT_EQ (keyMask (39, t), 0xFFF);

    // Major Pentatonic on D.
    EXPECT_EQ (keyMask (28, 2), maskOfBits ({ 2, 4, 6, 9, 11 }));
    // Natural minor on D: D E F G A Bb C.
    EXPECT_EQ (keyMask (1, 2), maskOfBits ({ 2, 4, 5, 7, 9, 10, 0 }));
    // Rotation wraps within 12 bits and never sets bits 12-15.
    EXPECT_EQ (keyMask (0, 11), maskOfBits ({ 11, 1, 3, 4, 6, 8, 10 }));
    EXPECT_EQ (keyMask (0, -1), keyMask (0, 11));
    EXPECT_EQ (keyMask (0, 12), keyMask (0, 0));

    EXPECT_EQ (keyMask (-1, 0), 0);
    EXPECT_EQ (keyMask (numScales, 0), 0);
}

TEST (ScaleLibrary, KeyMaskMatchesIntervalsAtEveryTonic)
{
    for (int s = 0; s < numScales; ++s)
        for (int t = 0; t < 12; ++t)
        {
            unsigned expected = 0;
            for (int i : scale (s).intervals)
                expected |= 1u << ((t + i) % 12);
            ASSERT_EQ (keyMask (s, t), expected) << "scale " << s << " tonic " << t;
        }
}

TEST (ScaleLibrary, InKeyUsesNonNegativePitchClass)
{
    const uint16_t cMajor = keyMask (0, 0);
    EXPECT_TRUE (inKey (60, cMajor));
    EXPECT_FALSE (inKey (61, cMajor));
    EXPECT_TRUE (inKey (-1, cMajor));  // B
    EXPECT_FALSE (inKey (-2, cMajor)); // Bb
}

TEST (ScaleLibrary, DegreesWrapIntoOctaves)
{
    const struct { int scale, degree, offset; } cases[] = {
        { 0, 0, 0 }, { 0, 6, 11 }, { 0, 7, 12 }, { 0, 11, 19 },
        { 36, 7, 10 }, { 36, 8, 12 },   // eight-tone diminished
        { 28, 5, 12 }, { 28, 6, 14 },   // pentatonic
        { 39, 11, 11 }, { 39, 12, 12 }, // chromatic
        { 0, -1, -1 }, { 28, -1, -3 },  // below the tonic
    };
    for (const auto& c : cases)
        EXPECT_EQ (degreeOffset (scale (c.scale), c.degree), c.offset) << "scale " << c.scale << " degree " << c.degree;
}
