#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

// Key capture through the processor: the host's keys are offered, the sequencer's own notes are not.
TEST (SequencerInProcessor, CapturesHostKeysButNotItsOwnNotes)
{
    ProcessorHarness h;
    auto& sequence = h.processor->getSequence();
    sequence.setEditStep (1); // pattern 0, step 2: a rest
    h.setParameter ("seqClock", 1.0f);
    for (int b = 0; b < 40; ++b)
        h.block (512); // the pattern plays its own notes on the way
    sequence.applyCapturedKeys();
    EXPECT_EQ (sequence.getStep (1).velocity, 0) << "the sequencer does not capture itself";

    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 45 + 14, (juce::uint8) 70), 100);
    h.block (512, midi);
    sequence.applyCapturedKeys();
    const auto step = sequence.getStep (1);
    EXPECT_EQ (step.pitch, 14);
    EXPECT_EQ (step.velocity, 70);
}
