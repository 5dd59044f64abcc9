#include "harmony/ChordTiming.h"
#include "harmony/RouterHarness.h"

#include <gtest/gtest.h>

namespace
{
struct TimingCase
{
    const char* label;
    int numNotes;
    std::vector<std::pair<int, double>> gaps; // gap index (0 = before tone 2), seconds
    double rate;
    int startedAtOnce;
    std::vector<int64_t> queuedDue; // relative to the clock, lowest tone upwards
};

void PrintTo (const TimingCase& c, std::ostream* os) { *os << c.label; }

class ChordSchedule : public testing::TestWithParam<TimingCase>
{
};
} // namespace

TEST_P (ChordSchedule, StartsDueTonesAndQueuesTheRest)
{
    const TimingCase& c = GetParam();
    RouterHarness h;
    h.block (100); // the clock is not at 0
    const uint64_t now = h.processor->getSampleClock();

    NoteSet notes;
    for (int i = 0; i < c.numNotes; ++i)
        notes.insert (40 + 3 * i);
    ChordGaps gaps;
    for (const auto& [index, seconds] : c.gaps)
        gaps.seconds[index] = seconds;

    scheduleChord (h.processor->getRouterTarget(), notes, 2, 77, 5, 0.5f, gaps, c.rate);

    EXPECT_EQ (h.engine().activeVoiceCount(), c.startedAtOnce);
    const PendingToneQueue& queue = h.processor->getPendingTones();
    if (c.queuedDue.empty())
    {
        EXPECT_EQ (queue.count, 0);
        return;
    }
    ASSERT_EQ (queue.count, 1);
    const PendingChord& entry = queue.entries[0];
    ASSERT_EQ (entry.count, (int) c.queuedDue.size());
    EXPECT_EQ (entry.next, 0);
    EXPECT_EQ (entry.channel, 2);
    EXPECT_EQ (entry.tagKey, 77);
    EXPECT_EQ (entry.tagSerial, 5u);
    EXPECT_EQ (entry.velocity, 0.5f);
    for (int i = 0; i < entry.count; ++i)
    {
        EXPECT_EQ (entry.due[i] - (int64_t) now, c.queuedDue[(size_t) i]) << "queued tone " << i;
        EXPECT_EQ (entry.note[i], 40 + 3 * (c.startedAtOnce + i));
    }
}

INSTANTIATE_TEST_SUITE_P (
    ChordTiming, ChordSchedule,
    testing::Values (
        TimingCase { "no gaps: one sample, nothing queued", 4, {}, 48000.0, 4, {} },
        TimingCase { "gap before tone 2 moves every later tone", 3, { { 0, 0.5 } }, 48000.0, 1, { 24000, 24000 } },
        TimingCase { "zero gaps after a gap share its time", 4, { { 1, 0.25 } }, 48000.0, 2, { 12000, 12000 } },
        TimingCase { "gaps add up", 4, { { 0, 0.001 }, { 1, 0.002 }, { 2, 0.5 } }, 44100.0, 1, { 44, 132, 22182 } },
        TimingCase { "half samples round away from zero", 3, { { 0, 1.25 }, { 1, 0.75 } }, 2.0, 1, { 3, 5 } },
        TimingCase { "nine tones with gaps drop the ninth", 9,
                     { { 0, 0.01 }, { 1, 0.01 }, { 2, 0.01 }, { 3, 0.01 }, { 4, 0.01 }, { 5, 0.01 }, { 6, 0.01 } },
                     48000.0, 1, { 480, 960, 1440, 1920, 2400, 2880, 3360 } },
        TimingCase { "tones beyond the eighth use the last gap", 9, { { 6, 1.0 } }, 48000.0, 7, { 48000, 96000 } }));

TEST (ChordTiming, NineToneChordStartsEightTonesOnTheirSamples)
{
    RouterHarness h;
    NoteSet notes;
    for (int i = 0; i < 9; ++i)
        notes.insert (40 + 3 * i);
    ChordGaps gaps;
    for (double& g : gaps.seconds)
        g = 0.01;
    scheduleChord (h.processor->getRouterTarget(), notes, 0, 60, 1, 0.7f, gaps, 48000.0);

    h.run (2000, 100);
    EXPECT_EQ (h.engine().activeVoiceCount(), 5) << "tones 1-5 by 1920 samples, tone 6 due at 2400";
    h.run (4000, 100);
    EXPECT_EQ (notesOf (h.held (0, 60)), (std::vector<int> { 40, 43, 46, 49, 52, 55, 58, 61 }));
    EXPECT_EQ (h.processor->getPendingTones().count, 0);
}

// A pad chord waits 0.5 s for its upper tones; a single note played on another channel at the very
// sample they are due must start in step with them, whatever block that sample falls in.
class DelayedToneStart : public testing::TestWithParam<int>
{
};

TEST_P (DelayedToneStart, StartsExactlyAtItsSampleInsideAnyBlock)
{
    const int blockSize = GetParam();
    RouterHarness h (2, 48000.0, 4096);
    h.setParameter ("chordGap2", 0.5f);
    constexpr int due = 24000;
    const int padSlot = NoteRouter::padSlotBase;

    int64_t clock = 0;
    auto renderTo = [&] (int64_t end) {
        while (clock < end)
        {
            const int n = (int) std::min<int64_t> (blockSize, end - clock);
            juce::MidiBuffer midi;
            if (due >= clock && due < clock + n)
                midi.addEvent (on (53, 102, 2), (int) (due - clock)); // the pad's velocity 0.8
            h.block (n, midi);
            clock += n;
        }
    };

    h.processor->getPadKeyboardState().noteOn (1, 0, 0.8f); // pad 1: D F A
    renderTo (due - due % blockSize);
    ASSERT_EQ (notesOf (h.held (0, padSlot)), (std::vector<int> { 50 }));
    ASSERT_EQ (h.processor->getPendingTones().count, 1);
    EXPECT_EQ (h.processor->getPendingTones().entries[0].due[0], due);

    renderTo (clock + 3 * blockSize + 1000);
    ASSERT_EQ (notesOf (h.held (0, padSlot)), (std::vector<int> { 50, 53, 57 }));
    const Voice* delayed = h.find (0, 53);
    const Voice* upper = h.find (0, 57);
    const Voice* reference = h.find (1, 53);
    ASSERT_NE (reference, nullptr);
    EXPECT_EQ (delayed->haloPhase, reference->haloPhase);
    EXPECT_EQ (delayed->impactPhase, reference->impactPhase);
    for (const Voice* v : { delayed, upper })
    {
        EXPECT_EQ (v->attackRamp, reference->attackRamp);
        EXPECT_EQ (v->bodyEnv, reference->bodyEnv);
        EXPECT_EQ (v->strikeEnv, reference->strikeEnv);
        EXPECT_FLOAT_EQ (v->velocity, reference->velocity) << "the queue keeps the velocity";
    }
}

INSTANTIATE_TEST_SUITE_P (ChordTiming, DelayedToneStart, testing::Values (1000, 512, 100, 4096, 37));

TEST (ChordTiming, KeyReleasedEarlyCancelsItsWaitingTones)
{
    RouterHarness h;
    h.setParameter ("playMode", 3);
    h.setParameter ("chordGap3", 0.2f);
    h.send (on (50));
    ASSERT_EQ (notesOf (h.held (0, 50)), (std::vector<int> { 50, 53 }));
    h.send ({ { off (50), 30 } });
    h.run (19200);
    EXPECT_EQ (h.processor->getPendingTones().count, 0);
    EXPECT_TRUE (h.held (0, 50).empty());
    EXPECT_EQ (h.find (0, 57), nullptr) << "the waiting tone never starts";
}

TEST (ChordTiming, FullQueueEvictsTheOldestChord)
{
    RouterHarness h;
    h.setParameter ("playMode", 2);
    h.setParameter ("chordGap2", 1.0f);
    juce::MidiBuffer midi;
    for (int key = 0; key < 128; ++key)
        midi.addEvent (on (key), 0);
    midi.addEvent (on (0, 100, 2), 0); // the 129th waiting chord
    h.block (64, midi);

    const PendingToneQueue& queue = h.processor->getPendingTones();
    ASSERT_EQ (queue.count, PendingToneQueue::capacity);
    bool seen[129] = {};
    for (int e = 0; e < queue.count; ++e)
    {
        const PendingChord& entry = queue.entries[e];
        seen[entry.channel == 1 ? 128 : entry.tagKey] = true;
    }
    EXPECT_FALSE (seen[0]) << "channel 1, key 0 came first and was evicted";
    for (int i = 1; i <= 128; ++i)
        EXPECT_TRUE (seen[i]) << i;
}
