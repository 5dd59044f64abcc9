#pragma once

#include "harmony/NoteRouter.h"
#include "support/ProcessorHarness.h"

#include <initializer_list>
#include <vector>

// The real processor driven with MIDI, with views of what the engine is playing.
struct RouterHarness : ProcessorHarness
{
    using ProcessorHarness::ProcessorHarness;

    struct Timed
    {
        juce::MidiMessage message;
        int position = 0;
    };

    // One block with these host events.
    void send (std::initializer_list<Timed> events, int numSamples = 64)
    {
        juce::MidiBuffer midi;
        for (const auto& e : events)
            midi.addEvent (e.message, e.position);
        block (numSamples, midi);
    }

    void send (const juce::MidiMessage& message) { send ({ { message, 0 } }); }

    // Renders at least this many samples in blocks of blockSize.
    void run (int64_t samples, int blockSize = 512)
    {
        for (int64_t done = 0; done < samples; done += blockSize)
            block (blockSize);
    }

    const SoundEngine& engine() const { return processor->getEngine(); }

    // Notes of the active voices that are still held, for a channel (0-15) and key slot.
    NoteSet held (int channel, int tagKey) const
    {
        NoteSet notes;
        for (int i = 0; i < SoundEngine::numVoices; ++i)
        {
            const Voice& v = engine().voice (i);
            if (v.active && v.held && v.channel == channel && v.tagKey == tagKey)
                notes.insert (v.note);
        }
        return notes;
    }

    const Voice* find (int channel, int note) const
    {
        for (int i = 0; i < SoundEngine::numVoices; ++i)
        {
            const Voice& v = engine().voice (i);
            if (v.active && v.channel == channel && v.note == note)
                return &v;
        }
        return nullptr;
    }
};

inline NoteSet noteSet (std::initializer_list<int> notes)
{
    NoteSet s;
    for (int n : notes)
        s.insert (n);
    return s;
}

inline std::vector<int> notesOf (const NoteSet& set)
{
    std::vector<int> notes;
    for (int n = set.lowest(); n >= 0; n = set.nextAbove (n))
        notes.push_back (n);
    return notes;
}

inline juce::MidiMessage on (int note, int velocity = 100, int channel = 1)
{
    return juce::MidiMessage::noteOn (channel, note, (juce::uint8) velocity);
}

inline juce::MidiMessage off (int note, int channel = 1)
{
    return juce::MidiMessage::noteOff (channel, note);
}
