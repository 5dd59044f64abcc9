#include "engine/Hall.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cmath>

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
    alignas (16) float last[numLines];
    alignas (16) float out[numLines];
    int pos[numLines];
    std::copy (std::begin (combLast), std::end (combLast), last);
    std::copy (std::begin (combPos), std::end (combPos), pos);

    for (int i = 0; i < n; ++i)
    {
        const float input = (left[i] + right[i]) * gain;
        const float damp = damping.next();
        const float fb = feedback.next();
        const float keep = 1.0f - damp;

        // All sixteen combs at once: each lane is one comb's own recursion.
        for (int k = 0; k < numLines; ++k)
            out[k] = combs[combStart[k] + pos[k]];
        for (int k = 0; k < numLines; ++k)
            last[k] = undenormalise ((out[k] * keep) + (last[k] * damp));
        for (int k = 0; k < numLines; ++k)
        {
            combs[combStart[k] + pos[k]] = undenormalise (input + (last[k] * fb));
            pos[k] = pos[k] + 1 == combSize[k] ? 0 : pos[k] + 1;
        }

        float outL = 0.0f, outR = 0.0f;
        for (int j = 0; j < numCombs; ++j)
        {
            outL += out[j];
            outR += out[numCombs + j];
        }

        for (int j = 0; j < numAllPasses; ++j)
        {
            for (int c = 0; c < 2; ++c)
            {
                const int k = c * numAllPasses + j;
                float& s = c == 0 ? outL : outR;
                float* const b = allPasses + allPassStart[k];
                const int at = allPassPos[k];
                const float buffered = b[at];
                b[at] = undenormalise (s + (buffered * 0.5f));
                allPassPos[k] = at + 1 == allPassSize[k] ? 0 : at + 1;
                s = buffered - s;
            }
        }

        const float dry = dryGain.next();
        const float wet1 = wetGain1.next();
        const float wet2 = wetGain2.next();
        left[i] = outL * wet1 + outR * wet2 + left[i] * dry;
        right[i] = outR * wet1 + outL * wet2 + right[i] * dry;
    }

    std::copy (std::begin (last), std::end (last), combLast);
    std::copy (std::begin (pos), std::end (pos), combPos);
}
