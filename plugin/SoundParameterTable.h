#pragma once

#include "engine/SoundParams.h"

// One row of the sound-parameter table. The row index is the SoundParam index everywhere.
struct SoundParameterRow
{
    const char* id;
    const char* name;
    const char* unit;
    float minimum;
    float maximum;
    float defaultValue;
    float step;
    float skew;
    const char* description;
};

extern const SoundParameterRow soundParameterTable[SoundParam::count];

// Version hint of a row: "orbitDepth" joined with state version 4, every other row with 1.
int soundParameterVersionHint (int index) noexcept;

// Index of the row with this ID, or -1.
int findSoundParameter (const char* id) noexcept;

SoundParams defaultSoundParams() noexcept;
