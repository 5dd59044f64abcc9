#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// Appends the sequencer's parameters to the layout, after the harmony group.
void addSequencerParameters (juce::AudioProcessorValueTreeState::ParameterLayout& layout);
// Appends "step1chance" ... "step32chance", which joined later: they go after every other parameter.
void addStepChanceParameters (juce::AudioProcessorValueTreeState::ParameterLayout& layout);

namespace tessary
{
constexpr int numSequencerSteps = 32;

// The six values of a step, in the order of their handles.
enum class StepField : int
{
    pitch,
    velocity,
    gate,
    repeats,
    octave,
    chance
};

constexpr int numStepFields = 6;

// A step's "chance" when it always plays.
constexpr int alwaysChance = 100;

// Whether the step at pattern index stepIndex plays on the pass that counts stepCounter steps
// from position 0: a fixed function of the two and the seed, so a song position always decides
// the same way. A chance of 100 or more plays without asking.
bool stepPlays (int64_t stepCounter, int stepIndex, int chance, uint32_t seed) noexcept;

// The pattern-wide parameters, in layout order.
enum class SequencerGlobal : int
{
    clock,
    tempo,
    division,
    length,
    root,
    swing
};

constexpr int numSequencerGlobals = 6;

constexpr const char* sequencerGlobalIds[numSequencerGlobals] = {
    "seqClock", "seqTempo", "seqDivision", "seqLength", "seqRoot", "seqSwing"
};

// "seqClock" choices.
enum Clock : int
{
    clockOff = 0,
    clockInternal = 1,
    clockHost = 2
};

constexpr int numDivisions = 8;

// Length of one step in quarter notes, by "seqDivision" choice index.
constexpr double divisionQuarterNotes[numDivisions] = {
    1.0, 0.5, 0.25, 0.125, 1.0 / 3.0, 1.0 / 6.0, 0.75, 0.375
};

// A parameter's plain value truncated to an integer; values from a misbehaving host that are
// not finite read as 0 instead of overflowing the conversion.
inline int truncatedValue (float plainValue) noexcept
{
    if (! (plainValue > -1.0e9f && plainValue < 1.0e9f))
        return 0;
    return static_cast<int> (plainValue);
}

// "step7pitch" for step index 6 and StepField::pitch.
juce::String stepParameterId (int stepIndex, StepField field);
} // namespace tessary
