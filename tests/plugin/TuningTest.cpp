#include "harmony/ScalaTuning.h"
#include "support/AllocationCounter.h"
#include "support/LockCounter.h"
#include "support/ProcessorHarness.h"
#include "support/StateHelpers.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>

namespace
{
juce::String equalScale (int steps)
{
    juce::String text = juce::String (steps) + "-tone equal\n" + juce::String (steps) + "\n";
    for (int i = 1; i <= steps; ++i)
        text << juce::String (1200.0 * i / steps, 5) << "\n";
    return text;
}

// Every sounding voice must have the frequency the table gives its key.
int voicesOffTheTable (const SoundEngine& engine, const TuningTable& table, int& sounding)
{
    int wrong = 0;
    sounding = 0;
    for (int i = 0; i < SoundEngine::numVoices; ++i)
    {
        const Voice& v = engine.voice (i);
        if (! v.active)
            continue;
        ++sounding;
        wrong += v.frequency == table.frequency[v.note] ? 0 : 1;
    }
    return wrong;
}
} // namespace

TEST (Tuning, KeysChordsAndSequencerNotesTakeTheTablesFrequency)
{
    ProcessorHarness h;
    const TuningState::Texts texts { equalScale (19), {}, "19-tone equal" };
    ASSERT_TRUE (h.processor->getTuning().apply (texts));
    TuningTable table;
    ASSERT_TRUE (ScalaTuning::makeTable (texts.scale, texts.mapping, table));

    h.setParameter ("seqClock", 1.0f); // the internal clock plays its first step at once
    h.processor->getPadKeyboardState().noteOn (1, 2, 0.8f);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 61, (juce::uint8) 100), 0);
    h.block (256, midi);

    const SoundEngine& engine = h.processor->getEngine();
    int sounding = 0, key = -1, pad = 0, steps = 0;
    EXPECT_EQ (voicesOffTheTable (engine, table, sounding), 0);
    for (int i = 0; i < SoundEngine::numVoices; ++i)
    {
        const Voice& v = engine.voice (i);
        if (! v.active)
            continue;
        if (v.tagKey == 61)
            key = i;
        pad += v.tagKey == 128 + 2 ? 1 : 0;
        steps += v.tagKey >= 136 ? 1 : 0;
    }
    ASSERT_GE (key, 0);
    EXPECT_GE (pad, 2) << "the pad's chord";
    EXPECT_GE (steps, 1) << "the sequencer's note";
    EXPECT_NEAR (1200.0 * std::log2 (engine.voice (key).frequency / 261.6255653), 63.16, 0.01);

    // Back to standard tuning: the engine's own formula again, to the bit.
    h.processor->getTuning().setStandard();
    midi.addEvent (juce::MidiMessage::noteOn (2, 70, (juce::uint8) 100), 0);
    h.block (64, midi);
    bool found = false;
    for (int i = 0; i < SoundEngine::numVoices; ++i)
        if (engine.voice (i).active && engine.voice (i).note == 70 && engine.voice (i).channel == 1)
        {
            found = true;
            EXPECT_EQ (engine.voice (i).frequency, 440.0f * std::exp2 ((float) (70 - 69) / 12.0f));
        }
    EXPECT_TRUE (found);
}

TEST (Tuning, SilentKeysStartNoVoice)
{
    ProcessorHarness h;
    ASSERT_TRUE (h.processor->getTuning().apply ({ {}, "2\n0\n127\n60\n60\n261.0\n2\n0\nx\n", "alternate" }));
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 61, (juce::uint8) 100), 0);
    h.block (64, midi);
    EXPECT_EQ (h.processor->getEngine().activeVoiceCount(), 0);
    midi.addEvent (juce::MidiMessage::noteOn (1, 62, (juce::uint8) 100), 0);
    h.block (64, midi);
    EXPECT_EQ (h.processor->getEngine().activeVoiceCount(), 1);
}

TEST (Tuning, TheStateCarriesTheTuningAndRefusesAMalformedOne)
{
    TessaryProcessor saved;
    const TuningState::Texts texts { equalScale (19), "0\n0\n127\n60\n69\n432.0\n0\n", "19 at 432" };
    ASSERT_TRUE (saved.getTuning().apply (texts));
    juce::MemoryBlock blob;
    saved.getStateInformation (blob);

    TessaryProcessor restored;
    restored.setStateInformation (blob.getData(), (int) blob.getSize());
    EXPECT_EQ (restored.getTuning().getTexts().scale, texts.scale);
    EXPECT_EQ (restored.getTuning().getTexts().mapping, texts.mapping);
    EXPECT_EQ (restored.getTuning().getName(), "19 at 432");

    // A sound file keeps the session's tuning and carries none.
    TempFolder temp ("tessary-tuning");
    ASSERT_TRUE (temp.wasMade());
    const auto sound = temp.folder.getChildFile ("plain.tsy");
    TessaryProcessor plain;
    ASSERT_TRUE (plain.saveSoundFile (sound));
    ASSERT_TRUE (restored.saveSoundFile (temp.folder.getChildFile ("tuned.tsy")));
    EXPECT_FALSE (temp.folder.getChildFile ("tuned.tsy").loadFileAsString().contains ("tuningScale"));
    ASSERT_TRUE (restored.loadSoundFile (sound));
    EXPECT_EQ (restored.getTuning().getTexts().scale, texts.scale);

    // A stored scale that does not parse refuses the whole state.
    auto tree = saved.makeStateTree();
    tree.setProperty ("tuningScale", "broken\n2\n100.0\nabc\n", nullptr);
    paramChild (tree, "cutoff").setProperty ("value", 1234.0, nullptr);
    const auto before = ProcessorStateSnapshot::of (restored);
    const int changes = restored.getTuning().getChangeCount();
    EXPECT_FALSE (restored.restoreStateTree (tree, true, {}));
    EXPECT_TRUE (ProcessorStateSnapshot::of (restored) == before);
    EXPECT_EQ (restored.getTuning().getChangeCount(), changes);
    EXPECT_EQ (restored.getTuning().getTexts().scale, texts.scale);

    // A state without a tuning opens in standard tuning.
    TessaryProcessor standard;
    juce::MemoryBlock untuned;
    standard.getStateInformation (untuned);
    restored.setStateInformation (untuned.getData(), (int) untuned.getSize());
    EXPECT_TRUE (restored.getTuning().isStandard());
}

// Tuned notes play while another thread swaps tunings as fast as it can: the audio thread
// neither locks nor allocates, and every voice has a frequency of one of the two tables.
TEST (Tuning, SwappingTuningsWhileTunedNotesPlayNeitherLocksNorAllocates)
{
    ProcessorHarness h (2, 48000.0, 512);
    const TuningState::Texts nineteen { equalScale (19), {}, "19" }, seven { equalScale (7), {}, "7" };
    TuningTable a, b;
    ASSERT_TRUE (ScalaTuning::makeTable (nineteen.scale, {}, a));
    ASSERT_TRUE (ScalaTuning::makeTable (seven.scale, {}, b));
    ASSERT_TRUE (h.processor->getTuning().apply (nineteen));

    std::atomic<bool> stop { false };
    std::atomic<int> swaps { 0 };
    std::thread loader ([&] {
        for (int n = 0; ! stop.load(); ++n)
        {
            h.processor->getTuning().apply (n % 2 == 0 ? seven : nineteen);
            swaps.fetch_add (1);
        }
    });

    juce::AudioBuffer<float> storage (2, 512);
    juce::MidiBuffer midi;
    midi.ensureSize (4096);
    int64_t allocations = 0, locks = 0;
    int offTables = 0, blocks = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (60);
    for (; (blocks < 400 || swaps.load() < 400) && std::chrono::steady_clock::now() < deadline; ++blocks)
    {
        midi.clear();
        midi.addEvent (juce::MidiMessage::noteOn (1, 40 + blocks % 40, (juce::uint8) 90), blocks % 64);
        midi.addEvent (juce::MidiMessage::noteOff (1, 40 + (blocks + 30) % 40), 100);
        juce::AudioBuffer<float> block (storage.getArrayOfWritePointers(), 2, 128 + blocks % 384);
        {
            AllocationCounter allocationCounter;
            LockCounter lockCounter;
            h.processor->processBlock (block, midi);
            allocations += allocationCounter.count();
            locks += lockCounter.count();
        }
        const SoundEngine& engine = h.processor->getEngine();
        for (int i = 0; i < SoundEngine::numVoices; ++i)
        {
            const Voice& v = engine.voice (i);
            if (v.active && v.frequency != a.frequency[v.note] && v.frequency != b.frequency[v.note])
                ++offTables;
        }
    }
    stop.store (true);
    loader.join();

    EXPECT_GE (blocks, 400);
    EXPECT_GE (swaps.load(), 400);
    EXPECT_EQ (allocations, 0);
    if (LockCounter::available())
        EXPECT_EQ (locks, 0);
    EXPECT_EQ (offTables, 0);
}
