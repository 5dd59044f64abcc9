#pragma once

#include "library/SoundTarget.h"

// Recalling the sound part of a saved state, a random factory sound (Inspire) and a related
// variation of the current one (Evolve). Message thread.
namespace SoundVariation
{
// Applies the 50 sound values, the echo division and the sound record of a state blob; checks
// everything first and changes nothing when it fails.
bool applySoundSnapshot (SoundTarget& target, const juce::MemoryBlock& stateBlob);
void inspire (SoundTarget& target);
void evolve (SoundTarget& target);
} // namespace SoundVariation

// Evolve moves a normalised value and folds it back into 0..1 at either end.
inline float foldIntoUnit (float x) noexcept
{
    if (x < 0.0f)
        x = -x;
    if (x > 1.0f)
        x = 2.0f - x;
    return x;
}
