#include "harmony/RouterHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>

namespace
{
constexpr int hostSlot (int key) { return key; }
constexpr int padSlot (int pad) { return NoteRouter::padSlotBase + pad; }
constexpr int sequencerSlot (int key) { return NoteRouter::sequencerSlotBase + key; }

struct PlayCase
{
    const char* label;
    std::vector<std::pair<const char*, float>> settings;
    bool fromPad; // key is a pad index on the pad stream
    int key;
    std::vector<int> expected;
};

void PrintTo (const PlayCase& c, std::ostream* os) { *os << c.label; }

class PlayModes : public testing::TestWithParam<PlayCase>
{
};
} // namespace

// Defaults: D natural minor, three tones, close voicing, "Nearest"; pads on degrees 1 6 4 5 1 3 4 5.
TEST_P (PlayModes, KeyProducesItsNotes)
{
    const PlayCase& c = GetParam();
    RouterHarness h;
    for (const auto& [id, value] : c.settings)
        h.setParameter (id, value);

    if (c.fromPad)
    {
        h.processor->getPadKeyboardState().noteOn (1, c.key, 0.8f);
        h.block (64);
    }
    else
    {
        h.send (on (c.key));
    }

    const int slot = c.fromPad ? padSlot (c.key) : hostSlot (c.key);
    EXPECT_EQ (notesOf (h.held (0, slot)), c.expected);
    EXPECT_EQ (h.engine().activeVoiceCount(), (int) c.expected.size()) << "no other voice started";
    EXPECT_EQ (h.processor->getPendingTones().count, 0);
}

INSTANTIATE_TEST_SUITE_P (
    Router, PlayModes,
    testing::Values (
        PlayCase { "single notes ignore chord settings", { { "chordShape", 9 }, { "chordVoicing", 3 } }, false, 61, { 61 } },
        PlayCase { "pads play chords in single notes mode", {}, true, 0, { 50, 53, 57 } },
        PlayCase { "pad 2 on degree 6 of D minor", {}, true, 1, { 58, 62, 65 } },
        PlayCase { "scale notes nearest", { { "playMode", 1 }, { "tonic", 0 }, { "scale", 0 } }, false, 61, { 62 } },
        PlayCase { "scale notes down", { { "playMode", 1 }, { "tonic", 0 }, { "scale", 0 }, { "outsideScale", 4 } }, false, 61, { 60 } },
        PlayCase { "scale notes mute", { { "playMode", 1 }, { "tonic", 0 }, { "scale", 0 }, { "outsideScale", 1 } }, false, 61, {} },
        PlayCase { "scale notes in the key", { { "playMode", 1 } }, false, 62, { 62 } },
        PlayCase { "fixed chord ignores the scale", { { "playMode", 2 }, { "chordShape", 9 } }, false, 61, { 61, 65, 68, 72 } },
        PlayCase { "fixed chord voiced open", { { "playMode", 2 }, { "chordShape", 9 }, { "chordVoicing", 1 } }, false, 60, { 60, 67, 76, 83 } },
        PlayCase { "scale chord on the second degree", { { "playMode", 3 } }, false, 52, { 52, 55, 58 } },
        PlayCase { "scale chord snapped up from outside", { { "playMode", 3 } }, false, 51, { 52, 55, 58 } },
        PlayCase { "scale chord in first inversion", { { "playMode", 3 }, { "chordInversion", 1 } }, false, 50, { 53, 57, 62 } },
        PlayCase { "pad bank key 48 plays pad 1", { { "playMode", 4 } }, false, 48, { 50, 53, 57 } },
        PlayCase { "pad bank key 60 plays pad 8", { { "playMode", 4 } }, false, 60, { 57, 60, 64 } },
        PlayCase { "pad bank key 49 plays itself", { { "playMode", 4 } }, false, 49, { 49 } },
        PlayCase { "pad bank key 61 plays itself", { { "playMode", 4 } }, false, 61, { 61 } },
        PlayCase { "pad degree 8 is an octave up", { { "playMode", 4 }, { "tonic", 0 }, { "scale", 0 }, { "padDegree8", 7 } }, false, 60, { 60, 64, 67 } },
        PlayCase { "pad with a fixed formula", { { "padShape1", 10 } }, true, 0, { 50, 54, 57, 61 } }));

TEST (Router, PadStreamCarriesOnlyPadIndices)
{
    RouterHarness h;
    for (int note : { 8, 9, 100 })
        h.processor->getPadKeyboardState().noteOn (1, note, 0.8f);
    h.block (64);
    EXPECT_EQ (h.engine().activeVoiceCount(), 0);

    const NoteRouterTable& table = h.processor->getRouterTable();
    for (int slot = 0; slot < NoteRouterTable::numSlots; ++slot)
        ASSERT_EQ (table.counts[0][slot].onCount, 0u) << "slot " << slot;
}

TEST (Router, OverlappingNoteOnsOfOneKeyReleaseFirstInFirstOut)
{
    RouterHarness h;
    h.setParameter ("playMode", 3);
    h.send (on (50));                      // D F A
    h.setParameter ("chordInversion", 1);
    h.send (on (50));                      // F A D, sharing two pitches with the first
    ASSERT_EQ (h.engine().activeVoiceCount(), 6);

    h.send (off (50));
    EXPECT_EQ (notesOf (h.held (0, 50)), (std::vector<int> { 53, 57, 62 }));
    for (int i = 0; i < SoundEngine::numVoices; ++i)
    {
        if (h.engine().voice (i).held)
        {
            EXPECT_EQ (h.engine().voice (i).tagSerial, 2u) << "only the second chord is still down";
        }
    }

    h.send (off (50));
    EXPECT_TRUE (h.held (0, 50).empty());
}

TEST (Router, HostAndSequencerReleaseTheSamePitchIndependently)
{
    RouterHarness h;
    h.send (on (60));
    NoteRouter::routeEvent (h.processor->getRouterTarget(), on (60), NoteRouter::sequencer);
    ASSERT_EQ (h.held (0, hostSlot (60)), noteSet ({ 60 }));
    ASSERT_EQ (h.held (0, sequencerSlot (60)), noteSet ({ 60 }));

    h.send (off (60));
    EXPECT_TRUE (h.held (0, hostSlot (60)).empty());
    EXPECT_EQ (h.held (0, sequencerSlot (60)), noteSet ({ 60 }));

    NoteRouter::routeEvent (h.processor->getRouterTarget(), off (60), NoteRouter::sequencer);
    EXPECT_TRUE (h.held (0, sequencerSlot (60)).empty());
}

TEST (Router, UnmatchedNoteOffsChangeNothing)
{
    RouterHarness h;
    h.send (on (62));
    h.send (off (64));                     // never pressed
    h.send (off (62));
    h.send (off (62));                     // one more than there were note-ons
    h.send (on (62));
    ASSERT_EQ (h.held (0, 62), noteSet ({ 62 }));
    h.send (off (62));
    EXPECT_TRUE (h.held (0, 62).empty()) << "the extra note-off must not have been counted";

    // After all-notes-off the slot starts over; a stale note-off finds nothing to release.
    h.send (on (67));
    h.send (juce::MidiMessage::allNotesOff (1));
    const auto& counts = h.processor->getRouterTable().counts[0][67];
    EXPECT_EQ (counts.onCount, 0u);
    h.send (off (67));
    EXPECT_EQ (counts.offCount, 0u);
}

TEST (Router, VelocityArrivesScaledTo0To1)
{
    RouterHarness h;
    h.send (on (60, 100));
    const Voice* v = h.find (0, 60);
    ASSERT_NE (v, nullptr);
    EXPECT_FLOAT_EQ (v->velocity, 100.0f / 127.0f * 0.84f + 0.16f);
}

TEST (Router, ReleasedKeyCancelsItsWaitingTonesEvenWithThePedalDown)
{
    RouterHarness h;
    h.setParameter ("playMode", 3);
    h.setParameter ("chordGap2", 0.5f);
    h.send (juce::MidiMessage::controllerEvent (1, 64, 127));
    h.send (on (50));
    h.run (4800);
    h.send (off (50));
    EXPECT_EQ (h.processor->getPendingTones().count, 0);

    h.run (48000);
    ASSERT_EQ (h.engine().activeVoiceCount(), 1) << "the waiting tones never start";
    const Voice* bass = h.find (0, 50);
    ASSERT_NE (bass, nullptr);
    EXPECT_TRUE (bass->sustained) << "the started tone stays under the pedal";
}

TEST (Router, AllNotesOffAndAllSoundOffCancelTheirChannelsWaitingTones)
{
    for (int controller : { 120, 123 })
    {
        SCOPED_TRACE (controller);
        RouterHarness h;
        h.setParameter ("playMode", 3);
        h.setParameter ("chordGap2", 0.1f);
        h.send ({ { on (50, 100, 1), 0 }, { on (50, 100, 2), 0 } });
        ASSERT_EQ (h.processor->getPendingTones().count, 2);

        h.send (juce::MidiMessage::controllerEvent (1, controller, 0));
        ASSERT_EQ (h.processor->getPendingTones().count, 1);
        EXPECT_EQ (h.processor->getPendingTones().entries[0].channel, 1);

        h.run (9600);
        EXPECT_EQ (notesOf (h.held (1, 50)), (std::vector<int> { 50, 53, 57 }));
        EXPECT_TRUE (h.held (0, 50).empty());
    }
}

TEST (Router, MessagesTooShortForTheirStatusOrWithoutChannelAreIgnored)
{
    RouterHarness h;
    h.send (on (60));
    const juce::uint8 noteOnly[] = { 0x90, 0x40 };
    const juce::uint8 controllerOnly[] = { 0xb0, 0x7b };
    const juce::uint8 wheelOnly[] = { 0xe0, 0x10 };
    const juce::uint8 pressureOnly[] = { 0xd0 };
    const juce::uint8 statusOnly[] = { 0x80 };
    const juce::uint8 dataOnly[] = { 0x3c, 0x40, 0x40 };
    const juce::uint8 system[] = { 0xf2, 0x10, 0x10 };
    for (const auto& bytes : { std::make_pair (noteOnly, 2), std::make_pair (controllerOnly, 2),
                               std::make_pair (wheelOnly, 2), std::make_pair (pressureOnly, 1),
                               std::make_pair (statusOnly, 1), std::make_pair (dataOnly, 3), std::make_pair (system, 3) })
        NoteRouter::routeEvent (h.processor->getRouterTarget(), juce::MidiMessage (bytes.first, bytes.second, 0.0), NoteRouter::host);

    EXPECT_EQ (h.engine().activeVoiceCount(), 1);
    EXPECT_EQ (h.held (0, 60), noteSet ({ 60 })) << "the truncated all-notes-off did nothing";
    EXPECT_EQ (h.engine().targetChannel (0).bend, 0.0f);
    EXPECT_EQ (h.engine().targetChannel (0).pressure, 0.0f);
}
