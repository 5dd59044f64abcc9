#include "support/AllocationCounter.h"
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

// The sequencer adds its notes on the audio thread: still nothing may allocate there.
TEST (SequencerRealtime, RunningPatternsNeverAllocateAtAnyBlockSize)
{
    ProcessorHarness h (2, 44100.0, 4096);
    auto& sequence = h.processor->getSequence();
    sequence.loadFactoryPattern (29); // ratchets of 2 and 3
    h.setParameter ("seqTempo", 240.0f);
    h.setParameter ("seqDivision", 3.0f); // 1/32: the most events per sample
    h.setParameter ("seqClock", 1.0f);
    h.setParameter ("echoSync", 8.0f);
    FakePlayHead head;
    head.info.setIsPlaying (true);
    head.info.setBpm (180.0);
    h.processor->setPlayHead (&head);
    h.processor->prepareToPlay (44100.0, 4096);

    juce::AudioBuffer<float> storage (2, 4096);
    juce::MidiBuffer midi;
    midi.ensureSize (4096);
    int64_t allocations = 0;
    int runningBlocks = 0;
    double ppq = 0.0;

    for (int size = 1; size <= 4096; size += (size < 64 ? 1 : 37))
    {
        // Half the run follows a host that loops every four bars.
        if (size == 1025)
            h.setParameter ("seqClock", 2.0f);
        head.info.setPpqPosition (ppq);
        ppq = ppq > 16.0 ? 0.0 : ppq + size * 180.0 / (44100.0 * 60.0);

        midi.clear();
        midi.addEvent (juce::MidiMessage::noteOn (1, 60 + size % 12, (juce::uint8) 90), 0);
        midi.addEvent (juce::MidiMessage::noteOff (1, 60 + size % 12), size - 1);
        juce::AudioBuffer<float> block (storage.getArrayOfWritePointers(), 2, size);
        {
            AllocationCounter counter;
            h.processor->processBlock (block, midi);
            allocations += counter.count();
        }
        ASSERT_EQ (allocations, 0) << "allocated in a block of " << size << " samples";
        runningBlocks += sequence.getCurrentStep() >= 0 ? 1 : 0;
    }
    EXPECT_GT (runningBlocks, 100) << "the sequencer was running";
    EXPECT_GT (h.processor->getActiveVoiceCount(), 0);
}
