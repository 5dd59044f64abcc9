/*
 * Checks that an MPE zone gives each voice the bend, pressure and slide of its own channel plus
 * those of the zone's master. Small helpers build MIDI messages, and MpeRig plays them in blocks,
 * lets the smoothed controls settle and finds voices by channel and note. A zone can be set by
 * MIDI, by the processor's setter or by restored state, and the tests follow it between processor
 * and engine. The last ones count allocations and locks under dense traffic and compare the voice
 * kernels bit for bit.
 */
#include "engine/VoiceKernels.h"
#include "support/AllocationCounter.h"
#include "support/LockCounter.h"
#include "support/PitchEstimate.h"
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace
{
using Messages = std::vector<juce::MidiMessage>;

// Channels are 1-16 here, as players count them.
juce::MidiMessage cc (int channel, int controller, int value) { return juce::MidiMessage::controllerEvent (channel, controller, value); }
juce::MidiMessage on (int channel, int key) { return juce::MidiMessage::noteOn (channel, key, (juce::uint8) 100); }
juce::MidiMessage off (int channel, int key) { return juce::MidiMessage::noteOff (channel, key); }
juce::MidiMessage bend (int channel, int value) { return juce::MidiMessage::pitchWheel (channel, value); }

int bendFor (double semitones, double range)
{
    // Centre is 8192, so 12 semitones in a range of 48 give 8192 + 2048 = 10240. A bend over the
    // whole range upwards would be 16384 and is held to 16383.
    return juce::jlimit (0, 16383, 8192 + (int) std::lround (semitones / range * 8192.0));
}

Messages rpn (int channel, int number, int value)
{
    // Controllers 101 and 100 select the parameter by its upper and lower seven bits, and 6
    // carries the value. The closing 127, 127 selects the null parameter, so a later data entry
    // changes nothing.
    return { cc (channel, 101, number >> 7), cc (channel, 100, number & 127), cc (channel, 6, value), cc (channel, 101, 127),
             cc (channel, 100, 127) };
}

Messages operator+ (Messages a, const Messages& b)
{
    // The left side is taken by value and extended, so shared constants such as lowerZone stay
    // unchanged.
    a.insert (a.end(), b.begin(), b.end());
    return a;
}

struct MpeRig
{
    ProcessorHarness h;

    SoundEngine& engine() { return h.processor->getEngine(); }

    // Puts the messages at sample 0 in the order given, then renders one block. An empty list just
    // lets time pass.
    void play (const Messages& messages, int samples = 512)
    {
        juce::MidiBuffer midi;
        for (const auto& m : messages)
            midi.addEvent (m, 0);
        h.block (samples, midi);
    }

    // Long enough for the smoothed controls to arrive.
    void settle()
    {
        for (int i = 0; i < 60; ++i)
            play ({});
    }

    std::vector<int> voicesOf (int channel, bool heldOnly = true)
    {
        std::vector<int> found;
        for (int i = 0; i < SoundEngine::numVoices; ++i)
        {
            const Voice& v = engine().voice (i);
            // The engine counts channels from 0 and the tests from 1. By default, voices whose key
            // is up are left out.
            if (v.active && v.channel == channel - 1 && (v.held || ! heldOnly))
                found.push_back (i);
        }
        return found;
    }

    int voiceOf (int channel, int note)
    {
        for (int i = 0; i < SoundEngine::numVoices; ++i)
        {
            const Voice& v = engine().voice (i);
            // Unlike voicesOf(), this ignores whether the key is held, so it also finds releasing
            // voices. The first match wins, and -1 means none.
            if (v.active && v.channel == channel - 1 && v.note == note)
                return i;
        }
        return -1;
    }

    double ratioOf (int channel, int note)
    {
        const int i = voiceOf (channel, note);
        // No real pitch ratio is negative, so -1 makes the comparison fail where a voice is
        // missing and avoids indexing with -1.
        return i < 0 ? -1.0 : (double) engine().voiceBendRatio (i);
    }
};

// Parameter 6, sent on channel 1 or 16, sets up the zone. With 15 members the lower zone covers
// channels 2 to 16 and the upper one 15 down to 1.
const Messages lowerZone = rpn (1, 6, 15);
const Messages upperZone = rpn (16, 6, 15);
// The frequency ratio of one semitone; its nth power is the ratio of n semitones.
const double semitone = std::exp2 (1.0 / 12.0);

struct BendCase
{
    const char* name;
    Messages before; // sent before both notes
    int channelA, channelB;
    // Expected ratios for note 60 on channelA and note 64 on channelB, where 1 means unbent.
    double ratioA, ratioB;
};
} // namespace

// Two notes, one on each of two channels, after the case's messages; the pitch ratio each voice plays.
TEST (Mpe, PerNoteBendsFollowTheirChannelsZoneAndRange)
{
    // The top wheel value, 16383, is 8191 steps above centre, so a full bend up falls just short
    // of its range.
    const double fullUp = 8191.0 / 8192.0;
    // Members bend over 48 semitones by default, the master and channels outside the zone over 2.
    // Where master and member add, the master's -6 and the member's +12 give +6 on channel 2,
    // while channel 3 gets the master's -6 alone. With 14 members the upper zone covers channels 2
    // to 15, so channel 1 stays unbent.
    const BendCase cases[] = {
        { "member bend +12 at 48", lowerZone + Messages { bend (2, bendFor (12, 48)) }, 2, 3, 2.0, 1.0 },
        { "bend before the zone is set up is kept", Messages { bend (2, bendFor (12, 48)) } + lowerZone, 2, 3, 2.0, 1.0 },
        { "RPN 0 on one member sets the zone's range", lowerZone + rpn (2, 0, 24) + Messages { bend (3, bendFor (6, 24)) }, 2, 3, 1.0,
          std::pow (semitone, 6.0) },
        { "master bend moves the zone", lowerZone + Messages { bend (1, 16383) }, 2, 3, std::pow (semitone, 2.0 * fullUp),
          std::pow (semitone, 2.0 * fullUp) },
        { "master and member add in semitones", lowerZone + rpn (1, 0, 12) + Messages { bend (1, bendFor (-6, 12)), bend (2, bendFor (12, 48)) },
          2, 3, std::pow (semitone, 6.0), std::pow (semitone, -6.0) },
        { "upper zone", upperZone + Messages { bend (15, bendFor (-12, 48)) }, 15, 14, 0.5, 1.0 },
        { "upper zone master", rpn (16, 6, 14) + Messages { bend (16, 0) }, 15, 1, std::pow (semitone, -2.0), 1.0 },
        { "a channel outside the zone keeps 2 semitones", rpn (1, 6, 3) + Messages { bend (5, 16383), bend (2, bendFor (24, 48)) }, 5, 2,
          std::pow (semitone, 2.0 * fullUp), std::pow (semitone, 24.0) },
        { "zone off by 0 members", lowerZone + rpn (1, 6, 0) + Messages { bend (2, 16383) }, 2, 3, std::pow (semitone, 2.0 * fullUp), 1.0 },
        { "no configuration: 2 semitones, RPN 0 ignored", rpn (2, 0, 48) + Messages { bend (2, 16383) }, 2, 3,
          std::pow (semitone, 2.0 * fullUp), 1.0 },
        { "null RPN takes no data entry", lowerZone + Messages { cc (2, 6, 12) } + Messages { bend (2, bendFor (12, 48)) }, 2, 3, 2.0, 1.0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Zone and bends persist in the engine, so each case needs a rig of its own.
        MpeRig rig;
        rig.play (c.before);
        rig.play ({ on (c.channelA, 60), on (c.channelB, 64) });
        rig.settle();
        EXPECT_NEAR (rig.ratioOf (c.channelA, 60), c.ratioA, 1.0e-4);
        EXPECT_NEAR (rig.ratioOf (c.channelB, 64), c.ratioB, 1.0e-4);
    }
}

TEST (Mpe, ConfigurationMessagePublishesTheSetting)
{
    MpeRig rig;
    EXPECT_EQ (rig.h.processor->getMpeSetting(), MpeZone::encode (MpeZone::off, 15));
    rig.play (rpn (16, 6, 7));
    EXPECT_EQ (rig.h.processor->getMpeSetting(), MpeZone::encode (MpeZone::upper, 7));
    rig.play (rpn (1, 6, 40)); // more than 15: all of them, and the lower zone replaces the upper
    EXPECT_EQ (rig.h.processor->getMpeSetting(), MpeZone::encode (MpeZone::lower, 15));

    // As JUCE's VST3 wrapper hands them over: one instant, in controller order, data entry first.
    rig.play ({ cc (16, 6, 5), cc (16, 100, 6), cc (16, 101, 0) });
    EXPECT_EQ (rig.h.processor->getMpeSetting(), MpeZone::encode (MpeZone::upper, 5));
    // The same order for parameter 0: the value 24 arrives before the selection that gives it
    // meaning, and still counts within the one instant.
    rig.play ({ cc (16, 6, 24), cc (16, 100, 0), cc (16, 101, 0) }); // the master's bend range
    EXPECT_EQ (rig.engine().mpeZone().masterRange, 24.0f);
    // A data entry of an earlier instant is not taken by a later selection.
    rig.play ({ cc (16, 101, 127), cc (16, 100, 127), cc (16, 6, 9) });
    rig.play ({ cc (16, 101, 0), cc (16, 100, 6) });
    EXPECT_EQ (rig.h.processor->getMpeSetting(), MpeZone::encode (MpeZone::upper, 5));

    // The window's setting reaches the engine at the next block and stays.
    rig.h.processor->setMpeSetting (MpeZone::upper, 3);
    // An empty block is enough to carry the setting over to the engine.
    rig.play ({});
    EXPECT_EQ (rig.engine().mpeZone().code(), MpeZone::encode (MpeZone::upper, 3));
    EXPECT_EQ (rig.h.processor->getMpeSetting(), MpeZone::encode (MpeZone::upper, 3));
    // With 3 members the upper zone covers channels 15, 14 and 13, so 13 is its outermost member.
    rig.play ({ bend (13, bendFor (12, 48)), on (13, 60) });
    rig.settle();
    EXPECT_NEAR (rig.ratioOf (13, 60), 2.0, 1.0e-4);
}

TEST (Mpe, EveryVoiceOfAKeyFollowsItsChannelStrummedOrNot)
{
    // Gap 0 starts the chord's voices together; the other value spreads them out, so later voices
    // start after the bend has arrived.
    for (const float gap : { 0.0f, 0.03f })
    {
        SCOPED_TRACE (gap);
        MpeRig rig;
        rig.h.setParameter ("playMode", 3.0f); // "Scale chords"
        rig.h.setParameter ("chordGap2", gap);
        rig.h.setParameter ("chordGap3", gap);
        rig.play (lowerZone + Messages { bend (2, bendFor (12, 48)), on (2, 60), on (3, 67) });
        rig.settle();
        const auto bent = rig.voicesOf (2), plain = rig.voicesOf (3);
        // Guards the loops below, which would pass on an empty list.
        ASSERT_GE (bent.size(), 3u);
        ASSERT_GE (plain.size(), 3u);
        for (int i : bent)
            EXPECT_NEAR (rig.engine().voiceBendRatio (i), 2.0, 1.0e-4);
        // Compared exactly, since a channel without any bend must play at ratio 1 without
        // rounding.
        for (int i : plain)
            EXPECT_EQ (rig.engine().voiceBendRatio (i), 1.0f);
    }
}

TEST (Mpe, PressureAndSlideActOnTheirChannelsVoicesOnly)
{
    MpeRig rig;
    rig.play (lowerZone + Messages { on (2, 60), on (3, 64), juce::MidiMessage::channelPressureChange (2, 127), cc (2, 74, 127),
                                     cc (3, 1, 127) });
    rig.settle();
    // These references are read again after further blocks, so they show the live controls of each
    // voice.
    const ChannelState& a = rig.engine().voiceControl (rig.voiceOf (2, 60));
    const ChannelState& b = rig.engine().voiceControl (rig.voiceOf (3, 64));
    EXPECT_NEAR (a.pressure, 1.0f, 1.0e-4f);
    EXPECT_NEAR (a.modWheel, 1.0f, 1.0e-4f); // slide in the mod wheel's place
    EXPECT_EQ (b.pressure, 0.0f);
    EXPECT_EQ (b.modWheel, 0.0f); // a member's own mod wheel is not read

    // The master's pressure and mod wheel reach both: pressure the larger, the wheel added to the slide.
    rig.play ({ juce::MidiMessage::channelPressureChange (1, 64), cc (1, 1, 32), cc (2, 74, 64) });
    rig.settle();
    EXPECT_NEAR (a.pressure, 1.0f, 1.0e-4f);
    EXPECT_NEAR (b.pressure, 64.0f / 127.0f, 1.0e-4f);
    // The slide drops from 127 to 64 and the master's wheel adds 32, giving 96 of 127. The member
    // without slide gets the 32 alone.
    EXPECT_NEAR (a.modWheel, 96.0f / 127.0f, 1.0e-4f);
    EXPECT_NEAR (b.modWheel, 32.0f / 127.0f, 1.0e-4f);

    // The master's sustain and reset controllers reach the members' notes.
    rig.play ({ cc (1, 64, 127), off (2, 60), off (3, 64) });
    // The pedal went down before the two note-offs in the same block, so the voices are sustained
    // and do not start to release.
    EXPECT_TRUE (rig.engine().voice (rig.voiceOf (2, 60)).sustained);
    EXPECT_TRUE (rig.engine().voice (rig.voiceOf (3, 64)).sustained);
    // Controller 120 is All Sound Off, which ends even sustained voices without a tail.
    rig.play ({ cc (1, 120, 0) });
    EXPECT_EQ (rig.engine().activeVoiceCount(), 0);
}

TEST (Mpe, AReleasingVoiceKeepsItsBendWhenItsChannelStartsAnotherNote)
{
    MpeRig rig;
    // Keeps the released voice active through the settling below, which renders 60 blocks of 512
    // samples each time.
    rig.h.setParameter ("fall", 16.0f); // a long tail
    rig.play (lowerZone + Messages { bend (2, bendFor (3, 48)), on (2, 60) });
    rig.settle();
    rig.play ({ off (2, 60) });
    // The controller reuses channel 2 at once: the new note's bend and pressure come first.
    rig.play ({ bend (2, bendFor (12, 48)), juce::MidiMessage::channelPressureChange (2, 127), cc (2, 74, 127), on (2, 67) });
    rig.settle();
    const int tail = rig.voiceOf (2, 60), fresh = rig.voiceOf (2, 67);
    // Both indices are used to address voices below, so a missing voice has to stop the test here.
    ASSERT_GE (tail, 0);
    ASSERT_GE (fresh, 0);
    EXPECT_TRUE (rig.engine().voice (tail).releasing);
    // The tail keeps its own +3 semitones, although its channel has since been bent to +12.
    EXPECT_NEAR (rig.engine().voiceBendRatio (tail), std::pow (semitone, 3.0), 1.0e-3);
    EXPECT_NEAR (rig.engine().voiceControl (tail).pressure, 0.0f, 1.0e-4f);
    EXPECT_NEAR (rig.engine().voiceControl (tail).modWheel, 0.0f, 1.0e-4f);
    EXPECT_NEAR (rig.engine().voiceBendRatio (fresh), 2.0, 1.0e-4);
    EXPECT_NEAR (rig.engine().voiceControl (fresh).pressure, 1.0f, 1.0e-4f);

    // The master still moves the tail.
    rig.play ({ bend (1, 0) });
    rig.settle();
    // Master bend 0 is a full 2 semitones down, so the tail moves from +3 to +1.
    EXPECT_NEAR (rig.engine().voiceBendRatio (tail), std::pow (semitone, 1.0), 1.0e-3);
}

TEST (Mpe, PolyAftertouchPressesOneKeysVoicesWithOrWithoutMpe)
{
    for (const bool mpe : { false, true })
    {
        SCOPED_TRACE (mpe);
        MpeRig rig;
        if (mpe)
            rig.play (lowerZone);
        rig.h.setParameter ("playMode", mpe ? 0.0f : 2.0f); // a "Fixed chord" without MPE: every voice of the key
        // Both keys share channel 2, so the pressure has to be told apart by key and not by
        // channel.
        rig.play ({ on (2, 60), on (2, 72), juce::MidiMessage::aftertouchChange (2, 60, 127) });
        rig.settle();
        int pressed = 0, others = 0;
        for (int i : rig.voicesOf (2))
        {
            // tagKey is the played key. The sounding note would not do, as a chord's voices differ
            // in note.
            const bool ofKey = rig.engine().voice (i).tagKey == 60;
            EXPECT_NEAR (rig.engine().voiceControl (i).pressure, ofKey ? 1.0f : 0.0f, 1.0e-4f);
            (ofKey ? pressed : others) += 1;
        }
        // The fixed chord must give key 60 at least two voices, or pressing all voices of a key
        // would go untested.
        EXPECT_GE (pressed, mpe ? 1 : 2);
        EXPECT_GE (others, 1);
    }
}

// One note alone on the audio: a member bent by +12 plays the octave of the same note unbent.
TEST (Mpe, TheBentMemberSoundsAnOctaveUp)
{
    auto render = [] (const Messages& messages) {
        MpeRig rig;
        rig.play (messages);
        // Lets the attack and the smoothed bend pass before measuring: with the block above, 9 *
        // 512 = 4608 samples are dropped.
        for (int i = 0; i < 8; ++i)
            rig.play ({});
        std::vector<float> out;
        for (int i = 0; i < 16; ++i)
        {
            // The buffer is the rig's own and is used again by the next block, so its left channel
            // is copied out at once.
            const auto& b = rig.h.block (512);
            out.insert (out.end(), b.getReadPointer (0), b.getReadPointer (0) + 512);
        }
        return estimatePitch (out.data(), (int) out.size(), 48000.0);
    };
    const double bent = render (lowerZone + Messages { bend (2, bendFor (12, 48)), on (2, 60) });
    const double plain = render (lowerZone + Messages { on (3, 60) });
    const double octave = render (lowerZone + Messages { on (3, 72) });
    // Comparing ratios of measured pitches cancels any tuning offset that the renders share.
    EXPECT_NEAR (bent / plain, 2.0, 0.03);
    EXPECT_NEAR (bent / octave, 1.0, 0.015);
}

TEST (Mpe, StateRoundTripAndStrictChecks)
{
    MpeRig rig;
    rig.h.processor->setMpeSetting (MpeZone::upper, 7);
    auto tree = rig.h.processor->makeStateTree();
    // The upper zone is stored as 2, next to the plain number of members.
    EXPECT_EQ ((int) tree.getProperty ("mpeZone"), 2);
    EXPECT_EQ ((int) tree.getProperty ("mpeMembers"), 7);

    MpeRig other;
    ASSERT_TRUE (other.h.processor->restoreStateTree (tree, true, {}));
    EXPECT_EQ (other.h.processor->getMpeSetting(), MpeZone::encode (MpeZone::upper, 7));

    // A sound (full = false) leaves the session's setting alone.
    MpeRig sound;
    ASSERT_TRUE (sound.h.processor->restoreStateTree (tree, false, "Sound"));
    EXPECT_EQ (sound.h.processor->getMpeSetting(), MpeZone::encode (MpeZone::off, 15));

    // Malformed values refuse the whole state.
    for (const auto& [property, value] : std::vector<std::pair<const char*, juce::var>> {
             { "mpeZone", 3 }, { "mpeZone", -1 }, { "mpeZone", "1.5" }, { "mpeZone", "lower" }, { "mpeMembers", 0 },
             { "mpeMembers", 16 }, { "mpeMembers", "7x" } })
    {
        // 3 and -1 are no zone codes, 0 and 16 lie outside the 1 to 15 members, and the texts are
        // not whole numbers.
        SCOPED_TRACE (juce::String (property) + "=" + value.toString());
        // Copies of a ValueTree handle share their data, so without createCopy() one bad value
        // would stay in the tree for the following cases.
        auto bad = tree.createCopy();
        bad.setProperty (property, value, nullptr);
        EXPECT_FALSE (other.h.processor->restoreStateTree (bad, true, {}));
        // The earlier restore left this at upper with 7 members, which differs from the default,
        // so a fallback to the default would be noticed as well.
        EXPECT_EQ (other.h.processor->getMpeSetting(), MpeZone::encode (MpeZone::upper, 7));
    }

    // A state from before opens with MPE off.
    auto old = tree.createCopy();
    old.removeProperty ("mpeZone", nullptr);
    old.removeProperty ("mpeMembers", nullptr);
    ASSERT_TRUE (other.h.processor->restoreStateTree (old, true, {}));
    EXPECT_EQ (other.h.processor->getMpeSetting(), MpeZone::encode (MpeZone::off, 15));
    // The restored setting reaches the engine with the next block, so one is played before the
    // engine is asked.
    other.play ({});
    EXPECT_FALSE (other.engine().mpeZone().active());
}

// A message at every sample: notes rotating over the members, bends, pressure, slide, poly
// aftertouch, RPNs and configuration messages. The audio thread allocates and locks nothing.
TEST (Mpe, FullRateTrafficNeitherAllocatesNorLocks)
{
    MpeRig rig;
    rig.play (lowerZone);
    juce::MidiBuffer midi;
    midi.ensureSize (512 * 8);
    int64_t allocations = 0, locks = 0;
    for (int block = 0; block < 40; ++block)
    {
        midi.clear();
        for (int s = 0; s < 512; ++s)
        {
            const int n = block * 512 + s;
            // Channels run through 1 to 16 and keys through 36 to 95.
            const int channel = 1 + n % 16, key = 36 + (n * 7) % 60;
            juce::MidiMessage m;
            // Nine kinds of message take turns. As 9 and 16 have no common factor, each kind
            // reaches every channel within 144 messages.
            switch (n % 9)
            {
                case 0: m = on (channel, key); break;
                case 1: m = off (1 + (n + 5) % 16, 36 + ((n - 40) * 7) % 60); break;
                case 2: m = bend (channel, (n * 97) % 16384); break;
                case 3: m = juce::MidiMessage::channelPressureChange (channel, n % 128); break;
                case 4: m = cc (channel, 74, n % 128); break;
                case 5: m = juce::MidiMessage::aftertouchChange (channel, key, n % 128); break;
                case 6: m = cc (channel, (n / 9) % 2 == 0 ? 101 : 100, (n / 18) % 3 == 0 ? 6 : 0); break;
                case 7: m = cc (channel, 6, 1 + n % 15); break;
                default: m = cc (channel, n % 4 == 0 ? 123 : 64, n % 128); break;
            }
            midi.addEvent (m, s);
        }
        juce::AudioBuffer<float>& buffer = rig.h.buffer;
        // Sized before the counters exist, so a reallocation here is not charged to
        // processBlock().
        buffer.setSize (2, 512, false, false, true);
        AllocationCounter allocationCounter;
        LockCounter lockCounter;
        rig.h.processor->processBlock (buffer, midi);
        allocations += allocationCounter.count();
        locks += lockCounter.count();
    }
    EXPECT_EQ (allocations, 0);
    EXPECT_EQ (locks, 0);
}

// The per-voice controls on every voice path: twelve notes over the members (the eight-lane
// kernel's groups too), bends, pressure, slide, poly aftertouch and tails, bit for bit alike.
TEST (Mpe, EveryVoicePathPlaysTheZoneAlike)
{
    auto render = [] {
        MpeRig rig;
        rig.h.setParameter ("fall", 2.0f);
        rig.play (lowerZone + rpn (1, 0, 7));
        std::vector<float> out;
        for (int block = 0; block < 48; ++block)
        {
            Messages m;
            // Walks over channels 2 to 15, so a channel gets its second note 14 blocks after its
            // first.
            const int channel = 2 + block % 14;
            if (block < 24)
                m = { bend (channel, (block * 1531) % 16384), juce::MidiMessage::channelPressureChange (channel, block * 5),
                      cc (channel, 74, block * 3), on (channel, 48 + block) };
            // Releases the note begun 12 blocks earlier: block 12 gives channel 2 and key 48, just
            // as block 0 did. About twelve notes are therefore held at a time, with tails behind
            // them.
            if (block >= 12 && block < 36)
                m.push_back (off (2 + (block - 12) % 14, 36 + block));
            // The master's bend rises a little with each block, so the ratios of sounding voices
            // keep changing while they render.
            m.push_back (bend (1, 8192 + block * 40));
            m.push_back (juce::MidiMessage::aftertouchChange (channel, 48 + block, 90));
            rig.play (m, 256);
            out.insert (out.end(), rig.h.buffer.getReadPointer (0), rig.h.buffer.getReadPointer (0) + 256);
            out.insert (out.end(), rig.h.buffer.getReadPointer (1), rig.h.buffer.getReadPointer (1) + 256);
        }
        return out;
    };
    // The portable path is the yardstick for the others, so the test cannot go on without it.
    ASSERT_TRUE (VoiceKernels::forcePath (VoiceKernels::Path::portable));
    const auto reference = render();
    for (auto path : { VoiceKernels::Path::sse2, VoiceKernels::Path::avx2 })
    {
        // A path that cannot be selected on this machine is skipped and does not fail the test.
        if (! VoiceKernels::forcePath (path))
            continue;
        SCOPED_TRACE (VoiceKernels::name (path));
        const auto other = render();
        ASSERT_EQ (other.size(), reference.size());
        // Compares bits and not values, so even 0.0 against -0.0 counts as a difference.
        EXPECT_EQ (std::memcmp (other.data(), reference.data(), sizeof (float) * reference.size()), 0);
    }
    // The forced path is global and would otherwise stay in place for the tests that follow.
    VoiceKernels::forcePath (VoiceKernels::bestPath());
}
