#include "support/AllocationCounter.h"
#include "support/LockCounter.h"
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

// Chords, pads and waiting tones on the audio thread: still no allocation or lock at any block size.
TEST (HarmonyRealtime, ChordsPadsAndDelayedTonesNeverAllocate)
{
    ProcessorHarness h (2, 48000.0, 4096);
    h.setParameter ("chordVoicing", 3);
    h.setParameter ("chordTones", 6);
    const float gaps[7] = { 0.003f, 0.0f, 0.011f, 0.002f, 0.05f, 0.0f, 0.007f };
    const char* gapIds[7] = { "chordGap2", "chordGap3", "chordGap4", "chordGap5", "chordGap6", "chordGap7", "chordGap8" };
    for (int g = 0; g < 7; ++g)
        h.setParameter (gapIds[g], gaps[g]);
    h.processor->prepareToPlay (48000.0, 4096);

    juce::AudioBuffer<float> storage (2, 4096);
    juce::MidiBuffer midi;
    midi.ensureSize (4096);
    juce::MidiKeyboardState& pads = h.processor->getPadKeyboardState();
    int64_t allocations = 0, locks = 0;
    int maxQueued = 0;

    for (int size = 1; size <= 4096; size += (size < 300 ? 1 : 7))
    {
        // Outside the measured call: parameter changes and pad presses come from the message thread.
        if (size % 50 == 1)
            h.setParameter ("playMode", (float) ((size / 50) % 5));
        const int pad = size % 8;
        if (size % 3 == 0)
            pads.noteOn (1, pad, 0.7f);
        if (size % 5 == 0)
            pads.noteOff (1, (pad + 3) % 8, 0.0f);

        midi.clear();
        const int key = 36 + (size * 7) % 48;
        midi.addEvent (juce::MidiMessage::noteOn (1 + size % 2, key, (juce::uint8) (30 + size % 90)), 0);
        midi.addEvent (juce::MidiMessage::noteOn (1, 48 + (size % 13), (juce::uint8) 90), size / 3);
        midi.addEvent (juce::MidiMessage::noteOff (1 + size % 2, 36 + ((size - 9) * 7) % 48), size / 2);
        if (size % 11 == 0)
            midi.addEvent (juce::MidiMessage::controllerEvent (1, 64, size % 22 == 0 ? 127 : 0), size - 1);
        if (size % 173 == 0)
            midi.addEvent (juce::MidiMessage::allNotesOff (1), size / 4);
        if (size % 401 == 0)
            midi.addEvent (juce::MidiMessage::allSoundOff (2), size / 5);

        juce::AudioBuffer<float> block (storage.getArrayOfWritePointers(), 2, size);
        {
            AllocationCounter counter;
            LockCounter lockCounter;
            h.processor->processBlock (block, midi);
            allocations += counter.count();
            locks += lockCounter.count();
        }
        ASSERT_EQ (allocations, 0) << "allocated in a block of " << size << " samples";
        ASSERT_EQ (locks, 0) << "locked in a block of " << size << " samples";
        maxQueued = std::max (maxQueued, h.processor->getPendingTones().count);
    }
    EXPECT_GT (maxQueued, 3) << "delayed tones were in play";
    EXPECT_GT (h.processor->getActiveVoiceCount(), 0);
}
