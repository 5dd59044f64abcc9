#include "engine/Hall.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cmath>

// The vector path steps the lines' slot pointers as 64-bit lanes.
#if defined(__x86_64__) || defined(_M_X64)
 #include <emmintrin.h>
 #define HALL_SSE2 1
#else
 #define HALL_SSE2 0
#endif

namespace
{
// The reverb this hall reproduces keeps its recursive states out of the denormal range this way
// on x86, so the hall must too: it is part of the arithmetic.
inline float undenormalise (float x) noexcept
{
#if JUCE_INTEL
    x += 0.1f;
    x -= 0.1f;
#endif
    return x;
}

constexpr short combTunings[Hall::numCombs] = { 1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617 }; // at 44.1 kHz
constexpr short allPassTunings[Hall::numAllPasses] = { 556, 441, 341, 225 };
constexpr int stereoSpread = 23;
} // namespace

Hall::Hall()
{
    setParameters (Parameters {});
    setSampleRate (44100.0);
}

void Hall::setSampleRate (double sampleRate)
{
    const int rate = (int) sampleRate;
    int total = 0;
    for (int k = 0; k < numLines; ++k)
    {
        const bool isComb = k < numCombLines;
        const int j = isComb ? k : k - numCombLines, perChannel = isComb ? numCombs : numAllPasses;
        const int tuning = isComb ? combTunings[j % perChannel] : allPassTunings[j % perChannel];
        lineSize[k] = std::max (1, (rate * (tuning + (j / perChannel) * stereoSpread)) / 44100);
        lineStart[k] = total;
        linePos[k] = 0;
        total += lineSize[k];
    }
    lineBuffer.assign ((size_t) total, 0.0f);
    shortestLine = *std::min_element (std::begin (lineSize), std::end (lineSize));
    std::fill (std::begin (combLast), std::end (combLast), 0.0f);

    const int steps = (int) std::floor (0.01 * sampleRate);
    for (Ramp* r : { &damping, &feedback, &dryGain, &wetGain1, &wetGain2 })
        r->reset (steps);
}

void Hall::reset() noexcept
{
    std::fill (lineBuffer.begin(), lineBuffer.end(), 0.0f);
    std::fill (std::begin (combLast), std::end (combLast), 0.0f);
}

void Hall::setParameters (const Parameters& p) noexcept
{
    const float wet = p.wetLevel * 3.0f;
    dryGain.setTarget (p.dryLevel * 2.0f);
    wetGain1.setTarget (0.5f * wet * (1.0f + p.width));
    wetGain2.setTarget (0.5f * wet * (1.0f - p.width));
    gain = 0.015f;
    damping.setTarget (p.damping * 0.4f);
    feedback.setTarget (p.roomSize * 0.28f + 0.7f);
}

void Hall::processStereo (float* left, float* right, int n) noexcept
{
    // Once the parameter ramps have arrived, their values stay put for the block.
    const bool ramping = damping.isSmoothing() || feedback.isSmoothing() || dryGain.isSmoothing()
                         || wetGain1.isSmoothing() || wetGain2.isSmoothing();
    if (ramping)
        processRun<true> (left, right, n);
    else
        processRun<false> (left, right, n);
}

template <bool ramping>
void Hall::processRun (float* left, float* right, int n) noexcept
{
    float* const lines = lineBuffer.data();

    // Settled ramps return their targets.
    const float dampHeld = damping.target, fbHeld = feedback.target;
    const float dryHeld = dryGain.target, wet1Held = wetGain1.target, wet2Held = wetGain2.target;

    alignas (16) int pos[numLines];
    std::copy (std::begin (linePos), std::end (linePos), pos);

#if HALL_SSE2
    // Samples left before the first line reaches its end, from positions four lines to a vector.
    auto room = [this, &pos] () noexcept {
        __m128i r = _mm_sub_epi32 (_mm_load_si128 ((const __m128i*) lineSize), _mm_load_si128 ((const __m128i*) pos));
        for (int v = 4; v < numLines; v += 4)
        {
            const __m128i d = _mm_sub_epi32 (_mm_load_si128 ((const __m128i*) (lineSize + v)), _mm_load_si128 ((const __m128i*) (pos + v)));
            const __m128i less = _mm_cmplt_epi32 (d, r);
            r = _mm_or_si128 (_mm_and_si128 (less, d), _mm_andnot_si128 (less, r));
        }
        alignas (16) int lanes[4];
        _mm_store_si128 ((__m128i*) lanes, r);
        return std::min (std::min (lanes[0], lanes[1]), std::min (lanes[2], lanes[3]));
    };
    // Sixteen combs in four registers: left combs 0-3 and 4-7, then right combs 0-3 and 4-7.
    __m128 last[4];
    for (int q = 0; q < 4; ++q)
        last[q] = _mm_load_ps (combLast + 4 * q);
    const __m128 tenth = _mm_set1_ps (0.1f), zero = _mm_setzero_ps(), one = _mm_set1_ps (1.0f);
    const __m128 half = _mm_set1_ps (0.5f), gain4 = _mm_set1_ps (gain);
    auto undenormalise4 = [tenth] (__m128 x) noexcept {
 #if JUCE_INTEL
        return _mm_sub_ps (_mm_add_ps (x, tenth), tenth);
 #else
        return x;
 #endif
    };

    // Four samples: slot[k] + i to + 3 are line k's slots for them. Every slot is read once and
    // then written once, so no read sees the quad's own writes: each line's four slots load and
    // store as one vector, and only the comb recursion, serial in time, needs the samples turned
    // across the combs. A partial quad (lanes below four) steps the recursion and the ramps only
    // that far; its other lanes are scratch.
    auto quad = [&] (auto whole, float* const* slot, int i, float* l, float* r, int lanes) noexcept {
        constexpr bool full = decltype (whole)::value;
        const int steps = full ? 4 : lanes;

        // Lanes are the four samples; dampAt[s] holds sample s's damping in every lane.
        __m128 keep4, fb4, dry4, wet14, wet24, dampAt[4];
        if (ramping)
        {
            alignas (16) float d[4], f[4], dr[4], w1[4], w2[4];
            for (int s = 0; s < 4; ++s)
            {
                if (full || s < steps)
                {
                    d[s] = damping.next();
                    f[s] = feedback.next();
                    dr[s] = dryGain.next();
                    w1[s] = wetGain1.next();
                    w2[s] = wetGain2.next();
                }
                else
                {
                    d[s] = d[s - 1];
                    f[s] = f[s - 1];
                    dr[s] = dr[s - 1];
                    w1[s] = w1[s - 1];
                    w2[s] = w2[s - 1];
                }
                dampAt[s] = _mm_set1_ps (d[s]);
            }
            keep4 = _mm_sub_ps (one, _mm_load_ps (d));
            fb4 = _mm_load_ps (f);
            dry4 = _mm_load_ps (dr);
            wet14 = _mm_load_ps (w1);
            wet24 = _mm_load_ps (w2);
        }
        else
        {
            keep4 = _mm_set1_ps (1.0f - dampHeld);
            fb4 = _mm_set1_ps (fbHeld);
            dry4 = _mm_set1_ps (dryHeld);
            wet14 = _mm_set1_ps (wet1Held);
            wet24 = _mm_set1_ps (wet2Held);
            dampAt[0] = dampAt[1] = dampAt[2] = dampAt[3] = _mm_set1_ps (dampHeld);
        }

        const __m128 input4 = _mm_mul_ps (_mm_add_ps (_mm_loadu_ps (l), _mm_loadu_ps (r)), gain4);

        // rows[q][s]: sample s of combs 4q to 4q+3. The sums run in comb order from zero.
        __m128 sum[2] = { zero, zero };
        __m128 rows[4][4];
        for (int q = 0; q < 4; ++q)
        {
            for (int j = 0; j < 4; ++j)
            {
                const __m128 o = _mm_loadu_ps (slot[4 * q + j] + i);
                sum[q >> 1] = _mm_add_ps (sum[q >> 1], o);
                rows[q][j] = _mm_mul_ps (o, keep4);
            }
            _MM_TRANSPOSE4_PS (rows[q][0], rows[q][1], rows[q][2], rows[q][3]);
        }
        for (int s = 0; s < steps; ++s)
            for (int q = 0; q < 4; ++q)
            {
                last[q] = undenormalise4 (_mm_add_ps (rows[q][s], _mm_mul_ps (last[q], dampAt[s])));
                rows[q][s] = last[q];
            }
        for (int q = 0; q < 4; ++q)
        {
            _MM_TRANSPOSE4_PS (rows[q][0], rows[q][1], rows[q][2], rows[q][3]);
            for (int j = 0; j < 4; ++j)
                _mm_storeu_ps (slot[4 * q + j] + i, undenormalise4 (_mm_add_ps (input4, _mm_mul_ps (rows[q][j], fb4))));
        }

        __m128 outL = sum[0], outR = sum[1];
        for (int j = 0; j < numAllPasses; ++j)
        {
            float* const a = slot[numCombLines + j] + i;
            const __m128 bufferedL = _mm_loadu_ps (a);
            _mm_storeu_ps (a, undenormalise4 (_mm_add_ps (outL, _mm_mul_ps (bufferedL, half))));
            outL = _mm_sub_ps (bufferedL, outL);

            float* const b = slot[numCombLines + numAllPasses + j] + i;
            const __m128 bufferedR = _mm_loadu_ps (b);
            _mm_storeu_ps (b, undenormalise4 (_mm_add_ps (outR, _mm_mul_ps (bufferedR, half))));
            outR = _mm_sub_ps (bufferedR, outR);
        }

        // Left is written before right is read, as sample by sample.
        const __m128 dryL = _mm_loadu_ps (l);
        _mm_storeu_ps (l, _mm_add_ps (_mm_add_ps (_mm_mul_ps (outL, wet14), _mm_mul_ps (outR, wet24)), _mm_mul_ps (dryL, dry4)));
        const __m128 dryR = _mm_loadu_ps (r);
        _mm_storeu_ps (r, _mm_add_ps (_mm_add_ps (_mm_mul_ps (outR, wet14), _mm_mul_ps (outL, wet24)), _mm_mul_ps (dryR, dry4)));
    };

    alignas (16) float* slot[numLines];
    for (int k = 0; k < numLines; ++k)
        slot[k] = lines + lineStart[k] + pos[k];

    // Moves every line on by m samples; a line that wraps starts again from its beginning.
    auto advance = [&] (int m) noexcept {
        const __m128i step = _mm_set1_epi32 (m);
        const __m128i bytes = _mm_set1_epi64x ((long long) m * (long long) sizeof (float));
        for (int v = 0; v < numLines; v += 4)
        {
            const __m128i size = _mm_load_si128 ((const __m128i*) (lineSize + v));
            const __m128i p = _mm_add_epi32 (_mm_load_si128 ((const __m128i*) (pos + v)), step);
            const __m128i wrapped = _mm_andnot_si128 (_mm_cmplt_epi32 (p, size), _mm_set1_epi32 (-1));
            _mm_store_si128 ((__m128i*) (pos + v), _mm_sub_epi32 (p, _mm_and_si128 (wrapped, size)));
            auto* const s = (__m128i*) (slot + v);
            _mm_store_si128 (s, _mm_add_epi64 (_mm_load_si128 (s), bytes));
            _mm_store_si128 (s + 1, _mm_add_epi64 (_mm_load_si128 (s + 1), bytes));
            const int bits = _mm_movemask_ps (_mm_castsi128_ps (wrapped));
            for (int b = 0; bits >> b != 0; ++b)
                if ((bits >> b) & 1)
                    slot[v + b] = lines + lineStart[v + b] + pos[v + b];
        }
    };

    alignas (16) float scratch[numLines][4];
    auto gather = [&] (int k, int lanes) noexcept {
        for (int s = 0, p = pos[k]; s < 4; ++s, p = p + 1 == lineSize[k] ? 0 : p + 1)
            scratch[k][s] = s < lanes ? lines[lineStart[k] + p] : 0.0f;
        slot[k] = scratch[k];
    };
    auto scatter = [&] (int k, int lanes) noexcept {
        for (int s = 0, p = pos[k]; s < lanes; ++s, p = p + 1 == lineSize[k] ? 0 : p + 1)
            lines[lineStart[k] + p] = scratch[k][s];
        slot[k] = lines + lineStart[k] + pos[k];
    };

    for (int done = 0; done < n;)
    {
        // Whole quads up to the first line's end.
        const int whole = std::min (n - done, room()) & ~3;
        for (int i = 0; i < whole; i += 4)
            quad (std::true_type {}, slot, i, left + done + i, right + done + i, 4);
        if (whole > 0)
        {
            advance (whole);
            done += whole;
            if (done == n)
                break;
        }

        // Four samples in which some line reaches its end: the slots of each line that wraps go
        // through scratch, gathered around its end and scattered back.
        const int lanes = std::min ({ 4, n - done, shortestLine });
        if (lanes == 4)
        {
            int wrapping[numLines], numWrapping = 0;
            const __m128i four = _mm_set1_epi32 (4);
            for (int v = 0; v < numLines; v += 4)
            {
                const __m128i d = _mm_sub_epi32 (_mm_load_si128 ((const __m128i*) (lineSize + v)), _mm_load_si128 ((const __m128i*) (pos + v)));
                const int bits = _mm_movemask_ps (_mm_castsi128_ps (_mm_cmplt_epi32 (d, four)));
                for (int b = 0; bits >> b != 0; ++b)
                    if ((bits >> b) & 1)
                        wrapping[numWrapping++] = v + b;
            }
            for (int w = 0; w < numWrapping; ++w)
                gather (wrapping[w], 4);
            quad (std::true_type {}, slot, 0, left + done, right + done, 4);
            for (int w = 0; w < numWrapping; ++w)
                scatter (wrapping[w], 4);
        }
        else
        {
            // Fewer at the end of the block, or when a line is that short: every line and the
            // channels go through scratch, so that the spare lanes touch nothing.
            alignas (16) float l[4] = {}, r[4] = {};
            std::copy (left + done, left + done + lanes, l);
            std::copy (right + done, right + done + lanes, r);
            for (int k = 0; k < numLines; ++k)
                gather (k, lanes);
            quad (std::false_type {}, slot, 0, l, r, lanes);
            for (int k = 0; k < numLines; ++k)
                scatter (k, lanes);
            std::copy (l, l + lanes, left + done);
            std::copy (r, r + lanes, right + done);
        }
        advance (lanes);
        done += lanes;
    }

    for (int q = 0; q < 4; ++q)
        _mm_store_ps (combLast + 4 * q, last[q]);
#else
    auto room = [this, &pos] () noexcept {
        int r = lineSize[0] - pos[0];
        for (int k = 1; k < numLines; ++k)
            r = std::min (r, lineSize[k] - pos[k]);
        return r;
    };

    float last[numCombLines];
    for (int k = 0; k < numCombLines; ++k)
        last[k] = combLast[k];

    for (int done = 0; done < n;)
    {
        const int run = std::min (n - done, room());
        float* slot[numLines];
        for (int k = 0; k < numLines; ++k)
            slot[k] = lines + lineStart[k] + pos[k];
        float* const l = left + done;
        float* const r = right + done;

        for (int i = 0; i < run; ++i)
        {
            const float input = (l[i] + r[i]) * gain;
            const float damp = ramping ? damping.next() : dampHeld;
            const float fb = ramping ? feedback.next() : fbHeld;
            const float keep = 1.0f - damp;

            float outL = 0.0f, outR = 0.0f;
            for (int k = 0; k < numCombLines; ++k)
            {
                const float out = slot[k][i];
                last[k] = undenormalise ((out * keep) + (last[k] * damp));
                slot[k][i] = undenormalise (input + (last[k] * fb));
                (k < numCombs ? outL : outR) += out;
            }

            for (int j = 0; j < numAllPasses; ++j)
            {
                float* const a = slot[numCombLines + j];
                const float bufferedL = a[i];
                a[i] = undenormalise (outL + (bufferedL * 0.5f));
                outL = bufferedL - outL;

                float* const b = slot[numCombLines + numAllPasses + j];
                const float bufferedR = b[i];
                b[i] = undenormalise (outR + (bufferedR * 0.5f));
                outR = bufferedR - outR;
            }

            const float dry = ramping ? dryGain.next() : dryHeld;
            const float wet1 = ramping ? wetGain1.next() : wet1Held;
            const float wet2 = ramping ? wetGain2.next() : wet2Held;
            l[i] = outL * wet1 + outR * wet2 + l[i] * dry;
            r[i] = outR * wet1 + outL * wet2 + r[i] * dry;
        }
        for (int k = 0; k < numLines; ++k)
            pos[k] = pos[k] + run == lineSize[k] ? 0 : pos[k] + run;
        done += run;
    }

    for (int k = 0; k < numCombLines; ++k)
        combLast[k] = last[k];
#endif

    std::copy (pos, pos + numLines, linePos);
}
