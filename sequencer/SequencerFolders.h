#pragma once

#include <juce_core/juce_core.h>

namespace tessary
{
// Where the sequencer's user files live: "Talvek Audio/Tessary/Patterns" and
// "Talvek Audio/Tessary/MIDI Clips" below the user's application-data folder. Message thread.
juce::File patternsFolder();
juce::File midiClipsFolder();

// The base folder is UserFolders::applicationDataFolder(), which tests move elsewhere.
// A not-yet-existing "Tessary pattern" file in the patterns folder with the given extension
// (".tsyseq" or ".mid"), numbered in brackets when the name is taken: the dialogs' start file.
juce::File newPatternFileName (const juce::String& extension);
} // namespace tessary
