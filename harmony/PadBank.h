#pragma once

#include "harmony/HarmonyParameters.h"

struct HarmonyParams;

// A named chord progression: the scale degree (from 0) of each of the eight pads.
struct ProgressionPreset
{
    const char* name;
    int degrees[numPads];
};

constexpr int numProgressions = 12;

// The built-in progressions, in the order of the panel's bank menu; defined with the content tables.
extern const ProgressionPreset progressionPresets[numProgressions];

// Message thread: the text on a pad, e.g. "Dm", "A♯", or "D (3)" when no formula fits its degree.
juce::String padLabel (const HarmonyParams& params, int pad);

// Message thread: sets every pad to the preset's degree and to "From scale", each as a gesture.
// False (nothing changed) for a preset outside 0-11.
bool applyProgression (juce::AudioProcessorValueTreeState& parameters, int preset);

// The first preset whose degrees equal the pads' while every pad is "From scale"; -1 otherwise.
int findProgression (const HarmonyParams& params) noexcept;
