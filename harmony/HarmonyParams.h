#pragma once

#include "harmony/HarmonyParameters.h"

#include <atomic>

// The parameter tree and the raw values of the 33 harmony parameters, bound once by ID.
// The audio thread reads through the raw atomics; the message thread sets values through the
// setters below, always as a gesture so that the host records the change.
struct HarmonyParams
{
    // Positions in values: the gaps, the ten choices, the pad degrees, the pad shapes.
    enum Value : int
    {
        firstGap = 0,                               // "chordGap2" ... "chordGap8"
        firstChoice = firstGap + numChordGaps,      // HarmonyChoice order
        firstPadDegree = firstChoice + HarmonyChoice::count,
        firstPadShape = firstPadDegree + numPads,
        numValues = firstPadShape + numPads
    };

    juce::AudioProcessorValueTreeState& parameters;
    std::atomic<float>* values[numValues] {};

    // Raw values truncated to int and kept inside the parameter's choices.
    int choice (int choiceNumber) const noexcept;
    int padDegree (int pad) const noexcept;
    int padShape (int pad) const noexcept; // 0 "From scale", c = formula c - 1

    // Seconds before tone gap + 2, within 0-30.
    double gap (int gap) const noexcept;

    // ID of the parameter at a position of values.
    static juce::String idAt (int value);
};

HarmonyParams bindHarmonyParams (juce::AudioProcessorValueTreeState& parameters);

// Message thread. Each sets the plain value inside a begin / set-and-notify / end gesture.
// Bad input (unknown parameter, index outside the choices, value outside the range) changes
// nothing and returns false.
bool setHarmonyChoice (juce::AudioProcessorValueTreeState& parameters, int choice, int index);
bool setPadParameter (juce::AudioProcessorValueTreeState& parameters, PadParameter which, int pad, int index);
bool setParameterById (juce::AudioProcessorValueTreeState& parameters, const juce::String& id, float value);
