#include "harmony/ScalaTuning.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace
{
double centsBetween (float high, float low) { return 1200.0 * std::log2 ((double) high / (double) low); }

juce::String equalScale (int steps)
{
    juce::String text = "! " + juce::String (steps) + "edo.scl\n!\n" + juce::String (steps) + "-tone equal\n " + juce::String (steps) + "\n!\n";
    for (int i = 1; i <= steps; ++i)
        text << juce::String (1200.0 * i / steps, 5) << "\n";
    return text;
}

const char* const justScale = "! just.scl\nJust major\n7\n9/8\n5/4 major third\n4/3\n3/2\n5/3\n15/8\n2\n";

struct ScaleCase
{
    const char* name;
    juce::String text;
    bool valid;
};
} // namespace

TEST (ScalaTuning, ScaleFilesAreReadStrictly)
{
    juce::String tooMany = "big\n1025\n";
    for (int i = 1; i <= 1025; ++i)
        tooMany << i << ".0\n";
    juce::String oversized = "padded\n1\n2/1\n";
    while (oversized.length() <= ScalaTuning::maxFileBytes)
        oversized << "! padding padding padding padding padding padding padding padding\n";

    const ScaleCase cases[] = {
        { "19-tone", equalScale (19), true },
        { "just ratios", justScale, true },
        { "negative cents and a comment", "desc\n2\n-30.5 cents\n1200.\n", true },
        { "empty description, CRLF", "\r\n1\r\n2/1\r\n\r\n", true },
        { "trailing blank lines", "d\n1\n2\n\n  \n", true },
        { "not a number", "d\n2\nabc\n2/1\n", false },
        { "number with junk", "d\n2\n100.0x\n2/1\n", false },
        { "zero ratio", "d\n2\n0/5\n2/1\n", false },
        { "zero denominator", "d\n2\n3/0\n2/1\n", false },
        { "negative ratio", "d\n2\n-3/2\n2/1\n", false },
        { "hex", "d\n1\n0x10\n", false },
        { "count too high", "d\n3\n100.0\n2/1\n", false },
        { "count too low", "d\n1\n100.0\n2/1\n", false },
        { "count zero", "d\n0\n", false },
        { "count not a number", "d\ntwelve\n100.0\n", false },
        { "more than 1024 degrees", tooMany, false },
        { "over 65536 bytes", oversized, false },
        { "blank", "\n", false },
    };
    for (const auto& c : cases)
    {
        auto scale = std::make_unique<ScalaTuning::Scale>();
        EXPECT_EQ (ScalaTuning::parseScale (c.text, *scale), c.valid) << c.name;
        TuningTable table;
        table.frequency[5] = 123.0f;
        EXPECT_EQ (ScalaTuning::makeTable (c.text, {}, table), c.valid) << c.name;
        if (! c.valid)
            EXPECT_EQ (table.frequency[5], 123.0f) << c.name << ": a refused file changes nothing";
    }
}

TEST (ScalaTuning, MappingFilesAreReadStrictly)
{
    const ScaleCase cases[] = {
        { "linear", "0\n0\n127\n60\n69\n440.0\n0\n", true },
        { "pattern with x", "! m\n12\n0\n127\n60\n69\n432.0\n12\n0\nx\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n", true },
        { "short pattern", "3\n0\n127\n60\n60\n261.0\n3\n0\n1\n", true },
        { "key above 127", "0\n0\n128\n60\n69\n440.0\n0\n", false },
        { "negative key", "0\n-1\n127\n60\n69\n440.0\n0\n", false },
        { "reference key outside", "0\n0\n127\n60\n200\n440.0\n0\n", false },
        { "zero frequency", "0\n0\n127\n60\n69\n0\n0\n", false },
        { "frequency not a number", "0\n0\n127\n60\n69\nA440\n0\n", false },
        { "too many entries", "1\n0\n127\n60\n60\n261.0\n1\n0\n1\n", false },
        { "entry not a degree", "2\n0\n127\n60\n60\n261.0\n2\n0\ny\n", false },
        { "missing header lines", "0\n0\n127\n60\n", false },
    };
    for (const auto& c : cases)
    {
        auto mapping = std::make_unique<ScalaTuning::Mapping>();
        EXPECT_EQ (ScalaTuning::parseMapping (c.text, *mapping), c.valid) << c.name;
        TuningTable table;
        EXPECT_EQ (ScalaTuning::makeTable ({}, c.text, table), c.valid) << c.name;
    }
}

TEST (ScalaTuning, TablesHoldTheScalesPitches)
{
    TuningTable edo19;
    ASSERT_TRUE (ScalaTuning::makeTable (equalScale (19), {}, edo19));
    EXPECT_TRUE (edo19.tuned);
    EXPECT_NEAR (edo19.frequency[60], 261.6255653, 1.0e-3) << "key 60 is degree 0 at middle C";
    EXPECT_NEAR (centsBetween (edo19.frequency[61], edo19.frequency[60]), 63.16, 0.01);
    EXPECT_NEAR (centsBetween (edo19.frequency[79], edo19.frequency[60]), 1200.0, 0.01) << "nineteen keys up an octave";
    EXPECT_NEAR (centsBetween (edo19.frequency[60], edo19.frequency[41]), 1200.0, 0.01) << "and nineteen down";
    for (int key = 0; key < TuningTable::numKeys; ++key)
        EXPECT_TRUE (edo19.mapped[key]);

    TuningTable just;
    ASSERT_TRUE (ScalaTuning::makeTable (justScale, {}, just));
    EXPECT_NEAR (centsBetween (just.frequency[64], just.frequency[60]), 1200.0 * std::log2 (1.5), 0.1) << "the fifth is 3/2";
    EXPECT_NEAR (centsBetween (just.frequency[62], just.frequency[60]), 1200.0 * std::log2 (1.25), 0.1);
    EXPECT_NEAR (centsBetween (just.frequency[67], just.frequency[60]), 1200.0, 0.1) << "seven keys up the octave";

    // A mapping on 12-tone equal temperament: key 69 at 432 Hz, key 70 silent.
    const char* const mapping = "12\n0\n127\n60\n69\n432.0\n12\n0\nx\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n";
    TuningTable mapped;
    ASSERT_TRUE (ScalaTuning::makeTable ({}, mapping, mapped));
    EXPECT_FLOAT_EQ (mapped.frequency[69], 432.0f);
    EXPECT_NEAR (centsBetween (mapped.frequency[69], mapped.frequency[60]), 900.0, 0.01);
    EXPECT_FALSE (mapped.mapped[61]) << "the x of the pattern";
    EXPECT_FALSE (mapped.mapped[73]) << "and an octave up";
    EXPECT_TRUE (mapped.mapped[62]);

    // Keys outside the mapping's first and last key are silent.
    TuningTable range;
    ASSERT_TRUE (ScalaTuning::makeTable (equalScale (19), "0\n48\n72\n60\n60\n261.6255653\n0\n", range));
    EXPECT_FALSE (range.mapped[47]);
    EXPECT_TRUE (range.mapped[48]);
    EXPECT_TRUE (range.mapped[72]);
    EXPECT_FALSE (range.mapped[73]);
}

TEST (ScalaTuning, FilesAreReadBoundedAndNamed)
{
    TempFolder temp ("tessary-scala");
    ASSERT_TRUE (temp.wasMade());
    const auto scl = temp.folder.getChildFile ("nineteen.scl");
    ASSERT_TRUE (scl.replaceWithText ("!\n\n1\n2/1\n"));
    juce::String text;
    ASSERT_TRUE (ScalaTuning::readText (scl, text));
    EXPECT_EQ (ScalaTuning::tuningName (text, "nineteen", {}), "nineteen") << "no description: the file name";
    EXPECT_EQ (ScalaTuning::tuningName (justScale, "just", "a432"), "Just major (a432)");

    // Latin-1 descriptions of older files read as text.
    const auto latin = temp.folder.getChildFile ("latin.scl");
    const char bytes[] = "Gr\xe9try\n1\n2/1\n";
    ASSERT_TRUE (latin.replaceWithData (bytes, sizeof (bytes) - 1));
    ASSERT_TRUE (ScalaTuning::readText (latin, text));
    EXPECT_EQ (ScalaTuning::tuningName (text, "latin", {}), juce::String::fromUTF8 ("Gr\xc3\xa9try"));

    juce::MemoryBlock big;
    big.setSize ((size_t) ScalaTuning::maxFileBytes + 1, true);
    big.fillWith ('!');
    const auto huge = temp.folder.getChildFile ("huge.scl");
    ASSERT_TRUE (huge.replaceWithData (big.getData(), big.getSize()));
    EXPECT_FALSE (ScalaTuning::readText (huge, text));
    EXPECT_FALSE (ScalaTuning::readText (temp.folder, text)) << "a folder is no file";
}
