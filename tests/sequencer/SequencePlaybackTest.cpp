#include "SequencerTestSupport.h"

#include <cmath>
#include <limits>
#include <memory>

namespace
{
using tessary::StepValues;

constexpr int sixteenth = 2, thirtySecond = 3, quarter = 0;
constexpr StepValues rest { 0, 0, 60, 1, 0 };

// The sequencer driven block by block; offsets are collected on one running sample count.
struct Player
{
    explicit Player (double sampleRate = 48000.0) : rate (sampleRate) { out.ensureSize (32768); }

    std::vector<NoteEvent> block (int numSamples, const juce::AudioPlayHead::PositionInfo* position = nullptr)
    {
        h.sequence.process (out, numSamples, rate, position);
        auto e = eventsOf (out, elapsed);
        elapsed += numSamples;
        all.insert (all.end(), e.begin(), e.end());
        return e;
    }

    void run (juce::int64 total, int blockSize)
    {
        while (elapsed < total)
            block ((int) std::min<juce::int64> (blockSize, total - elapsed));
    }

    // Host position for a block that starts at ppq.
    static juce::AudioPlayHead::PositionInfo host (double ppq, double bpm = 120.0, bool playing = true)
    {
        juce::AudioPlayHead::PositionInfo info;
        info.setIsPlaying (playing);
        info.setBpm (bpm);
        info.setPpqPosition (ppq);
        return info;
    }

    SequencerHarness h;
    juce::MidiBuffer out;
    double rate;
    juce::int64 elapsed = 0;
    std::vector<NoteEvent> all;
};

// Tempo 120 at 48 kHz: one quarter note is 24000 samples, a sixteenth 6000.
void workedExample (Player& p)
{
    p.h.set ("seqTempo", 120.0f);
    p.h.set ("seqRoot", 45.0f);
    p.h.setPattern (4, sixteenth, 50, { { 0, 100, 50, 2, 0 }, { 7, 90, 50, 1, 0 }, rest, rest });
}

TEST (SequencePlayback, WorkedExampleGivesTheSameSamplesAtEveryBlockSize)
{
    // Swing 50 delays step 2 by half a step, so step 1 spans 9000 samples: two hits of 4500, each
    // sounding for half its length.
    const std::vector<NoteEvent> expected {
        noteOn (0, 45, 100),     noteOff (2250, 45),  noteOn (4500, 45, 100),  noteOff (6750, 45),
        noteOn (9000, 52, 90),   noteOff (10500, 52), noteOn (24000, 45, 100), noteOff (26250, 45),
        noteOn (28500, 45, 100),
    };

    for (int blockSize : { 1, 64, 500, 511, 4500, 9001, 30000 })
    {
        SCOPED_TRACE (blockSize);
        Player p;
        workedExample (p);
        p.h.set ("seqClock", 1.0f);
        p.run (30000, blockSize);
        EXPECT_EQ (p.all, expected);
    }
}

TEST (SequencePlayback, InternalClockStartsStepOneAtSampleZeroAndPublishesTheStep)
{
    Player p;
    workedExample (p);
    EXPECT_TRUE (p.block (512).empty()) << "clock Off plays nothing";
    EXPECT_EQ (p.h.sequence.getCurrentStep(), -1);

    p.h.set ("seqClock", 1.0f);
    const auto first = p.block (512);
    ASSERT_FALSE (first.empty());
    EXPECT_EQ (first.front(), noteOn (512, 45, 100)) << "sample 0 of the first running block";
    EXPECT_EQ (p.h.sequence.getCurrentStep(), 0);

    p.run (1024 + 9000 + 512, 512);
    EXPECT_EQ (p.h.sequence.getCurrentStep(), 1) << "step 2 starts at its swung position";
}

TEST (SequencePlayback, ClockOffEndsTheSoundingNoteOnceThenStaysSilent)
{
    Player p;
    workedExample (p);
    p.h.set ("seqClock", 1.0f);
    p.block (1000);

    p.h.set ("seqClock", 0.0f);
    EXPECT_EQ (p.block (512), std::vector<NoteEvent> { noteOff (1000, 45) });
    EXPECT_EQ (p.h.sequence.getCurrentStep(), -1);
    for (int i = 0; i < 20; ++i)
        ASSERT_TRUE (p.block (512).empty());

    p.h.set ("seqClock", 1.0f);
    const auto start = p.elapsed;
    EXPECT_EQ (p.block (512).front(), noteOn (start, 45, 100)) << "switched on again: step 1 from the start";
}

TEST (SequencePlayback, HostStoppedPlaysNothingButPublishesItsTempo)
{
    Player p;
    workedExample (p);
    p.h.set ("seqClock", 2.0f);

    const auto stopped = Player::host (3.0, 133.0, false);
    for (int i = 0; i < 10; ++i)
        ASSERT_TRUE (p.block (512, &stopped).empty());
    EXPECT_EQ (p.h.sequence.getCurrentStep(), -1);
    EXPECT_EQ (p.h.sequence.getHostTempo(), 133.0);

    EXPECT_TRUE (p.block (512).empty()) << "host clock without a position";
    EXPECT_EQ (p.h.sequence.getCurrentStep(), -1);
}

TEST (SequencePlayback, HostStartingAtQuarterThreePlaysTheStepOfThatPosition)
{
    // Counter 12 starts at quarter note 3.0: pattern step 13, or step 5 when the length is 8.
    for (auto [length, expectedStep] : { std::pair { 16, 12 }, std::pair { 13, 12 }, std::pair { 8, 4 } })
    {
        SCOPED_TRACE (length);
        Player p;
        p.h.set ("seqRoot", 40.0f);
        p.h.set ("seqClock", 2.0f);
        p.h.setPattern (length, sixteenth, 0, {});
        for (int s = 0; s < length; ++s)
            p.h.setStep (s, { s, 100, 50, 1, 0 });

        const auto position = Player::host (3.0);
        const auto events = p.block (512, &position);
        ASSERT_FALSE (events.empty());
        EXPECT_EQ (events.front(), noteOn (0, 40 + expectedStep, 100));
        EXPECT_EQ (p.h.sequence.getCurrentStep(), expectedStep);
    }
}

TEST (SequencePlayback, HostLoopBackEndsTheSoundingNoteAndFollowsTheNewPosition)
{
    Player p;
    p.h.set ("seqRoot", 50.0f);
    p.h.set ("seqClock", 2.0f);
    p.h.setPattern (2, quarter, 0, { { 0, 100, 99, 1, 0 }, { 5, 100, 99, 1, 0 } });

    // Play from 7.0 to 7.8 in blocks of 480 samples (0.02 quarter notes at 120).
    double ppq = 7.0;
    for (int i = 0; i < 40; ++i, ppq += 0.02)
    {
        const auto position = Player::host (ppq);
        p.block (480, &position);
    }
    ASSERT_EQ (p.all.back(), noteOn (0, 55, 100)) << "step 2 on counter 7 sounds";

    const auto looped = Player::host (0.0);
    const auto first = p.block (480, &looped);
    EXPECT_EQ (first, (std::vector<NoteEvent> { noteOff (p.elapsed - 480, 55), noteOn (p.elapsed - 480, 50, 100) }));

    const auto next = Player::host (0.02);
    EXPECT_TRUE (p.block (480, &next).empty()) << "continuous again";
    EXPECT_EQ (p.h.sequence.getCurrentStep(), 0);
}

TEST (SequencePlayback, RatchetOfFourEndsEachHitBeforeTheNext)
{
    Player p;
    p.h.set ("seqTempo", 120.0f);
    p.h.set ("seqRoot", 60.0f);
    p.h.setPattern (2, sixteenth, 0, { { 0, 90, 99, 4, 0 }, rest });
    p.h.set ("seqClock", 1.0f);
    p.run (6000, 256);

    // Hits of 1500 samples, each sounding 99 % of that.
    EXPECT_EQ (p.all, (std::vector<NoteEvent> { noteOn (0, 60, 90), noteOff (1485, 60), noteOn (1500, 60, 90),
                                                noteOff (2985, 60), noteOn (3000, 60, 90), noteOff (4485, 60),
                                                noteOn (4500, 60, 90), noteOff (5985, 60) }));
}

TEST (SequencePlayback, HitAtTheBlockLengthPlaysAtSampleZeroOfTheNextBlock)
{
    Player p;
    p.h.set ("seqTempo", 120.0f);
    p.h.set ("seqRoot", 60.0f);
    p.h.setPattern (2, sixteenth, 0, { { 0, 100, 50, 1, 0 }, { 2, 100, 50, 1, 0 } });
    p.h.set ("seqClock", 1.0f);

    EXPECT_EQ (p.block (6000), (std::vector<NoteEvent> { noteOn (0, 60, 100), noteOff (3000, 60) }));
    EXPECT_EQ (p.block (6000), (std::vector<NoteEvent> { noteOn (6000, 62, 100), noteOff (9000, 62) }));
}

TEST (SequencePlayback, NoteLongerThanTheNewStepEndsAtTheNextHit)
{
    Player p;
    p.h.set ("seqTempo", 120.0f);
    p.h.set ("seqRoot", 60.0f);
    p.h.setPattern (2, quarter, 0, { { 0, 100, 99, 1, 0 }, { 4, 100, 99, 1, 0 } });
    p.h.set ("seqClock", 1.0f);
    p.block (480); // the quarter note sounds until 0.99 quarter notes

    p.h.set ("seqDivision", (float) sixteenth);
    p.run (6000 + 480, 480);
    ASSERT_EQ (p.all.size(), 3u);
    EXPECT_EQ (p.all[1], noteOff (6000, 60));
    EXPECT_EQ (p.all[2], noteOn (6000, 64, 100));
}

TEST (SequencePlayback, FastThirtySecondsAtCdRateDoNotDrift)
{
    // 240 BPM, 1/32 at 44.1 kHz: a step is 1378.125 samples. Length 1 plays step 1 on every counter.
    Player p (44100.0);
    p.h.set ("seqTempo", 240.0f);
    p.h.setPattern (1, thirtySecond, 0, { { 0, 100, 50, 1, 0 } });
    p.h.set ("seqClock", 1.0f);
    p.run (1000 * 331, 331);

    std::vector<double> ons;
    for (const auto& e : p.all)
        if (e.on)
            ons.push_back ((double) e.sample);

    ASSERT_EQ (ons.size(), 241u); // counters 0 to 240 start before sample 331000
    for (size_t k = 0; k < ons.size(); ++k)
        ASSERT_LE (std::abs (ons[k] - (double) k * 1378.125), 0.5 + 1e-6) << "hit " << k;
}

TEST (SequencePlayback, AbsurdHostTemposAreSanitised)
{
    struct Case
    {
        double bpm, published;
    };
    for (const Case c : { Case { std::numeric_limits<double>::quiet_NaN(), 96.0 }, Case { 0.0, 1.0 },
                          Case { -40.0, 1.0 }, Case { 1.0e12, 999.0 }, Case { std::numeric_limits<double>::infinity(), 96.0 } })
    {
        SCOPED_TRACE (c.bpm);
        Player p;
        p.h.set ("seqClock", 2.0f);
        const auto position = Player::host (0.0, c.bpm);
        const auto events = p.block (512, &position);
        EXPECT_EQ (p.h.sequence.getHostTempo(), c.published);
        ASSERT_FALSE (events.empty());
        EXPECT_EQ (events.front().sample, 0);
    }
}

TEST (SequencePlayback, InternalTempoThatIsNotANumberPlaysAt96)
{
    Player p;
    p.h.set ("seqClock", 1.0f);
    p.h.processor.getParameters().getRawParameterValue ("seqTempo")->store (std::numeric_limits<float>::quiet_NaN());
    p.run (16000, 512);
    // Pattern 0: step 3 is the next hit, half a quarter note later: 15000 samples at 96 BPM.
    ASSERT_GE (p.all.size(), 3u);
    EXPECT_EQ (p.all[2], noteOn (15000, 45, 94));
}

TEST (SequencePlayback, AbsurdPositionsAndRatesStopTheSequencer)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();

    struct Case
    {
        const char* what;
        double ppq, rate;
    };
    for (const Case c : { Case { "position NaN", nan, 48000.0 }, Case { "position infinite", -inf, 48000.0 },
                          Case { "position 1e12", 1.0e12, 48000.0 }, Case { "position -1e12", -1.0e12, 48000.0 },
                          Case { "rate 0", 0.25, 0.0 }, Case { "rate NaN", 0.25, nan }, Case { "rate -1", 0.25, -1.0 },
                          Case { "rate tiny", 0.25, 1.0e-300 } })
    {
        SCOPED_TRACE (c.what);
        Player p;
        p.h.set ("seqRoot", 50.0f);
        p.h.set ("seqClock", 2.0f);
        p.h.setPattern (1, quarter, 0, { { 0, 100, 90, 1, 0 } });
        const auto start = Player::host (0.0);
        p.block (512, &start);
        ASSERT_EQ (p.h.sequence.getCurrentStep(), 0);

        const auto bad = Player::host (c.ppq);
        p.rate = c.rate;
        EXPECT_EQ (p.block (512, &bad), std::vector<NoteEvent> { noteOff (512, 50) });
        EXPECT_EQ (p.h.sequence.getCurrentStep(), -1);
        EXPECT_TRUE (p.block (512, &bad).empty());
    }
}

TEST (SequencePlayback, EmptyOrNegativeBlocksChangeNothing)
{
    Player p;
    workedExample (p);
    p.h.set ("seqClock", 1.0f);
    p.block (1000);
    for (int n : { 0, -1, std::numeric_limits<int>::min() })
    {
        p.h.sequence.process (p.out, n, 48000.0, nullptr);
        EXPECT_TRUE (p.out.isEmpty());
    }
    // Still running where it was: the note ends on time.
    EXPECT_EQ (p.block (2000), std::vector<NoteEvent> { noteOff (2250, 45) });
}

TEST (SequencePlayback, ResetStopsWithoutANoteOff)
{
    Player p;
    workedExample (p);
    p.h.set ("seqClock", 1.0f);
    p.block (1000);
    p.h.sequence.reset();
    EXPECT_EQ (p.h.sequence.getCurrentStep(), -1);
    EXPECT_EQ (p.block (512), std::vector<NoteEvent> { noteOn (1000, 45, 100) }) << "restarts at step 1";
}
} // namespace
