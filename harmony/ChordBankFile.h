#pragma once

#include <juce_core/juce_core.h>

struct HarmonyParams;

// Chord bank files: the pads, the gaps and the key and chord settings as a small XML document
// with the root "MeridelChordBank". Message thread only.
namespace ChordBankFile
{
constexpr juce::int64 maxBytes = 65536;
constexpr int writtenVersion = 2; // version 1 files have no gaps
} // namespace ChordBankFile

// Writes the bank through a temporary file that replaces file only once it was written in
// full; false (and file untouched) when the folder cannot be created or writing fails.
bool saveBank (const HarmonyParams& params, const juce::File& file);

// Reads ".tsybank" and ".kv52bank" files. The whole file is checked before anything changes;
// false with no parameter changed when any check fails. Never sets the play mode or keyboard.
bool loadBank (HarmonyParams& params, const juce::File& file);
