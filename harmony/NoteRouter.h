#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

class TessaryProcessor;

namespace NoteRouter
{
enum Source : int
{
    host = 0,
    pads = 1,
    sequencer = 2
};

// Audio thread: routes one event of the merged streams; the timestamp is its sample position.
void routeEvent (TessaryProcessor& processor, const juce::MidiMessage& message, int source) noexcept;
} // namespace NoteRouter
