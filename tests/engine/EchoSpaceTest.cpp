/*
 * Tests the delay line and then the stereo stage with its echo, reverberation, width, gain and
 * limiter, mostly by sending in an impulse or seeded noise and checking the output at computed
 * sample positions. makeEcho prepares and resets an instance, and render feeds a Stereo buffer
 * through it in place. Parameters start from echoParams, where the echo is on and the
 * reverberation off, and the tests change what they need. Several results are compared exactly, so
 * reordering the arithmetic in the stage can break them.
 */
#include "engine/EchoSpace.h"
#include "engine/WaveTableBank.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <ostream>
#include <vector>

// ---------------------------------------------------------------------------------------------
// DelayLine

namespace
{
// Writes 1, 2, ..., count into a line of the given size.
DelayLine countingLine (int size, int count)
{
    // Sample m ends up at distance count + 1 - m. With more writes than slots only the last size
    // values survive: (8, 11) keeps 4 to 11.
    DelayLine d;
    d.setSize (size);
    for (int m = 1; m <= count; ++m)
        d.write ((float) m);
    return d;
}
} // namespace

TEST (DelayLine, ReadReturnsTheSampleWrittenDWritesAgoInterpolatedTowardsTheOlder)
{
    // Size 8 after 11 writes: write position 3, distances 1...8 hold 11...4.
    const DelayLine d = countingLine (8, 11);
    struct Case
    {
        double delay;
        float value;
    };
    // A fraction leans towards the older sample: 2.25 mixes 10 at distance 2 with 9 at distance 3
    // as 0.75 * 10 + 0.25 * 9 = 9.75. These values are exact in binary, which allows EXPECT_EQ.
    const Case cases[] = {
        { 1.0, 11.0f }, { 3.0, 9.0f }, { 8.0, 4.0f }, { 2.25, 9.75f },
        { 3.5, 8.5f },   // index 0: the older neighbour wraps to the end of the buffer
        { 7.5, 4.5f },   // reaches the slot about to be overwritten
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (d.read (c.delay), c.value) << c.delay;
        EXPECT_EQ (d.read ((float) c.delay), c.value) << c.delay;
    }
    EXPECT_EQ (d.oldest(), 4.0f);
}

TEST (DelayLine, BlockOperationsMatchSampleBySampleUse)
{
    for (float delay : { 1.0f, 5.0f, 37.25f, 40.0f, 63.5f })
    {
        for (int start : { 0, 20, 50, 63 })
        {
            // These writes leave the write position at start, and the 64 sine writes go once round
            // and return there, replacing every value. Starts of 50 and 63 make a 32-sample block
            // run over the end of the buffer.
            DelayLine a = countingLine (64, 64 + start);
            for (int m = 0; m < 64; ++m)
                a.write (std::sin ((float) m * 0.7f));
            DelayLine b = a;

            // A block may not be longer than the delay, or its last reads would need samples that
            // writeBlock has not stored yet: delay 5 allows 5 samples, 37.25 the full 32.
            const int n = std::min (32, (int) delay);
            float block[32], in[32];
            a.readBlock (delay, block, n);
            for (int k = 0; k < n; ++k)
            {
                // Values from 100 up lie far outside the sine's range, so a sample stored in the
                // wrong slot shows.
                in[k] = (float) (100 + k);
                ASSERT_EQ (block[k], b.read (delay)) << delay << " " << start << " " << k;
                b.write (in[k]);
            }
            a.writeBlock (in, n);
            EXPECT_EQ (a.getWritePosition(), b.getWritePosition());
            for (int dist = 1; dist < 64; ++dist)
                ASSERT_EQ (a.read ((float) dist), b.read ((float) dist));
        }
    }
}

TEST (DelayLine, ClearDistancesAndMaskedReads)
{
    DelayLine d = countingLine (8, 11);
    // The arguments are the nearest distance and a count: (7, 2) silences distances 7 and 8 and
    // leaves 6 alone.
    d.clearDistances (7, 2);   // 5 and 4, across the wrap
    EXPECT_EQ (d.read (6.0), 6.0f);
    EXPECT_EQ (d.read (7.0), 0.0f);
    EXPECT_EQ (d.read (8.0), 0.0f);
    d.clearDistances (1, 1);
    EXPECT_EQ (d.read (1.0), 0.0f);
    EXPECT_EQ (d.read (2.0), 10.0f);

    const DelayLine e = countingLine (8, 11);
    // The second argument is how many of the newest samples count as valid. Delay 2.5 needs
    // distances 2 and 3, so 3 is just enough, 2 keeps only half of the 10, and 1 leaves nothing.
    EXPECT_EQ (e.readMasked (2.5, 8), e.read (2.5));
    EXPECT_EQ (e.readMasked (2.5, 3), e.read (2.5));
    EXPECT_EQ (e.readMasked (2.5, 2), 10.0f * 0.5f);   // the older neighbour counts as silence
    EXPECT_EQ (e.readMasked (2.5, 1), 0.0f);
}

// ---------------------------------------------------------------------------------------------
// EchoSpace

namespace
{
SoundParams echoParams()
{
    SoundParams p;
    p[SoundParam::echo] = 100.0f;
    p[SoundParam::echoTime] = 200.0f;
    p[SoundParam::feedback] = 0.0f;
    p[SoundParam::width] = 100.0f;
    p[SoundParam::space] = 0.0f;
    p[SoundParam::decay] = 10.0f;
    p[SoundParam::damping] = 57.0f;
    p[SoundParam::predelay] = 41.0f;
    p[SoundParam::master] = 0.0f;
    return p;
}

struct Stereo
{
    std::vector<float> left, right;
    explicit Stereo (size_t n) : left (n, 0.0f), right (n, 0.0f) {}
};

std::unique_ptr<EchoSpace> makeEcho (float sr, const SoundParams& p)
{
    auto e = std::make_unique<EchoSpace>();
    e->prepare (sr);
    // After this the delays already stand at the times in p; the glide test reads them before it
    // renders anything.
    e->reset (p);
    return e;
}

// As the engine drives it: maintain once per sub-block, then process. A block size of 0 cycles
// through a mix of sizes.
void render (EchoSpace& e, const SoundParams& p, Stereo& s, int block = 32, float tide = 0.0f, bool maintain = true)
{
    const int total = (int) s.left.size();
    int step = 0;
    for (int i = 0; i < total;)
    {
        // The mix runs 1, 8, 15, 22, 29, 4 and so on. Since 7 and 32 share no factor, every length
        // from 1 to 32 comes up before it repeats.
        const int size = block > 0 ? block : 1 + (step++ * 7) % 32;
        const int n = std::min (size, total - i);
        if (maintain)
            e.maintain();
        e.process (s.left.data() + i, s.right.data() + i, n, p, tide, 1.0f);
        i += n;
    }
}

int peakIndex (const std::vector<float>& v, int from, int to)
{
    int best = from;
    for (int i = from; i < to; ++i)
        if (std::fabs (v[(size_t) i]) > std::fabs (v[(size_t) best]))
            best = i;
    return best;
}

float peakIn (const std::vector<float>& v, int from, int to)
{
    float m = 0.0f;
    // The range is clamped to the vector, so a window may stick out at either end; an empty one
    // gives 0.
    for (int i = std::max (from, 0); i < std::min (to, (int) v.size()); ++i)
        m = std::max (m, std::fabs (v[(size_t) i]));
    return m;
}

std::vector<float> noise (size_t n, uint32_t seed, float gain)
{
    std::vector<float> v (n);
    for (auto& x : v)
    {
        // Unsigned overflow wraps by definition, so a seed gives the same sequence on every run.
        // Read as signed and scaled by about 2^-31, the values stay within gain of zero.
        seed = seed * 1664525u + 1013904223u;
        x = (float) ((int32_t) seed) * 4.656613e-10f * gain;
    }
    return v;
}
} // namespace

struct EchoCase
{
    float sampleRate;
    float echoTimeMs;
};

std::ostream& operator<< (std::ostream& os, const EchoCase& c)
{
    return os << c.sampleRate << " Hz, " << c.echoTimeMs << " ms";
}

class EchoRepeats : public ::testing::TestWithParam<EchoCase>
{
};

INSTANTIATE_TEST_SUITE_P (RatesAndTimes, EchoRepeats,
                          ::testing::Values (EchoCase { 44100.0f, 200.0f }, EchoCase { 48000.0f, 200.0f },
                                             EchoCase { 96000.0f, 200.0f }, EchoCase { 96000.0f, 1.0f },
                                             EchoCase { 44100.0f, 12000.0f }));

TEST_P (EchoRepeats, FeedbackZeroGivesOneRepeatPerSideRightAtThreeQuarters)
{
    const float sr = GetParam().sampleRate;
    SoundParams p = echoParams();
    p[SoundParam::echoTime] = GetParam().echoTimeMs;
    // At 48 kHz and 200 ms the left delay is 9600 samples and the right 7200; at 96 kHz and 1 ms
    // they shrink to 96 and 72.
    const int dL = (int) std::lround (sr * GetParam().echoTimeMs * 0.001f);
    const int dR = dL * 3 / 4;

    for (float feedback : { 0.0f, 60.0f })
    {
        p[SoundParam::feedback] = feedback;
        auto e = makeEcho (sr, p);
        Stereo s ((size_t) (3 * dL + 64));
        s.left[0] = s.right[0] = 0.5f;
        render (*e, p, s);

        // The search starts at 1 to skip the dry impulse in sample 0.
        EXPECT_EQ (peakIndex (s.left, 1, 2 * dL), dL);
        EXPECT_EQ (peakIndex (s.right, 1, 2 * dL), dR);
        EXPECT_NEAR (s.left[(size_t) dL], 0.75f * 0.5f * 0.9f, 0.02f);
        EXPECT_NEAR (s.right[(size_t) dR], 0.75f * 0.5f * 0.9f, 0.02f);

        // Cross feedback: each side's second repeat comes from the other side's first. (Very short
        // delays still carry the decaying tail of the send's low cut there.)
        const int second = dL + dR;
        for (const auto* channel : { &s.left, &s.right })
        {
            const float later = peakIn (*channel, second - 2, second + 3);
            if (feedback != 0.0f)
            {
                EXPECT_GT (later, 0.01f);
            }
            else if (dR > 2000)
            {
                EXPECT_LT (later, 1e-6f);
            }
        }
    }
}

TEST (EchoSpace, EchoTimeGlidesWhileSoundingAndSnapsWhenAsked)
{
    const float sr = 48000.0f;
    SoundParams p = echoParams();
    auto e = makeEcho (sr, p);
    // The expected value is worked out in float and then widened, because 0.001f is inexact and a
    // double calculation could differ in the last digits.
    EXPECT_EQ (e->echoDelayLeft(), (double) (sr * 200.0f * 0.001f));
    EXPECT_EQ (e->echoDelayRight(), 0.75 * e->echoDelayLeft());

    // One step per sample with the 85 ms coefficient: about 75 samples of the 9600 after 32.
    p[SoundParam::echoTime] = 400.0f;
    Stereo s (32);
    render (*e, p, s);
    // Each sample closes the fraction c85 of the remaining gap, so after 32 of them (1 - c85)^32
    // of the 9600 is left and the delay has moved from 9600 to about 9675.
    const double c85 = (double) (1.0f - std::exp (-1.0f / (0.085f * sr)));
    const double expected = 19200.0 - 9600.0 * std::pow (1.0 - c85, 32);
    EXPECT_NEAR (e->echoDelayLeft(), expected, 1e-6);
    EXPECT_NEAR (e->echoDelayRight(), 0.75 * expected, 1e-6);

    e->snapEchoTime (400.0f);
    EXPECT_EQ (e->echoDelayLeft(), 19200.0);
    EXPECT_EQ (e->echoDelayRight(), 14400.0);
    // p still asks for 400 ms, the snapped time, so the glide has no distance left to cover.
    render (*e, p, s);
    EXPECT_EQ (e->echoDelayLeft(), 19200.0);   // a snapped delay does not creep
}

TEST (EchoSpace, WidthZeroSumsToIdenticalChannels)
{
    SoundParams p = echoParams();
    p[SoundParam::width] = 0.0f;
    p[SoundParam::space] = 70.0f;
    p[SoundParam::feedback] = 50.0f;
    auto e = makeEcho (48000.0f, p);
    Stereo s (9600);
    // The two sides get different seeds, so equal outputs cannot come from equal inputs.
    s.left = noise (9600, 1, 0.5f);
    s.right = noise (9600, 2, 0.5f);
    render (*e, p, s, 0, 0.3f);
    // Comparing bytes is stricter than comparing floats: it also tells -0.0 from 0.0.
    EXPECT_EQ (std::memcmp (s.left.data(), s.right.data(), s.left.size() * sizeof (float)), 0);
}

// With no echo and no space the stage is width, gain and limiter alone: every sample must be the
// plain expression, well into the limiter, whatever the block sizes (the vector pass runs four
// samples a turn, the rest one by one).
TEST (EchoSpace, OutputStageIsWidthGainAndLimiterSampleBySample)
{
    SoundParams p = echoParams();
    p[SoundParam::echo] = 0.0f;
    p[SoundParam::space] = 0.0f;
    p[SoundParam::master] = 5.0f;
    for (float width : { 0.0f, 37.0f, 100.0f })
        for (int block : { 0, 32, 1 })
        {
            p[SoundParam::width] = width;
            auto e = makeEcho (48000.0f, p);
            Stereo s (4800);
            s.left = noise (4800, 3, 2.0f);
            s.right = noise (4800, 4, 1.5f);
            s.left[100] = -0.0f;
            s.right[100] = 0.0f;
            const Stereo in = s;
            render (*e, p, s, block);
            // A doubling is 6.0206 dB, so 5 dB gives 2^0.83, about 1.78.
            const float gain = std::exp2 (5.0f / 6.0206f);
            for (size_t i = 0; i < s.left.size(); ++i)
            {
                const float mid = (in.left[i] + in.right[i]) * 0.5f;
                // The factor 0.005 is a percent and a half in one: at width 100 it makes 0.5 and
                // mid + side returns the left input, at width 0 both outputs are mid.
                const float side = (in.left[i] - in.right[i]) * width * 0.005f;
                ASSERT_EQ (s.left[i], EchoSpace::softLimit ((mid + side) * gain)) << i;
                ASSERT_EQ (s.right[i], EchoSpace::softLimit ((mid - side) * gain)) << i;
            }
        }
}

TEST (EchoSpace, SoftLimiter)
{
    for (float v : { 0.0f, 0.3f, 0.78f, -0.78f, -0.5f })
        EXPECT_EQ (EchoSpace::softLimit (v), v);
    // 0.98 lies 0.2 above the knee at 0.78 and comes out as 0.78 + 0.1 = 0.88.
    EXPECT_FLOAT_EQ (EchoSpace::softLimit (0.98f), 0.78f + 0.2f * 0.2f / 0.4f);
    EXPECT_FLOAT_EQ (EchoSpace::softLimit (-0.98f), -(0.78f + 0.2f * 0.2f / 0.4f));

    float previous = 0.78f;
    // Climbs by 37 % a turn up to a million. The curve may flatten but not fall, must stay within
    // 0.98, and has to mirror itself for negative input.
    for (float v = 0.781f; v < 1.0e6f; v *= 1.37f)
    {
        const float y = EchoSpace::softLimit (v);
        EXPECT_GE (y, previous);
        EXPECT_LE (y, 0.98f);
        EXPECT_EQ (EchoSpace::softLimit (-v), -y);
        previous = y;
    }
    // Close to the largest float, where an intermediate product could overflow; an infinity or a
    // NaN would fail this comparison.
    EXPECT_LE (EchoSpace::softLimit (3.0e38f), 0.98f);

    // Through the stage, with everything loud.
    SoundParams p = echoParams();
    p[SoundParam::master] = 6.0f;
    p[SoundParam::space] = 100.0f;
    p[SoundParam::feedback] = 82.0f;
    p[SoundParam::width] = 140.0f;
    auto e = makeEcho (44100.0f, p);
    Stereo s (44100);
    s.left = noise (44100, 5, 40.0f);
    s.right = noise (44100, 6, 40.0f);
    render (*e, p, s);
    EXPECT_LE (std::max (peakIn (s.left, 0, 44100), peakIn (s.right, 0, 44100)), 0.98f);
    EXPECT_GT (peakIn (s.left, 0, 44100), 0.9f);
}

struct NetworkCase
{
    float sampleRate;
    float predelayMs;
    // The pre-delay in whole samples, with one sample as the least: 41 ms at 44.1 kHz is 1808 and
    // 0 ms is 1. The lines last 37.1 and 43.7 ms, which makes 1636 and 1927 at that rate.
    int preDelaySamples;
    int line0, line1;
};

std::ostream& operator<< (std::ostream& os, const NetworkCase& c)
{
    return os << c.sampleRate << " Hz, pre-delay " << c.predelayMs << " ms";
}

class NetworkArrival : public ::testing::TestWithParam<NetworkCase>
{
};

INSTANTIATE_TEST_SUITE_P (Rates, NetworkArrival,
                          ::testing::Values (NetworkCase { 44100.0f, 41.0f, 1808, 1636, 1927 },
                                             NetworkCase { 48000.0f, 41.0f, 1968, 1781, 2098 },
                                             NetworkCase { 48000.0f, 0.0f, 1, 1781, 2098 },
                                             NetworkCase { 96000.0f, 10.0f, 960, 3562, 4195 }));

TEST_P (NetworkArrival, FirstReflectionsArriveThroughPreDelayAndTheShortestLines)
{
    const NetworkCase c = GetParam();
    SoundParams p = echoParams();
    p[SoundParam::echo] = 0.0f;
    p[SoundParam::space] = 100.0f;
    p[SoundParam::predelay] = c.predelayMs;
    auto e = makeEcho (c.sampleRate, p);
    Stereo s ((size_t) (c.sampleRate * 0.25f));
    s.left[0] = s.right[0] = 0.5f;
    render (*e, p, s);

    // With tide phase 0, line k wobbles at phase 0.173 k: line 0 sits at its middle, 0.22 ms.
    const float wobble0 = c.sampleRate * 0.00022f;
    const float wobble1 = (sineLfo (0.173f) + 1.0f) * c.sampleRate * 0.00022f;
    // A fractional delay spreads the impulse over two samples, and the earlier one sits at the
    // truncated sum: at 48 kHz and 41 ms, 1968 + (int) (1781 + 10.56) = 3759.
    const int expectLeft = c.preDelaySamples + (int) ((float) c.line0 + wobble0);
    const int expectRight = c.preDelaySamples + (int) ((float) c.line1 + wobble1);
    auto firstAbove = [] (const std::vector<float>& v) {
        for (size_t i = 1; i < v.size(); ++i)
            if (std::fabs (v[i]) > 1e-6f)
                return (int) i;
        return -1;
    };
    EXPECT_EQ (firstAbove (s.left), expectLeft);
    EXPECT_EQ (firstAbove (s.right), expectRight);
}

TEST (EchoSpace, EachLinesFirstReflectionArrivesOnItsSideWithItsSign)
{
    // Lines 0, 2, 3, 7 feed the left, 1, 4, 5, 6 the right; lines 3 and 5 enter the mix inverted,
    // and the odd lines receive the input inverted.
    const int side[8] = { 0, 1, 0, 0, 1, 1, 1, 0 };
    const float sign[8] = { 1, -1, 1, 1, 1, 1, 1, -1 };
    for (float sr : { 44100.0f, 48000.0f, 96000.0f })
    {
        SoundParams p = echoParams();
        p[SoundParam::echo] = 0.0f;
        p[SoundParam::space] = 100.0f;
        p[SoundParam::damping] = 0.0f;
        p[SoundParam::predelay] = 0.0f;
        auto e = makeEcho (sr, p);
        Stereo s ((size_t) (0.12f * sr));
        s.left[0] = s.right[0] = 0.5f;
        render (*e, p, s);

        const float seconds[8] = { 0.0371f, 0.0437f, 0.0523f, 0.0613f, 0.0719f, 0.0817f, 0.0937f, 0.1051f };
        for (int k = 0; k < 8; ++k)
        {
            const float d = std::round (sr * seconds[k]) + (sineLfo ((float) k * 0.173f) + 1.0f) * sr * 0.00022f;
            // The leading 1 is the least pre-delay, as in the 0 ms case above. The search covers
            // at and at + 1, the two samples that share a fractional delay.
            const int at = 1 + (int) d;
            const std::vector<float>& out = side[k] == 0 ? s.left : s.right;
            const int peak = peakIndex (out, at, at + 2);
            EXPECT_GT (out[(size_t) peak] * sign[k], 0.004f) << "line " << k << " at " << sr;
        }
    }
}

namespace
{
// Energy below a few hundred hertz, where the damping filters leave the decay to the line gains.
double lowEnergyDb (const std::vector<float>& v, float sr, float from, float to)
{
    // One-pole low-pass coefficient for 300 Hz. The loop below chains four such stages, each fed
    // by the output of the one before.
    const double a = 1.0 - std::exp (-2.0 * M_PI * 300.0 / sr);
    double s[4] = {};
    // The tiny start value keeps the logarithm finite for a silent window.
    double e = 1e-300;
    for (int i = 0; i < (int) (to * sr); ++i)
    {
        double x = v[(size_t) i];
        for (double& st : s)
            x = st += (x - st) * a;
        // The filters run from sample 0 but energy is summed only inside the window, so they carry
        // their settled state into it.
        if (i >= (int) (from * sr))
            e += x * x;
    }
    return 10.0 * std::log10 (e);
}
} // namespace

TEST (EchoSpace, NetworkTailFallsSixtyDecibelsPerDecayTime)
{
    struct Case
    {
        float decay, first, second, seconds;
    };
    // The shortest and the longest decay: the tail neither vanishes early nor grows.
    const Case cases[] = { { 2.0f, 0.5f, 1.5f, 2.0f }, { 30.0f, 1.5f, 5.5f, 6.0f } };
    for (float sr : { 44100.0f, 96000.0f })
    {
        for (const auto& c : cases)
        {
            SoundParams p = echoParams();
            p[SoundParam::echo] = 0.0f;
            p[SoundParam::space] = 100.0f;
            p[SoundParam::damping] = 0.0f;
            p[SoundParam::decay] = c.decay;
            auto e = makeEcho (sr, p);
            Stereo s ((size_t) (c.seconds * sr));
            s.left[0] = s.right[0] = 0.5f;
            render (*e, p, s, 32, 0.6f);
            // The decay time is the time for 60 dB: from 0.5 to 1.5 s with a decay of 2 s that is
            // 30 dB, from 1.5 to 5.5 s with 30 s it is 8 dB.
            const double expected = 60.0 * (c.second - c.first) / c.decay;
            for (const auto* channel : { &s.left, &s.right })
            {
                // Both windows last half a second, so their difference is the fall in level alone.
                // The later one must end within c.seconds, or lowEnergyDb would read past the
                // buffer.
                const double drop = lowEnergyDb (*channel, sr, c.first, c.first + 0.5f) - lowEnergyDb (*channel, sr, c.second, c.second + 0.5f);
                EXPECT_NEAR (drop, expected, 1.5) << sr << " Hz, decay " << c.decay;
            }
        }
    }
}

TEST (EchoSpace, OutputDoesNotDependOnHowTheSignalIsCutIntoSubBlocks)
{
    SoundParams p = echoParams();
    p[SoundParam::space] = 80.0f;
    p[SoundParam::feedback] = 40.0f;
    p[SoundParam::echoTime] = 37.0f;
    const std::vector<float> inL = noise (12000, 11, 0.3f), inR = noise (12000, 12, 0.3f);

    // At 2 and 4 kHz a diffuser line is shorter than a sub-block.
    for (float sr : { 48000.0f, 4000.0f, 2000.0f })
    {
        Stereo reference (12000);
        reference.left = inL;
        reference.right = inR;
        // The temporary lives until the end of the statement, so render can use it, and each run
        // starts from a new instance.
        render (*makeEcho (sr, p), p, reference, 32, 0.4f);

        for (int block : { 1, 7, 0 })
        {
            Stereo s (12000);
            s.left = inL;
            s.right = inR;
            render (*makeEcho (sr, p), p, s, block, 0.4f);
            EXPECT_EQ (std::memcmp (s.left.data(), reference.left.data(), 12000 * sizeof (float)), 0) << sr << " Hz, block " << block;
            EXPECT_EQ (std::memcmp (s.right.data(), reference.right.data(), 12000 * sizeof (float)), 0) << sr << " Hz, block " << block;
        }
    }
}

// A send made long ago stays in the echo lines after the engine went idle. Snapping to an echo
// time that reaches back to it must not replay it, however far the idle clearing has got.
struct IdleCase
{
    float sampleRate;
    int idleMaintainCalls;
    bool maintainWhileSounding;   // without it, only the masked reads stand between us and the ghost
};

std::ostream& operator<< (std::ostream& os, const IdleCase& c)
{
    return os << c.sampleRate << " Hz, " << c.idleMaintainCalls << " idle steps" << (c.maintainWhileSounding ? ", clearing while sounding" : "");
}

class IdleClear : public ::testing::TestWithParam<IdleCase>
{
};

INSTANTIATE_TEST_SUITE_P (Progress, IdleClear,
                          ::testing::Values (IdleCase { 48000.0f, 0, false }, IdleCase { 48000.0f, 3, false },
                                             IdleCase { 48000.0f, 1000, false }, IdleCase { 96000.0f, 7, true },
                                             IdleCase { 44100.0f, 0, true }));

TEST_P (IdleClear, SnappedEchoTimeNeverReplaysAnOldSend)
{
    const float sr = GetParam().sampleRate;
    SoundParams p = echoParams();
    p[SoundParam::echoTime] = 100.0f;

    for (bool goIdle : { false, true })
    {
        auto e = makeEcho (sr, p);
        Stereo before ((size_t) (2.0f * sr));
        before.left[0] = before.right[0] = 0.5f;
        render (*e, p, before);

        if (goIdle)
        {
            // What the echo lines hold counts as stale from here, and each maintain() erases one
            // more stretch of it.
            e->onEngineIdle();
            for (int k = 0; k < GetParam().idleMaintainCalls; ++k)
                e->maintain();
        }

        // 3.2 s on the left, 2.4 s on the right: both reach back past the old send at 2 s.
        SoundParams later = p;
        // Carries the same time as the snap below, so rendering does not glide away from it.
        later[SoundParam::echoTime] = 3200.0f;
        e->snapEchoTime (3200.0f);

        const int fresh = (int) (0.05f * sr);
        Stereo after ((size_t) (3.4f * sr));
        after.left[(size_t) fresh] = after.right[(size_t) fresh] = 0.5f;
        render (*e, later, after, 32, 0.0f, GetParam().maintainWhileSounding);

        // The old send is 2 s old when this render begins, so it would sound at 3.2 - 2.0 = 1.2 s
        // on the left and 2.4 - 2.0 = 0.4 s on the right.
        const int ghostLeft = (int) (1.2f * sr), ghostRight = (int) (0.4f * sr);
        const float ghost = std::max (peakIn (after.left, ghostLeft - 4, ghostLeft + 4), peakIn (after.right, ghostRight - 4, ghostRight + 4));
        if (! goIdle)
        {
            EXPECT_GT (ghost, 0.3f);   // the scenario does reach the old send
            continue;
        }
        EXPECT_EQ (ghost, 0.0f);
        // Stale data remains only where clearing stopped short: after 0 or 3 idle steps and no
        // maintenance while sounding. 1000 steps are more than 48 kHz needs, and the 3.4 s render
        // calls maintain thousands of times.
        EXPECT_EQ (e->hasStaleEcho(), GetParam().idleMaintainCalls < 100 && ! GetParam().maintainWhileSounding);

        // New sends are heard at the new times, and nothing else is.
        const int echoLeftAt = fresh + (int) (3.2f * sr), echoRightAt = fresh + (int) (2.4f * sr);
        EXPECT_NEAR (after.left[(size_t) echoLeftAt], 0.75f * 0.5f * 0.9f, 0.02f);
        EXPECT_NEAR (after.right[(size_t) echoRightAt], 0.75f * 0.5f * 0.9f, 0.02f);
        // The 50 ms margins leave out the decaying tails that follow the fresh impulse and its
        // repeat.
        const int settle = (int) (0.05f * sr);
        // (A repeat on one side leaks into the other at rounding level through the width stage.)
        for (const auto& [channel, at] : { std::make_pair (&after.left, echoLeftAt), std::make_pair (&after.right, echoRightAt) })
        {
            EXPECT_LT (peakIn (*channel, fresh + settle, at), 1e-6f);
            EXPECT_LT (peakIn (*channel, at + settle, (int) channel->size()), 1e-6f);
        }
    }
}

TEST (EchoSpace, IdleClearingCompletesInBoundedSteps)
{
    const float sr = 48000.0f;
    SoundParams p = echoParams();
    auto e = makeEcho (sr, p);
    e->onEngineIdle();
    EXPECT_FALSE (e->hasStaleEcho());   // nothing written since the reset

    Stereo s (64);
    s.left[0] = 0.5f;
    render (*e, p, s);
    e->onEngineIdle();
    EXPECT_TRUE (e->hasStaleEcho());

    // 8192 samples per line and call: the 12 s line at 48 kHz takes 71 calls.
    const int calls = (4 + (int) (12.0f * sr) + EchoSpace::clearChunk - 1) / EchoSpace::clearChunk;
    for (int k = 0; k < calls - 1; ++k)
        e->maintain();
    EXPECT_TRUE (e->hasStaleEcho());
    e->maintain();
    EXPECT_FALSE (e->hasStaleEcho());

    // Repeated idle notices without new sound do not start over.
    e->onEngineIdle();
    EXPECT_FALSE (e->hasStaleEcho());
}
