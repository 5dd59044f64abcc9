#include "engine/Hall.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cmath>

#if defined(__SSE2__) || defined(_M_X64)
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
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < numCombs; ++i)
        {
            const int k = c * numCombs + i;
            combSize[k] = std::max (1, (rate * (combTunings[i] + c * stereoSpread)) / 44100);
            combStart[k] = total;
            combPos[k] = 0;
            total += combSize[k];
        }
    combBuffer.assign ((size_t) total, 0.0f);

    total = 0;
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < numAllPasses; ++i)
        {
            const int k = c * numAllPasses + i;
            allPassSize[k] = std::max (1, (rate * (allPassTunings[i] + c * stereoSpread)) / 44100);
            allPassStart[k] = total;
            allPassPos[k] = 0;
            total += allPassSize[k];
        }
    allPassBuffer.assign ((size_t) total, 0.0f);
    std::fill (std::begin (combLast), std::end (combLast), 0.0f);

    const int steps = (int) std::floor (0.01 * sampleRate);
    for (Ramp* r : { &damping, &feedback, &dryGain, &wetGain1, &wetGain2 })
        r->reset (steps);
}

void Hall::reset() noexcept
{
    std::fill (combBuffer.begin(), combBuffer.end(), 0.0f);
    std::fill (allPassBuffer.begin(), allPassBuffer.end(), 0.0f);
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
    float* const combs = combBuffer.data();
    float* const allPasses = allPassBuffer.data();

    // Runs of samples in which no line reaches its end: within a run every line is read and
    // written at its start pointer plus the sample index, with no wrap to test.
    for (int done = 0; done < n;)
    {
        int run = n - done;
        for (int k = 0; k < numLines; ++k)
            run = std::min (run, combSize[k] - combPos[k]);
        for (int k = 0; k < 2 * numAllPasses; ++k)
            run = std::min (run, allPassSize[k] - allPassPos[k]);

        float* comb[numLines];
        float* allPass[2 * numAllPasses];
        for (int k = 0; k < numLines; ++k)
            comb[k] = combs + combStart[k] + combPos[k];
        for (int k = 0; k < 2 * numAllPasses; ++k)
            allPass[k] = allPasses + allPassStart[k] + allPassPos[k];

        // Once the parameter ramps have arrived, their values stay put for the run.
        const bool ramping = damping.isSmoothing() || feedback.isSmoothing() || dryGain.isSmoothing()
                             || wetGain1.isSmoothing() || wetGain2.isSmoothing();
        if (ramping)
            processRun<true> (comb, allPass, left + done, right + done, run);
        else
            processRun<false> (comb, allPass, left + done, right + done, run);

        for (int k = 0; k < numLines; ++k)
            combPos[k] = combPos[k] + run == combSize[k] ? 0 : combPos[k] + run;
        for (int k = 0; k < 2 * numAllPasses; ++k)
            allPassPos[k] = allPassPos[k] + run == allPassSize[k] ? 0 : allPassPos[k] + run;
        done += run;
    }
}

template <bool ramping>
void Hall::processRun (float* const* comb, float* const* allPass, float* left, float* right, int n) noexcept
{
    // Settled ramps return their targets.
    const float dampHeld = damping.target, fbHeld = feedback.target;
    const float dryHeld = dryGain.target, wet1Held = wetGain1.target, wet2Held = wetGain2.target;

#if HALL_SSE2
    // Sixteen combs in four registers: left combs 0-3 and 4-7, then right combs 0-3 and 4-7.
    __m128 last[4];
    for (int q = 0; q < 4; ++q)
        last[q] = _mm_load_ps (combLast + 4 * q);
    const __m128 tenth = _mm_set1_ps (0.1f);
    auto undenormalise4 = [tenth] (__m128 x) noexcept {
 #if JUCE_INTEL
        return _mm_sub_ps (_mm_add_ps (x, tenth), tenth);
 #else
        return x;
 #endif
    };
#else
    float last[numLines];
    for (int k = 0; k < numLines; ++k)
        last[k] = combLast[k];
#endif

    for (int i = 0; i < n; ++i)
    {
        const float input = (left[i] + right[i]) * gain;
        const float damp = ramping ? damping.next() : dampHeld;
        const float fb = ramping ? feedback.next() : fbHeld;

        alignas (16) float out[numLines];
#if HALL_SSE2
        const __m128 keep4 = _mm_set1_ps (1.0f - damp), damp4 = _mm_set1_ps (damp), fb4 = _mm_set1_ps (fb);
        const __m128 input4 = _mm_set1_ps (input);
        alignas (16) float written[numLines];
        for (int q = 0; q < 4; ++q)
        {
            float* const* c = comb + 4 * q;
            const __m128 o = _mm_setr_ps (c[0][i], c[1][i], c[2][i], c[3][i]);
            _mm_store_ps (out + 4 * q, o);
            last[q] = undenormalise4 (_mm_add_ps (_mm_mul_ps (o, keep4), _mm_mul_ps (last[q], damp4)));
            _mm_store_ps (written + 4 * q, undenormalise4 (_mm_add_ps (input4, _mm_mul_ps (last[q], fb4))));
        }
        for (int k = 0; k < numLines; ++k)
            comb[k][i] = written[k];
#else
        const float keep = 1.0f - damp;
        for (int k = 0; k < numLines; ++k)
        {
            out[k] = comb[k][i];
            last[k] = undenormalise ((out[k] * keep) + (last[k] * damp));
            comb[k][i] = undenormalise (input + (last[k] * fb));
        }
#endif

        float outL = 0.0f, outR = 0.0f;
        for (int j = 0; j < numCombs; ++j)
        {
            outL += out[j];
            outR += out[numCombs + j];
        }

        for (int j = 0; j < numAllPasses; ++j)
        {
            float* const a = allPass[j];
            const float bufferedL = a[i];
            a[i] = undenormalise (outL + (bufferedL * 0.5f));
            outL = bufferedL - outL;

            float* const b = allPass[numAllPasses + j];
            const float bufferedR = b[i];
            b[i] = undenormalise (outR + (bufferedR * 0.5f));
            outR = bufferedR - outR;
        }

        const float dry = ramping ? dryGain.next() : dryHeld;
        const float wet1 = ramping ? wetGain1.next() : wet1Held;
        const float wet2 = ramping ? wetGain2.next() : wet2Held;
        left[i] = outL * wet1 + outR * wet2 + left[i] * dry;
        right[i] = outR * wet1 + outL * wet2 + right[i] * dry;
    }

#if HALL_SSE2
    for (int q = 0; q < 4; ++q)
        _mm_store_ps (combLast + 4 * q, last[q]);
#else
    for (int k = 0; k < numLines; ++k)
        combLast[k] = last[k];
#endif
}
