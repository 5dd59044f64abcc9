#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One entry of the fixed chord formula table. semitones and mask are derived from
// the formula text when the table is built; nothing reads formula or description after that.
struct ChordFormula
{
    std::string symbol;         // suffix after the root's name; empty for the major triad
    std::string name;           // choice text of the chord parameters
    std::string formula;        // degree notation, e.g. "1 ♭3 5 ♭7"
    std::string description;
    std::vector<int> semitones; // offsets above the root, one per formula token
    uint16_t mask = 0;          // pitch classes of the offsets

    int toneCount() const noexcept { return (int) semitones.size(); }
    int highestOffset() const noexcept;
};

// The four texts of one table row, as written in the content table.
struct ChordFormulaText
{
    const char* symbol;
    const char* name;
    const char* formula;
    const char* description;
};

constexpr int numChordFormulas = 77;

// The rows, in table order; defined with the content tables.
extern const ChordFormulaText chordFormulaTexts[numChordFormulas];

// Derives semitones and mask from the formula text: per space-separated token the
// degree is all its digits read as one number, placed on the major scale, then
// shifted by the leading ♭ / ♯ signs. Tokens without a degree of at least 1 are skipped.
ChordFormula makeChordFormula (const ChordFormulaText& text);

// The immutable table of 77 formulas, built on first call (thread-safe) and kept until unload.
const std::vector<ChordFormula>& chordLibrary();

// The 77 names in table order, for the parameter choice lists.
std::vector<std::string> chordNames();

// The formula's pitch classes with the root on pitch class r.
uint16_t rotatedMask (const ChordFormula& formula, int root) noexcept;

// Whether the formula rooted on r stays inside the 12-bit mask.
bool fitsMask (const ChordFormula& formula, int root, uint16_t mask) noexcept;
