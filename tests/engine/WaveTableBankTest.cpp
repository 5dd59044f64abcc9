#include "engine/WaveTableBank.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace
{
const WaveTableBank& bank()
{
    return WaveTableBank::bank();
}

std::vector<const float*> allTables()
{
    std::vector<const float*> tables;
    for (int s = 0; s < WaveTableBank::numSpectra; ++s)
        for (int j = 0; j < WaveTableBank::numLevels; ++j)
            tables.push_back (bank().spectrum (s, j));
    tables.push_back (bank().sine());
    return tables;
}

struct Harmonic
{
    double amplitude;
    double phase;
};

// Harmonic h of a table written as sum of b_h sin(2 pi h l / 2048 + a_h).
Harmonic harmonic (const float* t, int h)
{
    double s = 0.0, c = 0.0;
    for (int l = 0; l < 2048; ++l)
    {
        const double w = 2.0 * M_PI * h * l / 2048.0;
        s += t[l] * std::sin (w);
        c += t[l] * std::cos (w);
    }
    return { std::hypot (s, c) / 1024.0, std::atan2 (c, s) };
}
} // namespace

TEST (WaveTableBank, LayoutIsOneBlockOfSpectraThenSine)
{
    EXPECT_EQ (WaveTableBank::totalSize, 59421);
    EXPECT_EQ (bank().spectrum (2, 3), bank().block() + (2 * 7 + 3) * 2049);
    EXPECT_EQ (bank().sine(), bank().block() + 4 * 7 * 2049);
    EXPECT_EQ (&WaveTableBank::bank(), &bank());
}

TEST (WaveTableBank, EveryTablePeaksAtExactlyOneWithGuardPoint)
{
    for (const float* t : allTables())
    {
        float peak = 0.0f;
        for (int i = 0; i < 2048; ++i)
            peak = std::max (peak, std::fabs (t[i]));
        EXPECT_EQ (peak, 1.0f);
        EXPECT_EQ (t[2048], t[0]);
    }
}

TEST (WaveTableBank, SineTableIsSinglePrecisionSine)
{
    const float* s = bank().sine();
    for (int i : { 0, 1, 511, 512, 1024, 1536, 2047 })
        EXPECT_EQ (s[i], std::sin ((float) i * 6.2831855f * (1.0f / 2048.0f))) << i;
}

TEST (WaveTableBank, LevelZeroIsTheSameUnshiftedSineInEverySpectrum)
{
    // Spectrum 3 scales its fundamental before rounding to float, so it may differ by one ulp.
    const float* s0 = bank().spectrum (0, 0);
    for (int s = 1; s < 4; ++s)
        for (int i = 0; i < 2048; ++i)
            ASSERT_NEAR (bank().spectrum (s, 0)[i], s0[i], s == 3 ? 1.2e-7f : 0.0f) << "spectrum " << s << " point " << i;
    // The double-precision angle differs from the sine table's single-precision one.
    for (int i = 0; i < 2048; ++i)
        ASSERT_NEAR (s0[i], bank().sine()[i], 5.0e-7f) << i;
}

TEST (WaveTableBank, LevelHoldsExactlyItsHarmonics)
{
    for (int s = 0; s < 4; ++s)
        for (int j = 1; j < 7; ++j)
        {
            if (s == 0 && j > 2)
                continue;   // silk's upper harmonics fall below float resolution
            const float* t = bank().spectrum (s, j);
            const int top = 1 << j;
            const int present = s == 2 && top % 2 == 0 ? top - 1 : top;   // reeds: odd harmonics carry the level
            EXPECT_GT (harmonic (t, present).amplitude, 1e-4) << s << " " << j;
            EXPECT_LT (harmonic (t, top + 1).amplitude, 1e-6) << s << " " << j;
        }
}

TEST (WaveTableBank, HarmonicAmplitudesAndPhaseOffsets)
{
    // Amplitude of harmonic k relative to the fundamental at level 6, and its phase offset.
    struct Case
    {
        int spectrum;
        int k;
        double ratio;
    };
    const Case cases[] = {
        { 0, 2, 0.175 },          // 0.35 / 2
        { 0, 3, 0.1225 / 3.0 },   // 0.35^2 / 3
        { 1, 2, 0.432269 },       // 2^-1.21
        { 1, 10, 0.0616595 },     // 10^-1.21
        { 2, 2, 0.0228141 },      // 0.045 / 2^0.98
        { 2, 3, 0.340738 },       // 3^-0.98
        { 3, 4, 1.292692 },       // the formant near the fourth harmonic outweighs the fundamental
        { 3, 9, 0.348213 },
    };
    for (const auto& c : cases)
    {
        const float* t = bank().spectrum (c.spectrum, 6);
        const Harmonic h1 = harmonic (t, 1);
        const Harmonic hk = harmonic (t, c.k);
        EXPECT_NEAR (hk.amplitude / h1.amplitude, c.ratio, c.ratio * 1e-3) << c.spectrum << " k=" << c.k;
        EXPECT_NEAR (h1.phase, 0.0, 1e-5);
        EXPECT_NEAR (hk.phase, 0.22 * std::sin (1.7 * c.k), 1e-3) << c.spectrum << " k=" << c.k;
    }
}

TEST (WaveTableBank, TableReadInterpolatesAndUsesTheGuardPoint)
{
    const float* t = bank().spectrum (1, 6);
    EXPECT_EQ (tableRead (t, 0.0f), t[0]);
    EXPECT_EQ (tableRead (t, 100.0f / 2048.0f), t[100]);
    EXPECT_FLOAT_EQ (tableRead (t, 100.25f / 2048.0f), t[100] + (t[101] - t[100]) * 0.25f);
    const float last = tableRead (t, 2047.5f / 2048.0f);
    EXPECT_FLOAT_EQ (last, (t[2047] + t[0]) * 0.5f);
    EXPECT_TRUE (std::isfinite (tableRead (t, std::nextafter (1.0f, 0.0f))));
}

TEST (WaveTableBank, SineLfoWrapsAnyPhase)
{
    const float* s = bank().sine();
    EXPECT_EQ (sineLfo (0.25f), s[512]);
    EXPECT_EQ (sineLfo (3.25f), s[512]);
    EXPECT_EQ (sineLfo (-0.75f), s[512]);
    EXPECT_EQ (sineLfo (-2.0f), s[0]);
    // x - floor(x) rounds to 1 here; the masked index reads point 0.
    EXPECT_EQ (sineLfo (-1.0e-9f), s[0]);
    EXPECT_FLOAT_EQ (sineLfo (0.3f), tableRead (s, 0.3f));
}

TEST (WaveTableBank, AdvancePhaseWrapsUpwardOnly)
{
    EXPECT_EQ (advancePhase (0.5f, 0.25f), 0.75f);
    EXPECT_EQ (advancePhase (0.75f, 0.25f), 0.0f);
    EXPECT_FLOAT_EQ (advancePhase (0.9f, 0.2f), 0.1f);
    EXPECT_FLOAT_EQ (advancePhase (0.5f, 2.75f), 0.25f);
    EXPECT_EQ (advancePhase (0.0f, 0.0f), 0.0f);
}

TEST (WaveTableBank, NyquistFade)
{
    for (float sr : { 44100.0f, 48000.0f, 96000.0f })
    {
        EXPECT_EQ (nyquistFade (0.0f, sr), 1.0f);
        EXPECT_EQ (nyquistFade (0.3f * sr, sr), 1.0f);
        EXPECT_NEAR (nyquistFade (0.44f * sr, sr), 1.0f, 1e-5f);
        EXPECT_NEAR (nyquistFade (0.46f * sr, sr), 0.5f, 1e-5f);
        EXPECT_NEAR (nyquistFade (0.47f * sr, sr), 0.25f, 1e-5f);
        EXPECT_NEAR (nyquistFade (0.48f * sr, sr), 0.0f, 1e-5f);
        EXPECT_EQ (nyquistFade (0.5f * sr, sr), 0.0f);
        EXPECT_EQ (nyquistFade (4.0f * sr, sr), 0.0f);
    }
}

TEST (WaveTableBank, LevelRule)
{
    struct Case
    {
        float fMax, drop, sr;
        int level;
    };
    const Case cases[] = {
        { 100.0f, 1.0f, 48000.0f, 6 },
        { 5000.0f, 1.0f, 48000.0f, 2 },
        { 12000.0f, 1.0f, 48000.0f, 0 },
        { 5000.0f, 2.0f, 48000.0f, 1 },       // a pitch drop lowers the level
        { 11040.0f, 1.0f, 48000.0f, 0 },      // 2 f = 0.46 sr exactly: not strictly below
        { 11039.0f, 1.0f, 48000.0f, 1 },
        { 5000.0f, 1.0f, 96000.0f, 3 },
        { 1.0f, 1.0f, 44100.0f, 6 },          // never beyond the last level
        { 30000.0f, 1.0f, 44100.0f, 0 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (tableLevel (c.fMax, c.drop, c.sr), c.level) << c.fMax << " Hz x " << c.drop << " at " << c.sr;
}

TEST (WaveTableBank, SpectralMorph)
{
    const int level = 6;
    for (float phase : { 0.0f, 0.1f, 0.37f, 0.81f })
    {
        const float s0 = tableRead (bank().spectrum (0, level), phase);
        const float s1 = tableRead (bank().spectrum (1, level), phase);
        const float s2 = tableRead (bank().spectrum (2, level), phase);
        const float s3 = tableRead (bank().spectrum (3, level), phase);

        EXPECT_EQ (spectralRead (-0.5f, level, phase), s0);
        EXPECT_EQ (spectralRead (0.0f, level, phase), s0);
        EXPECT_EQ (spectralRead (1.0f, level, phase), s1);
        EXPECT_EQ (spectralRead (2.0f, level, phase), s2);
        EXPECT_NEAR (spectralRead (3.0f, level, phase), s3, 1e-6f);
        EXPECT_NEAR (spectralRead (7.0f, level, phase), s3, 1e-6f);
        EXPECT_FLOAT_EQ (spectralRead (1.5f, level, phase), s1 + (s2 - s1) * 0.5f);
        EXPECT_FLOAT_EQ (spectralRead (2.25f, level, phase), s2 + (s3 - s2) * 0.25f);
    }
    const SpectralPosition top = spectralPosition (3.0f);
    EXPECT_EQ (top.s, 2);
    EXPECT_EQ (top.m, 1.0f);
    const SpectralPosition nan = spectralPosition (std::nanf (""));
    EXPECT_EQ (nan.s, 0);
    EXPECT_EQ (nan.m, 0.0f);
}

TEST (WaveTableBank, PreviewSumsTheThreeStaticLayers)
{
    const float* sine = bank().sine();
    SoundParams p;
    p[SoundParam::haloTune] = 2.0f;

    p[SoundParam::foundation] = 100.0f;
    EXPECT_FLOAT_EQ (previewSample (p, 0.25f), 0.6f);   // foundation: one cycle over the whole phase
    EXPECT_NEAR (previewSample (p, 0.75f), -0.6f, 1e-6f);

    p[SoundParam::foundation] = 0.0f;
    p[SoundParam::cloud] = 100.0f;
    p[SoundParam::spectrum] = 50.0f;                    // position 1.5: halfway from strings to reeds
    const float x = 0.1f;
    const float a = tableRead (bank().spectrum (1, 6), 0.2f);
    const float b = tableRead (bank().spectrum (2, 6), 0.2f);
    EXPECT_NEAR (previewSample (p, x), (a + b) * 0.5f * 0.7f, 1e-5f);   // carrier at the key, one octave up

    p[SoundParam::cloud] = 0.0f;
    p[SoundParam::halo] = 100.0f;
    p[SoundParam::haloTune] = 5.0f;
    const float g = 2.0f * 0.9f * 5.0f;
    const float expected = (sineLfo (sine, g) + 0.34f * sineLfo (sine, g * 1.503f)) * 0.3f;
    EXPECT_NEAR (previewSample (p, 0.9f), expected, 1e-4f);
    EXPECT_EQ (previewSample (p, 0.0f), 0.0f);
    EXPECT_TRUE (std::isfinite (previewSample (p, 1.0f)));
}

TEST (WaveTableBank, FloorOfGivesStdFloorsBits)
{
    const float cases[] = { 0.0f, -0.0f, 0.25f, -0.25f, 0.999999940f, -0.999999940f, 1.0f, -1.0f, 1.5f, -1.5f, 2.37f, -7.0f,
                            8388607.5f, -8388607.5f, 8388608.0f, -8388609.0f, 1.0e20f, -1.0e20f, 1.0e-40f, -1.0e-40f,
                            std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                            std::numeric_limits<float>::quiet_NaN() };
    for (float x : cases)
    {
        const float expected = std::floor (x), actual = floorOf (x);
        uint32_t a, b;
        std::memcpy (&a, &expected, sizeof a);
        std::memcpy (&b, &actual, sizeof b);
        if (std::isnan (expected))
            EXPECT_TRUE (std::isnan (actual));
        else
            EXPECT_EQ (a, b) << "floor of " << x;
    }
    // Every phase the modulation reads can see, including those just below and above whole numbers.
    for (float x = -3.0f; x < 3.0f; x = std::nextafter (x, 4.0f) + 1.0e-4f)
        ASSERT_EQ (std::floor (x), floorOf (x)) << x;
}
