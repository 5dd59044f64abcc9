#pragma once

#include "engine/SoundParams.h"

#include <array>

// One factory sound: a complete setting of the sound parameters plus its level trim.
struct FactorySound
{
    const char* family = nullptr;      // static text; the family filter lists families in order of first appearance
    const char* name = nullptr;        // static text, shown as the current sound
    const char* description = nullptr; // static text, one sentence
    float values[SoundParam::count] {}; // plain values in sound-parameter table order; "master" is never applied
    float trimDb = 0.0f;                // level trim handed to the engine with the parameters
};

constexpr int numFactorySounds = 138;

using FactorySoundTable = std::array<FactorySound, numFactorySounds>;

// The factory sounds in library order (a sound's position is its factory index). Built from
// constant data on first use; immutable and safe to call from any thread.
const FactorySoundTable& getFactorySounds() noexcept;

constexpr int maxFactoryFamilies = 16;

struct FactoryFamilyList
{
    const char* names[maxFactoryFamilies] {};
    int count = 0;
};

// The families of the table in order of first appearance, each once.
const FactoryFamilyList& getFactoryFamilies() noexcept;

// Index of the family in getFactoryFamilies(), or -1.
int findFactoryFamily (const char* family) noexcept;
