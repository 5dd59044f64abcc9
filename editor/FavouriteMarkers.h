#pragma once

#include <juce_core/juce_core.h>

// Favourite marks kept as tiny files, one per sound, named by a hash of the sound's key so that
// any name or path maps to a legal file name. A marker holds "1" while marked and "0" after
// unmarking; no file means not marked. Message thread.
namespace FavouriteMarkers
{
// The key of a factory sound: it keeps its mark for as long as its name stays the same.
juce::String factoryKey (const juce::String& soundName);
// The key of a user sound file: its full path, so equal names in two folders stay apart.
juce::String userKey (const juce::File& soundFile);

// 101 * hash + code point over the key's Unicode code points, wrapping at 64 bits.
juce::uint64 hashKey (const juce::String& key) noexcept;
// The hash in lowercase hexadecimal without leading zeros, then ".star".
juce::String markerFileName (const juce::String& key);

// True only when the marker exists and holds exactly "1". A missing, unreadable or oversized
// file is not a mark; at most a few bytes are ever read.
bool readMark (const juce::File& marker);

// Creates the marker's folder when needed and replaces the marker through a temporary file, so
// a failed write leaves the old marker whole. False when anything failed.
bool writeMark (const juce::File& marker, bool favourite);
} // namespace FavouriteMarkers
