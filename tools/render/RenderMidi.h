#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <vector>

// A hostile file must not be able to make the renderer read or hold without limit.
constexpr juce::int64 maxMidiFileBytes = 16 * 1024 * 1024;
constexpr int maxMidiFileEvents = 2000000;

// Reads the channel and system events of a standard MIDI file, in play order with their times
// in seconds. Events at one time keep their track order, then their order in the track. On
// failure returns false with a message for the user.
bool readMidiFile (const juce::File& file, std::vector<juce::MidiMessage>& events, juce::String& error);

// Adds the events from index `next` that fall before the end of the block starting at sample
// `start` to `midi`, and returns the index of the first event left for a later block.
size_t addBlockEvents (const std::vector<juce::MidiMessage>& events, size_t next, juce::int64 start, int numSamples,
                       double sampleRate, juce::MidiBuffer& midi);
