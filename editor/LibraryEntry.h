#pragma once

#include <juce_core/juce_core.h>

// One sound as the library panel lists it: a factory record or a user sound file.
struct LibraryEntry
{
    int id = 0;               // menu id: factory index + 1, or 1001 + position in the user sound list
    juce::String name;        // factory name, or the file name without extension
    juce::String family;      // factory family, or "User sounds"
    juce::String description; // factory description, or the file name with extension
    juce::File favouriteFile; // this entry's marker file
    bool favourite = false;
};
