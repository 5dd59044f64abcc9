#pragma once

#include <juce_core/juce_core.h>

// Reading and writing the user's sound files, and finding them.
namespace SoundFiles
{
constexpr juce::int64 maxSoundFileBytes = 1024 * 1024;
// A host state carries what a sound file does; a saved one is about 12 KB.
constexpr size_t maxStateBytes = 1024 * 1024;

// The sound folder of an earlier edition, listed when it exists and never created.
juce::File legacySoundsFolder();

// ".tsy" files of the sound folder and the legacy folder, by full path ignoring case.
juce::Array<juce::File> userSoundList();

// Menu ids: factory sound k is k + 1, user sound i is 1001 + i, 0 is nothing.
constexpr int factoryMenuId (int index) noexcept { return index + 1; }
constexpr int userMenuId (int index) noexcept { return 1001 + index; }

// Previous and next factory sound from a factory index, or from -1 for a user sound.
int previousFactoryIndex (int current) noexcept;
int nextFactoryIndex (int current) noexcept;

// The sound's name made into a legal file name with the ".tsy" extension.
juce::String soundFileName (const juce::String& soundName);
} // namespace SoundFiles
