#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

struct HarmonyParams;

namespace tessary
{
constexpr const char* chordsClipTrackName = "Tessary chords";
constexpr const char* chordsClipName = "Tessary chords";
constexpr const char* asPlayedSuffix = " as played";

// Message thread. The notes that the keys of a clip (channel 1, the source's note numbers, ticks
// of midiClipTicksPerQuarter) start when they go through the note router and the chord timing:
// both run on copies of their state and of the harmony values, so nothing of the audio thread is
// touched. Each tone ends when its key's note-off comes; tones of a strum that were still waiting
// then never start. The result has the clip's tempo, this track name and its end at least where
// the clip ends.
juce::MidiFile clipAsPlayed (const juce::MidiFile& keys, int source, const HarmonyParams& harmony,
                             const juce::String& trackName);

// The bank's eight pads in pad order, one bar of 4/4 each at this tempo, velocity 100, with the
// chord gaps as the pads play them; an empty pad is a silent bar.
juce::MidiFile padProgressionClip (const HarmonyParams& harmony, double bpm);

// Writes a clip to a file through a temporary one; false when it fails.
bool writeClipFile (const juce::File& file, const juce::MidiFile& midi);

// A drag clip in folder named after baseName and the hash of its bytes; an existing file with the
// same bytes is reused. An empty File when it fails.
juce::File writeNamedClip (const juce::File& folder, const juce::MidiFile& midi, const juce::String& baseName);
} // namespace tessary
