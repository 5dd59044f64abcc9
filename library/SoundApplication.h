#pragma once

#include "library/SoundTarget.h"

// Factory sounds applied to the parameters, and the user's own sound files. Applying or loading
// a sound never changes "master". Message thread.
namespace SoundApplication
{
void applyFactorySound (SoundTarget& target, int index);
bool saveSoundFile (SoundTarget& target, const juce::File& file);
bool loadSoundFile (SoundTarget& target, const juce::File& file);
} // namespace SoundApplication
