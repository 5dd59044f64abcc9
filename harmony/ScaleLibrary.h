#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One entry of the fixed scale table. Only name and intervals are read by the
// program; category, summary and story travel with the entry as reference text.
struct ScaleDefinition
{
    std::string name;           // choice text of the "scale" parameter
    std::string category;
    std::string summary;
    std::vector<int> intervals; // strictly ascending semitones above the tonic, first is 0, all in 0-11
    std::string story;

    int size() const noexcept { return (int) intervals.size(); }
};

constexpr int numScales = 52;

// The immutable table of 52 scales, built on first call (thread-safe) and kept
// until unload. Index = choice index of the "scale" parameter.
const std::vector<ScaleDefinition>& scaleLibrary();

// The rows themselves; lives with the content tables. Only scaleLibrary() calls it.
std::vector<ScaleDefinition> makeScaleTable();

// Non-negative remainder of x mod 12.
constexpr int pitchClassOf (int x) noexcept { return ((x % 12) + 12) % 12; }

// Rotates a 12-bit pitch-class mask left by r semitones within 12 bits.
constexpr uint16_t rotateMask (uint16_t mask, int r) noexcept
{
    const int s = pitchClassOf (r);
    const unsigned m = mask & 0xFFFu;
    return (uint16_t) (((m << s) | (m >> (12 - s))) & 0xFFFu);
}

// Bit (i mod 12) set for every interval i of the scale.
uint16_t pitchClassMask (const ScaleDefinition& scale) noexcept;

// The scale's mask rotated to tonic t (0 = C ... 11 = B).
uint16_t keyMask (const ScaleDefinition& scale, int tonic) noexcept;

// Key mask of table entry scaleIndex at tonic; 0 for an index outside the table.
uint16_t keyMask (int scaleIndex, int tonic) noexcept;

// Whether MIDI note n lies in the key described by keyMask.
constexpr bool inKey (int note, uint16_t keyMaskValue) noexcept
{
    return (((unsigned) keyMaskValue >> pitchClassOf (note)) & 1u) != 0;
}

// Semitones of degree d (counted from 0) above the tonic: intervals[d mod size] + 12 * (d div size).
// Negative degrees count downwards from the tonic.
int degreeOffset (const ScaleDefinition& scale, int degree) noexcept;
