#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// The harmony, chord-pad and keyboard parameters: their IDs, choice lists and the layout group.
// IDs and choice orders are stored in sessions and bank files: never change them.

// Choice numbers of the ten choice parameters, in layout order; also the lists of harmonyChoices.
namespace HarmonyChoice
{
enum : int
{
    playMode = 0,
    tonic,
    scale,
    chordShape,
    chordTones,
    chordVoicing,
    chordInversion,
    outsideScale,
    keyboardKeys,
    keyboardOctave,
    count
};
} // namespace HarmonyChoice

// Values of "playMode".
enum PlayMode : int
{
    playSingleNotes = 0,
    playScaleNotes = 1,
    playFixedChord = 2,
    playScaleChords = 3,
    playPadBank = 4
};

constexpr int harmonyParameterVersionHint = 2;
constexpr int numChordGaps = 7;   // "chordGap2" ... "chordGap8"; tone 1 has no gap
constexpr int numPads = 8;
constexpr int numPadDegrees = 12; // "Degree 1" ... "Degree 12"
constexpr int numPadShapes = 78;  // 0 "From scale", then choice c is chord formula c - 1
constexpr float maxChordGapSeconds = 30.0f;

// ID of choice parameter n, or nullptr outside 0-9.
const char* harmonyChoiceId (int choice) noexcept;

// Number of choices of choice parameter n; 0 outside 0-9.
int harmonyChoiceCount (int choice) noexcept;

// Choice texts of list n (the ten choice parameters in order); empty for any other number.
juce::StringArray harmonyChoices (int list);

enum class PadParameter
{
    degree,
    shape
};

// "padDegree" or "padShape" followed by pad + 1; empty for a pad outside 0-7.
juce::String padParameterId (PadParameter which, int pad);

// "chordGap" followed by gap + 2, for gap 0-6; empty otherwise.
juce::String chordGapId (int gap);

// Appends the harmony and chord-pad parameters to the layout, after the sound parameters.
void addHarmonyParameters (juce::AudioProcessorValueTreeState::ParameterLayout& layout);
