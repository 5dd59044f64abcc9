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
constexpr float offThreshold = 0.00001f;

// v / sqrt (v * v + 1) in four lanes.
inline void curvePoints (const float* u, float* q) noexcept
{
#if defined(__SSE2__) || defined(_M_X64)
    const __m128 v = _mm_loadu_ps (u);
    _mm_storeu_ps (q, _mm_div_ps (v, _mm_sqrt_ps (_mm_add_ps (_mm_mul_ps (v, v), _mm_set1_ps (1.0f)))));
#else
    for (int j = 0; j < 4; ++j)
        q[j] = u[j] / std::sqrt (u[j] * u[j] + 1.0f);
#endif
}

// Identity inside the range; keeps the modulated reads inside their lines whatever arrives.
float clampRange (float v, float lo, float hi) noexcept
{
    return v > lo ? (v < hi ? v : hi) : lo;
}
} // namespace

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
        k.drive = std::exp2 (p[SoundParam::satDrive] / 6.0206f);
        k.bias = p[SoundParam::satBias] * 0.009f;
        k.comp = 1.0f / std::sqrt (k.drive);
        k.toneCoef = 1.0f - std::exp (-6.2831855f * p[SoundParam::satTone] / sr);
        k.biasOffset = k.bias / std::sqrt (k.bias * k.bias + 1.0f);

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

    processHall (left, right, n, p);
}

template <bool sat, bool chorus, bool flanger>
void ModuleStage::processSamples (float* left, float* right, int n, const Coefficients& k) noexcept
{
    for (int done = 0; done < n;)
    {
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
    float tone[2] = { satTone[0], satTone[1] };
    float prev[2] = { satPrev[0], satPrev[1] };
    const float chorusOffset[2] = { 0.0f, k.chorusSpread };
    const float flangerOffset[2] = { 0.0f, 0.22f };
    float* const buffers[2] = { left, right };

    // The modulation depends on nothing but the phases, so its delays for the whole run come
    // first, four sine reads at a time: [left A, left B, right A, right B] for the chorus.
    alignas (16) float chorusDelay[maxRun][4];
    alignas (16) float flangerDelay[maxRun][2];
    {
        float cPhase = chorusPhase;
        float fPhase = flangerPhase;
        for (int i = 0; i < n; ++i)
        {
            if constexpr (chorus)
            {
                const float phL = chorusOffset[0] + cPhase, phR = chorusOffset[1] + cPhase;
                const float ph[4] = { phL + 0.37f, phL, phR + 0.37f, phR };
                float s4[4];
                sineLfo4 (sineTable, ph, s4);
                chorusDelay[i][0] = s4[0] * k.chorusDepth + k.chorusBaseA;
                chorusDelay[i][1] = s4[1] * k.chorusDepth + k.chorusBaseB;
                chorusDelay[i][2] = s4[2] * k.chorusDepth + k.chorusBaseA;
                chorusDelay[i][3] = s4[3] * k.chorusDepth + k.chorusBaseB;
            }
            if constexpr (flanger)
                for (int c = 0; c < 2; ++c)
                    flangerDelay[i][c] = flangerOffset[c] + fPhase; // the phase, for now
            cPhase = advancePhase (cPhase, k.chorusInc);
            fPhase = advancePhase (fPhase, k.flangerInc);
        }
        chorusPhase = cPhase;
        flangerPhase = fPhase;

        if constexpr (flanger)
        {
            // Two samples of both channels a turn.
            for (int i = 0; i < n; i += 2)
            {
                float* const d = flangerDelay[i];
                const int lanes = i + 1 < n ? 4 : 2;
                float ph[4] = { d[0], d[1], d[0], d[1] };
                for (int j = 2; j < lanes; ++j)
                    ph[j] = d[j];
                float s4[4];
                sineLfo4 (sineTable, ph, s4);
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
    }

    if constexpr (chorus)
    {
        for (int c = 0; c < 2; ++c)
        {
            float* x = buffers[c];
            DelayLine& line = chorusLine[c];
            for (int i = 0; i < n; ++i)
            {
                const float tapA = line.read (chorusDelay[i][2 * c]);
                const float tapB = line.read (chorusDelay[i][2 * c + 1]);
                line.write (x[i]);
                x[i] = x[i] + ((tapB * 0.55f + tapA * 0.45f) - x[i]) * k.chorusMix * 0.72f;
            }
        }
    }

    if constexpr (flanger)
    {
        for (int c = 0; c < 2; ++c)
        {
            float* x = buffers[c];
            DelayLine& line = flangerLine[c];
            for (int i = 0; i < n; ++i)
            {
                const float y = line.read (flangerDelay[i][c]);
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

void ModuleStage::processHall (float* left, float* right, int n, const SoundParams& p) noexcept
{
    const float hallMix = p[SoundParam::roomMix] * 0.01f;
    if (hallMix <= offThreshold)
    {
        if (hallOn)
            hall.reset();
        hallOn = false;
        return;
    }

    Hall::Parameters rp;
    rp.roomSize = p[SoundParam::roomSize] * 0.85f * 0.01f + 0.12f;
    rp.damping = p[SoundParam::roomTone] * 0.0098f;
    rp.wetLevel = hallMix * 0.38f;
    rp.dryLevel = (1.0f - hallMix * 0.65f) * 0.5f;
    rp.width = p[SoundParam::roomWidth] * 0.01f;
    hall.setParameters (rp);
    hall.processStereo (left, right, n);
    hallOn = true;
}
