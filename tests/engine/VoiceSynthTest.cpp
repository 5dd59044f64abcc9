#include "engine/SoundEngine.h"
#include "plugin/SoundParameterTable.h"

#include <gtest/gtest.h>
#include <juce_dsp/juce_dsp.h>

#include <cmath>
#include <memory>
#include <vector>

namespace
{
struct Render
{
    std::vector<float> left, right;
};

// Plays note 69 (A4) for the given length with the given parameters; no effects unless asked.
Render renderNote (SoundParams p, int samples, double rate = 48000.0, bool scalar = false, int note = 69)
{
    auto engine = std::make_unique<SoundEngine>();
    engine->setScalarVoiceLoop (scalar);
    engine->prepare (rate, p, 0.0f);
    engine->noteOn (0, note, 1.0f, note, 1);
    Render r { std::vector<float> ((size_t) samples), std::vector<float> ((size_t) samples) };
    for (int done = 0; done < samples;)
    {
        const int n = std::min (512, samples - done);
        engine->render (r.left.data() + done, r.right.data() + done, n);
        done += n;
    }
    return r;
}

SoundParams dryParams()
{
    SoundParams p = defaultSoundParams();
    p[SoundParam::echo] = 0.0f;
    p[SoundParam::space] = 0.0f;
    p[SoundParam::master] = 0.0f;
    return p;
}

// Frequency of the strongest spectral peak in [lo, hi] Hz, refined by quadratic interpolation.
double peakFrequency (const std::vector<float>& x, double rate, double lo, double hi)
{
    constexpr int order = 18;
    constexpr int size = 1 << order;
    juce::dsp::FFT fft (order);
    std::vector<float> data (2 * size, 0.0f);
    const size_t start = x.size() - size;
    for (int i = 0; i < size; ++i)
        data[(size_t) i] = x[start + (size_t) i] * (0.5f - 0.5f * std::cos (6.2831853f * (float) i / (float) size));
    fft.performFrequencyOnlyForwardTransform (data.data(), true);
    const int first = (int) (lo * size / rate), last = (int) (hi * size / rate);
    int best = first;
    for (int i = first; i <= last; ++i)
        if (data[(size_t) i] > data[(size_t) best])
            best = i;
    const double a = std::log (data[(size_t) best - 1]), b = std::log (data[(size_t) best]), c = std::log (data[(size_t) best + 1]);
    const double offset = 0.5 * (a - c) / (a - 2.0 * b + c);
    return (best + offset) * rate / size;
}
} // namespace

TEST (VoiceSynth, CarriersSitHalfTheSeparationEitherSideOfTheKey)
{
    SoundParams p = dryParams();
    p[SoundParam::foundation] = 0.0f;
    p[SoundParam::halo] = 0.0f;
    p[SoundParam::air] = 0.0f;
    p[SoundParam::drift] = 0.0f;
    p[SoundParam::orbitDepth] = 0.0f;
    p[SoundParam::tide] = 0.0f;
    p[SoundParam::wander] = 0.0f;
    p[SoundParam::sweep] = 0.0f;
    p[SoundParam::holdLevel] = 100.0f;
    p[SoundParam::spectrum] = 0.0f;
    p[SoundParam::detune] = 32.0f;
    const Render r = renderNote (p, 48000 * 6);

    // Left leans to the lower carrier, right to the upper one.
    const double lower = peakFrequency (r.left, 48000.0, 430.0, 440.0);
    const double upper = peakFrequency (r.right, 48000.0, 440.0, 450.0);
    EXPECT_NEAR (1200.0 * std::log2 (lower / 440.0), -16.0, 0.1);
    EXPECT_NEAR (1200.0 * std::log2 (upper / 440.0), 16.0, 0.1);
}

TEST (VoiceSynth, FoundationIgnoresTheFilter)
{
    SoundParams p = dryParams();
    p[SoundParam::cloud] = 0.0f;
    p[SoundParam::halo] = 0.0f;
    p[SoundParam::air] = 0.0f;
    p[SoundParam::cutoff] = 90.0f;
    p[SoundParam::filterStrike] = 0.0f;
    const Render dark = renderNote (p, 9600);
    p[SoundParam::cutoff] = 16000.0f;
    p[SoundParam::filterStrike] = 6.0f;
    p[SoundParam::sweep] = -3.0f;
    const Render bright = renderNote (p, 9600);
    EXPECT_EQ (dark.left, bright.left);
    float peak = 0.0f;
    for (float v : dark.left)
        peak = std::max (peak, std::abs (v));
    EXPECT_GT (peak, 0.01f);
}

TEST (VoiceSynth, VectorLoopMatchesTheScalarLoopBitForBit)
{
    // Strong pitch drop and phase strike, high and low keys, so every wrap and level is exercised.
    SoundParams p = defaultSoundParams();
    p[SoundParam::bendDepth] = 36.0f;
    p[SoundParam::fmDepth] = 100.0f;
    p[SoundParam::strikeTime] = 300.0f;
    p[SoundParam::drift] = 100.0f;
    p[SoundParam::orbitDepth] = 60.0f;
    p[SoundParam::spectrum] = 70.0f;
    for (int note : { 21, 69, 108, 127 })
        for (double rate : { 44100.0, 96000.0 })
        {
            SCOPED_TRACE (testing::Message() << "note " << note << " at " << rate);
            const Render vec = renderNote (p, 7000, rate, false, note);
            const Render sca = renderNote (p, 7000, rate, true, note);
            ASSERT_EQ (vec.left, sca.left);
            ASSERT_EQ (vec.right, sca.right);
        }
}

TEST (VoiceSynth, VectorLoopMatchesTheScalarLoopWithManyVoices)
{
    // Seven voices (a full batch and a partial one), some released while others hold, on two
    // channels with a bend, so lanes differ in every state they carry.
    SoundParams p = defaultSoundParams();
    p[SoundParam::bendDepth] = 12.0f;
    p[SoundParam::fmDepth] = 80.0f;
    p[SoundParam::air] = 60.0f;
    p[SoundParam::orbitDepth] = 40.0f;
    p[SoundParam::fall] = 0.2f;
    auto render = [&p] (bool scalar) {
        auto engine = std::make_unique<SoundEngine>();
        engine->setScalarVoiceLoop (scalar);
        engine->prepare (48000.0, p, 0.0f);
        engine->pitchWheel (1, 12000);
        std::vector<float> out;
        float left[500], right[500];
        const int notes[] = { 36, 48, 55, 60, 64, 67, 71, 96, 108, 30 };
        for (int step = 0; step < 40; ++step)
        {
            if (step < 10)
                engine->noteOn (step % 2, notes[step], 0.3f + 0.07f * (float) step, step, 1);
            if (step == 14 || step == 21 || step == 27)
                engine->noteOff ((step / 7) % 2, notes[step / 7]);
            engine->render (left, right, 37 + step * 11);
            out.insert (out.end(), left, left + 37 + step * 11);
            out.insert (out.end(), right, right + 37 + step * 11);
        }
        return out;
    };
    const auto vec = render (false);
    const auto sca = render (true);
    ASSERT_EQ (vec.size(), sca.size());
    EXPECT_TRUE (vec == sca);
}

TEST (VoiceSynth, RenderingIsDeterministic)
{
    SoundParams p = defaultSoundParams();
    p[SoundParam::satMix] = 40.0f;
    p[SoundParam::chorusMix] = 40.0f;
    p[SoundParam::roomMix] = 40.0f;
    const Render a = renderNote (p, 24000);
    const Render b = renderNote (p, 24000);
    EXPECT_EQ (a.left, b.left);
    EXPECT_EQ (a.right, b.right);
}

TEST (VoiceSynth, HoldLevelDecidesWhetherTheBodyDecays)
{
    SoundParams p = dryParams();
    p[SoundParam::bodyDecay] = 0.05f;
    p[SoundParam::air] = 0.0f;
    p[SoundParam::holdLevel] = 0.0f;
    const Render gone = renderNote (p, 48000);
    p[SoundParam::holdLevel] = 100.0f;
    const Render held = renderNote (p, 48000);
    auto tailPeak = [] (const Render& r) {
        float peak = 0.0f;
        for (size_t i = r.left.size() - 4800; i < r.left.size(); ++i)
            peak = std::max (peak, std::abs (r.left[i]));
        return peak;
    };
    EXPECT_LT (tailPeak (gone), 1e-6f);
    EXPECT_GT (tailPeak (held), 0.02f);
}
