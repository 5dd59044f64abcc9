/*
 * Renders the active voices and adds them to a stereo buffer. makeBlockSetup turns the current
 * parameters into block-wide coefficients; renderVoices then derives each voice's own coefficients
 * and hands both to a plain loop, to four-lane oscillator and filter passes, or to an eight-lane
 * kernel. A Voice carries the state between calls, so the loops load it, work on local copies and
 * write it back. The paths must agree bit for bit, so a change to the arithmetic of one, even to
 * its grouping, has to be made in the others too.
 */
#include "engine/SoundEngine.h"
#include "engine/VoiceKernels.h"
#include "engine/VoiceLanes.h"
#include "engine/WaveTableBank.h"

#include <algorithm>
#include <cstddef>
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
    // The cast truncates toward zero, so a phase of -0.0001 gives u = -0.2048, i = 0 and f =
    // -0.2048, a tiny extrapolation below the first point. Phase 1.0 gives i = 2048, which the
    // mask turns into 0. The read of j + 1 can reach index 2048, so the table needs 2049 points.
    const int i = (int) u;
    const float f = u - (float) i;
    const int j = i & 2047;
    return sine[j] + (sine[j + 1] - sine[j]) * f;
}
} // namespace

// Gathers what all voices of a sub-block share, so that these exponentials run once and not per
// voice. It reads the orbit phase but does not advance it. The times and the sample rate are
// divisors and must be above zero.
VoiceBlockSetup SoundEngine::makeBlockSetup() noexcept
{
    const SoundParams& p = current;
    const float sr = sampleRate;
    VoiceBlockSetup b;
    // A factor applied once per sample: after sr * fall samples it has multiplied up to
    // exp(-6.907755) = 0.001, so a release drops by 60 dB in fall seconds.
    b.relCoef = std::exp (-6.907755f / (sr * p[SoundParam::fall]));
    // Here and in the next two the target is exp(-4.60517) = 0.01, or 40 dB down. bodyDecay is in
    // seconds, while the extra 0.001 makes strikeTime and noiseTime milliseconds.
    b.bodyCoef = std::exp (-4.60517f / (sr * p[SoundParam::bodyDecay]));
    b.strikeCoef = std::exp (-4.60517f / (sr * 0.001f * p[SoundParam::strikeTime]));
    b.noiseCoef = std::exp (-4.60517f / (sr * 0.001f * p[SoundParam::noiseTime]));
    // Linear steps: a rise of 0.01 at 48 kHz makes a ramp of 480 samples from 0 to 1.
    b.attackInc = 1.0f / (sr * p[SoundParam::rise]);
    b.bloomInc = 1.0f / (sr * p[SoundParam::bloom]);
    // bendDepth counts semitones, so 12 gives a ratio of 2; filterStrike below counts octaves.
    b.dropRatio = std::exp2 (p[SoundParam::bendDepth] / 12.0f);
    b.strikeRatio = std::exp2 (p[SoundParam::filterStrike]);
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
        // The swing is scaled by the room left on the side it moves to. With S = 80 and depth 1,
        // ox = 1 gives (0.2 + 0.8) * 100 = 100 and ox = -1 gives 0, so the path reaches the edges
        // without being clipped flat.
        S = (ox * depth * (ox < 0.0f ? x : 1.0f - x) + x) * 100.0f;
        const float y = D * 0.01f;
        // A quarter cycle ahead of ox, so that the two sines trace a circle and not a diagonal
        // line.
        const float oy = sineLfo (orbitPhase + 0.25f);
        D = (oy * depth * (oy < 0.0f ? y : 1.0f - y) + y) * 100.0f;
        publishedOrbitPhase.store (orbitPhase, std::memory_order_relaxed);
    }
    // Maps 0..100 to 0..3, a position along four spectra: voiceCoefficients takes its whole part
    // as the table and the rest as the morph.
    b.specPos = S * 0.03f;
    b.driftAmt = D * 0.01f;
    return b;
}

namespace
{
// One voice's constants for a sub-block. Increments are in cycles per sample, and a1 and a2 are
// the filter coefficients for strikeEnv at 0 and at 1.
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

// The reads come before the advance, so a sample uses the phases the previous one left. drop
// scales the first three increments but not the upper partial's, an exception the vector code
// repeats.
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
// The same group held in registers, with increments and gains in the lane order of phase. Lanes 2
// and 3 of morph must be zero, because those lanes have no second table to blend with.
struct PhaseGroupSse
{
    __m128 phase, inc, morph, gain;
    __m128 values; // c1, c2, sF, sU of the last read
};

inline __m128 lerp4 (__m128 lo, __m128 hi, __m128 f) noexcept
{
    return _mm_add_ps (lo, _mm_mul_ps (_mm_sub_ps (hi, lo), f));
}

// Vector form of readAndAdvanceScalar. The carriers stay in g.values for the caller's stereo mix,
// while the foundation and upper partial are also handed out as floats, since oscillatorSample
// works on those one at a time.
inline void readAndAdvanceSse (PhaseGroupSse& g, const VoiceCoefficients& k, const float* sine, float drop,
                               float& sF, float& sU) noexcept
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
    // carriersA holds A[i0], A[i0 + 1], A[i1], A[i1 + 1], and sines the same for lanes 2 and 3.
    // Elements 0 and 2 of both therefore give the four lower points, and elements 1 and 3 the
    // upper ones.
    const __m128 va = lerp4 (_mm_shuffle_ps (carriersA, sines, _MM_SHUFFLE (2, 0, 2, 0)),
                             _mm_shuffle_ps (carriersA, sines, _MM_SHUFFLE (3, 1, 3, 1)), f);
    const __m128 vb = lerp4 (_mm_shuffle_ps (carriersB, zero, _MM_SHUFFLE (0, 0, 2, 0)),
                             _mm_shuffle_ps (carriersB, zero, _MM_SHUFFLE (0, 0, 3, 1)), f);
    // Lanes 2 and 3 have morph 0: va + (0 - va) * 0 is va.
    g.values = _mm_mul_ps (_mm_add_ps (va, _mm_mul_ps (_mm_sub_ps (vb, va), g.morph)), g.gain);
    sF = _mm_cvtss_f32 (_mm_shuffle_ps (g.values, g.values, _MM_SHUFFLE (2, 2, 2, 2)));
    sU = _mm_cvtss_f32 (_mm_shuffle_ps (g.values, g.values, _MM_SHUFFLE (3, 3, 3, 3)));

    // Multiplying by 1 is exact, so lane 3 advances by its plain increment, just as in the scalar
    // code.
    const __m128 p = _mm_add_ps (g.phase, _mm_mul_ps (g.inc, _mm_setr_ps (drop, drop, drop, 1.0f)));
    // A lane that has reached 1 loses its whole part, so 1.25 becomes 0.25; the mask makes the
    // other lanes subtract 0.
    const __m128 due = _mm_cmpge_ps (p, _mm_set1_ps (1.0f));
    // Wraps are rare; branching keeps the conversions off the loop-carried path.
    if (_mm_movemask_ps (due) != 0)
        g.phase = _mm_sub_ps (p, _mm_and_ps (due, _mm_cvtepi32_ps (_mm_cvttps_epi32 (p))));
    else
        g.phase = p;
}
#endif

// Voice state that the per-sample loops carry in registers.
struct OscillatorState
{
    float env, attackRamp, bloomRamp, strikeEnv, bodyEnv, noiseEnv, prevNoise, pH, pM;
    // Unsigned because the noise generator relies on wrapping modulo 2^32, which signed arithmetic
    // does not define.
    uint32_t seed;

    explicit OscillatorState (const Voice& v) noexcept
        : env (v.env), attackRamp (v.attackRamp), bloomRamp (v.bloomRamp), strikeEnv (v.strikeEnv), bodyEnv (v.bodyEnv),
          noiseEnv (v.noiseEnv), prevNoise (v.prevNoise), pH (v.haloPhase), pM (v.impactPhase), seed ((uint32_t) v.noiseSeed)
    {
    }

    // Covers what oscillatorSample itself changes. The four grouped phases and the filter state
    // are not here, so the calling loop has to store them.
    void store (Voice& v) const noexcept
    {
        v.env = env;
        v.attackRamp = attackRamp;
        v.bloomRamp = bloomRamp;
        v.strikeEnv = strikeEnv;
        v.bodyEnv = bodyEnv;
        v.noiseEnv = noiseEnv;
        v.prevNoise = prevNoise;
        v.noiseSeed = (int32_t) seed;
        v.haloPhase = pH;
        v.impactPhase = pM;
    }
};

// One sample of the oscillator pass, before the stereo mix of the carriers.
struct OscillatorOut
{
    // coef drives both filter stages; overtone and noise join the carriers ahead of the filter,
    // foundation is added behind it, and amp scales the sum.
    float coef, foundation, amp, overtone, noise;
};

// Everything of one sample before the stereo mix: envelopes, oscillators and noise.
// The four grouped phases are read and advanced by the caller's reader, which also keeps the carriers.
template <bool releasing, typename GroupReader>
inline OscillatorOut oscillatorSample (OscillatorState& o, const VoiceBlockSetup& b, const VoiceCoefficients& k,
                                       const float* sine, float dropMinus1, GroupReader&& readGroup) noexcept
{
    // Chosen at compile time, so the loop carries no test. The voice's releasing flag thus counts
    // for all n samples of a call.
    if constexpr (releasing)
    {
        // The release shrinks env from wherever the attack left it: a note let go at env 0.4 falls
        // from 0.4 without a jump.
        o.env = o.env * b.relCoef;
    }
    else
    {
        o.attackRamp = std::min (o.attackRamp + b.attackInc, 1.0f);
        // A smoothstep of the linear ramp, flat at both ends: a ramp of 0.25 gives 2.5 * 0.25 *
        // 0.25 = 0.15625, and 0.5 gives 0.5. The min above stops the ramp at exactly 1, where the
        // curve gives 1 too.
        o.env = (3.0f - 2.0f * o.attackRamp) * o.attackRamp * o.attackRamp;
    }
    o.bloomRamp = std::min (o.bloomRamp + b.bloomInc, 1.0f);

    OscillatorOut out;
    // strikeEnv slides the coefficient from a2 at 1 towards a1 at 0.
    out.coef = k.a1 + (k.a2 - k.a1) * o.strikeEnv;
    // With dropRatio 2, dropFade 1 and strikeEnv 0.5 the factor is 1 + 1 * 1 * 0.5 = 1.5; it
    // settles at 1 as strikeEnv decays, which leaves the note at its own pitch.
    const float drop = 1.0f + dropMinus1 * k.dropFade * o.strikeEnv;

    const float sM = sineReadMasked (sine, o.pM);
    o.pM = advancePhase (o.pM, k.incM);

    float sU;
    readGroup (drop, out.foundation, sU);

    // The modulator shifts the position that is read, not pH, so the oscillator's own phase keeps
    // running evenly. One wrap either way covers shifts of less than a cycle, and the masked read
    // keeps larger ones inside the table.
    float readPhase = o.pH + o.strikeEnv * k.pmDepth * sM;
    if (readPhase < 0.0f)
        readPhase += 1.0f;
    else if (readPhase >= 1.0f)
        readPhase -= 1.0f;
    const float sH = sineReadMasked (sine, readPhase);
    o.pH = advancePhase (o.pH, k.incH);
    out.overtone = (sH + sU) * k.haloGain * o.bloomRamp;

    // Decays after its last use in the sample: the filter coefficient, the pitch drop and the
    // modulation depth above must see the same value.
    o.strikeEnv = o.strikeEnv * b.strikeCoef;

    o.seed = o.seed * 1664525u + 1013904223u;
    // Read as signed, the seed spans -2^31 to 2^31 - 1; the factor is close to 2^-31 and brings
    // that to about -1..1.
    const float nz = (float) (int32_t) o.seed * 4.656613e-10f;
    // The difference of successive values weakens the low frequencies. prevNoise has to survive
    // from call to call, or each sub-block would begin with a false step.
    out.noise = (nz - o.prevNoise) * k.noiseGain * o.noiseEnv;
    o.prevNoise = nz;
    o.noiseEnv = o.noiseEnv * b.noiseCoef;

    // bodyEnv fades towards hold and not towards silence: with hold 0.3 and bodyEnv 0.5 the factor
    // on env is 0.7 * 0.5 + 0.3 = 0.65.
    out.amp = ((1.0f - b.hold) * o.bodyEnv + b.hold) * o.env;
    o.bodyEnv = o.bodyEnv * b.bodyCoef;
    return out;
}

// The plain loop: one voice, one sample at a time. The vector path must match it bit for bit.
template <bool releasing>
void renderLoop (Voice& v, const VoiceBlockSetup& b, const VoiceCoefficients& k,
                 float residualDecay, float* __restrict left, float* __restrict right, int n) noexcept
{
    const float* const sine = WaveTableBank::bank().sine();
    const float dropMinus1 = b.dropRatio - 1.0f;
    OscillatorState o (v);
    PhaseGroup group { { v.carrierPhase1, v.carrierPhase2, v.foundationPhase, v.haloUpperPhase }, {} };
    float lp1L = v.lowpass1[0], lp1R = v.lowpass1[1], lp2L = v.lowpass2[0], lp2R = v.lowpass2[1];
    float resL = v.residual[0], resR = v.residual[1];
    float outL = v.lastOut[0], outR = v.lastOut[1];

    auto readGroup = [&] (float drop, float& sF, float& sU) {
        readAndAdvanceScalar (group, k, sine, drop);
        sF = group.value[2];
        sU = group.value[3];
    };

    for (int i = 0; i < n; ++i)
    {
        const OscillatorOut in = oscillatorSample<releasing> (o, b, k, sine, dropMinus1, readGroup);
        const float c1 = group.value[0], c2 = group.value[1];
        // A carrier's two weights add up to 1 whatever the pan: at pan 0.1, c1 goes 0.85 to the
        // left and 0.15 to the right. The noise reaches the right side inverted and at 0.48, so
        // the channels differ.
        const float preL = c1 * (0.75f + k.pan) + c2 * (0.25f - k.pan) + in.overtone * (0.87f - k.pan) + in.noise;
        const float preR = c2 * (0.75f + k.pan) + c1 * (0.25f - k.pan) + in.overtone * (0.87f + k.pan) - 0.48f * in.noise;
        // Two one-pole low-passes in series. The second stage reads the first after its update;
        // swapping the lines would add a sample of delay and break the match with filterPass.
        lp1L += (preL - lp1L) * in.coef;
        lp2L += (lp1L - lp2L) * in.coef;
        lp1R += (preR - lp1R) * in.coef;
        lp2R += (lp1R - lp2R) * in.coef;

        // The residual joins after voiceGain and amp, so it dies away by residualDecay alone,
        // whatever the envelopes do. The value later kept in lastOut includes it.
        outL = (in.foundation + lp2L) * k.voiceGain * in.amp + resL;
        outR = (in.foundation + lp2R) * k.voiceGain * in.amp + resR;
        resL = resL * residualDecay;
        resR = resR * residualDecay;

        left[i] += outL;
        right[i] += outR;
    }

    o.store (v);
    v.carrierPhase1 = group.phase[0];
    v.carrierPhase2 = group.phase[1];
    v.foundationPhase = group.phase[2];
    v.haloUpperPhase = group.phase[3];
    v.lowpass1[0] = lp1L;
    v.lowpass1[1] = lp1R;
    v.lowpass2[0] = lp2L;
    v.lowpass2[1] = lp2R;
    v.residual[0] = resL;
    v.residual[1] = resR;
    v.lastOut[0] = outL;
    v.lastOut[1] = outR;
}

#if TESSARY_SSE2
// Oscillator-pass results of two voices, interleaved as the filter pass reads them:
// lanes 0-1 are the first voice's left and right, lanes 2-3 the second voice's.
struct PairBlock
{
    // The arrays hold four floats per sample, so a pass may not run for more samples than this.
    static constexpr int maxSubBlock = SoundEngine::maxSubBlock;

    alignas (16) float pre[maxSubBlock * 4];
    alignas (16) float coef[maxSubBlock * 4];
    alignas (16) float foundation[maxSubBlock * 4];
    alignas (16) float amp[maxSubBlock * 4];
    float voiceGain[2];
};

// Runs one voice's oscillators and fills lanes slot * 2 and slot * 2 + 1 of the pair, leaving the
// other slot as it was. It stores the oscillator state only, so filterPass must follow with the
// same n to advance the filters, the residual and the last output.
template <bool releasing>
void oscillatorPass (Voice& v, const VoiceBlockSetup& b, const VoiceCoefficients& k, PairBlock& pair, int slot, int n) noexcept
{
    const float* const sine = WaveTableBank::bank().sine();
    const float dropMinus1 = b.dropRatio - 1.0f;
    OscillatorState o (v);
    alignas (16) float phases[4] = { v.carrierPhase1, v.carrierPhase2, v.foundationPhase, v.haloUpperPhase };
    PhaseGroupSse g;
    g.phase = _mm_load_ps (phases);
    g.inc = _mm_setr_ps (k.inc1, k.inc2, k.incF, k.incU);
    g.morph = _mm_setr_ps (k.morph, k.morph, 0.0f, 0.0f);
    g.gain = _mm_setr_ps (k.cloudGain, k.cloudGain, k.foundationGain, k.upperGain);

    auto readGroup = [&] (float drop, float& sF, float& sU) {
        readAndAdvanceSse (g, k, sine, drop, sF, sU);
    };

    // The carrier mix of both channels at once: lane 0 left, lane 1 right, same terms in the same order.
    const __m128 carrierOwn = _mm_set1_ps (0.75f + k.pan);
    const __m128 carrierOther = _mm_set1_ps (0.25f - k.pan);
    const __m128 overtonePan = _mm_setr_ps (0.87f - k.pan, 0.87f + k.pan, 0.0f, 0.0f);

    const int lane = slot * 2;
    for (int i = 0; i < n; ++i)
    {
        const OscillatorOut in = oscillatorSample<releasing> (o, b, k, sine, dropMinus1, readGroup);
        // Exchanges lanes 0 and 1, so that lane 0 forms c1 * own + c2 * other and lane 1 forms c2
        // * own + c1 * other. Lanes 2 and 3 hold no part of the mix, and the half-width stores
        // below drop them.
        const __m128 swapped = _mm_shuffle_ps (g.values, g.values, _MM_SHUFFLE (3, 2, 0, 1));
        const __m128 carriers = _mm_add_ps (_mm_mul_ps (g.values, carrierOwn), _mm_mul_ps (swapped, carrierOther));
        const __m128 withOvertone = _mm_add_ps (carriers, _mm_mul_ps (_mm_set1_ps (in.overtone), overtonePan));
        // Adding the negated product gives the same bits as the scalar loop's subtraction.
        const __m128 pre = _mm_add_ps (withOvertone, _mm_setr_ps (in.noise, -(0.48f * in.noise), 0.0f, 0.0f));
        const int at = i * 4 + lane;
        _mm_storel_pi (reinterpret_cast<__m64*> (pair.pre + at), pre);
        _mm_storel_pi (reinterpret_cast<__m64*> (pair.coef + at), _mm_set1_ps (in.coef));
        _mm_storel_pi (reinterpret_cast<__m64*> (pair.foundation + at), _mm_set1_ps (in.foundation));
        _mm_storel_pi (reinterpret_cast<__m64*> (pair.amp + at), _mm_set1_ps (in.amp));
    }
    pair.voiceGain[slot] = k.voiceGain;

    o.store (v);
    _mm_store_ps (phases, g.phase);
    v.carrierPhase1 = phases[0];
    v.carrierPhase2 = phases[1];
    v.foundationPhase = phases[2];
    v.haloUpperPhase = phases[3];
}

// Four voices side by side, one per lane: every step of the oscillator pass as lane-wise
// vector operations in the scalar loop's order, so each lane gives the scalar loop's bits.
namespace lanes
{
inline __m128 set (float a, float b, float c, float d) noexcept { return _mm_setr_ps (a, b, c, d); }

// A bitwise choice, so a mask lane must be all ones or all zeros, as the vector comparisons
// deliver.
inline __m128 select (__m128 mask, __m128 ifTrue, __m128 ifFalse) noexcept
{
    return _mm_or_ps (_mm_and_ps (mask, ifTrue), _mm_andnot_ps (mask, ifFalse));
}

inline __m128i multiply (__m128i a, __m128i b) noexcept // low 32 bits of each product
{
    // SSE2 has no 32-bit multiply that keeps the low halves. Lanes 0 and 2, then lanes 1 and 3
    // shifted down, go through the unsigned 32 by 32 one instead; the low 32 bits are the same for
    // signed input. The unpack puts the products back in lane order.
    const __m128i even = _mm_mul_epu32 (a, b);
    const __m128i odd = _mm_mul_epu32 (_mm_srli_epi64 (a, 32), _mm_srli_epi64 (b, 32));
    return _mm_unpacklo_epi32 (_mm_shuffle_epi32 (even, _MM_SHUFFLE (0, 0, 2, 0)), _mm_shuffle_epi32 (odd, _MM_SHUFFLE (0, 0, 2, 0)));
}

// Table position of four phases: the point index of each lane and the fraction.
struct Position
{
    alignas (16) int32_t index[4];
    __m128 fraction;
};

// With masked set this matches sineReadMasked, for phases that may lie outside 0..1; without it
// the phase must already be in range, as wrapUp leaves it. The fraction comes from the unmasked
// index in both cases.
inline Position position (__m128 phase, bool masked) noexcept
{
    const __m128 x = _mm_mul_ps (phase, _mm_set1_ps (2048.0f));
    const __m128i t = _mm_cvttps_epi32 (x);
    Position p;
    p.fraction = _mm_sub_ps (x, _mm_cvtepi32_ps (t));
    _mm_store_si128 (reinterpret_cast<__m128i*> (p.index), masked ? _mm_and_si128 (t, _mm_set1_epi32 (2047)) : t);
    return p;
}

// t[i] + (t[i + 1] - t[i]) * f in each lane, each lane from its own table.
inline __m128 read (const float* const* tables, const Position& p) noexcept
{
    auto pair = [] (const float* a, const float* b) noexcept {
        return _mm_loadh_pi (_mm_loadl_pi (_mm_setzero_ps(), reinterpret_cast<const __m64*> (a)), reinterpret_cast<const __m64*> (b));
    };
    // Each pointer delivers two neighbouring points, so index + 1 must lie inside the table as
    // well.
    const __m128 first = pair (tables[0] + p.index[0], tables[1] + p.index[1]);
    const __m128 second = pair (tables[2] + p.index[2], tables[3] + p.index[3]);
    const __m128 lo = _mm_shuffle_ps (first, second, _MM_SHUFFLE (2, 0, 2, 0));
    const __m128 hi = _mm_shuffle_ps (first, second, _MM_SHUFFLE (3, 1, 3, 1));
    return _mm_add_ps (lo, _mm_mul_ps (_mm_sub_ps (hi, lo), p.fraction));
}

inline __m128 wrapUp (__m128 phase) noexcept // advancePhase's wrap
{
    const __m128 due = _mm_cmpge_ps (phase, _mm_set1_ps (1.0f));
    if (_mm_movemask_ps (due) == 0)
        return phase;
    return _mm_sub_ps (phase, _mm_and_ps (due, _mm_cvtepi32_ps (_mm_cvttps_epi32 (phase))));
}
} // namespace lanes

// The oscillator pass of up to four voices in pool order. Results go to two pair blocks:
// voices 0 and 1 to the first, 2 and 3 to the second, as the filter pass reads them.
void oscillatorPassBatch (Voice* const* voice, const VoiceCoefficients* k, int count, const VoiceBlockSetup& b,
                          PairBlock* pairs, int n) noexcept
{
    using namespace lanes;
    const float* const sine = WaveTableBank::bank().sine();
    // Spare lanes repeat the first voice, so their reads stay inside the tables; their results are dropped.
    int at[4];
    // With count 3, at becomes 0, 1, 2, 0. Voice 0 is read in all cases, so count must be at least
    // 1.
    for (int l = 0; l < 4; ++l)
        at[l] = l < count ? l : 0;
    const Voice& v0 = *voice[at[0]];
    const Voice& v1 = *voice[at[1]];
    const Voice& v2 = *voice[at[2]];
    const Voice& v3 = *voice[at[3]];
    const VoiceCoefficients& k0 = k[at[0]];
    const VoiceCoefficients& k1 = k[at[1]];
    const VoiceCoefficients& k2 = k[at[2]];
    const VoiceCoefficients& k3 = k[at[3]];
#define TESSARY_LANES(expr0, expr1, expr2, expr3) set (expr0, expr1, expr2, expr3)
#define TESSARY_VOICE_FIELD(f) TESSARY_LANES (v0.f, v1.f, v2.f, v3.f)
#define TESSARY_COEF_FIELD(f) TESSARY_LANES (k0.f, k1.f, k2.f, k3.f)

    const float* specA[4] = { k0.specA, k1.specA, k2.specA, k3.specA };
    const float* specB[4] = { k0.specB, k1.specB, k2.specB, k3.specB };
    const float* sines[4] = { sine, sine, sine, sine };

    // Voices of one batch may be in different stages, so the scalar loop's template switch becomes
    // a mask per lane.
    const __m128 releasing = _mm_cmpneq_ps (TESSARY_LANES (v0.releasing ? 1.0f : 0.0f, v1.releasing ? 1.0f : 0.0f,
                                                           v2.releasing ? 1.0f : 0.0f, v3.releasing ? 1.0f : 0.0f),
                                            _mm_setzero_ps());
    const __m128 one = _mm_set1_ps (1.0f), zero = _mm_setzero_ps();
    const __m128 relCoef = _mm_set1_ps (b.relCoef), attackInc = _mm_set1_ps (b.attackInc), bloomInc = _mm_set1_ps (b.bloomInc);
    const __m128 strikeCoef = _mm_set1_ps (b.strikeCoef), noiseCoef = _mm_set1_ps (b.noiseCoef), bodyCoef = _mm_set1_ps (b.bodyCoef);
    const __m128 hold = _mm_set1_ps (b.hold), oneMinusHold = _mm_set1_ps (1.0f - b.hold);
    const __m128 dropMinus1 = _mm_set1_ps (b.dropRatio - 1.0f);

    const __m128 a1 = TESSARY_COEF_FIELD (a1);
    // The scalar loop forms this difference in each sample; both operands are constant, so taking
    // it once gives the same bits.
    const __m128 aSpan = TESSARY_LANES (k0.a2 - k0.a1, k1.a2 - k1.a1, k2.a2 - k2.a1, k3.a2 - k3.a1);
    const __m128 dropFade = TESSARY_COEF_FIELD (dropFade), pmDepth = TESSARY_COEF_FIELD (pmDepth);
    const __m128 cloudGain = TESSARY_COEF_FIELD (cloudGain), foundationGain = TESSARY_COEF_FIELD (foundationGain);
    const __m128 haloGain = TESSARY_COEF_FIELD (haloGain), upperGain = TESSARY_COEF_FIELD (upperGain);
    const __m128 noiseGain = TESSARY_COEF_FIELD (noiseGain), morph = TESSARY_COEF_FIELD (morph);
    const __m128 pan = TESSARY_COEF_FIELD (pan);
    const __m128 own = _mm_add_ps (_mm_set1_ps (0.75f), pan), other = _mm_sub_ps (_mm_set1_ps (0.25f), pan);
    const __m128 overtoneLeft = _mm_sub_ps (_mm_set1_ps (0.87f), pan), overtoneRight = _mm_add_ps (_mm_set1_ps (0.87f), pan);
    const __m128 inc1 = TESSARY_COEF_FIELD (inc1), inc2 = TESSARY_COEF_FIELD (inc2), incF = TESSARY_COEF_FIELD (incF);
    const __m128 incU = TESSARY_COEF_FIELD (incU), incH = TESSARY_COEF_FIELD (incH), incM = TESSARY_COEF_FIELD (incM);
    const __m128 noiseScale = _mm_set1_ps (4.656613e-10f), noiseRight = _mm_set1_ps (0.48f);
    // These two must equal the constants in oscillatorSample, or the noise would differ between
    // the paths.
    const __m128i lcgMul = _mm_set1_epi32 (1664525), lcgAdd = _mm_set1_epi32 (1013904223);

    __m128 env = TESSARY_VOICE_FIELD (env), attackRamp = TESSARY_VOICE_FIELD (attackRamp), bloomRamp = TESSARY_VOICE_FIELD (bloomRamp);
    __m128 strikeEnv = TESSARY_VOICE_FIELD (strikeEnv), bodyEnv = TESSARY_VOICE_FIELD (bodyEnv), noiseEnv = TESSARY_VOICE_FIELD (noiseEnv);
    __m128 prevNoise = TESSARY_VOICE_FIELD (prevNoise);
    __m128 pH = TESSARY_VOICE_FIELD (haloPhase), pM = TESSARY_VOICE_FIELD (impactPhase);
    __m128 p1 = TESSARY_VOICE_FIELD (carrierPhase1), p2 = TESSARY_VOICE_FIELD (carrierPhase2);
    __m128 pF = TESSARY_VOICE_FIELD (foundationPhase), pU = TESSARY_VOICE_FIELD (haloUpperPhase);
    __m128i seed = _mm_setr_epi32 (v0.noiseSeed, v1.noiseSeed, v2.noiseSeed, v3.noiseSeed);
#undef TESSARY_COEF_FIELD
#undef TESSARY_VOICE_FIELD
#undef TESSARY_LANES

    for (int i = 0; i < n; ++i)
    {
        // Attack and release are both computed, and the mask picks per lane. A releasing lane
        // keeps its old attackRamp, because the scalar release branch leaves that field alone.
        const __m128 ramp = _mm_min_ps (_mm_add_ps (attackRamp, attackInc), one);
        const __m128 smooth = _mm_mul_ps (_mm_mul_ps (_mm_sub_ps (_mm_set1_ps (3.0f), _mm_mul_ps (_mm_set1_ps (2.0f), ramp)), ramp), ramp);
        attackRamp = select (releasing, attackRamp, ramp);
        env = select (releasing, _mm_mul_ps (env, relCoef), smooth);
        bloomRamp = _mm_min_ps (_mm_add_ps (bloomRamp, bloomInc), one);

        const __m128 coef = _mm_add_ps (a1, _mm_mul_ps (aSpan, strikeEnv));
        // Multiplied from left to right, as the scalar expression groups it; another grouping of
        // the same factors could change the last bit.
        const __m128 drop = _mm_add_ps (one, _mm_mul_ps (_mm_mul_ps (dropMinus1, dropFade), strikeEnv));

        const __m128 sM = read (sines, position (pM, true));
        pM = wrapUp (_mm_add_ps (pM, incM));

        // One position serves specA and specB alike, so it is worked out once per carrier.
        const Position at1 = position (p1, false), at2 = position (p2, false);
        const __m128 a1v = read (specA, at1), b1v = read (specB, at1);
        const __m128 a2v = read (specA, at2), b2v = read (specB, at2);
        const __m128 c1 = _mm_mul_ps (_mm_add_ps (a1v, _mm_mul_ps (_mm_sub_ps (b1v, a1v), morph)), cloudGain);
        const __m128 c2 = _mm_mul_ps (_mm_add_ps (a2v, _mm_mul_ps (_mm_sub_ps (b2v, a2v), morph)), cloudGain);
        const __m128 sF = _mm_mul_ps (read (sines, position (pF, false)), foundationGain);
        const __m128 sU = _mm_mul_ps (read (sines, position (pU, false)), upperGain);
        p1 = wrapUp (_mm_add_ps (p1, _mm_mul_ps (inc1, drop)));
        p2 = wrapUp (_mm_add_ps (p2, _mm_mul_ps (inc2, drop)));
        pF = wrapUp (_mm_add_ps (pF, _mm_mul_ps (incF, drop)));
        pU = wrapUp (_mm_add_ps (pU, incU));

        __m128 readPhase = _mm_add_ps (pH, _mm_mul_ps (_mm_mul_ps (strikeEnv, pmDepth), sM));
        const __m128 below = _mm_cmplt_ps (readPhase, zero);
        const __m128 above = _mm_cmpge_ps (readPhase, one);
        // below and above cannot both be set in a lane, so the nested choice equals the scalar if
        // and else if.
        readPhase = select (below, _mm_add_ps (readPhase, one), select (above, _mm_sub_ps (readPhase, one), readPhase));
        const __m128 sH = read (sines, position (readPhase, true));
        pH = wrapUp (_mm_add_ps (pH, incH));
        const __m128 overtone = _mm_mul_ps (_mm_mul_ps (_mm_add_ps (sH, sU), haloGain), bloomRamp);

        strikeEnv = _mm_mul_ps (strikeEnv, strikeCoef);

        seed = _mm_add_epi32 (multiply (seed, lcgMul), lcgAdd);
        const __m128 nz = _mm_mul_ps (_mm_cvtepi32_ps (seed), noiseScale);
        const __m128 noise = _mm_mul_ps (_mm_mul_ps (_mm_sub_ps (nz, prevNoise), noiseGain), noiseEnv);
        prevNoise = nz;
        noiseEnv = _mm_mul_ps (noiseEnv, noiseCoef);

        const __m128 amp = _mm_mul_ps (_mm_add_ps (_mm_mul_ps (oneMinusHold, bodyEnv), hold), env);
        bodyEnv = _mm_mul_ps (bodyEnv, bodyCoef);

        const __m128 preL = _mm_add_ps (_mm_add_ps (_mm_add_ps (_mm_mul_ps (c1, own), _mm_mul_ps (c2, other)), _mm_mul_ps (overtone, overtoneLeft)), noise);
        const __m128 preR = _mm_sub_ps (_mm_add_ps (_mm_add_ps (_mm_mul_ps (c2, own), _mm_mul_ps (c1, other)), _mm_mul_ps (overtone, overtoneRight)),
                                        _mm_mul_ps (noiseRight, noise));

        // Voices 0 and 1 to the first pair block, 2 and 3 to the second: left and right side by side.
        const int row = i * 4;
        // The low unpack gives L0, R0, L1, R1 and the high one L2, R2, L3, R3. coef, foundation
        // and amp have one value per voice, so each is doubled to fit the same layout.
        _mm_store_ps (pairs[0].pre + row, _mm_unpacklo_ps (preL, preR));
        _mm_store_ps (pairs[1].pre + row, _mm_unpackhi_ps (preL, preR));
        _mm_store_ps (pairs[0].coef + row, _mm_unpacklo_ps (coef, coef));
        _mm_store_ps (pairs[1].coef + row, _mm_unpackhi_ps (coef, coef));
        _mm_store_ps (pairs[0].foundation + row, _mm_unpacklo_ps (sF, sF));
        _mm_store_ps (pairs[1].foundation + row, _mm_unpackhi_ps (sF, sF));
        _mm_store_ps (pairs[0].amp + row, _mm_unpacklo_ps (amp, amp));
        _mm_store_ps (pairs[1].amp + row, _mm_unpackhi_ps (amp, amp));
    }

    alignas (16) float out[14][4];
    // The order here fixes the row numbers of the write-back below, so a new field has to be added
    // in both places and in the loop's limit.
    const __m128 states[] = { env, attackRamp, bloomRamp, strikeEnv, bodyEnv, noiseEnv, prevNoise, pH, pM, p1, p2, pF, pU };
    for (int s = 0; s < 13; ++s)
        _mm_store_ps (out[s], states[s]);
    alignas (16) int32_t seeds[4];
    _mm_store_si128 (reinterpret_cast<__m128i*> (seeds), seed);
    // Stops at count, so what the spare lanes computed as copies of voice 0 is not stored in a
    // voice.
    for (int l = 0; l < count; ++l)
    {
        Voice& v = *voice[l];
        v.env = out[0][l];
        v.attackRamp = out[1][l];
        v.bloomRamp = out[2][l];
        v.strikeEnv = out[3][l];
        v.bodyEnv = out[4][l];
        v.noiseEnv = out[5][l];
        v.prevNoise = out[6][l];
        v.haloPhase = out[7][l];
        v.impactPhase = out[8][l];
        v.carrierPhase1 = out[9][l];
        v.carrierPhase2 = out[10][l];
        v.foundationPhase = out[11][l];
        v.haloUpperPhase = out[12][l];
        v.noiseSeed = seeds[l];
        // Voice 3, for example, lands in pairs[1].voiceGain[1], which belongs to lanes 2 and 3 of
        // that block.
        pairs[l / 2].voiceGain[l % 2] = k[l].voiceGain;
    }
}

// Low-pass and output of one or two voices; each voice's output is added in pool order.
void filterPass (const PairBlock& pair, Voice& first, Voice* second, float residualDecay,
                 float* __restrict left, float* __restrict right, int n) noexcept
{
    // With no second voice, the first one's state merely fills lanes 2 and 3; they get gain 0 and
    // are neither added to the output nor stored.
    Voice& other = second != nullptr ? *second : first;
    __m128 lp1 = _mm_setr_ps (first.lowpass1[0], first.lowpass1[1], other.lowpass1[0], other.lowpass1[1]);
    __m128 lp2 = _mm_setr_ps (first.lowpass2[0], first.lowpass2[1], other.lowpass2[0], other.lowpass2[1]);
    __m128 res = _mm_setr_ps (first.residual[0], first.residual[1], other.residual[0], other.residual[1]);
    __m128 out = _mm_setr_ps (first.lastOut[0], first.lastOut[1], other.lastOut[0], other.lastOut[1]);
    const __m128 gain = _mm_setr_ps (pair.voiceGain[0], pair.voiceGain[0],
                                     second != nullptr ? pair.voiceGain[1] : 0.0f, second != nullptr ? pair.voiceGain[1] : 0.0f);
    const __m128 decay = _mm_set1_ps (residualDecay);

    for (int i = 0; i < n; ++i)
    {
        const __m128 a = _mm_load_ps (pair.coef + i * 4);
        lp1 = _mm_add_ps (lp1, _mm_mul_ps (_mm_sub_ps (_mm_load_ps (pair.pre + i * 4), lp1), a));
        lp2 = _mm_add_ps (lp2, _mm_mul_ps (_mm_sub_ps (lp1, lp2), a));
        out = _mm_add_ps (_mm_mul_ps (_mm_mul_ps (_mm_add_ps (_mm_load_ps (pair.foundation + i * 4), lp2), gain),
                                      _mm_load_ps (pair.amp + i * 4)),
                          res);
        res = _mm_mul_ps (res, decay);
        alignas (16) float o[4];
        _mm_store_ps (o, out);
        // The two voices are added one after the other and not summed first: in floating point
        // (left + a) + b and left + (a + b) can differ in the last bit, and the scalar loop does
        // the former.
        left[i] += o[0];
        right[i] += o[1];
        if (second != nullptr)
        {
            left[i] += o[2];
            right[i] += o[3];
        }
    }

    alignas (16) float t[4][4];
    _mm_store_ps (t[0], lp1);
    _mm_store_ps (t[1], lp2);
    _mm_store_ps (t[2], res);
    _mm_store_ps (t[3], out);
    // lane is 0 for the first voice and 2 for the second; the right channel sits one lane further.
    auto storeVoice = [&t] (Voice& v, int lane) {
        v.lowpass1[0] = t[0][lane];
        v.lowpass1[1] = t[0][lane + 1];
        v.lowpass2[0] = t[1][lane];
        v.lowpass2[1] = t[1][lane + 1];
        v.residual[0] = t[2][lane];
        v.residual[1] = t[2][lane + 1];
        v.lastOut[0] = t[3][lane];
        v.lastOut[1] = t[3][lane + 1];
    };
    storeVoice (first, 0);
    if (second != nullptr)
        storeVoice (*second, 2);
}
#endif
} // namespace

namespace
{
// Works from the voice's state at the start of the sub-block, so it has to run before the
// oscillators move strikeEnv on. Pitch, filter and gains then stay as computed here for all n
// samples, apart from what strikeEnv does to them inside the loop.
VoiceCoefficients voiceCoefficients (const Voice& v, const VoiceBlockSetup& b, const SoundParams& p, const ChannelState& ch,
                                     float bendRatio, float sr, float orbitPhase, float tidePhase) noexcept
{
    const WaveTableBank& bank = WaveTableBank::bank();

    // lfoOffset shifts a voice along the cycle, so voices with different offsets do not sway in
    // step. The 0.79 below makes the second shift differ from the first.
    const float m1 = sineLfo (orbitPhase + v.lfoOffset);
    const float m2 = sineLfo (tidePhase + 0.37f + v.lfoOffset * 0.79f);
    // One depth for the sway of pitch and spectrum, capped for wheel and drift together. At w = 1
    // and m1 = 1 the first carrier moves by 7 cents.
    const float w = std::min (ch.modWheel * 0.48f + b.driftAmt, 1.3f);
    const float fBase = ch.bend == 0.0f ? v.frequency : v.frequency * bendRatio;

    const float detune = p[SoundParam::detune];
    // The exponent is in cents over 1200. Half the detune is taken from one carrier and added to
    // the other, so with no sway a detune of 10 puts them 10 cents apart, centred on fBase.
    const float f1 = fBase * std::exp2 ((w * 7.0f * m1 - detune * 0.5f) / 1200.0f);
    const float f2 = fBase * std::exp2 ((w * 9.0f * m2 + detune * 0.5f) / 1200.0f);

    const float pos = clampf ((m1 * 0.63f + m2 * 0.25f) * w + b.specPos + ch.pressure * 0.45f, 0.0f, 3.0f);
    // A pos of 1.4 gives s = 1 and a morph of 0.4. At pos = 3 the cap leaves s = 2 with a morph of
    // 1, so s + 1 stays within the four spectra.
    const int s = std::min ((int) pos, 2);

    const float fmax = std::max (f1, f2);
    // strikeEnv is at its highest at the start of the sub-block, so for a dropRatio above 1 this
    // picks a table that suits the highest pitch of the run.
    const float d = 1.0f + (b.dropRatio - 1.0f) * v.strikeEnv;
    const int level = tableLevel (fmax, d, sr);

    // Kept between 35 Hz and 0.43 of the sample rate, which is 20640 Hz at 48 kHz. fs needs its
    // own limit below, because strikeRatio can push it past that again.
    const float fc = clampf (p[SoundParam::cutoff] * std::exp2 (p[SoundParam::sweep] * m1 + ch.pressure * 1.8f + ch.modWheel * 0.7f),
                             35.0f, 0.43f * sr);
    const float fs = std::min (b.strikeRatio * fc, 0.43f * sr);

    const float fHalo = fBase * p[SoundParam::haloTune];
    const float fm = fBase * p[SoundParam::fmRatio];

    VoiceCoefficients k;
    k.specA = bank.spectrum (s, level);
    k.specB = bank.spectrum (s + 1, level);
    k.morph = pos - (float) s;
    // The step of a one-pole low-pass: 1000 Hz at 48 kHz gives 1 - exp(-0.1309), about 0.123. The
    // loops move between a1 and a2 directly, so the strike bends the coefficient and not the
    // frequency.
    k.a1 = 1.0f - std::exp (-twoPi * fc / sr);
    k.a2 = 1.0f - std::exp (-twoPi * fs / sr);
    // This fades the pitch drop, not a level: where the raised pitch would near the band limit,
    // drop tends to 1 and the note starts without a slide.
    k.dropFade = nyquistFade (fBase * b.dropRatio, sr);
    // Judged at the overtone plus three times the modulator frequency, since phase modulation puts
    // sidebands at multiples of the modulator around the tone.
    k.pmDepth = p[SoundParam::fmDepth] * 0.0038f * nyquistFade (3.0f * fm + fHalo, sr);
    k.foundationGain = p[SoundParam::foundation] * 0.008f * nyquistFade (fBase * 0.5f, sr);
    k.cloudGain = p[SoundParam::cloud] * 0.0067f * nyquistFade (fmax, sr);
    k.haloGain = p[SoundParam::halo] * 0.0055f * nyquistFade (fHalo, sr);
    // The loops multiply sU by haloGain as well, so 0.34 is its level relative to the main
    // overtone.
    k.upperGain = 0.34f * nyquistFade (fHalo * 1.503f, sr);
    k.noiseGain = p[SoundParam::air] * 0.007f;
    k.pan = p[SoundParam::wander] * 0.0026f * m2;
    // The tide can only lower the level: at a tide of 100 the factor runs from 1 at m2 = 1 down to
    // 1 - 0.48 * 2 = 0.04 at m2 = -1.
    k.voiceGain = (1.0f - p[SoundParam::tide] * 0.0048f * (1.0f - m2)) * v.velocity * 0.26f * ch.expression;
    k.inc1 = f1 / sr;
    k.inc2 = f2 / sr;
    // Half the base frequency, an octave below the note.
    k.incF = fBase * 0.5f / sr;
    k.incU = fHalo * 1.503f / sr;
    k.incH = fHalo / sr;
    k.incM = fm / sr;

    return k;
}

#if TESSARY_SSE2
// The coefficients of up to eight voices, the same expressions as voiceCoefficients lane by lane,
// four lanes a register (spare lanes repeat the first voice); only the exponentials are per
// voice. Each vector step is the scalar operation of the one-voice expression, in its order, and
// min, max and the clamps keep std::min's and std::max's choice for equal values and NaN.
// With lanes given, the results go straight into the eight-lane kernel's lanes, out is unused.
void voiceCoefficientsGroup (Voice* const* voice, int count, const VoiceBlockSetup& b, const SoundParams& p,
                             const ChannelState* const* controls, const float* bendRatios, float sr, float orbitPhase,
                             float tidePhase, VoiceCoefficients* out, VoiceLanes* lanes) noexcept
{
    constexpr int W = 8;
    const WaveTableBank& bank = WaveTableBank::bank();

    alignas (16) float phase1[W], phase2[W], wheel[W], fBase[W], pressure[W], gainOfVoice[W], strikeEnv[W], expression[W];
    // Collects the scattered inputs into arrays that load as registers. Lane 0 fills the gaps, so
    // count must be at least 1.
    for (int l = 0; l < W; ++l)
    {
        const int from = l < count ? l : 0;
        const Voice& v = *voice[from];
        const ChannelState& ch = *controls[from];
        phase1[l] = orbitPhase + v.lfoOffset;
        phase2[l] = tidePhase + 0.37f + v.lfoOffset * 0.79f;
        wheel[l] = ch.modWheel;
        fBase[l] = ch.bend == 0.0f ? v.frequency : v.frequency * bendRatios[from];
        pressure[l] = ch.pressure;
        gainOfVoice[l] = v.velocity;
        strikeEnv[l] = v.strikeEnv;
        expression[l] = ch.expression;
    }

    using F = __m128;
    auto ld = [] (const float* a) noexcept { return _mm_load_ps (a); };
    auto k4 = [] (float v) noexcept { return _mm_set1_ps (v); };
    auto add = [] (F a, F c) noexcept { return _mm_add_ps (a, c); };
    auto sub = [] (F a, F c) noexcept { return _mm_sub_ps (a, c); };
    auto mul = [] (F a, F c) noexcept { return _mm_mul_ps (a, c); };
    auto div = [] (F a, F c) noexcept { return _mm_div_ps (a, c); };
    auto select = [] (F mask, F ifTrue, F ifFalse) noexcept { return _mm_or_ps (_mm_and_ps (mask, ifTrue), _mm_andnot_ps (mask, ifFalse)); };
    // The processor's min returns its second operand for NaN or for two zeros, where std::min
    // returns its first, so the choice is spelled out with a comparison.
    auto minOf = [select] (F a, F c) noexcept { return select (_mm_cmplt_ps (c, a), c, a); }; // std::min (a, c)
    auto maxOf = [select] (F a, F c) noexcept { return select (_mm_cmplt_ps (a, c), c, a); }; // std::max (a, c)
    auto clamp = [minOf, maxOf] (F v, F lo, F hi) noexcept { return minOf (maxOf (v, lo), hi); };
    const F rate = k4 (sr), zero = _mm_setzero_ps(), one = k4 (1.0f);
    // Falls from 1 to 0 between 0.44 and 0.48 of the sample rate: at 48 kHz, 21120 Hz gives 1,
    // 22080 Hz gives 0.5 and 23040 Hz gives 0. The last mask turns negative values and NaN into 0.
    auto fade = [&] (F f) noexcept { // nyquistFade
        const F v = mul (sub (k4 (0.48f), div (f, rate)), k4 (25.0f));
        return _mm_and_ps (_mm_cmpgt_ps (v, zero), select (_mm_cmplt_ps (v, one), v, one));
    };

    const float detune = p[SoundParam::detune], sweep = p[SoundParam::sweep], cutoff = p[SoundParam::cutoff];
    alignas (16) float m1[W], m2[W], arg1[W], arg2[W], argCut[W], pos[W];
    sineLfo4 (bank.sine(), phase1, m1);
    sineLfo4 (bank.sine(), phase1 + 4, m1 + 4);
    sineLfo4 (bank.sine(), phase2, m2);
    sineLfo4 (bank.sine(), phase2 + 4, m2 + 4);
    for (int h = 0; h < W; h += 4)
    {
        const F a = ld (m1 + h), c = ld (m2 + h), press = ld (pressure + h), mw = ld (wheel + h);
        const F w = minOf (add (mul (mw, k4 (0.48f)), k4 (b.driftAmt)), k4 (1.3f));
        // The exponents are only stored here; the loop after this one takes std::exp2 of each,
        // because a vector approximation would not give the one-voice function's bits.
        _mm_store_ps (arg1 + h, div (sub (mul (mul (w, k4 (7.0f)), a), k4 (detune * 0.5f)), k4 (1200.0f)));
        _mm_store_ps (arg2 + h, div (add (mul (mul (w, k4 (9.0f)), c), k4 (detune * 0.5f)), k4 (1200.0f)));
        const F place = add (add (mul (add (mul (a, k4 (0.63f)), mul (c, k4 (0.25f))), w), k4 (b.specPos)), mul (press, k4 (0.45f)));
        _mm_store_ps (pos + h, clamp (place, zero, k4 (3.0f)));
        _mm_store_ps (argCut + h, add (add (mul (k4 (sweep), a), mul (press, k4 (1.8f))), mul (mw, k4 (0.7f))));
    }

    alignas (16) float e1[W], e2[W], eCut[W];
    for (int l = 0; l < W; ++l)
    {
        // A spare lane holds lane 0's arguments, so copying lane 0's results, ready by then, saves
        // three calls.
        if (l >= count)
        {
            e1[l] = e1[0];
            e2[l] = e2[0];
            eCut[l] = eCut[0];
            continue;
        }
        e1[l] = std::exp2 (arg1[l]);
        e2[l] = std::exp2 (arg2[l]);
        eCut[l] = std::exp2 (argCut[l]);
    }

    const float haloTune = p[SoundParam::haloTune], fmRatio = p[SoundParam::fmRatio], limit = 0.43f * sr;
    const float fmDepth = p[SoundParam::fmDepth], foundation = p[SoundParam::foundation], cloud = p[SoundParam::cloud];
    const float halo = p[SoundParam::halo], air = p[SoundParam::air], wander = p[SoundParam::wander], tide = p[SoundParam::tide];
    alignas (16) float fmax[W], argA1[W], argA2[W];
    alignas (16) float dropFade[W], pmDepth[W], foundationGain[W], cloudGain[W], haloGain[W], upperGain[W], pan[W], voiceGain[W];
    alignas (16) float inc1[W], inc2[W], incF[W], incU[W], incH[W], incM[W];
    alignas (16) int32_t level[W];
    const float levelLimit = 0.46f * sr;
    for (int h = 0; h < W; h += 4)
    {
        const F base = ld (fBase + h);
        const F f1 = mul (base, ld (e1 + h)), f2 = mul (base, ld (e2 + h));
        const F top = maxOf (f1, f2);
        _mm_store_ps (fmax + h, top);
        const F fc = clamp (mul (k4 (cutoff), ld (eCut + h)), k4 (35.0f), k4 (limit));
        const F fs = minOf (mul (k4 (b.strikeRatio), fc), k4 (limit));
        _mm_store_ps (argA1 + h, div (mul (k4 (-twoPi), fc), rate));
        _mm_store_ps (argA2 + h, div (mul (k4 (-twoPi), fs), rate));
        const F fHalo = mul (base, k4 (haloTune)), fm = mul (base, k4 (fmRatio));
        const F c = ld (m2 + h);

        _mm_store_ps (dropFade + h, fade (mul (base, k4 (b.dropRatio))));
        _mm_store_ps (pmDepth + h, mul (k4 (fmDepth * 0.0038f), fade (add (mul (k4 (3.0f), fm), fHalo))));
        _mm_store_ps (foundationGain + h, mul (k4 (foundation * 0.008f), fade (mul (base, k4 (0.5f)))));
        _mm_store_ps (cloudGain + h, mul (k4 (cloud * 0.0067f), fade (top)));
        _mm_store_ps (haloGain + h, mul (k4 (halo * 0.0055f), fade (fHalo)));
        _mm_store_ps (upperGain + h, mul (k4 (0.34f), fade (mul (fHalo, k4 (1.503f)))));
        _mm_store_ps (pan + h, mul (k4 (wander * 0.0026f), c));
        const F swell = sub (one, mul (k4 (tide * 0.0048f), sub (one, c)));
        _mm_store_ps (voiceGain + h, mul (mul (mul (swell, ld (gainOfVoice + h)), k4 (0.26f)), ld (expression + h)));
        _mm_store_ps (inc1 + h, div (f1, rate));
        _mm_store_ps (inc2 + h, div (f2, rate));
        _mm_store_ps (incF + h, div (mul (base, k4 (0.5f)), rate));
        _mm_store_ps (incU + h, div (mul (fHalo, k4 (1.503f)), rate));
        _mm_store_ps (incH + h, div (fHalo, rate));
        _mm_store_ps (incM + h, div (fm, rate));

        // tableLevel: the products grow with j, so the levels passed are the ones counted.
        const F d = add (one, mul (k4 (b.dropRatio - 1.0f), ld (strikeEnv + h)));
        __m128i j = _mm_setzero_si128();
        // A passing comparison is all ones, which is -1 as an integer, so subtracting it counts
        // up. At 48 kHz the limit is 22080: top = 1000 with d = 1 passes at 2000, 4000, 8000 and
        // 16000 and fails at 32000, giving level 4 if the bank has that many.
        for (int step = 0; step < WaveTableBank::numLevels - 1; ++step)
        {
            const F passes = _mm_cmplt_ps (mul (mul (top, k4 ((float) (2 << step))), d), k4 (levelLimit));
            j = _mm_sub_epi32 (j, _mm_castps_si128 (passes));
        }
        _mm_store_si128 (reinterpret_cast<__m128i*> (level + h), j);
    }

    // Does what is left per voice: the table choice, the morph and the two filter exponentials. It
    // returns the lower spectrum's table, from which both output forms derive the upper one by a
    // fixed distance.
    auto setUp = [&] (int l, float& morph, float& a1, float& a2) noexcept -> const float* {
        const int s = std::min ((int) pos[l], 2);
        morph = pos[l] - (float) s;
        a1 = 1.0f - std::exp (argA1[l]);
        a2 = 1.0f - std::exp (argA2[l]);
        return bank.spectrum (s, level[l]);
    };

 #if TESSARY_AVX2_KERNEL
    if (lanes != nullptr)
    {
        VoiceLanes& g = *lanes;
        const float noiseGain = air * 0.007f;
        // The vector steps above ran on all eight lanes, so these values exist for the spare ones
        // too.
        for (int l = 0; l < W; ++l)
        {
            g.dropFade[l] = dropFade[l];
            g.pmDepth[l] = pmDepth[l];
            g.cloudGain[l] = cloudGain[l];
            g.foundationGain[l] = foundationGain[l];
            g.haloGain[l] = haloGain[l];
            g.upperGain[l] = upperGain[l];
            g.noiseGain[l] = noiseGain;
            g.pan[l] = pan[l];
            g.voiceGain[l] = voiceGain[l];
            g.inc1[l] = inc1[l];
            g.inc2[l] = inc2[l];
            g.incF[l] = incF[l];
            g.incU[l] = incU[l];
            g.incH[l] = incH[l];
            g.incM[l] = incM[l];
        }
        for (int l = 0; l < count; ++l)
        {
            float a1, a2;
            // The lanes hold a distance from the start of the bank and not a pointer, and a2 - a1
            // in place of a2, since the kernel needs the span.
            g.spectrumOffset[l] = (int32_t) (setUp (l, g.morph[l], a1, a2) - bank.block());
            g.a1[l] = a1;
            g.aSpan[l] = a2 - a1;
        }
        // setUp ran for the real voices alone. Without these copies a spare lane would read at an
        // unset offset, possibly outside the tables.
        for (int l = count; l < W; ++l)
        {
            g.spectrumOffset[l] = g.spectrumOffset[0];
            g.morph[l] = g.morph[0];
            g.a1[l] = g.a1[0];
            g.aSpan[l] = g.aSpan[0];
        }
        return;
    }
 #else
    (void) lanes;
 #endif

    for (int l = 0; l < count; ++l)
    {
        VoiceCoefficients& k = out[l];
        k.specA = setUp (l, k.morph, k.a1, k.a2);
        // A step of numLevels tables leads to the same level of the next spectrum. setUp caps s at
        // 2, so there is a next one.
        k.specB = k.specA + WaveTableBank::numLevels * WaveTableBank::tableStride;
        k.dropFade = dropFade[l];
        k.pmDepth = pmDepth[l];
        k.foundationGain = foundationGain[l];
        k.cloudGain = cloudGain[l];
        k.haloGain = haloGain[l];
        k.upperGain = upperGain[l];
        k.noiseGain = air * 0.007f;
        k.pan = pan[l];
        k.voiceGain = voiceGain[l];
        k.inc1 = inc1[l];
        k.inc2 = inc2[l];
        k.incF = incF[l];
        k.incU = incU[l];
        k.incH = incH[l];
        k.incM = incM[l];
    }
}
#endif
} // namespace

namespace
{
#if TESSARY_AVX2_KERNEL
// Up to eight voices into the lanes of the eight-lane kernel; spare lanes repeat the first voice
// so that their reads stay inside the tables. Their results are never used.
// The coefficients are already there (voiceCoefficientsGroup).
static_assert (VoiceLanes::spectrumDistance == WaveTableBank::numLevels * WaveTableBank::tableStride);

// The voice's fields from env to residual, as the lanes' rows.
#define TESSARY_ROW(field, row) static_assert (offsetof (Voice, field) == offsetof (Voice, env) + sizeof (float) * VoiceLanes::row)
// A voice is moved as one run of four-byte fields, so each field has to sit at its row's distance
// from env. Reordering Voice or Row alone stops the build here.
TESSARY_ROW (attackRamp, attackRamp);
TESSARY_ROW (bloomRamp, bloomRamp);
TESSARY_ROW (frequency, frequency);
TESSARY_ROW (lfoOffset, lfoOffset);
TESSARY_ROW (prevNoise, prevNoise);
TESSARY_ROW (strikeEnv, strikeEnv);
TESSARY_ROW (bodyEnv, bodyEnv);
TESSARY_ROW (noiseEnv, noiseEnv);
TESSARY_ROW (impactPhase, impactPhase);
TESSARY_ROW (noiseSeed, noiseSeed);
TESSARY_ROW (carrierPhase1, carrierPhase1);
TESSARY_ROW (carrierPhase2, carrierPhase2);
TESSARY_ROW (foundationPhase, foundationPhase);
TESSARY_ROW (haloPhase, haloPhase);
TESSARY_ROW (haloUpperPhase, haloUpperPhase);
// For the two-element fields the left element is checked; the right one follows it in the array.
TESSARY_ROW (lowpass1, lowpass1L);
TESSARY_ROW (lowpass2, lowpass2L);
TESSARY_ROW (lastOut, lastOutL);
TESSARY_ROW (residual, residualL);
#undef TESSARY_ROW
// The transposes take four rows a turn, so the row count, 24 here, must divide by 4.
static_assert (VoiceLanes::residualR + 1 == VoiceLanes::rows && VoiceLanes::rows % 4 == 0);

// The run includes the integer noiseSeed, so these rows are for copying bits and not for
// arithmetic.
inline const float* voiceRows (const Voice& v) noexcept
{
    return reinterpret_cast<const float*> (reinterpret_cast<const unsigned char*> (&v) + offsetof (Voice, env));
}

inline float* voiceRows (Voice& v) noexcept
{
    return reinterpret_cast<float*> (reinterpret_cast<unsigned char*> (&v) + offsetof (Voice, env));
}

// Fills the carried state and the shared values only. voiceCoefficientsGroup must have been given
// the same lanes, with the voices in the same order, or state and coefficients would belong to
// different voices.
void fillLanes (VoiceLanes& g, Voice* const* voice, int count, const VoiceBlockSetup& b, float residualDecay) noexcept
{
    // Four voices by four fields a turn.
    for (int l = 0; l < VoiceLanes::width; l += 4)
    {
        const float* from[4];
        for (int q = 0; q < 4; ++q)
            from[q] = voiceRows (*voice[l + q < count ? l + q : 0]);
        for (int r = 0; r < VoiceLanes::rows; r += 4)
        {
            // Unaligned loads, as a row inside a Voice need not start on a 16-byte boundary. After
            // the transpose, a holds field r of four voices, which is one half of row r.
            __m128 a = _mm_loadu_ps (from[0] + r), c = _mm_loadu_ps (from[1] + r);
            __m128 d = _mm_loadu_ps (from[2] + r), e = _mm_loadu_ps (from[3] + r);
            _MM_TRANSPOSE4_PS (a, c, d, e);
            _mm_store_ps (g.state[r] + l, a);
            _mm_store_ps (g.state[r + 1] + l, c);
            _mm_store_ps (g.state[r + 2] + l, d);
            _mm_store_ps (g.state[r + 3] + l, e);
        }
    }
    // -1 sets all bits, which makes the value usable as a lane mask.
    for (int l = 0; l < VoiceLanes::width; ++l)
        g.releasing[l] = voice[l < count ? l : 0]->releasing ? -1 : 0;
    g.relCoef = b.relCoef;
    g.attackInc = b.attackInc;
    g.bloomInc = b.bloomInc;
    g.strikeCoef = b.strikeCoef;
    g.noiseCoef = b.noiseCoef;
    g.bodyCoef = b.bodyCoef;
    g.hold = b.hold;
    g.dropMinus1 = b.dropRatio - 1.0f;
    g.residualDecay = residualDecay;
    g.sine = WaveTableBank::bank().sine();
    g.spectra = WaveTableBank::bank().block();
}

// The lanes' state back into the voices.
void drainLanes (const VoiceLanes& g, Voice* const* voice, int count) noexcept
{
    // With count 5 the second turn still transposes four lanes but writes voice 4 alone. The inner
    // test has to stop at count, because the batch entries after it do not belong to this group.
    for (int l = 0; l < count; l += 4)
    {
        for (int r = 0; r < VoiceLanes::rows; r += 4)
        {
            __m128 a = _mm_load_ps (g.state[r] + l), c = _mm_load_ps (g.state[r + 1] + l);
            __m128 d = _mm_load_ps (g.state[r + 2] + l), e = _mm_load_ps (g.state[r + 3] + l);
            _MM_TRANSPOSE4_PS (a, c, d, e);
            const __m128 fields[4] = { a, c, d, e };
            for (int q = 0; q < 4 && l + q < count; ++q)
                _mm_storeu_ps (voiceRows (*voice[l + q]) + r, fields[q]);
        }
    }
}
#endif
} // namespace

// 2^(bend / 6) of a channel; the bend glides only for a while after each move of the wheel.
float SoundEngine::bendRatio (int channel) noexcept
{
    // The last ratio is kept per channel, so the exponential runs only when bend has changed. A
    // bend of 1 gives 2^(1/6), about 1.122, which is two semitones up.
    const float bend = channelSmoothed[channel].bend;
    if (! (bend == bendRatioOf[channel]))
    {
        bendRatioOf[channel] = bend;
        bendRatioValue[channel] = std::exp2 (bend / 6.0f);
    }
    return bendRatioValue[channel];
}

// Adds n samples to both buffers. n must fit the PairBlock arrays and, for the eight-lane kernel,
// VoiceLanes::maxSamples. Each path takes the voices in pool order, because the order of
// floating-point additions affects the sum.
void SoundEngine::renderVoices (const VoiceBlockSetup& b, float* left, float* right, int n) noexcept
{
    // Every path reads each voice's controls from here, so that they agree bit for bit.
    updateVoiceControls (n);
#if TESSARY_SSE2
    if (! scalarVoiceLoop && VoiceKernels::current() != VoiceKernels::Path::portable)
    {
        // Oscillators four voices at a time, then the filters two at a time, all in pool order.
        alignas (16) PairBlock pairs[2];
        // Room for the largest group. count is shared by the lambdas below, and each flush sets it
        // back to 0 so that the next group starts afresh.
        Voice* batch[8];
        VoiceCoefficients coefficients[8];
        int count = 0;
        auto flushFour = [&] {
            if (count == 1) // a lone voice would leave three lanes idle
            {
                if (batch[0]->releasing)
                    oscillatorPass<true> (*batch[0], b, coefficients[0], pairs[0], 0, n);
                else
                    oscillatorPass<false> (*batch[0], b, coefficients[0], pairs[0], 0, n);
            }
            else
            {
                oscillatorPassBatch (batch, coefficients, count, b, pairs, n);
            }
            // The later batch entries are passed on only when count says they are set; with one or
            // two voices the second pair block is left out altogether.
            filterPass (pairs[0], *batch[0], count > 1 ? batch[1] : nullptr, residualDecay, left, right, n);
            if (count > 2)
                filterPass (pairs[1], *batch[2], count > 3 ? batch[3] : nullptr, residualDecay, left, right, n);
            count = 0;
        };
 #if TESSARY_AVX2_KERNEL
        // Eight voices a group where the processor allows; a group of four or fewer is cheaper in four lanes.
        const int groupSize = VoiceKernels::current() == VoiceKernels::Path::avx2 ? 8 : 4;
        alignas (32) VoiceLanes lanes;
        // Groups of more than four voices go to the eight-lane kernel (see flush).
        auto eightLanes = [&] (int voicesInGroup) noexcept { return groupSize == 8 && voicesInGroup > 4 ? &lanes : nullptr; };
        // Splits at the same count as eightLanes, and must keep doing so: that choice decides
        // whether the coefficients were written to lanes or to the coefficients array, and the
        // other one would be stale or unset.
        auto flush = [&] {
            if (count <= 4)
            {
                flushFour();
                return;
            }
            // The coefficients are in the lanes already; the state goes in, the kernel advances it
            // and adds the output, and the state comes back out.
            fillLanes (lanes, batch, count, b, residualDecay);
            renderVoiceLanesAvx2 (lanes, count, left, right, n);
            drainLanes (lanes, batch, count);
            count = 0;
        };
 #else
        const int groupSize = 4;
        auto& flush = flushFour;
        auto eightLanes = [] (int) noexcept -> VoiceLanes* { return nullptr; };
 #endif
        auto setUpAndFlush = [&] {
            const ChannelState* controls[8];
            float ratios[8];
            for (int l = 0; l < count; ++l)
            {
                // batch points into the voices array, so the difference is the pool index that the
                // control arrays use.
                const auto index = batch[l] - voices;
                controls[l] = &voiceControls[index];
                ratios[l] = voiceBendRatios[index];
            }
            // Has to come before the flush, since it reads strikeEnv, which the oscillator passes
            // then advance.
            voiceCoefficientsGroup (batch, count, b, current, controls, ratios, sampleRate, orbitPhase, tidePhase,
                                    coefficients, eightLanes (count));
            flush();
        };
        for (auto& v : voices)
        {
            if (! v.active)
                continue;
            batch[count++] = &v;
            if (count == groupSize)
                setUpAndFlush();
        }
        // The last group may be partial: 11 voices in groups of 8 leave 3, which go through the
        // four-lane passes.
        if (count > 0)
            setUpAndFlush();
    }
    else
#endif
    {
        for (int i = 0; i < numVoices; ++i)
        {
            Voice& v = voices[i];
            if (! v.active)
                continue;
            const VoiceCoefficients k = voiceCoefficients (v, b, current, voiceControls[i], voiceBendRatios[i], sampleRate, orbitPhase, tidePhase);
            if (v.releasing)
                renderLoop<true> (v, b, k, residualDecay, left, right, n);
            else
                renderLoop<false> (v, b, k, residualDecay, left, right, n);
        }
    }

    // Voices are freed after rendering, so the tail's last samples are heard. releasing is tested
    // because a note that has just begun has a tiny env as well. The threshold is 80 dB down,
    // reached about 1.33 fall times after a release from full level.
    for (auto& v : voices)
        if (v.active && v.releasing && v.env < 0.0001f)
            freeVoice (v);
}
