#include "engine/SoundEngine.h"
#include "plugin/SoundParameterTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace
{
struct EngineFixture : testing::Test
{
    std::unique_ptr<SoundEngine> engine = std::make_unique<SoundEngine>();
    SoundParams params = defaultSoundParams();
    std::vector<float> left = std::vector<float> (4096), right = std::vector<float> (4096);

    void prepare (double rate = 48000.0) { engine->prepare (rate, params, 0.0f); }

    void render (int samples)
    {
        while (samples > 0)
        {
            const int n = std::min (samples, 4096);
            engine->render (left.data(), right.data(), n);
            samples -= n;
        }
    }

    int voiceOf (int note, bool held = true) const
    {
        for (int i = 0; i < SoundEngine::numVoices; ++i)
            if (engine->voice (i).active && engine->voice (i).note == note && engine->voice (i).held == held)
                return i;
        return -1;
    }
};
} // namespace

TEST_F (EngineFixture, TwentyFifthNoteStealsOldestWhenNothingReleases)
{
    prepare();
    for (int i = 0; i < 24; ++i)
        engine->noteOn (0, 40 + i, 0.8f, 40 + i, 1);
    render (64);
    engine->noteOn (0, 90, 0.8f, 90, 1);
    EXPECT_EQ (engine->voice (0).note, 90) << "the oldest voice is the one stolen";
    EXPECT_EQ (engine->activeVoiceCount(), 24);
}

TEST_F (EngineFixture, StealPrefersQuietestReleasingVoice)
{
    prepare();
    for (int i = 0; i < 24; ++i)
        engine->noteOn (0, 40 + i, i == 7 ? 0.1f : 0.9f, 40 + i, 1);
    render (4800);
    engine->noteOff (0, 45);
    engine->noteOff (0, 47);
    render (480);
    // Both release from full level; voice 7 was struck softer, so env x velocity is smaller.
    engine->noteOn (0, 100, 0.8f, 100, 1);
    EXPECT_EQ (engine->voice (7).note, 100);
    EXPECT_EQ (engine->voice (5).note, 45);
}

TEST_F (EngineFixture, StolenVoiceFadesInsteadOfClicking)
{
    params[SoundParam::rise] = 0.001f;
    params[SoundParam::foundation] = 100.0f;
    prepare();
    for (int i = 0; i < 24; ++i)
        engine->noteOn (0, 48 + i, 1.0f, 48 + i, 1);
    render (2400);
    const float before = engine->voice (0).lastOut[0];
    ASSERT_GT (std::abs (before), 1e-4f);
    engine->noteOn (0, 30, 1.0f, 30, 1);
    EXPECT_EQ (engine->voice (0).residual[0], before);
    render (96); // 2 ms at 48 kHz: the carry-over has decayed by e
    EXPECT_NEAR (engine->voice (0).residual[0] / before, std::exp (-1.0f), 0.02f);
}

TEST_F (EngineFixture, SamePitchTakesTwoVoicesAndNoteOffReleasesTheOlder)
{
    prepare();
    engine->noteOn (0, 60, 0.8f, 60, 1);
    engine->noteOn (0, 60, 0.8f, 60, 2);
    EXPECT_EQ (engine->activeVoiceCount(), 2);
    engine->noteOff (0, 60);
    EXPECT_FALSE (engine->voice (0).held);
    EXPECT_TRUE (engine->voice (0).releasing);
    EXPECT_TRUE (engine->voice (1).held);
    engine->noteOn (0, 61, 0.0f, 61, 1); // velocity 0 is a note-off; nothing to release here
    EXPECT_EQ (engine->activeVoiceCount(), 2);
    engine->noteOn (0, 60, 0.0f, 60, 3);
    EXPECT_TRUE (engine->voice (1).releasing);
}

TEST_F (EngineFixture, TaggedReleaseFindsEveryVoiceOfItsTagOnly)
{
    prepare();
    engine->noteOn (2, 60, 0.8f, 7, 1);
    engine->noteOn (2, 64, 0.8f, 7, 1);
    engine->noteOn (2, 67, 0.8f, 7, 2);
    engine->noteOn (3, 60, 0.8f, 7, 1);
    engine->releaseTagged (2, 7, 1);
    EXPECT_TRUE (engine->voice (0).releasing);
    EXPECT_TRUE (engine->voice (1).releasing);
    EXPECT_TRUE (engine->voice (2).held);
    EXPECT_TRUE (engine->voice (3).held);
}

TEST_F (EngineFixture, SustainHoldsReleasedKeysPerChannel)
{
    prepare();
    engine->controlChange (0, 64, 127);
    engine->noteOn (0, 60, 0.8f, 60, 1);
    engine->noteOn (1, 62, 0.8f, 62, 1);
    engine->controlChange (1, 64, 100);
    engine->noteOff (0, 60);
    engine->noteOff (1, 62);
    EXPECT_TRUE (engine->voice (0).sustained);
    EXPECT_FALSE (engine->voice (0).releasing);
    EXPECT_TRUE (engine->soundingNotes().contains (60));

    engine->controlChange (0, 64, 63);
    EXPECT_TRUE (engine->voice (0).releasing);
    EXPECT_TRUE (engine->voice (1).sustained) << "pedal up on channel 1 leaves channel 2 alone";
    EXPECT_FALSE (engine->soundingNotes().contains (60));
    EXPECT_TRUE (engine->soundingNotes().contains (62));
}

TEST_F (EngineFixture, AllSoundOffAndResetControllers)
{
    prepare();
    engine->noteOn (0, 60, 0.8f, 60, 1);
    engine->noteOn (1, 62, 0.8f, 62, 1);
    render (480);
    engine->controlChange (0, 120, 0);
    EXPECT_FALSE (engine->voice (0).active);
    EXPECT_EQ (engine->voice (0).lastOut[0], 0.0f);
    EXPECT_TRUE (engine->voice (1).active);

    engine->controlChange (1, 1, 127);
    engine->controlChange (1, 11, 20);
    engine->pitchWheel (1, 16383);
    engine->channelPressure (1, 0.5f);
    engine->controlChange (1, 64, 127);
    engine->noteOff (1, 62);
    engine->controlChange (1, 121, 0);
    const ChannelState& ch = engine->targetChannel (1);
    EXPECT_EQ (ch.modWheel, 0.0f);
    EXPECT_EQ (ch.expression, 1.0f);
    EXPECT_EQ (ch.bend, 0.0f);
    EXPECT_EQ (ch.pressure, 0.0f);
    EXPECT_FALSE (ch.sustain);
    EXPECT_TRUE (engine->voice (1).releasing);
}

TEST_F (EngineFixture, AllNotesOffReleasesOrSustainsButNeverRevives)
{
    prepare();
    engine->noteOn (0, 60, 0.8f, 60, 1);
    engine->noteOn (0, 62, 0.8f, 62, 1);
    render (4800);
    engine->noteOff (0, 62);
    render (4800);
    const float releasingEnv = engine->voice (1).env;

    engine->controlChange (0, 64, 127);
    engine->controlChange (0, 123, 0);
    EXPECT_TRUE (engine->voice (0).sustained);
    EXPECT_FALSE (engine->voice (0).held);
    EXPECT_TRUE (engine->voice (1).releasing) << "a releasing voice stays releasing";
    render (32);
    EXPECT_LT (engine->voice (1).env, releasingEnv);

    engine->controlChange (0, 64, 0);
    engine->noteOn (0, 64, 0.8f, 64, 1);
    engine->controlChange (0, 123, 0);
    EXPECT_TRUE (engine->voice (0).releasing);
    EXPECT_TRUE (engine->voice (2).releasing);
}

TEST_F (EngineFixture, AbsurdSampleRatesAreLimited)
{
    for (double rate : { 1.0e12, std::nan (""), -44100.0 })
    {
        prepare (rate);
        EXPECT_GE (engine->getSampleRate(), 8000.0f);
        EXPECT_LE (engine->getSampleRate(), 768000.0f);
        engine->noteOn (0, 60, 0.8f, 60, 1);
        render (600);
        for (int i = 0; i < 600; ++i)
            ASSERT_TRUE (std::isfinite (left[(size_t) i]));
    }
}

TEST_F (EngineFixture, SampleRateBelow8000IsTreatedAs8000)
{
    prepare (4000.0);
    EXPECT_EQ (engine->getSampleRate(), 8000.0f);
    engine->noteOn (0, 60, 0.8f, 60, 1);
    render (800);
    for (int i = 0; i < 800 % 4096; ++i)
        ASSERT_TRUE (std::isfinite (left[(size_t) i]));
}

TEST_F (EngineFixture, ShortFinalSubBlockUsesItsOwnCoefficient)
{
    prepare();
    SoundParams next = params;
    next[SoundParam::cutoff] = 9000.0f;
    engine->setParameters (next, 0.0f);
    render (40); // 32 + 8
    const float a32 = 1.0f - std::exp (-32.0f / (0.018f * 48000.0f));
    const float a8 = 1.0f - std::exp (-8.0f / (0.018f * 48000.0f));
    float expected = params[SoundParam::cutoff];
    expected += (9000.0f - expected) * a32;
    expected += (9000.0f - expected) * a8;
    EXPECT_EQ (engine->currentParams()[SoundParam::cutoff], expected);
    EXPECT_EQ (engine->getSmoothingCoefficient (8), a8);
}

TEST_F (EngineFixture, GoesIdleAfterTailAndSnapsEchoTimeOnlyWhileIdle)
{
    params[SoundParam::fall] = 0.05f;
    prepare();
    engine->noteOn (0, 60, 0.8f, 60, 1);
    render (4800);
    EXPECT_GT (engine->getTailSamples(), 0);
    engine->noteOff (0, 60);

    // Sounding: a new echo time glides.
    SoundParams longer = params;
    longer[SoundParam::echoTime] = 1000.0f;
    engine->setParameters (longer, 0.0f);
    render (32);
    const double gliding = engine->getEchoDelayLeft();
    EXPECT_GT (gliding, 530.0 * 48.0);
    EXPECT_LT (gliding, 1000.0 * 48.0 - 1.0);

    // The output falls below 1e-7 and must stay there for at least 1.6 s before the engine idles.
    int samples = 0;
    while (! engine->isIdle() && samples < 48000 * 120)
    {
        render (480);
        samples += 480;
    }
    ASSERT_TRUE (engine->isIdle());
    EXPECT_GT (samples, 48000 * 16 / 10);

    // Idle: a new echo time takes effect at once, and idle blocks are silent.
    longer[SoundParam::echoTime] = 200.0f;
    engine->setParameters (longer, 0.0f);
    EXPECT_NEAR (engine->getEchoDelayLeft(), 9600.0, 1e-3);
    render (256);
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ (left[(size_t) i], 0.0f);
}

TEST_F (EngineFixture, SoundingNotesAndBadNumbersAreHarmless)
{
    prepare();
    engine->noteOn (0, 60, 0.8f, 60, 1);
    engine->noteOn (0, 127, 0.8f, 127, 1);
    engine->noteOn (16, 61, 0.8f, 61, 1);  // no such channel
    engine->noteOn (-1, 62, 0.8f, 62, 1);
    engine->controlChange (99, 64, 127);
    engine->pitchWheel (-3, 0);
    const NoteSet notes = engine->soundingNotes();
    EXPECT_EQ (notes.count(), 2);
    EXPECT_TRUE (notes.contains (60));
    EXPECT_TRUE (notes.contains (127));
    EXPECT_EQ (engine->activeVoiceCount(), 2);
    render (1000);
    for (int i = 0; i < 1000; ++i)
        ASSERT_TRUE (std::isfinite (left[(size_t) i]) && std::isfinite (right[(size_t) i]));
}
