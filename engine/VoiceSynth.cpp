#include "engine/SoundEngine.h"
#include "engine/WaveTableBank.h"

#include <algorithm>
#include <cmath>

#if defined(__SSE2__) || defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 2)
 #include <emmintrin.h>
 #define TESSARY_SSE2 1
#else
 #define TESSARY_SSE2 0
#endif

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

// The two carriers, the foundation and the upper partial advance as one group of four phases
// (lanes 0-3), read through the same interpolation. The vector path gives the same results as
// the scalar one, bit for bit: the same operations in the same order, lane by lane.
struct PhaseGroup
{
    float phase[4];
    float value[4]; // c1, c2, sF, sU
};

inline void readAndAdvanceScalar (PhaseGroup& g, const VoiceCoefficients& k, const float* sine, float drop) noexcept
{
    const float sA1 = tableRead (k.specA, g.phase[0]), sB1 = tableRead (k.specB, g.phase[0]);
    const float sA2 = tableRead (k.specA, g.phase[1]), sB2 = tableRead (k.specB, g.phase[1]);
    g.value[0] = (sA1 + (sB1 - sA1) * k.morph) * k.cloudGain;
    g.value[1] = (sA2 + (sB2 - sA2) * k.morph) * k.cloudGain;
    g.value[2] = tableRead (sine, g.phase[2]) * k.foundationGain;
    g.value[3] = tableRead (sine, g.phase[3]) * k.upperGain;
    g.phase[0] = advancePhase (g.phase[0], k.inc1 * drop);
    g.phase[1] = advancePhase (g.phase[1], k.inc2 * drop);
    g.phase[2] = advancePhase (g.phase[2], k.incF * drop);
    g.phase[3] = advancePhase (g.phase[3], k.incU);
}

#if TESSARY_SSE2
struct PhaseGroupSse
{
    __m128 phase, inc, morph, gain;
};

inline __m128 lerp4 (__m128 lo, __m128 hi, __m128 f) noexcept
{
    return _mm_add_ps (lo, _mm_mul_ps (_mm_sub_ps (hi, lo), f));
}

inline void readAndAdvanceSse (PhaseGroupSse& g, const VoiceCoefficients& k, const float* sine, float drop,
                               float& c1, float& c2, float& sF, float& sU) noexcept
{
    const __m128 x = _mm_mul_ps (g.phase, _mm_set1_ps (2048.0f));
    const __m128i xi = _mm_cvttps_epi32 (x);
    const __m128 f = _mm_sub_ps (x, _mm_cvtepi32_ps (xi));
    alignas (16) int32_t i[4];
    _mm_store_si128 (reinterpret_cast<__m128i*> (i), xi);

    // Each read needs t[i] and t[i + 1]: load them as pairs, then split into low and high points.
    auto pairs = [] (const float* t0, const float* t1) noexcept {
        const __m128 lo = _mm_loadl_pi (_mm_setzero_ps(), reinterpret_cast<const __m64*> (t0));
        return _mm_loadh_pi (lo, reinterpret_cast<const __m64*> (t1));
    };
    const __m128 carriersA = pairs (k.specA + i[0], k.specA + i[1]);
    const __m128 sines = pairs (sine + i[2], sine + i[3]);
    const __m128 carriersB = pairs (k.specB + i[0], k.specB + i[1]);
    const __m128 zero = _mm_setzero_ps();
    const __m128 va = lerp4 (_mm_shuffle_ps (carriersA, sines, _MM_SHUFFLE (2, 0, 2, 0)),
                             _mm_shuffle_ps (carriersA, sines, _MM_SHUFFLE (3, 1, 3, 1)), f);
    const __m128 vb = lerp4 (_mm_shuffle_ps (carriersB, zero, _MM_SHUFFLE (0, 0, 2, 0)),
                             _mm_shuffle_ps (carriersB, zero, _MM_SHUFFLE (0, 0, 3, 1)), f);
    // Lanes 2 and 3 have morph 0: va + (0 - va) * 0 is va.
    const __m128 out = _mm_mul_ps (_mm_add_ps (va, _mm_mul_ps (_mm_sub_ps (vb, va), g.morph)), g.gain);
    alignas (16) float o[4];
    _mm_store_ps (o, out);
    c1 = o[0];
    c2 = o[1];
    sF = o[2];
    sU = o[3];

    const __m128 p = _mm_add_ps (g.phase, _mm_mul_ps (g.inc, _mm_setr_ps (drop, drop, drop, 1.0f)));
    const __m128 due = _mm_cmpge_ps (p, _mm_set1_ps (1.0f));
    // Wraps are rare; branching keeps the conversions off the loop-carried path.
    if (_mm_movemask_ps (due) != 0)
        g.phase = _mm_sub_ps (p, _mm_and_ps (due, _mm_cvtepi32_ps (_mm_cvttps_epi32 (p))));
    else
        g.phase = p;
}
#endif

// Per-sample loop; the release branch is constant within a sub-block.
template <bool releasing, bool vectorised>
void renderLoop (Voice& v, const VoiceBlockSetup& b, const VoiceCoefficients& k,
                 float residualDecay, float* __restrict left, float* __restrict right, int n) noexcept
{
    constexpr int maxSubBlock = SoundEngine::maxSubBlock;
    const float* const sine = WaveTableBank::bank().sine();
    const float dropMinus1 = b.dropRatio - 1.0f;

    float env = v.env, attackRamp = v.attackRamp, bloomRamp = v.bloomRamp;
    float strikeEnv = v.strikeEnv, bodyEnv = v.bodyEnv, noiseEnv = v.noiseEnv;
    float prevNoise = v.prevNoise;
    uint32_t seed = (uint32_t) v.noiseSeed;
    float pH = v.haloPhase, pM = v.impactPhase;
    float lp1L = v.lowpass1[0], lp1R = v.lowpass1[1], lp2L = v.lowpass2[0], lp2R = v.lowpass2[1];
    float resL = v.residual[0], resR = v.residual[1];
    float outL = v.lastOut[0], outR = v.lastOut[1];

    PhaseGroup group { { v.carrierPhase1, v.carrierPhase2, v.foundationPhase, v.haloUpperPhase }, {} };
#if TESSARY_SSE2
    PhaseGroupSse sse;
    if constexpr (vectorised)
    {
        sse.phase = _mm_loadu_ps (group.phase);
        sse.inc = _mm_setr_ps (k.inc1, k.inc2, k.incF, k.incU);
        sse.morph = _mm_setr_ps (k.morph, k.morph, 0.0f, 0.0f);
        sse.gain = _mm_setr_ps (k.cloudGain, k.cloudGain, k.foundationGain, k.upperGain);
    }
#endif

    // Two passes keep the loop-carried filter states in registers: first the oscillators and
    // envelopes of the whole sub-block, then the filters and the output.
    float preL[maxSubBlock], preR[maxSubBlock], coef[maxSubBlock], foundation[maxSubBlock], gain[maxSubBlock];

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

        coef[i] = k.a1 + (k.a2 - k.a1) * strikeEnv;
        const float drop = 1.0f + dropMinus1 * k.dropFade * strikeEnv;

        const float sM = sineReadMasked (sine, pM);
        pM = advancePhase (pM, k.incM);

        float c1, c2, sF, sU;
#if TESSARY_SSE2
        if constexpr (vectorised)
        {
            readAndAdvanceSse (sse, k, sine, drop, c1, c2, sF, sU);
        }
        else
#endif
        {
            readAndAdvanceScalar (group, k, sine, drop);
            c1 = group.value[0];
            c2 = group.value[1];
            sF = group.value[2];
            sU = group.value[3];
        }
        foundation[i] = sF;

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
        gain[i] = amp;

        preL[i] = c1 * (0.75f + k.pan) + c2 * (0.25f - k.pan) + overtone * (0.87f - k.pan) + noise;
        preR[i] = c2 * (0.75f + k.pan) + c1 * (0.25f - k.pan) + overtone * (0.87f + k.pan) - 0.48f * noise;
    }

    const float voiceGain = k.voiceGain;
#if TESSARY_SSE2
    if constexpr (vectorised)
    {
        // Left and right run the same filter and output steps: two lanes of one register.
        __m128 lp1 = _mm_setr_ps (lp1L, lp1R, 0.0f, 0.0f), lp2 = _mm_setr_ps (lp2L, lp2R, 0.0f, 0.0f);
        __m128 res = _mm_setr_ps (resL, resR, 0.0f, 0.0f);
        __m128 out = _mm_setr_ps (outL, outR, 0.0f, 0.0f);
        const __m128 vg = _mm_set1_ps (voiceGain), decay = _mm_set1_ps (residualDecay);
        for (int i = 0; i < n; ++i)
        {
            const __m128 a = _mm_set1_ps (coef[i]);
            const __m128 pre = _mm_setr_ps (preL[i], preR[i], 0.0f, 0.0f);
            lp1 = _mm_add_ps (lp1, _mm_mul_ps (_mm_sub_ps (pre, lp1), a));
            lp2 = _mm_add_ps (lp2, _mm_mul_ps (_mm_sub_ps (lp1, lp2), a));
            out = _mm_add_ps (_mm_mul_ps (_mm_mul_ps (_mm_add_ps (_mm_set1_ps (foundation[i]), lp2), vg), _mm_set1_ps (gain[i])), res);
            res = _mm_mul_ps (res, decay);
            alignas (16) float o[4];
            _mm_store_ps (o, out);
            left[i] += o[0];
            right[i] += o[1];
        }
        alignas (16) float t[4];
        _mm_store_ps (t, lp1);
        lp1L = t[0];
        lp1R = t[1];
        _mm_store_ps (t, lp2);
        lp2L = t[0];
        lp2R = t[1];
        _mm_store_ps (t, res);
        resL = t[0];
        resR = t[1];
        _mm_store_ps (t, out);
        outL = t[0];
        outR = t[1];
    }
    else
#endif
    {
        for (int i = 0; i < n; ++i)
        {
            const float a = coef[i];
            lp1L += (preL[i] - lp1L) * a;
            lp2L += (lp1L - lp2L) * a;
            lp1R += (preR[i] - lp1R) * a;
            lp2R += (lp1R - lp2R) * a;

            outL = (foundation[i] + lp2L) * voiceGain * gain[i] + resL;
            outR = (foundation[i] + lp2R) * voiceGain * gain[i] + resR;
            resL = resL * residualDecay;
            resR = resR * residualDecay;

            left[i] += outL;
            right[i] += outR;
        }
    }

#if TESSARY_SSE2
    if constexpr (vectorised)
        _mm_storeu_ps (group.phase, sse.phase);
#endif

    v.env = env;
    v.attackRamp = attackRamp;
    v.bloomRamp = bloomRamp;
    v.strikeEnv = strikeEnv;
    v.bodyEnv = bodyEnv;
    v.noiseEnv = noiseEnv;
    v.prevNoise = prevNoise;
    v.noiseSeed = (int32_t) seed;
    v.carrierPhase1 = group.phase[0];
    v.carrierPhase2 = group.phase[1];
    v.foundationPhase = group.phase[2];
    v.haloUpperPhase = group.phase[3];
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

    if (scalarVoiceLoop || ! TESSARY_SSE2)
    {
        if (v.releasing)
            renderLoop<true, false> (v, b, k, residualDecay, left, right, n);
        else
            renderLoop<false, false> (v, b, k, residualDecay, left, right, n);
    }
    else
    {
        if (v.releasing)
            renderLoop<true, true> (v, b, k, residualDecay, left, right, n);
        else
            renderLoop<false, true> (v, b, k, residualDecay, left, right, n);
    }
}
