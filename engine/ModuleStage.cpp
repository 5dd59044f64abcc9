/*
 * Runs saturation, chorus, flanger and hall, in that order, in place on a stereo buffer. process()
 * turns the parameters into Coefficients, clears modules just switched off and picks a
 * processSamples instantiation, which feeds processRun runs of at most maxRun samples; processHall
 * then takes the whole block. processRun computes a run's modulated delays first, then passes the
 * run through one module after another. Delay lines, phases and filter memories carry over between
 * runs and calls. prepare() has to come first, since process() returns at once while the sine
 * table is null.
 */
#include "engine/ModuleStage.h"

#include "engine/WaveTableBank.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#if defined(__SSE2__) || defined(_M_X64)
 #include <emmintrin.h>
#endif

namespace
{
// Compared with mixes already scaled from percent to 0..1, so 0.00001 here is 0.001 %.
constexpr float offThreshold = 0.00001f;

// v / sqrt (v * v + 1) in four lanes.
inline void curvePoints (const float* u, float* q) noexcept
{
#if defined(__SSE2__) || defined(_M_X64)
    // All four lanes are loaded before any is stored, so u and q may be the same array, as they
    // are in processRun. Neither needs alignment.
    const __m128 v = _mm_loadu_ps (u);
    _mm_storeu_ps (q, _mm_div_ps (v, _mm_sqrt_ps (_mm_add_ps (_mm_mul_ps (v, v), _mm_set1_ps (1.0f)))));
#else
    for (int j = 0; j < 4; ++j)
        q[j] = u[j] / std::sqrt (u[j] * u[j] + 1.0f);
#endif
}

#if defined(__SSE2__) || defined(_M_X64)
 #define MODULES_SSE2 1
// Four DelayLine reads at once, lanes 0-1 from line a and lanes 2-3 from line b (both of the
// given size), lane l at write position at[l]: DelayLine::read's arithmetic lane by lane. Returns
// false, reading nothing, when a lane's newer point is slot 0, whose older neighbour is the last slot.
inline bool readLanes (const float* a, const float* b, int size, __m128i at, __m128 delay, __m128& out) noexcept
{
    // Truncation splits the delay into whole samples t and fraction f. With at = 5, delay = 10.25
    // and size = 100, t is 10 and the slot is 5 - 10 = -5, which the masked add turns into 95; the
    // result is then slot 95 plus a quarter of the way towards slot 94. A single add is enough
    // only while t does not exceed at + size.
    const __m128i t = _mm_cvttps_epi32 (delay);
    const __m128 f = _mm_sub_ps (delay, _mm_cvtepi32_ps (t));
    __m128i i = _mm_sub_epi32 (at, t);
    i = _mm_add_epi32 (i, _mm_and_si128 (_mm_cmplt_epi32 (i, _mm_setzero_si128()), _mm_set1_epi32 (size)));
    if (_mm_movemask_epi8 (_mm_cmpeq_epi32 (i, _mm_setzero_si128())) != 0)
        return false;
    alignas (16) int32_t k[4];
    _mm_store_si128 (reinterpret_cast<__m128i*> (k), i);
    auto pair = [] (const float* p, const float* q) noexcept {
        return _mm_loadh_pi (_mm_loadl_pi (_mm_setzero_ps(), reinterpret_cast<const __m64*> (p)), reinterpret_cast<const __m64*> (q));
    };
    // Each pair loads two adjacent floats, the older at k - 1 and the newer at k, which is why
    // slot 0 was turned away above: its k - 1 lies before the buffer. The two shuffles then gather
    // the even positions as older and the odd ones as newer.
    const __m128 first = pair (a + k[0] - 1, a + k[1] - 1), second = pair (b + k[2] - 1, b + k[3] - 1);
    const __m128 older = _mm_shuffle_ps (first, second, _MM_SHUFFLE (2, 0, 2, 0));
    const __m128 newer = _mm_shuffle_ps (first, second, _MM_SHUFFLE (3, 1, 3, 1));
    out = _mm_add_ps (newer, _mm_mul_ps (_mm_sub_ps (older, newer), f));
    return true;
}

// x[i] + (wet[i] - x[i]) * mix * scale over n samples, four at a time.
inline void blend (float* x, const float* wet, float mix, float scale, int n) noexcept
{
    int i = 0;
    const __m128 m = _mm_set1_ps (mix), g = _mm_set1_ps (scale);
    for (; i + 4 <= n; i += 4)
    {
        const __m128 v = _mm_loadu_ps (x + i);
        _mm_storeu_ps (x + i, _mm_add_ps (v, _mm_mul_ps (_mm_mul_ps (_mm_sub_ps (_mm_loadu_ps (wet + i), v), m), g)));
    }
    // The remaining one to three samples use the same order of operations as the vector loop, so a
    // sample's result does not depend on where it falls in the run.
    for (; i < n; ++i)
        x[i] = x[i] + (wet[i] - x[i]) * mix * scale;
}
#else
 #define MODULES_SSE2 0
#endif

// Identity inside the range; keeps the modulated reads inside their lines whatever arrives.
float clampRange (float v, float lo, float hi) noexcept
{
    // A NaN fails v > lo and comes out as lo, so a broken parameter still gives a usable delay.
    return v > lo ? (v < hi ? v : hi) : lo;
}
} // namespace

// Sizes the lines for the longest delay processRun can ask of them. With a unit sine the chorus
// reaches 28 + 10 = 38 ms against 52 ms of line, and the flanger 9.45 ms plus one sample against
// 21 ms. Raising a depth limit or a base delay in process() means checking these lengths too.
void ModuleStage::prepare (float rate)
{
    sampleRate = rate;
    sine = WaveTableBank::bank().sine();
    for (auto& line : chorusLine)
        line.setSize (5 + (int) (0.052f * sampleRate));
    for (auto& line : flangerLine)
        line.setSize (5 + (int) (0.021f * sampleRate));
    hall.setSampleRate ((double) sampleRate);
    reset();
}

void ModuleStage::reset() noexcept
{
    // With the flags down and all state cleared below, the next process() sees no module switching
    // off and has nothing left to clear.
    satOn = chorusOn = flangerOn = hallOn = false;
    for (int c = 0; c < 2; ++c)
    {
        satTone[c] = 0.0f;
        satPrev[c] = 0.0f;
        chorusLine[c].clear();
        flangerLine[c].clear();
    }
    chorusPhase = 0.0f;
    flangerPhase = 0.0f;
    hall.reset();
}

void ModuleStage::process (float* left, float* right, int n, const SoundParams& p) noexcept
{
    if (sine == nullptr)
        return;

    Coefficients k;
    k.satMix = p[SoundParam::satMix] * 0.01f;
    k.chorusMix = p[SoundParam::chorusMix] * 0.01f;
    k.flangerMix = p[SoundParam::flangerMix] * 0.01f;

    // These three checks compare the flags of the previous call with the new mixes, so they have
    // to run before the flags are updated below. Clearing happens once, on the call where a module
    // goes from on to off, and not on every call while it stays off.
    if (chorusOn && k.chorusMix <= offThreshold)
        for (auto& line : chorusLine)
            line.clear();
    if (flangerOn && k.flangerMix <= offThreshold)
        for (auto& line : flangerLine)
            line.clear();
    if (satOn && k.satMix <= offThreshold)
        for (int c = 0; c < 2; ++c)
            satTone[c] = satPrev[c] = 0.0f;

    chorusOn = k.chorusMix > offThreshold;
    flangerOn = k.flangerMix > offThreshold;
    satOn = k.satMix > offThreshold;

    if (satOn || chorusOn || flangerOn)
    {
        const float sr = sampleRate;
        // Treats the parameter as decibels: 6.0206 dB doubles the gain, so 12.0412 gives a drive
        // of 4 and a comp of 1 / sqrt (4) = 0.5, which takes back part of the added level.
        k.drive = std::exp2 (p[SoundParam::satDrive] / 6.0206f);
        k.bias = p[SoundParam::satBias] * 0.009f;
        k.comp = 1.0f / std::sqrt (k.drive);
        // One-pole low-pass coefficient for a cutoff in Hz. At 1000 Hz and 48 kHz it is 1 - exp
        // (-0.1309), about 0.123.
        k.toneCoef = 1.0f - std::exp (-6.2831855f * p[SoundParam::satTone] / sr);
        // The curve's value at the bias itself. Subtracting it after shaping makes silence map to
        // silence; without it any bias would leave a constant offset in the output.
        k.biasOffset = k.bias / std::sqrt (k.bias * k.bias + 1.0f);

        // Milliseconds to samples: a depth of 10 at 48 kHz is 480 samples either side of the base
        // delay. The clamp keeps the shorter tap at 17 - 10 = 7 ms or more.
        k.chorusDepth = clampRange (p[SoundParam::chorusDepth], 0.0f, 10.0f) * 0.001f * sr;
        k.chorusSpread = p[SoundParam::chorusSpread] / 360.0f;
        k.chorusBaseA = 0.028f * sr;
        k.chorusBaseB = 0.017f * sr;
        k.chorusInc = p[SoundParam::chorusRate] / sr;

        k.flangerDepth = clampRange (p[SoundParam::flangerDepth], 0.0f, 9.0f);
        k.flangerFeedback = p[SoundParam::flangerFeedback];
        k.flangerInc = p[SoundParam::flangerRate] / sr;

        // One loop per combination, so the per-sample path carries no module switches.
        const int mask = (satOn ? 1 : 0) | (chorusOn ? 2 : 0) | (flangerOn ? 4 : 0);
        // Bit 0 is saturation, bit 1 chorus, bit 2 flanger. Mask 0 cannot arrive here because of
        // the enclosing test, so default stands for 7, all three on.
        switch (mask)
        {
            case 1: processSamples<true, false, false> (left, right, n, k); break;
            case 2: processSamples<false, true, false> (left, right, n, k); break;
            case 3: processSamples<true, true, false> (left, right, n, k); break;
            case 4: processSamples<false, false, true> (left, right, n, k); break;
            case 5: processSamples<true, false, true> (left, right, n, k); break;
            case 6: processSamples<false, true, true> (left, right, n, k); break;
            default: processSamples<true, true, true> (left, right, n, k); break;
        }
    }

    // Called even when the other three modules are off, because processHall does its own switching
    // and has to notice when its mix drops to zero.
    processHall (left, right, n, p);
}

template <bool sat, bool chorus, bool flanger>
void ModuleStage::processSamples (float* left, float* right, int n, const Coefficients& k) noexcept
{
    for (int done = 0; done < n;)
    {
        // processRun keeps its work in arrays of maxRun entries, so no run may be longer. A block
        // of 70 samples goes through as 32, 32 and 6.
        const int m = std::min (n - done, maxRun);
        processRun<sat, chorus, flanger> (left + done, right + done, m, k);
        done += m;
    }
}

template <bool sat, bool chorus, bool flanger>
void ModuleStage::processRun (float* left, float* right, int n, const Coefficients& k) noexcept
{
    const float sr = sampleRate;
    const float* sineTable = sine;
    // The saturation memories are worked on as local copies and written back at the end of the
    // run, in the sat instantiations only.
    float tone[2] = { satTone[0], satTone[1] };
    float prev[2] = { satPrev[0], satPrev[1] };
    const float chorusOffset[2] = { 0.0f, k.chorusSpread };
    const float flangerOffset[2] = { 0.0f, 0.22f };
    float* const buffers[2] = { left, right };

    // The modulation depends on nothing but the phases, so its delays for the whole run come
    // first, four sine reads at a time: [left A, left B, right A, right B] for the chorus.
    alignas (16) float chorusDelay[maxRun][4];
    // Rows of two floats in a 16-byte aligned array put every even row on a 16-byte boundary,
    // which the aligned store into d below relies on.
    alignas (16) float flangerDelay[maxRun][2];
    {
        float cPhase = chorusPhase;
        float fPhase = flangerPhase;
        for (int i = 0; i < n; ++i)
        {
            if constexpr (chorus)
            {
#if MODULES_SSE2
                // Lanes 1 and 3 add 0, which changes no sine read.
                const __m128 side = _mm_add_ps (_mm_setr_ps (chorusOffset[0], chorusOffset[0], chorusOffset[1], chorusOffset[1]),
                                                _mm_set1_ps (cPhase));
                alignas (16) float ph[4], s4[4];
                _mm_store_ps (ph, _mm_add_ps (side, _mm_setr_ps (0.37f, 0.0f, 0.37f, 0.0f)));
                sineLfo4 (sineTable, ph, s4);
                // Each delay is base + sine * depth in samples. At 48 kHz with a depth of 480, tap
                // A swings around 1344 between 864 and 1824, and tap B around 816 between 336 and
                // 1296.
                _mm_store_ps (chorusDelay[i], _mm_add_ps (_mm_mul_ps (_mm_load_ps (s4), _mm_set1_ps (k.chorusDepth)),
                                                          _mm_setr_ps (k.chorusBaseA, k.chorusBaseB, k.chorusBaseA, k.chorusBaseB)));
#else
                const float phL = chorusOffset[0] + cPhase, phR = chorusOffset[1] + cPhase;
                const float ph[4] = { phL + 0.37f, phL, phR + 0.37f, phR };
                float s4[4];
                sineLfo4 (sineTable, ph, s4);
                chorusDelay[i][0] = s4[0] * k.chorusDepth + k.chorusBaseA;
                chorusDelay[i][1] = s4[1] * k.chorusDepth + k.chorusBaseB;
                chorusDelay[i][2] = s4[2] * k.chorusDepth + k.chorusBaseA;
                chorusDelay[i][3] = s4[3] * k.chorusDepth + k.chorusBaseB;
#endif
            }
            if constexpr (flanger)
                for (int c = 0; c < 2; ++c)
                    flangerDelay[i][c] = flangerOffset[c] + fPhase; // the phase, for now
            // Both phases advance in every instantiation, so the phase of a module that is off
            // keeps moving while another one runs.
            cPhase = advancePhase (cPhase, k.chorusInc);
            fPhase = advancePhase (fPhase, k.flangerInc);
        }
        // The phases for the whole run are stored back here, before any audio is touched; the
        // module passes below use only the delay arrays.
        chorusPhase = cPhase;
        flangerPhase = fPhase;

        if constexpr (flanger)
        {
            // Two samples of both channels a turn.
            for (int i = 0; i < n; i += 2)
            {
                // d spans two rows: d[0] and d[1] are left and right of sample i, d[2] and d[3]
                // those of sample i + 1.
                float* const d = flangerDelay[i];
                const int lanes = i + 1 < n ? 4 : 2;
                // When n is odd the last turn has one row only. Its two phases are repeated in the
                // upper lanes so that sineLfo4 gets four valid inputs, and the row after the run
                // is neither read nor written. With n = 5 the turns start at 0, 2 and 4, the last
                // one with two lanes.
                float ph[4] = { d[0], d[1], d[0], d[1] };
                for (int j = 2; j < lanes; ++j)
                    ph[j] = d[j];
                alignas (16) float s4[4];
                sineLfo4 (sineTable, ph, s4);
#if MODULES_SSE2
                if (lanes == 4)
                {
                    // Maps the sine from -1..1 to a delay of 0.45 ms up to 0.45 ms + depth, plus
                    // one sample. With a depth of 4 at 48 kHz that is 22.6 to 214.6 samples. The
                    // fixed part keeps the whole-sample delay at 1 or more, which flangerRunAtOnce
                    // needs in order to advance. The scalar loop below computes the same for a
                    // lone last sample.
                    const __m128 v = _mm_mul_ps (_mm_mul_ps (_mm_add_ps (_mm_load_ps (s4), _mm_set1_ps (1.0f)), _mm_set1_ps (k.flangerDepth)),
                                                 _mm_set1_ps (0.0005f));
                    _mm_store_ps (d, _mm_add_ps (_mm_mul_ps (_mm_add_ps (v, _mm_set1_ps (0.00045f)), _mm_set1_ps (sr)), _mm_set1_ps (1.0f)));
                    continue;
                }
#endif
                for (int j = 0; j < lanes; ++j)
                    d[j] = ((s4[j] + 1.0f) * k.flangerDepth * 0.0005f + 0.00045f) * sr + 1.0f;
            }
        }
    }

    // Module after module over the run, each channel's samples in order: every module sees the
    // same samples as sample-by-sample processing, and each pass is short enough for the processor
    // to overlap consecutive samples.
    if constexpr (sat)
    {
#if MODULES_SSE2
        // Four samples a turn; only the tone filters run sample by sample, both channels side by side.
        alignas (16) float shaped[2][maxRun];
        for (int c = 0; c < 2; ++c)
        {
            float* x = buffers[c];
            alignas (16) float d[maxRun + 4]; // d[3] holds the previous run's last drive sample
            float* const s = shaped[c];
            // Drive sample i sits at d[4 + i], so the sample before it is at d[3 + i] even for i =
            // 0. The scalar tail uses this to find its predecessor whether that came from the
            // vector loop or from the previous run.
            d[3] = prev[c];
            int i = 0;
            const __m128 drive = _mm_set1_ps (k.drive), bias = _mm_set1_ps (k.bias), half = _mm_set1_ps (0.5f);
            const __m128 one = _mm_set1_ps (1.0f), offset = _mm_set1_ps (k.biasOffset), comp = _mm_set1_ps (k.comp);
            auto curve = [one] (__m128 v) noexcept { return _mm_div_ps (v, _mm_sqrt_ps (_mm_add_ps (_mm_mul_ps (v, v), one))); };
            __m128 last = _mm_set1_ps (prev[c]); // lane 3: the drive sample before
            for (; i + 4 <= n; i += 4)
            {
                const __m128 dv = _mm_mul_ps (drive, _mm_loadu_ps (x + i));
                _mm_store_ps (d + 4 + i, dv);
                // [last 3, dv 0, dv 1, dv 2] in registers: a load across the two stores would stall.
                const __m128 t = _mm_shuffle_ps (last, dv, _MM_SHUFFLE (0, 0, 3, 3));
                const __m128 before = _mm_shuffle_ps (t, dv, _MM_SHUFFLE (2, 1, 2, 0));
                last = dv;
                const __m128 m = _mm_mul_ps (_mm_add_ps (dv, before), half);
                // Shapes two points per input sample, the sample itself and the midpoint between
                // it and its predecessor, and averages them. With drive 1, no bias, a previous
                // sample of 0 and a new one of 1, the curve gives 0.707 at 1 and 0.447 at 0.5, so
                // the result is 0.577.
                const __m128 q = _mm_add_ps (curve (_mm_add_ps (dv, bias)), curve (_mm_add_ps (m, bias)));
                _mm_store_ps (s + i, _mm_mul_ps (_mm_sub_ps (_mm_mul_ps (q, half), offset), comp));
            }
            for (; i < n; ++i)
            {
                const float dv = k.drive * x[i];
                d[4 + i] = dv;
                const float m = (dv + d[3 + i]) * 0.5f;
                const float u1 = dv + k.bias, u2 = m + k.bias;
                const float q = u1 / std::sqrt (u1 * u1 + 1.0f) + u2 / std::sqrt (u2 * u2 + 1.0f);
                s[i] = (q * 0.5f - k.biasOffset) * k.comp;
            }
            // The last drive sample of the run; for n = 0 this is d[3], the value it started with.
            prev[c] = d[3 + n];
        }
        float tl = tone[0], tr = tone[1];
        for (int j = 0; j < n; ++j)
        {
            // Each output depends on the one before it, so this filter cannot be spread over four
            // samples in the way the shaping is. It works on shaped and leaves the buffers dry for
            // the blend that follows.
            tl += (shaped[0][j] - tl) * k.toneCoef;
            tr += (shaped[1][j] - tr) * k.toneCoef;
            shaped[0][j] = tl;
            shaped[1][j] = tr;
        }
        tone[0] = tl;
        tone[1] = tr;
        for (int c = 0; c < 2; ++c)
            blend (buffers[c], shaped[c], k.satMix, 1.0f, n); // times 1 changes no bit
#else
        // The curve points u / sqrt (u * u + 1) of u1 and u2 for both channels, four at a time.
        // Square root and division are exactly rounded, so the lanes give the scalar bits.
        alignas (16) float u[maxRun][4];
        for (int c = 0; c < 2; ++c)
        {
            const float* x = buffers[c];
            float p = prev[c];
            for (int i = 0; i < n; ++i)
            {
                const float d = k.drive * x[i];
                const float m = (d + p) * 0.5f;
                p = d;
                // Columns 0 and 1 hold the left channel's sample and midpoint, columns 2 and 3 the
                // right channel's, so one curvePoints call shapes both channels of a sample.
                u[i][2 * c] = d + k.bias;
                u[i][2 * c + 1] = m + k.bias;
            }
            prev[c] = p;
        }
        for (int i = 0; i < n; ++i)
            curvePoints (u[i], u[i]);
        for (int c = 0; c < 2; ++c)
        {
            float* x = buffers[c];
            float t = tone[c];
            for (int i = 0; i < n; ++i)
            {
                const float s = ((u[i][2 * c] + u[i][2 * c + 1]) * 0.5f - k.biasOffset) * k.comp;
                t += (s - t) * k.toneCoef;
                x[i] = x[i] + (t - x[i]) * k.satMix;
            }
            tone[c] = t;
        }
#endif
    }

    if constexpr (chorus)
    {
#if MODULES_SSE2
        // A true result also means that both lines have the same size and write position, so one
        // index serves both in the loop below.
        if (chorusRunAtOnce (chorusDelay, n))
        {
            // Every tap reaches back beyond the run, so the run's reads come first, then its writes.
            const DelayLine& lineL = chorusLine[0];
            const DelayLine& lineR = chorusLine[1];
            const int size = lineL.getSize();
            const float* const bl = lineL.data();
            const float* const br = lineR.data();
            int at = lineL.getWritePosition();
            alignas (16) float wet[2][maxRun];
            const __m128 weights = _mm_setr_ps (0.45f, 0.55f, 0.45f, 0.55f);
            for (int i = 0; i < n; ++i)
            {
                const float* d = chorusDelay[i];
                __m128 taps;
                // When a lane lands on slot 0 the whole group is read again through readAhead.
                // Nothing has been written yet, so i tells it how far the write position would
                // have moved by this sample.
                if (! readLanes (bl, br, size, _mm_set1_epi32 (at), _mm_load_ps (d), taps))
                    taps = _mm_setr_ps (lineL.readAhead (d[0], i), lineL.readAhead (d[1], i), lineR.readAhead (d[2], i),
                                        lineR.readAhead (d[3], i));
                // tapB * 0.55 + tapA * 0.45 of each channel
                const __m128 w = _mm_mul_ps (taps, weights);
                // The shuffle swaps neighbours within each channel, so lane 0 becomes left A +
                // left B and lane 2 right A + right B; movehl below brings lane 2 down for the
                // right channel.
                const __m128 sum = _mm_add_ps (w, _mm_shuffle_ps (w, w, _MM_SHUFFLE (2, 3, 0, 1)));
                wet[0][i] = _mm_cvtss_f32 (sum);
                wet[1][i] = _mm_cvtss_f32 (_mm_movehl_ps (sum, sum));
                if (++at == size)
                    at = 0;
            }
            for (int c = 0; c < 2; ++c)
            {
                // The line has to take the samples before blend overwrites them with the mix.
                // Otherwise chorus output would go back into the line and turn into feedback.
                chorusLine[c].writeBlock (buffers[c], n);
                blend (buffers[c], wet[c], k.chorusMix, 0.72f, n);
            }
        }
        else
#endif
        for (int c = 0; c < 2; ++c)
        {
            float* x = buffers[c];
            DelayLine& line = chorusLine[c];
            for (int i = 0; i < n; ++i)
            {
                const float tapA = line.read (chorusDelay[i][2 * c]);
                const float tapB = line.read (chorusDelay[i][2 * c + 1]);
                line.write (x[i]);
                // The factor 0.72 limits the wet share: even at full mix, 28 % of the input stays.
                x[i] = x[i] + ((tapB * 0.55f + tapA * 0.45f) - x[i]) * k.chorusMix * 0.72f;
            }
        }
    }

    if constexpr (flanger)
    {
#if MODULES_SSE2
        // Sizes above 64 let flangerRunAtOnce wrap a position with a single subtraction, since a
        // piece of at most 32 samples passes the end of the line once at most.
        if (flangerLine[0].getSize() > 2 * maxRun)
        {
            for (int c = 0; c < 2; ++c)
                flangerRunAtOnce (buffers[c], flangerLine[c], flangerDelay, c, n, k);
        }
        else
#endif
        for (int c = 0; c < 2; ++c)
        {
            float* x = buffers[c];
            DelayLine& line = flangerLine[c];
            for (int i = 0; i < n; ++i)
            {
                const float y = line.read (flangerDelay[i][c]);
                // Feedback is in percent: 50 returns half of the delayed sample to the line. The
                // line gets the input plus feedback, never the mixed output.
                line.write (x[i] + y * k.flangerFeedback * 0.01f);
                x[i] = x[i] + (y - x[i]) * k.flangerMix * 0.54f;
            }
        }
    }

    if constexpr (sat)
    {
        for (int c = 0; c < 2; ++c)
        {
            satTone[c] = tone[c];
            satPrev[c] = prev[c];
        }
    }
}

#if MODULES_SSE2
bool ModuleStage::chorusRunAtOnce (const float (*delay)[4], int n) const noexcept
{
    // The lane reader uses a single size and position for both lines, so any difference sends the
    // run to the sample-by-sample loop.
    if (chorusLine[0].getSize() != chorusLine[1].getSize() || chorusLine[0].getWritePosition() != chorusLine[1].getWritePosition())
        return false;
    // (int) delay >= n for every tap: no read reaches a sample the run writes.
    __m128 least = _mm_set1_ps (3.0e38f);
    for (int i = 0; i < n; ++i)
        least = _mm_min_ps (least, _mm_load_ps (delay[i]));
    return _mm_movemask_ps (_mm_cmplt_ps (least, _mm_set1_ps ((float) n))) == 0;
}

void ModuleStage::flangerRunAtOnce (float* x, DelayLine& line, const float (*delay)[2], int c, int n, const Coefficients& k) noexcept
{
    // In pieces whose reads reach back beyond the piece: the reads, then the writes.
    const int size = line.getSize();
    const float* const b = line.data();
    alignas (16) float y[maxRun], w[maxRun];
    for (int done = 0; done < n;)
    {
        int m = 0;
        // Sample m of a piece may join only if its whole-sample delay exceeds m, because it then
        // reads a slot written before the piece began. With delays near 22.6 the first piece of a
        // 32-sample run takes 22 samples and a second one the other 10. A piece of length 0 would
        // keep the outer loop from ending, so delays have to stay at 1 or more.
        while (done + m < n && (int) delay[done + m][c] > m)
            ++m;
        const int start = line.getWritePosition();
        int r = 0;
        for (; r + 4 <= m; r += 4)
        {
            __m128i at = _mm_add_epi32 (_mm_set1_epi32 (start + r), _mm_setr_epi32 (0, 1, 2, 3));
            // Positions past the end wrap to the start: with size 173 and start + r = 171 the
            // lanes become 171, 172, 0 and 1.
            at = _mm_sub_epi32 (at, _mm_and_si128 (_mm_cmpgt_epi32 (at, _mm_set1_epi32 (size - 1)), _mm_set1_epi32 (size)));
            const float* d = delay[done + r] + c;
            // Rows hold left and right side by side, so one channel's successive samples are two
            // floats apart.
            const __m128 dv = _mm_setr_ps (d[0], d[2], d[4], d[6]);
            __m128 v;
            if (readLanes (b, b, size, at, dv, v))
                _mm_store_ps (y + r, v);
            else
                for (int j = 0; j < 4; ++j)
                    y[r + j] = line.readAhead (d[2 * j], r + j);
        }
        for (; r < m; ++r)
            y[r] = line.readAhead (delay[done + r][c], r);

        float* const xs = x + done;
        // The values for the line are computed from the dry input before blend replaces it. The
        // next piece can then read what writeBlock stores here, which is how feedback shorter than
        // a run still works.
        for (int i = 0; i < m; ++i)
            w[i] = xs[i] + y[i] * k.flangerFeedback * 0.01f;
        line.writeBlock (w, m);
        blend (xs, y, k.flangerMix, 0.54f, m);
        done += m;
    }
}
#endif

void ModuleStage::processHall (float* left, float* right, int n, const SoundParams& p) noexcept
{
    const float hallMix = p[SoundParam::roomMix] * 0.01f;
    if (hallMix <= offThreshold)
    {
        // Resets once, on the call where the hall switches off. The buffers then pass through
        // untouched.
        if (hallOn)
            hall.reset();
        hallOn = false;
        return;
    }

    Hall::Parameters rp;
    // A room size of 50 gives 0.425 + 0.12 = 0.545, and 0 still leaves 0.12.
    rp.roomSize = p[SoundParam::roomSize] * 0.85f * 0.01f + 0.12f;
    rp.damping = p[SoundParam::roomTone] * 0.0098f;
    rp.wetLevel = hallMix * 0.38f;
    // Falls from just under 0.5 at a tiny mix to 0.175 at full mix, while wetLevel rises to 0.38.
    rp.dryLevel = (1.0f - hallMix * 0.65f) * 0.5f;
    rp.width = p[SoundParam::roomWidth] * 0.01f;
    hall.setParameters (rp);
    hall.processStereo (left, right, n);
    hallOn = true;
}
