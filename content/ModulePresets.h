#pragma once

// The effect-module presets of the Space page: six modules, two per pair, each with eight
// presets over 3 or 4 consecutive sound parameters. Immutable factory data.
namespace ModulePresets
{
constexpr int numModules = 6;
constexpr int numPairs = 3;
constexpr int presetsPerModule = 8;
constexpr int maxValues = 4;
constexpr int echoModule = 0; // its presets also set "echoSync" to "Free"

struct Preset
{
    const char* name;
    float values[maxValues];
};

struct Module
{
    const char* name;
    int firstParameter; // sound-parameter index of values[0]
    int count;          // how many consecutive parameters the presets set
    Preset presets[presetsPerModule];
};

extern const Module modules[numModules];

// Module pair p shows modules 2p and 2p + 1; these are the Space box's item texts.
extern const char* const pairNames[numPairs];

// The first preset whose values all lie within step x 0.51 + 0.00001 of current (plain values
// indexed by sound parameter) and, for the echo, whose "echoSync" (always "Free") equals
// echoSync; -1 when none does.
int findMatchingPreset (int module, const float* current, int echoSync) noexcept;
} // namespace ModulePresets
