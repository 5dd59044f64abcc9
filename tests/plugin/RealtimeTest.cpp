#include "support/AllocationCounter.h"
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

// After prepareToPlay the audio thread must not allocate, whatever the block size or the MIDI.
TEST (Realtime, ProcessBlockNeverAllocatesAtAnyBlockSize)
{
    ProcessorHarness h (2, 48000.0, 4096);
    for (const char* id : { "satMix", "chorusMix", "flangerMix", "roomMix", "echo", "space" })
        h.setParameter (id, 50.0f);
    h.setParameter ("echoSync", 8.0f);
    FakePlayHead head;
    head.info.setBpm (132.0);
    h.processor->setPlayHead (&head);
    h.processor->prepareToPlay (48000.0, 4096);

    juce::AudioBuffer<float> storage (2, 4096);
    juce::MidiBuffer midi;
    midi.ensureSize (4096);
    const juce::uint8 sysex[] = { 0xf0, 0x43, 0x10, 0x4c, 0x00, 0x00, 0x7e, 0x00, 0xf7 };
    int64_t allocations = 0;
    int note = 36;

    for (int size = 1; size <= 4096; ++size)
    {
        midi.clear();
        midi.addEvent (juce::MidiMessage::noteOn (1 + size % 3, note, (juce::uint8) (40 + size % 80)), 0);
        midi.addEvent (juce::MidiMessage::noteOff (1 + (size + 2) % 3, note - 7 < 36 ? note + 30 : note - 7), size / 2);
        midi.addEvent (juce::MidiMessage::controllerEvent (1, size % 2 == 0 ? 1 : 11, size % 128), size / 3);
        midi.addEvent (juce::MidiMessage::pitchWheel (1, (size * 37) % 16384), size - 1);
        midi.addEvent (juce::MidiMessage::channelPressureChange (2, size % 128), size / 4);
        midi.addEvent (sysex, (int) sizeof (sysex), size / 5);
        if (size % 97 == 0)
            midi.addEvent (juce::MidiMessage::controllerEvent (1, 64, size % 2 == 0 ? 127 : 0), 0);
        if (size % 501 == 0)
            midi.addEvent (juce::MidiMessage::allNotesOff (2), size - 1);
        note = note >= 96 ? 36 : note + 5;

        juce::AudioBuffer<float> block (storage.getArrayOfWritePointers(), 2, size);
        {
            AllocationCounter counter;
            h.processor->processBlock (block, midi);
            allocations += counter.count();
        }
        ASSERT_EQ (allocations, 0) << "allocated in a block of " << size << " samples";
    }
    EXPECT_GT (h.processor->getActiveVoiceCount(), 0);
}
