#pragma once

#include <juce_core/juce_core.h>

// Where the user's own files live: below "Talvek Audio/Tessary" in the application-data folder.
// Message thread only.
namespace UserFolders
{
// The user's application-data folder, or the folder set with setApplicationDataFolder.
juce::File applicationDataFolder();

// Puts every user folder below another base (tests, portable setups); an empty File restores
// the system's application-data folder.
void setApplicationDataFolder (const juce::File& folder);

// "Talvek Audio/Tessary/Sounds".
juce::File soundsFolder();

// "Chord Banks" inside the sounds folder.
juce::File chordBankFolder();

// "Talvek Audio/Tessary/Favourites": the library's favourite markers.
juce::File favouritesFolder();

// "Talvek Audio/Tessary/Tunings": Scala scales and keyboard mappings.
juce::File tuningsFolder();
} // namespace UserFolders
