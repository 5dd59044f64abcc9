#include "engine/ModuleStage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace
{
SoundParams moduleDefaults()
{
    SoundParams p;
    p[SoundParam::roomSize] = 64.0f;
    p[SoundParam::roomTone] = 42.0f;
    p[SoundParam::roomWidth] = 84.0f;
    p[SoundParam::chorusRate] = 0.32f;
    p[SoundParam::chorusDepth] = 3.8f;
    p[SoundParam::chorusSpread] = 118.0f;
    p[SoundParam::satDrive] = 9.0f;
    p[SoundParam::satTone] = 6800.0f;
    p[SoundParam::satBias] = 12.0f;
    p[SoundParam::flangerRate] = 0.14f;
    p[SoundParam::flangerDepth] = 3.6f;
    p[SoundParam::flangerFeedback] = 24.0f;
    return p;
}

std::vector<float> noise (int n, uint32_t seed)
{
    std::vector<float> v ((size_t) n);
    for (auto& x : v)
    {
        seed = seed * 1664525u + 1013904223u;
        x = (float) ((int32_t) seed) * 2.3283064e-10f;
    }
    return v;
}

// Runs the stage over whole buffers in sub-blocks of at most 32 samples, as the engine does.
void run (ModuleStage& stage, const SoundParams& p, std::vector<float>& left, std::vector<float>& right)
{
    const int total = (int) left.size();
    for (int i = 0; i < total; i += 32)
        stage.process (left.data() + i, right.data() + i, std::min (32, total - i), p);
}

std::unique_ptr<ModuleStage> makeStage (float sr)
{
    auto stage = std::make_unique<ModuleStage>();
    stage->prepare (sr);
    return stage;
}

bool allZero (const std::vector<float>& v)
{
    return std::all_of (v.begin(), v.end(), [] (float x) { return x == 0.0f; });
}

float peakOf (const std::vector<float>& v)
{
    float m = 0.0f;
    for (float x : v)
        m = std::max (m, std::fabs (x));
    return m;
}

const int mixIndex[] = { SoundParam::satMix, SoundParam::chorusMix, SoundParam::flangerMix, SoundParam::roomMix };
} // namespace

class ModuleStageRates : public ::testing::TestWithParam<float>
{
};

INSTANTIATE_TEST_SUITE_P (Rates, ModuleStageRates, ::testing::Values (44100.0f, 48000.0f, 96000.0f));

TEST_P (ModuleStageRates, AllMixesAtZeroLeaveTheBuffersBitIdentical)
{
    const float sr = GetParam();
    auto stage = makeStage (sr);
    SoundParams p = moduleDefaults();
    for (int idx : mixIndex)
        p[idx] = 0.0f;

    const std::vector<float> inL = noise (4096, 1), inR = noise (4096, 2);
    std::vector<float> l = inL, r = inR;
    run (*stage, p, l, r);
    EXPECT_EQ (std::memcmp (l.data(), inL.data(), l.size() * sizeof (float)), 0);
    EXPECT_EQ (std::memcmp (r.data(), inR.data(), r.size() * sizeof (float)), 0);

    // Also straight after all four were running, and for mixes just below the threshold.
    SoundParams on = p;
    for (int idx : mixIndex)
        on[idx] = 50.0f;
    run (*stage, on, l, r);
    for (int idx : mixIndex)
        p[idx] = 0.0009f;
    l = inL;
    r = inR;
    run (*stage, p, l, r);
    EXPECT_EQ (std::memcmp (l.data(), inL.data(), l.size() * sizeof (float)), 0);
    EXPECT_EQ (std::memcmp (r.data(), inR.data(), r.size() * sizeof (float)), 0);
    EXPECT_FALSE (stage->isSaturationOn() || stage->isChorusOn() || stage->isFlangerOn() || stage->isHallOn());
}

TEST_P (ModuleStageRates, ModuleSwitchedOffAndOnStartsEmpty)
{
    const float sr = GetParam();
    for (int idx : mixIndex)
    {
        SoundParams on = moduleDefaults();
        on[idx] = 60.0f;
        SoundParams off = on;
        off[idx] = 0.0f;

        for (bool switchOff : { false, true })
        {
            auto stage = makeStage (sr);
            std::vector<float> l = noise ((int) (0.1f * sr), 3), r = noise ((int) (0.1f * sr), 4);
            run (*stage, on, l, r);

            if (switchOff)
            {
                std::vector<float> gapL (32, 0.0f), gapR (32, 0.0f);
                run (*stage, off, gapL, gapR);
            }

            std::vector<float> tailL ((size_t) (0.2f * sr), 0.0f), tailR = tailL;
            run (*stage, on, tailL, tailR);
            if (switchOff)
            {
                EXPECT_TRUE (allZero (tailL) && allZero (tailR)) << "module " << idx << " kept old content";
            }
            else
            {
                // Without the switch the module still holds content: the check above is meaningful.
                EXPECT_GT (peakOf (tailL) + peakOf (tailR), 1e-4f) << "module " << idx;
            }
        }
    }
}

TEST (ModuleStage, SaturationIsOddWithoutBiasAndSilentAtRestWithBias)
{
    const std::vector<float> in = noise (2048, 9);
    std::vector<float> neg (in.size());
    std::transform (in.begin(), in.end(), neg.begin(), [] (float x) { return -x * 3.0f; });
    std::vector<float> pos (in.size());
    std::transform (in.begin(), in.end(), pos.begin(), [] (float x) { return x * 3.0f; });

    SoundParams p = moduleDefaults();
    p[SoundParam::satMix] = 100.0f;
    p[SoundParam::satDrive] = 24.0f;
    p[SoundParam::satBias] = 0.0f;
    auto a = makeStage (48000.0f);
    auto b = makeStage (48000.0f);
    std::vector<float> aR = pos, bR = neg;
    run (*a, p, pos, aR);
    run (*b, p, neg, bR);
    for (size_t i = 0; i < pos.size(); ++i)
        ASSERT_EQ (pos[i], -neg[i]) << i;

    for (float bias : { -75.0f, 12.0f, 75.0f })
    {
        p[SoundParam::satBias] = bias;
        auto stage = makeStage (48000.0f);
        std::vector<float> l (1024, 0.0f), r (1024, 0.0f);
        run (*stage, p, l, r);
        EXPECT_TRUE (allZero (l) && allZero (r)) << "bias " << bias;
    }
}

TEST (ModuleStage, SaturationCurveAtSteadyInput)
{
    // A constant input settles the midpoint and the tone filter, leaving the bare curve
    // v / sqrt(v^2 + 1) at the driven input, minus its value at rest, times 1 / sqrt(drive).
    struct Case
    {
        float driveDb, biasPercent, input, mixPercent;
    };
    const Case cases[] = { { 12.0f, 0.0f, 0.5f, 100.0f }, { 24.0f, 40.0f, -0.3f, 100.0f }, { 6.0f, -75.0f, 0.8f, 50.0f } };
    for (const auto& c : cases)
    {
        SoundParams p = moduleDefaults();
        p[SoundParam::satMix] = c.mixPercent;
        p[SoundParam::satDrive] = c.driveDb;
        p[SoundParam::satBias] = c.biasPercent;
        auto stage = makeStage (48000.0f);
        std::vector<float> l (2048, c.input), r (2048, -c.input);
        run (*stage, p, l, r);

        auto curve = [] (double v) { return v / std::sqrt (v * v + 1.0); };
        const double g = std::pow (2.0, c.driveDb / 6.0206);
        const double b = c.biasPercent * 0.009;
        for (const float x : { c.input, -c.input })
        {
            const double wet = (curve (g * x + b) - curve (b)) / std::sqrt (g);
            const double mix = c.mixPercent * 0.01;
            const float out = x == c.input ? l.back() : r.back();
            EXPECT_NEAR (out, x + (wet - x) * mix, 1e-5) << c.driveDb << " dB, bias " << c.biasPercent << ", input " << x;
        }
    }
}

namespace
{
// With a unit ramp as input, a delay tap read at D returns n - D, so the effective delay of a
// wet-only path can be recovered from the output.
struct RampDelays
{
    std::vector<float> left, right;
};

RampDelays measureDelays (const SoundParams& p, float sr, int total, float wetScale)
{
    auto stage = makeStage (sr);
    std::vector<float> l ((size_t) total), r ((size_t) total);
    for (int i = 0; i < total; ++i)
        l[(size_t) i] = r[(size_t) i] = (float) i;
    std::vector<float> inL = l;
    run (*stage, p, l, r);
    RampDelays d;
    for (int i = 0; i < total; ++i)
    {
        d.left.push_back ((inL[(size_t) i] - l[(size_t) i]) / wetScale);
        d.right.push_back ((inL[(size_t) i] - r[(size_t) i]) / wetScale);
    }
    return d;
}
} // namespace

TEST_P (ModuleStageRates, ChorusSpreadSetsTheChannelsModulationPhase)
{
    const float sr = GetParam();
    SoundParams p = moduleDefaults();
    p[SoundParam::chorusMix] = 100.0f;
    p[SoundParam::chorusRate] = 3.0f;
    p[SoundParam::chorusDepth] = 10.0f;
    const int total = (int) (0.5f * sr);
    const int settled = (int) (0.04f * sr);
    const float mean = 0.55f * 0.017f * sr + 0.45f * 0.028f * sr;

    p[SoundParam::chorusSpread] = 0.0f;
    RampDelays same = measureDelays (p, sr, total, 0.72f);
    for (int i = 0; i < total; ++i)
        ASSERT_EQ (same.left[(size_t) i], same.right[(size_t) i]) << i;

    p[SoundParam::chorusSpread] = 180.0f;
    RampDelays opposite = measureDelays (p, sr, total, 0.72f);
    float swing = 0.0f;
    for (int i = settled; i < total; ++i)
    {
        ASSERT_NEAR (opposite.left[(size_t) i] + opposite.right[(size_t) i], 2.0f * mean, 0.05f) << i;
        swing = std::max (swing, std::fabs (opposite.left[(size_t) i] - mean));
    }
    // The two taps sit 0.37 cycles apart, so their weighted sum swings by this share of the depth.
    const double share = std::sqrt (0.55 * 0.55 + 0.45 * 0.45 + 2.0 * 0.55 * 0.45 * std::cos (2.0 * M_PI * 0.37));
    EXPECT_NEAR (swing, share * 0.01 * sr, share * 0.01 * sr * 0.01);
}

TEST_P (ModuleStageRates, FlangerDelayStaysAboveItsFloor)
{
    const float sr = GetParam();
    SoundParams p = moduleDefaults();
    p[SoundParam::flangerMix] = 100.0f;
    p[SoundParam::flangerFeedback] = 0.0f;
    p[SoundParam::flangerRate] = 2.0f;
    p[SoundParam::flangerDepth] = 9.0f;
    const int total = (int) (0.6f * sr);
    RampDelays d = measureDelays (p, sr, total, 0.54f);

    const float floorDelay = 0.00045f * sr + 1.0f;
    const float ceilingDelay = (0.009f + 0.00045f) * sr + 1.0f;
    for (const auto* channel : { &d.left, &d.right })
    {
        const auto range = std::minmax_element (channel->begin() + (int) (0.02f * sr), channel->end());
        EXPECT_NEAR (*range.first, floorDelay, 0.1f);
        EXPECT_GE (*range.first, floorDelay - 0.1f);
        EXPECT_NEAR (*range.second, ceilingDelay, 0.1f);
    }
}

TEST (ModuleStage, HallDryPathDipsWithMixAndWidthMapsToTheReverb)
{
    const float sr = 48000.0f;
    for (float mix : { 40.0f, 100.0f })
    {
        for (float width : { 0.0f, 100.0f })
        {
            SoundParams p = moduleDefaults();
            p[SoundParam::roomMix] = mix;
            p[SoundParam::roomWidth] = width;
            auto stage = makeStage (sr);
            std::vector<float> l ((size_t) (0.05f * sr), 0.0f), r = l;   // lets the reverb's gains settle
            run (*stage, p, l, r);

            std::vector<float> il ((size_t) (0.2f * sr), 0.0f);
            il[0] = 1.0f;
            std::vector<float> ir = il;
            run (*stage, p, il, ir);
            EXPECT_NEAR (il[0], 1.0f - 0.65f * mix * 0.01f, 1e-6f);
            EXPECT_GT (peakOf (std::vector<float> (il.begin() + 1, il.end())), 1e-4f);
            if (width == 0.0f)
                EXPECT_EQ (std::memcmp (il.data(), ir.data(), il.size() * sizeof (float)), 0);
            else
                EXPECT_NE (std::memcmp (il.data(), ir.data(), il.size() * sizeof (float)), 0);
        }
    }
}
