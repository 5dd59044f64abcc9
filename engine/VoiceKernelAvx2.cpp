// The eight-lane voice kernel. This file alone is compiled for AVX2 (without FMA), and is used
// only after a run-time check of the processor. It includes no header that defines a function:
// an inline function compiled here could be the copy the linker keeps for every caller.
#include "engine/VoiceLanes.h"

#if defined(__AVX2__)
 #include <immintrin.h>

namespace
{
// Every step is a lane-wise operation in the scalar loop's order, so each lane gives the bits of
// the plain one-voice loop. No fused multiply-add: the build forbids contraction and this file
// is not compiled for FMA.
using V = __m256;

inline V load (const float* p) noexcept { return _mm256_load_ps (p); }
inline V splat (float v) noexcept { return _mm256_set1_ps (v); }
inline V add (V a, V b) noexcept { return _mm256_add_ps (a, b); }
inline V sub (V a, V b) noexcept { return _mm256_sub_ps (a, b); }
inline V mul (V a, V b) noexcept { return _mm256_mul_ps (a, b); }
inline V select (V mask, V ifTrue, V ifFalse) noexcept { return _mm256_blendv_ps (ifFalse, ifTrue, mask); }

struct Position
{
    alignas (32) uint32_t index[8]; // never negative: zero-extends for free in the address
    V fraction;
};

inline void position (Position& p, V phase, bool masked, __m256i offset = _mm256_setzero_si256()) noexcept
{
    const V x = mul (phase, splat (2048.0f));
    const __m256i t = _mm256_cvttps_epi32 (x);
    p.fraction = sub (x, _mm256_cvtepi32_ps (t));
    _mm256_store_si256 (reinterpret_cast<__m256i*> (p.index),
                        masked ? _mm256_and_si256 (t, _mm256_set1_epi32 (2047)) : _mm256_add_epi32 (t, offset));
}

inline __m128 pair (const float* a, const float* b) noexcept
{
    return _mm_loadh_pi (_mm_loadl_pi (_mm_setzero_ps(), reinterpret_cast<const __m64*> (a)), reinterpret_cast<const __m64*> (b));
}

// t[i] + (t[i + 1] - t[i]) * f in each lane; each point pair is one 64-bit load.
inline V interpolate (__m128 q0, __m128 q1, __m128 q2, __m128 q3, V fraction) noexcept
{
    const V first = _mm256_insertf128_ps (_mm256_castps128_ps256 (q0), q2, 1);
    const V second = _mm256_insertf128_ps (_mm256_castps128_ps256 (q1), q3, 1);
    const V lo = _mm256_shuffle_ps (first, second, _MM_SHUFFLE (2, 0, 2, 0));
    const V hi = _mm256_shuffle_ps (first, second, _MM_SHUFFLE (3, 1, 3, 1));
    return add (lo, mul (sub (hi, lo), fraction));
}

// Both spectra of a morph: each lane's upper spectrum lies a fixed distance after its lower one,
// so one index per lane serves both reads.
inline void readSpectra (const float* block, const Position& p, V& lower, V& upper) noexcept
{
    const uint32_t* i = p.index;
    constexpr int d = VoiceLanes::spectrumDistance;
    const float* const a0 = block + i[0], *const a1 = block + i[1], *const a2 = block + i[2], *const a3 = block + i[3];
    const float* const a4 = block + i[4], *const a5 = block + i[5], *const a6 = block + i[6], *const a7 = block + i[7];
    lower = interpolate (pair (a0, a1), pair (a2, a3), pair (a4, a5), pair (a6, a7), p.fraction);
    upper = interpolate (pair (a0 + d, a1 + d), pair (a2 + d, a3 + d), pair (a4 + d, a5 + d), pair (a6 + d, a7 + d), p.fraction);
}

inline V readTable (const float* t, const Position& p) noexcept
{
    const uint32_t* i = p.index;
    return interpolate (pair (t + i[0], t + i[1]), pair (t + i[2], t + i[3]), pair (t + i[4], t + i[5]), pair (t + i[6], t + i[7]),
                        p.fraction);
}

// Eight samples of eight lanes, turned so that each register holds one lane's eight samples.
inline void transpose (const float* rows, V* lane) noexcept
{
    const V r0 = load (rows), r1 = load (rows + 8), r2 = load (rows + 16), r3 = load (rows + 24);
    const V r4 = load (rows + 32), r5 = load (rows + 40), r6 = load (rows + 48), r7 = load (rows + 56);
    const V t0 = _mm256_unpacklo_ps (r0, r1), t1 = _mm256_unpackhi_ps (r0, r1);
    const V t2 = _mm256_unpacklo_ps (r2, r3), t3 = _mm256_unpackhi_ps (r2, r3);
    const V t4 = _mm256_unpacklo_ps (r4, r5), t5 = _mm256_unpackhi_ps (r4, r5);
    const V t6 = _mm256_unpacklo_ps (r6, r7), t7 = _mm256_unpackhi_ps (r6, r7);
    const V u0 = _mm256_shuffle_ps (t0, t2, _MM_SHUFFLE (1, 0, 1, 0)), u1 = _mm256_shuffle_ps (t0, t2, _MM_SHUFFLE (3, 2, 3, 2));
    const V u2 = _mm256_shuffle_ps (t1, t3, _MM_SHUFFLE (1, 0, 1, 0)), u3 = _mm256_shuffle_ps (t1, t3, _MM_SHUFFLE (3, 2, 3, 2));
    const V u4 = _mm256_shuffle_ps (t4, t6, _MM_SHUFFLE (1, 0, 1, 0)), u5 = _mm256_shuffle_ps (t4, t6, _MM_SHUFFLE (3, 2, 3, 2));
    const V u6 = _mm256_shuffle_ps (t5, t7, _MM_SHUFFLE (1, 0, 1, 0)), u7 = _mm256_shuffle_ps (t5, t7, _MM_SHUFFLE (3, 2, 3, 2));
    lane[0] = _mm256_permute2f128_ps (u0, u4, 0x20);
    lane[1] = _mm256_permute2f128_ps (u1, u5, 0x20);
    lane[2] = _mm256_permute2f128_ps (u2, u6, 0x20);
    lane[3] = _mm256_permute2f128_ps (u3, u7, 0x20);
    lane[4] = _mm256_permute2f128_ps (u0, u4, 0x31);
    lane[5] = _mm256_permute2f128_ps (u1, u5, 0x31);
    lane[6] = _mm256_permute2f128_ps (u2, u6, 0x31);
    lane[7] = _mm256_permute2f128_ps (u3, u7, 0x31);
}

// out[i] += lane 0, then lane 1, ... for each sample: the order of the one-voice loop over the pool.
inline void mixLanes (const float* rows, int count, float* out, int n) noexcept
{
    int i = 0;
    for (; i + 8 <= n; i += 8)
    {
        V lane[8];
        transpose (rows + i * 8, lane);
        V sum = _mm256_loadu_ps (out + i);
        for (int l = 0; l < count; ++l)
            sum = add (sum, lane[l]);
        _mm256_storeu_ps (out + i, sum);
    }
    for (; i < n; ++i)
    {
        float s = out[i];
        for (int l = 0; l < count; ++l)
            s += rows[i * 8 + l];
        out[i] = s;
    }
}

// The one-voice loop's upward wrap. Without a branch: with eight lanes one of them wraps too
// often for a branch to be predicted, and a lane that is not due subtracts +0, which changes nothing.
inline V wrapUp (V phase) noexcept
{
    const V due = _mm256_cmp_ps (phase, splat (1.0f), _CMP_GE_OS);
    return sub (phase, _mm256_and_ps (due, _mm256_cvtepi32_ps (_mm256_cvttps_epi32 (phase))));
}

// The same wrap where every increment is below 1: a due phase then lies in [1, 2), whose whole
// part is exactly 1.
inline V wrapUpBelowTwo (V phase) noexcept
{
    const V one = splat (1.0f);
    return sub (phase, _mm256_and_ps (_mm256_cmp_ps (phase, one, _CMP_GE_OS), one));
}

template <bool smallSteps>
inline V wrap (V phase) noexcept
{
    if constexpr (smallSteps)
        return wrapUpBelowTwo (phase);
    else
        return wrapUp (phase);
}

template <bool smallSteps, bool striking>
void renderLanes (VoiceLanes& g, int count, float* left, float* right, int n) noexcept;

template <bool smallSteps>
void renderLanes (VoiceLanes& g, int count, float* left, float* right, int n) noexcept
{
    // Once every lane's strike envelope has died away to zero, the strike terms add zero: the
    // filter coefficient is a1, the pitch drop is 1 and the halo reads at its own phase, exactly.
    bool striking = false;
    for (int l = 0; l < VoiceLanes::width; ++l)
        striking = striking || ! (g.state[VoiceLanes::strikeEnv][l] == 0.0f);
    if (striking)
        renderLanes<smallSteps, true> (g, count, left, right, n);
    else
        renderLanes<smallSteps, false> (g, count, left, right, n);
}
} // namespace

void renderVoiceLanesAvx2 (VoiceLanes& g, int count, float* left, float* right, int n) noexcept
{
    // Increments stay below 1 unless a pitch sits near or above the sample rate. The carrier
    // increments are scaled by the pitch drop, which never exceeds 1 + (dropMinus1 > 0 ? dropMinus1 : 0).
    const float dropMax = g.dropMinus1 > 0.0f ? 1.0f + g.dropMinus1 : 1.0f;
    bool small = dropMax < 2.0f;
    for (int l = 0; l < VoiceLanes::width && small; ++l)
    {
        small = g.inc1[l] * dropMax < 1.0f && g.inc2[l] * dropMax < 1.0f && g.incF[l] * dropMax < 1.0f && g.incU[l] < 1.0f
                && g.incH[l] < 1.0f && g.incM[l] < 1.0f;
    }
    if (small)
        renderLanes<true> (g, count, left, right, n);
    else
        renderLanes<false> (g, count, left, right, n);
}

namespace
{
template <bool smallSteps, bool striking>
void renderLanes (VoiceLanes& g, int count, float* left, float* right, int n) noexcept
{
    const float* const sine = g.sine;
    const float* const spectra = g.spectra;
    const __m256i spectrum = _mm256_load_si256 (reinterpret_cast<const __m256i*> (g.spectrumOffset));
    const V releasing = _mm256_castsi256_ps (_mm256_load_si256 (reinterpret_cast<const __m256i*> (g.releasing)));
    const V one = splat (1.0f), zero = _mm256_setzero_ps();
    const V relCoef = splat (g.relCoef), attackInc = splat (g.attackInc), bloomInc = splat (g.bloomInc);
    const V strikeCoef = splat (g.strikeCoef), noiseCoef = splat (g.noiseCoef), bodyCoef = splat (g.bodyCoef);
    const V hold = splat (g.hold), oneMinusHold = splat (1.0f - g.hold);
    const V dropMinus1 = splat (g.dropMinus1), decay = splat (g.residualDecay);

    const V a1 = load (g.a1), aSpan = load (g.aSpan), dropFade = load (g.dropFade), pmDepth = load (g.pmDepth);
    const V cloudGain = load (g.cloudGain), foundationGain = load (g.foundationGain), haloGain = load (g.haloGain);
    const V upperGain = load (g.upperGain), noiseGain = load (g.noiseGain), morph = load (g.morph), pan = load (g.pan);
    const V voiceGain = load (g.voiceGain);
    const V own = add (splat (0.75f), pan), other = sub (splat (0.25f), pan);
    const V overtoneLeft = sub (splat (0.87f), pan), overtoneRight = add (splat (0.87f), pan);
    const V inc1 = load (g.inc1), inc2 = load (g.inc2), incF = load (g.incF);
    const V incU = load (g.incU), incH = load (g.incH), incM = load (g.incM);
    const V noiseScale = splat (4.656613e-10f), noiseRight = splat (0.48f);
    const __m256i lcgMul = _mm256_set1_epi32 (1664525), lcgAdd = _mm256_set1_epi32 (1013904223);

    V env = load (g.state[VoiceLanes::env]), attackRamp = load (g.state[VoiceLanes::attackRamp]), bloomRamp = load (g.state[VoiceLanes::bloomRamp]);
    V strikeEnv = load (g.state[VoiceLanes::strikeEnv]), bodyEnv = load (g.state[VoiceLanes::bodyEnv]), noiseEnv = load (g.state[VoiceLanes::noiseEnv]);
    V prevNoise = load (g.state[VoiceLanes::prevNoise]), pH = load (g.state[VoiceLanes::haloPhase]), pM = load (g.state[VoiceLanes::impactPhase]);
    V p1 = load (g.state[VoiceLanes::carrierPhase1]), p2 = load (g.state[VoiceLanes::carrierPhase2]), pF = load (g.state[VoiceLanes::foundationPhase]), pU = load (g.state[VoiceLanes::haloUpperPhase]);
    __m256i seed = _mm256_load_si256 (reinterpret_cast<const __m256i*> (g.state[VoiceLanes::noiseSeed]));
    struct Scratch
    {
        alignas (32) float coef[VoiceLanes::maxSamples * 8];
        alignas (32) float foundation[VoiceLanes::maxSamples * 8];
        alignas (32) float amp[VoiceLanes::maxSamples * 8];
        alignas (32) float noise[VoiceLanes::maxSamples * 8];
    } scratch;
    V lp1L = load (g.state[VoiceLanes::lowpass1L]), lp1R = load (g.state[VoiceLanes::lowpass1R]), lp2L = load (g.state[VoiceLanes::lowpass2L]), lp2R = load (g.state[VoiceLanes::lowpass2R]);
    V resL = load (g.state[VoiceLanes::residualL]), resR = load (g.state[VoiceLanes::residualR]), outL = load (g.state[VoiceLanes::lastOutL]), outR = load (g.state[VoiceLanes::lastOutR]);

    Position at;
    // The envelopes and the noise first: they depend on nothing the oscillators compute, and
    // outside the oscillator loop they leave it more registers.
    for (int i = 0; i < n; ++i)
    {
        const V ramp = _mm256_min_ps (add (attackRamp, attackInc), one);
        const V smooth = mul (mul (sub (splat (3.0f), mul (splat (2.0f), ramp)), ramp), ramp);
        attackRamp = select (releasing, attackRamp, ramp);
        env = select (releasing, mul (env, relCoef), smooth);

        seed = _mm256_add_epi32 (_mm256_mullo_epi32 (seed, lcgMul), lcgAdd);
        const V nz = mul (_mm256_cvtepi32_ps (seed), noiseScale);
        _mm256_store_ps (scratch.noise + i * 8, mul (mul (sub (nz, prevNoise), noiseGain), noiseEnv));
        prevNoise = nz;
        noiseEnv = mul (noiseEnv, noiseCoef);

        _mm256_store_ps (scratch.amp + i * 8, mul (add (mul (oneMinusHold, bodyEnv), hold), env));
        bodyEnv = mul (bodyEnv, bodyCoef);
    }

    for (int i = 0; i < n; ++i)
    {
        bloomRamp = _mm256_min_ps (add (bloomRamp, bloomInc), one);

        V coef = a1, drop = one, sM = zero;
        if constexpr (striking)
        {
            coef = add (a1, mul (aSpan, strikeEnv));
            drop = add (one, mul (mul (dropMinus1, dropFade), strikeEnv));
            position (at, pM, true);
            sM = readTable (sine, at);
        }
        pM = wrap<smallSteps> (add (pM, incM));

        V a1v, b1v, a2v, b2v;
        position (at, p1, false, spectrum);
        readSpectra (spectra, at, a1v, b1v);
        position (at, p2, false, spectrum);
        readSpectra (spectra, at, a2v, b2v);
        const V c1 = mul (add (a1v, mul (sub (b1v, a1v), morph)), cloudGain);
        const V c2 = mul (add (a2v, mul (sub (b2v, a2v), morph)), cloudGain);
        position (at, pF, false);
        const V sF = mul (readTable (sine, at), foundationGain);
        position (at, pU, false);
        const V sU = mul (readTable (sine, at), upperGain);
        if constexpr (striking)
        {
            p1 = wrap<smallSteps> (add (p1, mul (inc1, drop)));
            p2 = wrap<smallSteps> (add (p2, mul (inc2, drop)));
            pF = wrap<smallSteps> (add (pF, mul (incF, drop)));
        }
        else
        {
            p1 = wrap<smallSteps> (add (p1, inc1));
            p2 = wrap<smallSteps> (add (p2, inc2));
            pF = wrap<smallSteps> (add (pF, incF));
        }
        pU = wrap<smallSteps> (add (pU, incU));

        V readPhase = pH;
        if constexpr (striking)
        {
            readPhase = add (pH, mul (mul (strikeEnv, pmDepth), sM));
            const V below = _mm256_cmp_ps (readPhase, zero, _CMP_LT_OS);
            const V above = _mm256_cmp_ps (readPhase, one, _CMP_GE_OS);
            readPhase = select (below, add (readPhase, one), select (above, sub (readPhase, one), readPhase));
        }
        position (at, readPhase, true);
        const V sH = readTable (sine, at);
        pH = wrap<smallSteps> (add (pH, incH));
        const V overtone = mul (mul (add (sH, sU), haloGain), bloomRamp);

        if constexpr (striking)
            strikeEnv = mul (strikeEnv, strikeCoef);

        // The noise is the last term of each sum, added in the filter pass.
        _mm256_store_ps (g.outL + i * 8, add (add (mul (c1, own), mul (c2, other)), mul (overtone, overtoneLeft)));
        _mm256_store_ps (g.outR + i * 8, add (add (mul (c2, own), mul (c1, other)), mul (overtone, overtoneRight)));
        _mm256_store_ps (scratch.coef + i * 8, coef);
        _mm256_store_ps (scratch.foundation + i * 8, sF);
    }

    // The filters and outputs in a second pass: fewer values live at once than in one loop.
    for (int i = 0; i < n; ++i)
    {
        const V noise = load (scratch.noise + i * 8);
        const V preL = add (load (g.outL + i * 8), noise), preR = sub (load (g.outR + i * 8), mul (noiseRight, noise));
        const V coef = load (scratch.coef + i * 8), sF = load (scratch.foundation + i * 8), amp = load (scratch.amp + i * 8);
        lp1L = add (lp1L, mul (sub (preL, lp1L), coef));
        lp2L = add (lp2L, mul (sub (lp1L, lp2L), coef));
        lp1R = add (lp1R, mul (sub (preR, lp1R), coef));
        lp2R = add (lp2R, mul (sub (lp1R, lp2R), coef));
        outL = add (mul (mul (add (sF, lp2L), voiceGain), amp), resL);
        outR = add (mul (mul (add (sF, lp2R), voiceGain), amp), resR);
        resL = mul (resL, decay);
        resR = mul (resR, decay);
        _mm256_store_ps (g.outL + i * 8, outL);
        _mm256_store_ps (g.outR + i * 8, outR);
    }

    mixLanes (g.outL, count, left, n);
    mixLanes (g.outR, count, right, n);

    _mm256_store_ps (g.state[VoiceLanes::env], env);
    _mm256_store_ps (g.state[VoiceLanes::attackRamp], attackRamp);
    _mm256_store_ps (g.state[VoiceLanes::bloomRamp], bloomRamp);
    _mm256_store_ps (g.state[VoiceLanes::strikeEnv], strikeEnv);
    _mm256_store_ps (g.state[VoiceLanes::bodyEnv], bodyEnv);
    _mm256_store_ps (g.state[VoiceLanes::noiseEnv], noiseEnv);
    _mm256_store_ps (g.state[VoiceLanes::prevNoise], prevNoise);
    _mm256_store_ps (g.state[VoiceLanes::haloPhase], pH);
    _mm256_store_ps (g.state[VoiceLanes::impactPhase], pM);
    _mm256_store_ps (g.state[VoiceLanes::carrierPhase1], p1);
    _mm256_store_ps (g.state[VoiceLanes::carrierPhase2], p2);
    _mm256_store_ps (g.state[VoiceLanes::foundationPhase], pF);
    _mm256_store_ps (g.state[VoiceLanes::haloUpperPhase], pU);
    _mm256_store_si256 (reinterpret_cast<__m256i*> (g.state[VoiceLanes::noiseSeed]), seed);
    _mm256_store_ps (g.state[VoiceLanes::lowpass1L], lp1L);
    _mm256_store_ps (g.state[VoiceLanes::lowpass1R], lp1R);
    _mm256_store_ps (g.state[VoiceLanes::lowpass2L], lp2L);
    _mm256_store_ps (g.state[VoiceLanes::lowpass2R], lp2R);
    _mm256_store_ps (g.state[VoiceLanes::residualL], resL);
    _mm256_store_ps (g.state[VoiceLanes::residualR], resR);
    _mm256_store_ps (g.state[VoiceLanes::lastOutL], outL);
    _mm256_store_ps (g.state[VoiceLanes::lastOutR], outR);
}
} // namespace
#endif
