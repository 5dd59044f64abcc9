#include "engine/SoundEngine.h"
#include "engine/WaveTableBank.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float twoPi = 6.2831855f;

inline float clampf (float v, float lo, float hi) noexcept { return std::min (std::max (v, lo), hi); }

// Sine read with the index masked, for phases that may sit a hair outside 0..1.
inline float sineReadMasked (const float* sine, float phase) noexcept
{
    const float u = phase * 2048.0f;
    const int i = (int) u;
    const float f = u - (float) i;
    const int j = i & 2047;
    return sine[j] + (sine[j + 1] - sine[j]) * f;
}
} // namespace

VoiceBlockSetup SoundEngine::makeBlockSetup() noexcept
{
    const SoundParams& p = current;
    const float sr = sampleRate;
    VoiceBlockSetup b;
    b.relCoef = std::exp (-6.907755f / (sr * p[SoundParam::fall]));
    b.bodyCoef = std::exp (-4.60517f / (sr * p[SoundParam::bodyDecay]));
    b.strikeCoef = std::exp (-4.60517f / (sr * 0.001f * p[SoundParam::strikeTime]));
    b.noiseCoef = std::exp (-4.60517f / (sr * 0.001f * p[SoundParam::noiseTime]));
    b.attackInc = 1.0f / (sr * p[SoundParam::rise]);
    b.bloomInc = 1.0f / (sr * p[SoundParam::bloom]);
    b.dropRatio = std::exp2 (p[SoundParam::bendDepth] / 12.0f);
    b.hold = p[SoundParam::holdLevel] * 0.01f;

    float S = p[SoundParam::spectrum];
    float D = p[SoundParam::drift];
    const float orbitDepth = p[SoundParam::orbitDepth];
    if (orbitDepth > 0.0001f)
    {
        // The flight point circles (spectrum, drift), never leaving 0..100.
        const float depth = orbitDepth * 0.01f;
        const float x = S * 0.01f;
        const float ox = sineLfo (orbitPhase);
        S = (ox * depth * (ox < 0.0f ? x : 1.0f - x) + x) * 100.0f;
        const float y = D * 0.01f;
        const float oy = sineLfo (orbitPhase + 0.25f);
        D = (oy * depth * (oy < 0.0f ? y : 1.0f - y) + y) * 100.0f;
        publishedOrbitPhase.store (orbitPhase, std::memory_order_relaxed);
    }
    b.specPos = S * 0.03f;
    b.driftAmt = D * 0.01f;
    return b;
}

namespace
{
struct VoiceCoefficients
{
    const float* specA;
    const float* specB;
    float morph;
    float a1, a2;
    float dropFade, pmDepth;
    float foundationGain, cloudGain, haloGain, upperGain, noiseGain, pan, voiceGain;
    float inc1, inc2, incF, incU, incH, incM;
};

// Per-sample loop; the release branch is constant within a sub-block.
template <bool releasing>
void renderLoop (Voice& v, const VoiceBlockSetup& b, const VoiceCoefficients& k,
                 float residualDecay, float* left, float* right, int n) noexcept
{
    const float* sine = WaveTableBank::bank().sine();
    const float dropMinus1 = b.dropRatio - 1.0f;

    float env = v.env, attackRamp = v.attackRamp, bloomRamp = v.bloomRamp;
    float strikeEnv = v.strikeEnv, bodyEnv = v.bodyEnv, noiseEnv = v.noiseEnv;
    float prevNoise = v.prevNoise;
    uint32_t seed = (uint32_t) v.noiseSeed;
    float p1 = v.carrierPhase1, p2 = v.carrierPhase2, pF = v.foundationPhase, pU = v.haloUpperPhase;
    float pH = v.haloPhase, pM = v.impactPhase;
    float lp1L = v.lowpass1[0], lp1R = v.lowpass1[1], lp2L = v.lowpass2[0], lp2R = v.lowpass2[1];
    float resL = v.residual[0], resR = v.residual[1];
    float outL = v.lastOut[0], outR = v.lastOut[1];

    for (int i = 0; i < n; ++i)
    {
        if constexpr (releasing)
        {
            env = env * b.relCoef;
        }
        else
        {
            attackRamp = std::min (attackRamp + b.attackInc, 1.0f);
            env = (3.0f - 2.0f * attackRamp) * attackRamp * attackRamp;
        }
        bloomRamp = std::min (bloomRamp + b.bloomInc, 1.0f);

        const float a = k.a1 + (k.a2 - k.a1) * strikeEnv;
        const float drop = 1.0f + dropMinus1 * k.dropFade * strikeEnv;

        const float sM = sineReadMasked (sine, pM);
        pM = advancePhase (pM, k.incM);

        const float sA1 = tableRead (k.specA, p1), sB1 = tableRead (k.specB, p1);
        const float sA2 = tableRead (k.specA, p2), sB2 = tableRead (k.specB, p2);
        const float c1 = (sA1 + (sB1 - sA1) * k.morph) * k.cloudGain;
        const float c2 = (sA2 + (sB2 - sA2) * k.morph) * k.cloudGain;
        const float sF = tableRead (sine, pF) * k.foundationGain;
        const float sU = tableRead (sine, pU) * k.upperGain;
        p1 = advancePhase (p1, k.inc1 * drop);
        p2 = advancePhase (p2, k.inc2 * drop);
        pF = advancePhase (pF, k.incF * drop);
        pU = advancePhase (pU, k.incU);

        float readPhase = pH + strikeEnv * k.pmDepth * sM;
        if (readPhase < 0.0f)
            readPhase += 1.0f;
        else if (readPhase >= 1.0f)
            readPhase -= 1.0f;
        const float sH = sineReadMasked (sine, readPhase);
        pH = advancePhase (pH, k.incH);
        const float overtone = (sH + sU) * k.haloGain * bloomRamp;

        strikeEnv = strikeEnv * b.strikeCoef;

        seed = seed * 1664525u + 1013904223u;
        const float nz = (float) (int32_t) seed * 4.656613e-10f;
        const float noise = (nz - prevNoise) * k.noiseGain * noiseEnv;
        prevNoise = nz;
        noiseEnv = noiseEnv * b.noiseCoef;

        const float amp = ((1.0f - b.hold) * bodyEnv + b.hold) * env;
        bodyEnv = bodyEnv * b.bodyCoef;

        const float preL = c1 * (0.75f + k.pan) + c2 * (0.25f - k.pan) + overtone * (0.87f - k.pan) + noise;
        const float preR = c2 * (0.75f + k.pan) + c1 * (0.25f - k.pan) + overtone * (0.87f + k.pan) - 0.48f * noise;

        lp1L += (preL - lp1L) * a;
        lp2L += (lp1L - lp2L) * a;
        lp1R += (preR - lp1R) * a;
        lp2R += (lp1R - lp2R) * a;

        outL = (sF + lp2L) * k.voiceGain * amp + resL;
        outR = (sF + lp2R) * k.voiceGain * amp + resR;
        resL = resL * residualDecay;
        resR = resR * residualDecay;

        left[i] += outL;
        right[i] += outR;
    }

    v.env = env;
    v.attackRamp = attackRamp;
    v.bloomRamp = bloomRamp;
    v.strikeEnv = strikeEnv;
    v.bodyEnv = bodyEnv;
    v.noiseEnv = noiseEnv;
    v.prevNoise = prevNoise;
    v.noiseSeed = (int32_t) seed;
    v.carrierPhase1 = p1;
    v.carrierPhase2 = p2;
    v.foundationPhase = pF;
    v.haloUpperPhase = pU;
    v.haloPhase = pH;
    v.impactPhase = pM;
    v.lowpass1[0] = lp1L;
    v.lowpass1[1] = lp1R;
    v.lowpass2[0] = lp2L;
    v.lowpass2[1] = lp2R;
    v.residual[0] = resL;
    v.residual[1] = resR;
    v.lastOut[0] = outL;
    v.lastOut[1] = outR;
}
} // namespace

void SoundEngine::renderVoice (Voice& v, const VoiceBlockSetup& b, float* left, float* right, int n) noexcept
{
    const SoundParams& p = current;
    const ChannelState& ch = channelSmoothed[v.channel];
    const float sr = sampleRate;
    const WaveTableBank& bank = WaveTableBank::bank();

    const float m1 = sineLfo (orbitPhase + v.lfoOffset);
    const float m2 = sineLfo (tidePhase + 0.37f + v.lfoOffset * 0.79f);
    const float w = std::min (ch.modWheel * 0.48f + b.driftAmt, 1.3f);
    const float fBase = ch.bend == 0.0f ? v.frequency : v.frequency * std::exp2 (ch.bend / 6.0f);

    const float detune = p[SoundParam::detune];
    const float f1 = fBase * std::exp2 ((w * 7.0f * m1 - detune * 0.5f) / 1200.0f);
    const float f2 = fBase * std::exp2 ((w * 9.0f * m2 + detune * 0.5f) / 1200.0f);

    const float pos = clampf ((m1 * 0.63f + m2 * 0.25f) * w + b.specPos + ch.pressure * 0.45f, 0.0f, 3.0f);
    const int s = std::min ((int) pos, 2);

    const float fmax = std::max (f1, f2);
    const float d = 1.0f + (b.dropRatio - 1.0f) * v.strikeEnv;
    const int level = tableLevel (fmax, d, sr);

    const float fc = clampf (p[SoundParam::cutoff] * std::exp2 (p[SoundParam::sweep] * m1 + ch.pressure * 1.8f + ch.modWheel * 0.7f),
                             35.0f, 0.43f * sr);
    const float fs = std::min (std::exp2 (p[SoundParam::filterStrike]) * fc, 0.43f * sr);

    const float fHalo = fBase * p[SoundParam::haloTune];
    const float fm = fBase * p[SoundParam::fmRatio];

    VoiceCoefficients k;
    k.specA = bank.spectrum (s, level);
    k.specB = bank.spectrum (s + 1, level);
    k.morph = pos - (float) s;
    k.a1 = 1.0f - std::exp (-twoPi * fc / sr);
    k.a2 = 1.0f - std::exp (-twoPi * fs / sr);
    k.dropFade = nyquistFade (fBase * b.dropRatio, sr);
    k.pmDepth = p[SoundParam::fmDepth] * 0.0038f * nyquistFade (3.0f * fm + fHalo, sr);
    k.foundationGain = p[SoundParam::foundation] * 0.008f * nyquistFade (fBase * 0.5f, sr);
    k.cloudGain = p[SoundParam::cloud] * 0.0067f * nyquistFade (fmax, sr);
    k.haloGain = p[SoundParam::halo] * 0.0055f * nyquistFade (fHalo, sr);
    k.upperGain = 0.34f * nyquistFade (fHalo * 1.503f, sr);
    k.noiseGain = p[SoundParam::air] * 0.007f;
    k.pan = p[SoundParam::wander] * 0.0026f * m2;
    k.voiceGain = (1.0f - p[SoundParam::tide] * 0.0048f * (1.0f - m2)) * v.velocity * 0.26f * ch.expression;
    k.inc1 = f1 / sr;
    k.inc2 = f2 / sr;
    k.incF = fBase * 0.5f / sr;
    k.incU = fHalo * 1.503f / sr;
    k.incH = fHalo / sr;
    k.incM = fm / sr;

    if (v.releasing)
        renderLoop<true> (v, b, k, residualDecay, left, right, n);
    else
        renderLoop<false> (v, b, k, residualDecay, left, right, n);
}
