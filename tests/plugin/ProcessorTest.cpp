/*
 * Plays whole blocks through a TessaryProcessor and checks what the engine and the output hold
 * afterwards. Most tests build a ProcessorHarness, set parameters or push keys, call block() with
 * a MidiBuffer, then read voices, samples or published values. The order of events shows in two
 * voice fields: a voice started later has the greater age, and voices started on the same sample
 * share one attackRamp. The harness keeps its state from block to block, so the order of the
 * block() calls matters within a test.
 */
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
juce::MidiMessage noteOn (int note, int velocity = 100, int channel = 1)
{
    return juce::MidiMessage::noteOn (channel, note, (juce::uint8) velocity);
}

// Returns the lowest index of an active voice on this note, or -1 if there is none, which has to
// be ruled out before a lookup. A voice in its release still matches as long as it is active.
int voiceOf (const SoundEngine& engine, int note)
{
    for (int i = 0; i < SoundEngine::numVoices; ++i)
        if (engine.voice (i).active && engine.voice (i).note == note)
            return i;
    return -1;
}
} // namespace

TEST (Processor, IdentityProgramsAndBusLayouts)
{
    TessaryProcessor p;
    EXPECT_EQ (p.getName(), "Tessary");
    EXPECT_EQ (p.getNumPrograms(), 1);
    EXPECT_EQ (p.getProgramName (0), "Session");
    EXPECT_TRUE (p.acceptsMidi());
    EXPECT_FALSE (p.producesMidi());

    juce::AudioProcessor::BusesLayout layout;
    layout.outputBuses.add (juce::AudioChannelSet::stereo());
    EXPECT_TRUE (p.checkBusesLayoutSupported (layout));
    layout.outputBuses.getReference (0) = juce::AudioChannelSet::mono();
    EXPECT_TRUE (p.checkBusesLayoutSupported (layout));
    layout.outputBuses.getReference (0) = juce::AudioChannelSet::create5point1();
    EXPECT_FALSE (p.checkBusesLayoutSupported (layout));
    layout.outputBuses.getReference (0) = juce::AudioChannelSet::stereo();
    layout.inputBuses.add (juce::AudioChannelSet::stereo());
    // checkBusesLayoutSupported compares the number of buses first and could refuse the extra
    // input on that alone, so the processor's own rule is asked directly.
    EXPECT_FALSE (p.isBusesLayoutSupported (layout));
}

TEST (Processor, TiesRouteHostThenPadsWithNothingRenderedBetween)
{
    ProcessorHarness h;
    // The pad is pressed before the host's buffer is filled, so an order by arrival would put it
    // first; the tie at sample 0 has to be settled by source instead.
    h.processor->getPadKeyboardState().noteOn (1, 3, 0.8f);
    juce::MidiBuffer midi;
    midi.addEvent (noteOn (60), 0);
    h.block (256, midi);

    const SoundEngine& engine = h.processor->getEngine();
    const int hostVoice = voiceOf (engine, 60);
    int padVoice = -1; // the pad's chord carries the pad's key slot
    // Key slots from 128 up lie above the 128 MIDI notes, so pad 3 is found as 131 whatever notes
    // its chord plays.
    for (int i = 0; i < SoundEngine::numVoices && padVoice < 0; ++i)
        if (engine.voice (i).active && engine.voice (i).tagKey == 128 + 3)
            padVoice = i;
    ASSERT_GE (hostVoice, 0);
    ASSERT_GE (padVoice, 0);
    EXPECT_LT (engine.voice (hostVoice).age, engine.voice (padVoice).age) << "host event first";
    EXPECT_EQ (engine.voice (hostVoice).attackRamp, engine.voice (padVoice).attackRamp) << "same start sample";
}

TEST (Processor, ThreeWayTieRoutesHostThenPadsThenSequencer)
{
    ProcessorHarness h;
    h.setParameter ("seqClock", 1.0f); // the internal clock plays its first step at sample 0
    h.processor->getPadKeyboardState().noteOn (1, 0, 0.8f);
    juce::MidiBuffer midi;
    midi.addEvent (noteOn (100), 0);
    h.block (64, midi);

    const SoundEngine& engine = h.processor->getEngine();
    uint64_t hostAge = 0, padAge = 0, sequencerAge = 0;
    for (int i = 0; i < SoundEngine::numVoices; ++i)
    {
        const Voice& v = engine.voice (i);
        if (! v.active)
            continue;
        // The tag tells the source: a host note carries its own number (100), pad 0 carries 128,
        // and the sequencer's tags start at 136, just past the slots of pads 0 to 7. For the pad's
        // chord the greatest age is kept, so the sequencer must come after its last voice.
        if (v.tagKey == 100)
            hostAge = v.age;
        else if (v.tagKey == 128)
            padAge = std::max (padAge, v.age);
        else if (v.tagKey >= 136)
            sequencerAge = v.age;
        EXPECT_EQ (v.attackRamp, engine.voice (0).attackRamp) << "all start on the same sample";
    }
    // 0 stands for a voice that was not found. Once the host's age is above 0, the two rising
    // comparisons also prove that the pad and the sequencer voices exist.
    ASSERT_GT (hostAge, 0u);
    EXPECT_GT (padAge, hostAge);
    EXPECT_GT (sequencerAge, padAge);
}

// The window's keys and pads reach the audio thread through queues: on-screen keys join the host's
// stream at the block start, pads keep their own source, and nothing plays twice.
TEST (Processor, OnScreenKeysJoinTheHostStreamAtTheStartAndPadsKeepTheirOwnSource)
{
    ProcessorHarness h;
    auto& keys = h.processor->getPerformanceKeyboardState();
    auto& pads = h.processor->getPadKeyboardState();
    keys.noteOn (1, 64, 0.76f);
    pads.noteOn (1, 2, 0.8f);
    juce::MidiBuffer midi;
    // Placed at sample 100 so that the on-screen key, which has no position of its own, must start
    // earlier to pass.
    midi.addEvent (noteOn (60), 100);
    h.block (256, midi);

    auto voicesTagged = [&] (int tagKey) {
        int n = 0;
        for (int i = 0; i < SoundEngine::numVoices; ++i)
            n += h.processor->getEngine().voice (i).active && h.processor->getEngine().voice (i).tagKey == tagKey ? 1 : 0;
        return n;
    };
    const SoundEngine& engine = h.processor->getEngine();
    const int keyVoice = voiceOf (engine, 64);
    const int hostVoice = voiceOf (engine, 60);
    ASSERT_GE (keyVoice, 0);
    ASSERT_GE (hostVoice, 0);
    EXPECT_LT (engine.voice (keyVoice).age, engine.voice (hostVoice).age) << "the on-screen key at the block start";
    EXPECT_EQ (engine.voice (hostVoice).tagKey, 60);
    EXPECT_EQ (voicesTagged (64), 1);
    EXPECT_GE (voicesTagged (128 + 2), 1) << "the pad's chord on the pad's key slot";
    const int padVoices = voicesTagged (128 + 2);

    h.block (256); // nothing is played twice
    EXPECT_EQ (voicesTagged (64), 1);
    EXPECT_EQ (voicesTagged (128 + 2), padVoices);

    keys.noteOff (1, 64, 0.0f);
    pads.noteOff (1, 2, 0.0f);
    h.block (256);
    // After the release the voice may still fade or may already be free. No note has started
    // since, so the index still refers to the same voice.
    EXPECT_TRUE (engine.voice (keyVoice).releasing || ! engine.voice (keyVoice).active);
    EXPECT_FALSE (h.processor->getSoundingNotes().contains (64));
    EXPECT_TRUE (h.processor->getSoundingNotes().contains (60));
    EXPECT_EQ (h.processor->getDroppedKeyEvents(), 0);
}

// A writer never waits: with no audio running, keys beyond the queue's room are dropped and
// counted, and what was queued plays once the audio runs again.
TEST (Processor, AFullKeyQueueDropsTheNewestEventsAndCountsThem)
{
    ProcessorHarness h;
    auto& keys = h.processor->getPerformanceKeyboardState();
    // One slot of the capacity is not usable. With a capacity of 8, say, room is 7: three on/off
    // pairs take 6 places, note 70 takes the seventh, and 71 and 72 are dropped.
    const int room = KeyEventQueue::capacity - 1;
    for (int i = 0; i < room / 2; ++i)
    {
        keys.noteOn (1, 40, 0.5f);
        keys.noteOff (1, 40, 0.0f);
    }
    keys.noteOn (1, 70, 0.5f); // the last event with room
    keys.noteOn (1, 71, 0.5f);
    keys.noteOn (1, 72, 0.5f);
    EXPECT_EQ (h.processor->getDroppedKeyEvents(), 2);

    h.block (64);
    EXPECT_TRUE (h.processor->getSoundingNotes().contains (70));
    EXPECT_FALSE (h.processor->getSoundingNotes().contains (71));
    keys.noteOn (1, 73, 0.5f);
    h.block (64);
    EXPECT_TRUE (h.processor->getSoundingNotes().contains (73)) << "room again once drained";
    EXPECT_EQ (h.processor->getDroppedKeyEvents(), 2);
}

TEST (Processor, EventBeyondBlockEndIsRoutedAfterTheBlockIsRendered)
{
    ProcessorHarness h;
    juce::MidiBuffer midi;
    midi.addEvent (noteOn (60), 900);
    const auto& out = h.block (512, midi);
    const SoundEngine& engine = h.processor->getEngine();
    const int v = voiceOf (engine, 60);
    ASSERT_GE (v, 0);
    // A ramp of 0 means the voice has started but not yet advanced by a sample, and so the block
    // itself stays silent.
    EXPECT_EQ (engine.voice (v).attackRamp, 0.0f);
    EXPECT_EQ (out.getMagnitude (0, 512), 0.0f);
    EXPECT_EQ (h.processor->getSampleClock(), 512u);
    EXPECT_TRUE (midi.isEmpty()) << "no MIDI out";
}

TEST (Processor, DelayedToneStartsAtItsExactSample)
{
    ProcessorHarness h;
    h.setParameter ("rise", 1.0f); // both tones still in their attack at the end of the block
    // Moves the sample clock to 32. Due times are absolute, so 132 and 332 fall on samples 100 and
    // 300 of the next block.
    h.block (32);
    PendingToneQueue& queue = h.processor->getPendingTones();
    PendingChord& entry = queue.entries[queue.count++];
    entry.count = 2;
    entry.due[0] = 32 + 100;
    entry.due[1] = 32 + 300;
    entry.note[0] = 60;
    entry.note[1] = 67;
    entry.velocity = 0.8f;
    entry.tagKey = 60;
    entry.tagSerial = 1;

    const auto& out = h.block (512);
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ (out.getSample (0, i), 0.0f) << i;
    EXPECT_GT (out.getMagnitude (0, 100, 4), 0.0f);
    EXPECT_EQ (queue.count, 0);
    EXPECT_EQ (h.processor->getEngine().activeVoiceCount(), 2);
    const SoundEngine& engine = h.processor->getEngine();
    // Note 60 had 200 samples more to rise. If both ramps were complete they would be equal, hence
    // the long rise set above.
    EXPECT_GT (engine.voice (voiceOf (engine, 60)).attackRamp, engine.voice (voiceOf (engine, 67)).attackRamp);
}

TEST (Processor, MonoOutputIsTheAverageOfTheEngineChannelsAndFeedsBothMeters)
{
    ProcessorHarness stereo (2), mono (1);
    for (auto* h : { &stereo, &mono })
    {
        juce::MidiBuffer midi;
        midi.addEvent (noteOn (57), 3);
        midi.addEvent (noteOn (64), 100);
        h->block (700, midi);
    }
    // Compared without tolerance: the mono path must do this same float arithmetic on the same two
    // engine channels.
    for (int i = 0; i < 700; ++i)
        ASSERT_EQ (mono.buffer.getSample (0, i),
                   (stereo.buffer.getSample (0, i) + stereo.buffer.getSample (1, i)) * 0.5f) << i;
    const float left = mono.processor->takePeakLevel (0);
    EXPECT_GT (left, 0.0f);
    EXPECT_EQ (left, mono.processor->takePeakLevel (1));
    EXPECT_EQ (mono.processor->takePeakLevel (0), 0.0f) << "taking a peak resets it";
}

TEST (Processor, PublishesSoundingNotesAndVoiceCount)
{
    ProcessorHarness h;
    juce::MidiBuffer midi;
    midi.addEvent (noteOn (36), 0);
    midi.addEvent (noteOn (100), 10);
    midi.addEvent (juce::MidiMessage::noteOff (1, 36), 20);
    h.block (64, midi);
    const NoteSet notes = h.processor->getSoundingNotes();
    EXPECT_FALSE (notes.contains (36));
    EXPECT_TRUE (notes.contains (100));
    // Note 36 is no longer held but its release still sounds, so it counts as a voice while
    // missing from the note set.
    EXPECT_EQ (h.processor->getActiveVoiceCount(), 2);
}

struct EchoSyncCase
{
    // Becomes part of the test's name, where GoogleTest takes just letters, digits and
    // underscores.
    const char* name;
    int division;
    double hostBpm;
    bool hostHasTempo;
    float expectedMs;
    double expectedTail;
};

class EchoSync : public testing::TestWithParam<EchoSyncCase>
{
};

TEST_P (EchoSync, FollowsHostTempoOrFallsBackToInternalTempo)
{
    const auto c = GetParam();
    ProcessorHarness h;
    FakePlayHead head;
    if (c.hostHasTempo)
        head.info.setBpm (c.hostBpm);
    h.processor->setPlayHead (&head);
    h.setParameter ("echoSync", (float) c.division);
    h.block (256);
    EXPECT_EQ (head.calls, 1);
    EXPECT_FLOAT_EQ (h.processor->getEngine().currentParams()[SoundParam::echoTime], c.expectedMs);
    EXPECT_DOUBLE_EQ (h.processor->getTailLengthSeconds(), c.expectedTail);
}

// A quarter (division 11) lasts 60000 / 120 = 500 ms. The fallback of 625 ms is a quarter at 96
// BPM, and division 1 gives a twelfth of it. A whole note at 1 BPM would last 240000 ms and is
// held at 12000. NaN has its own case because it fails ordered comparisons, so a test for bpm <= 0
// would let it through.
INSTANTIATE_TEST_SUITE_P (Processor, EchoSync,
                          testing::Values (EchoSyncCase { "Quarter120", 11, 120.0, true, 500.0f, 150.0 },
                                           EchoSyncCase { "WholeAt1LimitedTo12s", 17, 1.0, true, 12000.0f, 900.0 },
                                           EchoSyncCase { "ZeroTempoFallsBack", 11, 0.0, true, 625.0f, 150.0 },
                                           EchoSyncCase { "NanTempoFallsBack", 11, std::nan (""), true, 625.0f, 150.0 },
                                           EchoSyncCase { "NoTempoFallsBack", 1, 120.0, false, 625.0f / 12.0f, 150.0 }),
                          [] (const testing::TestParamInfo<EchoSyncCase>& c) { return std::string (c.param.name); });

TEST (Processor, HostIsAskedForItsPositionOnlyWhenSomethingFollowsIt)
{
    ProcessorHarness h;
    FakePlayHead head;
    head.info.setBpm (120.0);
    h.processor->setPlayHead (&head);
    h.block (128);
    EXPECT_EQ (head.calls, 0) << "echo free and sequencer off";
    EXPECT_EQ (h.processor->getTailLengthSeconds(), 150.0);

    // The play head exists but reports no position; this must end in the same 625 ms as no play
    // head at all.
    head.hasPosition = false;
    h.setParameter ("echoSync", 11.0f);
    h.block (128);
    EXPECT_EQ (head.calls, 1);
    EXPECT_FLOAT_EQ (h.processor->getEngine().currentParams()[SoundParam::echoTime], 625.0f);

    h.processor->setPlayHead (nullptr);
    h.block (128);
    EXPECT_FLOAT_EQ (h.processor->getEngine().currentParams()[SoundParam::echoTime], 625.0f);

    // The internal clock needs no host, even with a synchronised echo: it follows "seqTempo".
    h.processor->setPlayHead (&head);
    head.hasPosition = true;
    h.setParameter ("seqClock", 1.0f);
    h.setParameter ("seqTempo", 120.0f);
    const int calls = head.calls;
    h.block (128);
    EXPECT_EQ (head.calls, calls);
    // Both tempos are 120, so 500 ms would fit either; the unchanged call count shows that the
    // host was left alone.
    EXPECT_FLOAT_EQ (h.processor->getEngine().currentParams()[SoundParam::echoTime], 500.0f);

    h.setParameter ("seqClock", 2.0f); // host clock: asked every block
    h.block (128);
    EXPECT_EQ (head.calls, calls + 1);
}

TEST (Processor, BadBlocksAndMessagesNeverCrash)
{
    ProcessorHarness h;
    juce::AudioBuffer<float> empty (0, 0);
    juce::MidiBuffer midi;
    midi.addEvent (noteOn (60), 0);
    h.processor->processBlock (empty, midi);
    juce::AudioBuffer<float> noSamples (2, 0);
    h.processor->processBlock (noSamples, midi);
    juce::AudioBuffer<float> noChannels (0, 256);
    h.processor->processBlock (noChannels, midi);

    juce::MidiBuffer odd;
    const juce::uint8 sysex[] = { 0xf0, 0x7e, 0x7f, 0x09, 0x01, 0xf7 };
    odd.addEvent (sysex, (int) sizeof (sysex), 0);
    odd.addEvent (juce::MidiMessage::midiClock(), 1);
    odd.addEvent (juce::MidiMessage (0xff, 0x2f, 0), 2); // a meta/reset byte
    odd.addEvent (noteOn (61), 5000);
    const juce::uint8 truncated[] = { 0x90, 0x40 };
    odd.addEvent (truncated, 2, 3);
    const auto& out = h.block (256, odd);
    for (int i = 0; i < 256; ++i)
        ASSERT_TRUE (std::isfinite (out.getSample (0, i)));
    // The one voice belongs to note 61, routed after the block although its position is 5000. The
    // note-on cut to two bytes must not start another.
    EXPECT_EQ (h.processor->getEngine().activeVoiceCount(), 1);
}

TEST (Processor, SameMidiAndParametersRenderIdenticalAudio)
{
    auto renderOnce = [] {
        ProcessorHarness h (2, 44100.0, 480);
        for (const char* id : { "satMix", "chorusMix", "flangerMix", "roomMix", "echo", "space" })
            h.setParameter (id, 50.0f);
        h.setParameter ("orbitDepth", 70.0f);
        std::vector<float> out;
        for (int b = 0; b < 40; ++b)
        {
            juce::MidiBuffer midi;
            if (b % 4 == 0)
                midi.addEvent (noteOn (48 + b, 60 + b), 17 * b % 480);
            // Releases the note struck two blocks earlier: block 4 plays 52, and block 6 gives 48
            // + 6 - 2 = 52.
            if (b % 4 == 2)
                midi.addEvent (juce::MidiMessage::noteOff (1, 48 + b - 2), 100);
            const auto& buffer = h.block (480, midi);
            for (int c = 0; c < 2; ++c)
                out.insert (out.end(), buffer.getReadPointer (c), buffer.getReadPointer (c) + 480);
        }
        return out;
    };
    // Exact equality of all samples, from two fresh harnesses; a NaN anywhere would fail too,
    // since it never equals itself.
    EXPECT_EQ (renderOnce(), renderOnce());
}
