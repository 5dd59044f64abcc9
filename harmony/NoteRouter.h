#pragma once

#include "engine/NoteSet.h"

#include <juce_audio_basics/juce_audio_basics.h>

struct HarmonyParams;
struct RouterTarget;

namespace NoteRouter
{
enum Source : int
{
    host = 0,      // host MIDI with the performance keyboard merged in
    pads = 1,      // chord pads: channel 1, note = pad index 0-7
    sequencer = 2
};

// Key slots within a channel: host notes, then the eight pads, then sequencer notes.
constexpr int padSlotBase = 128;
constexpr int sequencerSlotBase = 136;

// Pad index 0-7 of a "Pad bank" trigger key (white keys 48-60), or -1.
int padIndexForKey (int key) noexcept;

// Audio thread: routes one event of the merged streams; the timestamp is its sample position.
// Each note-off releases exactly the notes of the matching note-on of its slot, first in first out.
void routeEvent (RouterTarget& target, const juce::MidiMessage& message, int source) noexcept;
} // namespace NoteRouter

// The notes a key (pad = -1) or a pad (0-7) produces under the current parameters.
// Audio thread safe: no allocation.
NoteSet notesForKey (const HarmonyParams& params, int key, int pad) noexcept;
