#include "harmony/ChordBuilder.h"

#include "harmony/ChordLibrary.h"
#include "harmony/ScaleLibrary.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
constexpr int majorScale = 0, naturalMinor = 1, majorPentatonic = 28, chromatic = 39;
constexpr int tonicC = 0, tonicD = 2;
constexpr int majorSeventh = 9, minorSixth = 8, dominantThirteenth = 57;

std::vector<int> notesOf (const NoteSet& set)
{
    std::vector<int> notes;
    for (int n = set.lowest(); n >= 0; n = set.nextAbove (n))
        notes.push_back (n);
    return notes;
}

NoteSet setOf (std::initializer_list<int> notes)
{
    NoteSet s;
    for (int n : notes)
        s.insert (n);
    return s;
}

const VoicingFlags closeVoicing {};
const VoicingFlags openVoicing = voicingFlagsForChoice (1);
const VoicingFlags octaveBassVoicing = voicingFlagsForChoice (2);
const VoicingFlags openBassVoicing = voicingFlagsForChoice (3);
const VoicingFlags colourVoicing = voicingFlagsForChoice (4);
const VoicingFlags openColourVoicing = voicingFlagsForChoice (5);

const uint16_t cMajorKey = keyMask (majorScale, tonicC);
} // namespace

TEST (ChordBuilderChoices, VoicingAndToneCountChoices)
{
    const struct { int choice; bool open, bass, colour; } voicings[] = {
        { 0, false, false, false }, { 1, true, false, false }, { 2, false, true, false },
        { 3, true, true, false },   { 4, false, false, true }, { 5, true, false, true },
        { 6, false, false, false }, { -1, false, false, false },
    };
    for (const auto& v : voicings)
    {
        const VoicingFlags f = voicingFlagsForChoice (v.choice);
        EXPECT_EQ (f.open, v.open) << v.choice;
        EXPECT_EQ (f.octaveBass, v.bass) << v.choice;
        EXPECT_EQ (f.colourTone, v.colour) << v.choice;
    }

    EXPECT_EQ (toneCountForChoice (0), 0);
    EXPECT_EQ (toneCountForChoice (1), 2);
    EXPECT_EQ (toneCountForChoice (6), 7);
}

TEST (SnapToScale, ModesOutsideTheScale)
{
    const uint16_t onlyC = 0x001;
    const uint16_t onlyB = 0x800;
    const struct { int note; uint16_t mask; int mode; int expected; } cases[] = {
        // In the key: unchanged whatever the mode.
        { 60, cMajorKey, outsideMute, 60 },
        { 60, cMajorKey, outsideDown, 60 },
        // C# in C major.
        { 61, cMajorKey, outsideAsPlayed, 61 },
        { 61, cMajorKey, outsideMute, -1 },
        { 61, cMajorKey, outsideNearest, 62 }, // tie between C and D goes up
        { 61, cMajorKey, outsideUp, 62 },
        { 61, cMajorKey, outsideDown, 60 },
        { 66, cMajorKey, outsideNearest, 67 }, // F# -> G on the tie with F
        // Distance decides before direction.
        { 5, onlyC, outsideNearest, 0 },
        { 6, onlyC, outsideNearest, 12 },
        { 7, onlyC, outsideNearest, 12 },
        // Range edges: never leaves 0-127.
        { 127, onlyC, outsideUp, -1 },
        { 126, 0x080, outsideUp, 127 }, // G at the very top is still reachable
        { 1, onlyC, outsideDown, 0 },
        { 127, onlyC, outsideNearest, 120 },
        { 121, onlyC, outsideUp, -1 },
        { 3, onlyB, outsideDown, -1 },
        { 3, onlyB, outsideNearest, 11 },
        { 0, onlyB, outsideDown, -1 },
        // No key at all.
        { 60, 0, outsideNearest, -1 },
        { 60, 0, outsideAsPlayed, 60 },
        // An unknown mode finds nothing rather than guessing.
        { 61, cMajorKey, 7, -1 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (snapToScale (c.note, c.mask, c.mode), c.expected)
            << "note " << c.note << " mask " << c.mask << " mode " << c.mode;
}

TEST (ChooseFormula, FirstFittingFormulaOrPreferred)
{
    const struct { int root, tonic, scale, preferred, tones, expected; } cases[] = {
        // D natural minor, Auto: minor on D, diminished on E, major on F.
        { 50, tonicD, naturalMinor, -1, 0, 1 },
        { 52, tonicD, naturalMinor, -1, 0, 2 },
        { 53, tonicD, naturalMinor, -1, 0, 0 },
        // C major with preferred maj7: used where it fits, triads elsewhere.
        { 60, tonicC, majorScale, majorSeventh, 0, majorSeventh },
        { 62, tonicC, majorScale, majorSeventh, 0, 1 },
        { 62, tonicC, majorScale, majorSeventh, 4, minorSixth }, // sixths come before sevenths
        { 65, tonicC, majorScale, -1, 4, 7 },                    // F6
        { 59, tonicC, majorScale, -1, 4, 13 },                   // Bm7b5
        { 59, tonicC, majorScale, -1, 0, 2 },
        // Preferred with the wrong tone count is skipped.
        { 60, tonicC, majorScale, majorSeventh, 3, 0 },
        // A preferred two-tone formula is taken with Auto, but the scan never picks one.
        { 60, tonicC, majorScale, 63, 0, 63 },
        { 60, tonicC, chromatic, -1, 0, 0 },
        { 60, tonicC, chromatic, -1, 2, 63 },
        { 60, tonicC, chromatic, -1, 7, 59 },
        { 61, tonicC, chromatic, 76, 0, 76 },
        // Out-of-range preferred falls back to the scan.
        { 60, tonicC, majorScale, numChordFormulas, 0, 0 },
        // Root outside the scale, no fitting size, bad scale index.
        { 61, tonicC, majorScale, -1, 0, -1 },
        { 60, tonicC, majorPentatonic, -1, 7, -1 },
        { 60, tonicC, -1, -1, 0, -1 },
        { 60, tonicC, numScales, -1, 0, -1 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (chooseFormula (c.root, c.tonic, c.scale, c.preferred, c.tones), c.expected)
            << "root " << c.root << " scale " << c.scale << " preferred " << c.preferred << " tones " << c.tones;
}

TEST (BuildScaleChord, ScaleChordsOnKeys)
{
    const struct { const char* what; int key, tonic, scale, preferred, tones, mode; VoicingFlags voicing; std::vector<int> expected; } cases[] = {
        { "Dm on D3", 50, tonicD, naturalMinor, -1, 0, outsideNearest, closeVoicing, { 50, 53, 57 } },
        { "Edim", 52, tonicD, naturalMinor, -1, 0, outsideNearest, closeVoicing, { 52, 55, 58 } },
        { "F", 53, tonicD, naturalMinor, -1, 0, outsideNearest, closeVoicing, { 53, 57, 60 } },
        { "Cmaj7 preferred", 60, tonicC, majorScale, majorSeventh, 0, outsideNearest, closeVoicing, { 60, 64, 67, 71 } },
        { "Dm, maj7 does not fit", 62, tonicC, majorScale, majorSeventh, 0, outsideNearest, closeVoicing, { 62, 65, 69 } },
        { "Dm6 with 4 tones", 62, tonicC, majorScale, majorSeventh, 4, outsideNearest, closeVoicing, { 62, 65, 69, 71 } },
        { "C# nearest -> Dm", 61, tonicC, majorScale, -1, 0, outsideNearest, closeVoicing, { 62, 65, 69 } },
        { "C# up -> Dm", 61, tonicC, majorScale, -1, 0, outsideUp, closeVoicing, { 62, 65, 69 } },
        { "C# down -> C", 61, tonicC, majorScale, -1, 0, outsideDown, closeVoicing, { 60, 64, 67 } },
        { "C# mute", 61, tonicC, majorScale, -1, 0, outsideMute, closeVoicing, {} },
        { "C# as played, unvoiced", 61, tonicC, majorScale, -1, 0, outsideAsPlayed, openBassVoicing, { 61 } },
        { "7 stacked tones in pentatonic", 60, tonicC, majorPentatonic, -1, 7, outsideNearest, closeVoicing,
          { 60, 64, 69, 74, 79, 84, 88 } },
        { "G13 moved down from the top", 127, tonicC, majorScale, dominantThirteenth, 0, outsideNearest, closeVoicing,
          { 103, 107, 110, 113, 117, 124 } },
        { "voicing applies with the key mask", 60, tonicC, majorScale, -1, 0, outsideNearest, colourVoicing, { 60, 64, 67, 74 } },
        { "bad scale index is silent", 60, tonicC, -1, -1, 0, outsideNearest, closeVoicing, {} },
    };
    for (const auto& c : cases)
        EXPECT_EQ (notesOf (buildScaleChord (c.key, c.tonic, c.scale, c.preferred, c.tones, c.mode, c.voicing)), c.expected)
            << c.what;
}

TEST (BuildScaleChord, StacksScaleTonesWhenNoFormulaFits)
{
    // Six tones on C in the major pentatonic: no six-tone formula fits five pitch classes.
    EXPECT_EQ (notesOf (buildScaleChord (60, tonicC, majorPentatonic, -1, 6, outsideNearest, closeVoicing)),
               (std::vector<int> { 60, 64, 69, 74, 79, 84 }));

    // No seven-tone formula is diatonic on the C major tonic, so thirds are stacked: C E G B D F A.
    EXPECT_EQ (chooseFormula (60, tonicC, majorScale, -1, 7), -1);
    EXPECT_EQ (notesOf (buildScaleChord (60, tonicC, majorScale, -1, 7, outsideNearest, closeVoicing)),
               (std::vector<int> { 60, 64, 67, 71, 74, 77, 81 }));

    // Stacked chords are also moved down whole octaves to fit.
    EXPECT_EQ (notesOf (buildScaleChord (120, tonicC, majorPentatonic, -1, 7, outsideNearest, closeVoicing)),
               (std::vector<int> { 96, 100, 105, 110, 115, 120, 124 }));
}

TEST (BuildFixedChord, PlacesFormulaWithinRange)
{
    EXPECT_EQ (notesOf (buildFixedChord (0, 60)), (std::vector<int> { 60, 64, 67 }));
    EXPECT_EQ (notesOf (buildFixedChord (0, 61)), (std::vector<int> { 61, 65, 68 })); // the scale plays no part
    EXPECT_EQ (notesOf (buildFixedChord (dominantThirteenth, 125)), (std::vector<int> { 101, 105, 108, 111, 115, 122 }));
    EXPECT_EQ (notesOf (buildFixedChord (0, 120)), (std::vector<int> { 120, 124, 127 })); // top at 127 still fits
    EXPECT_EQ (notesOf (buildFixedChord (0, 121)), (std::vector<int> { 109, 113, 116 }));
    EXPECT_EQ (notesOf (buildFixedChord (0, 0)), (std::vector<int> { 0, 4, 7 }));
    EXPECT_EQ (notesOf (buildFixedChord (0, -3)), (std::vector<int> { 1, 4 })); // below 0 is dropped
    EXPECT_TRUE (buildFixedChord (-1, 60).empty());
    EXPECT_TRUE (buildFixedChord (numChordFormulas, 60).empty());
}

TEST (ApplyVoicing, VoicingsOfCMajorTriad)
{
    const NoteSet cTriad = setOf ({ 60, 64, 67 });
    const struct { const char* what; VoicingFlags flags; std::vector<int> expected; } cases[] = {
        { "Close", closeVoicing, { 60, 64, 67 } },
        { "Open", openVoicing, { 60, 67, 76 } },
        { "Octave bass", octaveBassVoicing, { 48, 60, 64, 67 } },
        { "Open + bass", openBassVoicing, { 48, 60, 67, 76 } },
        { "Colour tone", colourVoicing, { 60, 64, 67, 74 } },
        { "Open + colourVoicing", openColourVoicing, { 60, 67, 74, 76 } },
    };
    for (const auto& c : cases)
        EXPECT_EQ (notesOf (applyVoicing (cTriad, cMajorKey, c.flags)), c.expected) << c.what;
}

TEST (ApplyVoicing, EdgeCases)
{
    // Colour tone of a four-note chord is the eleventh.
    EXPECT_EQ (notesOf (applyVoicing (setOf ({ 60, 64, 67, 71 }), cMajorKey, colourVoicing)),
               (std::vector<int> { 60, 64, 67, 71, 77 }));
    // No key: no colour tone.
    EXPECT_EQ (notesOf (applyVoicing (setOf ({ 60, 64, 67 }), 0, colourVoicing)), (std::vector<int> { 60, 64, 67 }));
    // Single notes and empty sets pass through.
    EXPECT_EQ (notesOf (applyVoicing (setOf ({ 60 }), cMajorKey, openBassVoicing)), (std::vector<int> { 60 }));
    EXPECT_TRUE (applyVoicing (NoteSet {}, cMajorKey, openColourVoicing).empty());

    // Raised notes step past values already taken.
    EXPECT_EQ (notesOf (applyVoicing (setOf ({ 60, 72, 84 }), cMajorKey, openVoicing)), (std::vector<int> { 60, 84, 96 }));
    EXPECT_EQ (notesOf (applyVoicing (setOf ({ 60, 67, 74 }), cMajorKey, colourVoicing)), (std::vector<int> { 60, 67, 74, 86 }));

    // Range fit moves the whole voicing down by octaves.
    EXPECT_EQ (notesOf (applyVoicing (buildFixedChord (dominantThirteenth, 125), cMajorKey, openBassVoicing)),
               (std::vector<int> { 77, 89, 96, 103, 105, 111, 122 }));
    EXPECT_EQ (notesOf (applyVoicing (setOf ({ 60, 127 }), cMajorKey, openVoicing)), (std::vector<int> { 48, 127 }));

    // A voicing wider than the MIDI range: moved up to fit the bass, the top is dropped.
    EXPECT_EQ (notesOf (applyVoicing (setOf ({ 5, 127 }), cMajorKey, octaveBassVoicing)), (std::vector<int> { 5, 17 }));
}

TEST (ApplyInversion, InversionsAndRangeLimit)
{
    const NoteSet cTriad = setOf ({ 60, 64, 67 });
    const struct { int inversion; std::vector<int> expected; } triad[] = {
        { 0, { 60, 64, 67 } }, { 1, { 64, 67, 72 } }, { 2, { 67, 72, 76 } }, { 3, { 72, 76, 79 } }, { -1, { 60, 64, 67 } },
    };
    for (const auto& c : triad)
        EXPECT_EQ (notesOf (applyInversion (cTriad, c.inversion)), c.expected) << "inversion " << c.inversion;

    // Third inversion of a seventh chord puts the former top note in the bass.
    EXPECT_EQ (notesOf (applyInversion (setOf ({ 60, 64, 67, 71 }), 3)), (std::vector<int> { 71, 72, 76, 79 }));

    // Moving up skips octaves already present.
    EXPECT_EQ (notesOf (applyInversion (setOf ({ 48, 60, 64 }), 1)), (std::vector<int> { 60, 64, 72 }));

    // Stops where the next move would leave the range, keeping the moves already made.
    EXPECT_EQ (notesOf (applyInversion (setOf ({ 115, 120, 127 }), 1)), (std::vector<int> { 115, 120, 127 }));
    EXPECT_EQ (notesOf (applyInversion (setOf ({ 100, 112, 120 }), 3)), (std::vector<int> { 112, 120, 124 }));

    EXPECT_EQ (notesOf (applyInversion (setOf ({ 60 }), 3)), (std::vector<int> { 60 }));
    EXPECT_TRUE (applyInversion (NoteSet {}, 2).empty());
}

TEST (ChordNaming, NoteNamesAndLabels)
{
    const struct { int pc; const char* name; } names[] = {
        { 0, "C" }, { 1, "C\u266F" }, { 2, "D" }, { 3, "D\u266F" }, { 4, "E" }, { 5, "F" }, { 6, "F\u266F" },
        { 7, "G" }, { 8, "G\u266F" }, { 9, "A" }, { 10, "A\u266F" }, { 11, "B" },
        { 12, "C" }, { -1, "B" }, { 127, "G" },
    };
    for (const auto& n : names)
        EXPECT_EQ (noteName (n.pc), n.name) << n.pc;

    EXPECT_EQ (chordLabel (2, 1), "Dm");
    EXPECT_EQ (chordLabel (2, 0), "D");
    EXPECT_EQ (chordLabel (11, 13), "Bm7\u266D5");
    EXPECT_EQ (chordLabel (1, 34), "C\u266F7(\u266D9)");
    EXPECT_EQ (chordLabel (62, 9), "Dmaj7");
    EXPECT_EQ (chordLabel (0, numChordFormulas), "C");
    EXPECT_EQ (chordLabel (0, -1), "C");
}
