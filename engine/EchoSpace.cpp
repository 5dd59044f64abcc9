#include "engine/EchoSpace.h"

#include "engine/WaveTableBank.h"

#include <algorithm>
#include <cmath>

#if defined(__SSE2__) || defined(_M_X64)
 #include <emmintrin.h>
 #define ECHO_SSE2 1
#else
 #define ECHO_SSE2 0
#endif

namespace
{
constexpr float lineSeconds[EchoSpace::numLines] = { 0.0371f, 0.0437f, 0.0523f, 0.0613f, 0.0719f, 0.0817f, 0.0937f, 0.1051f };

#if ECHO_SSE2
// EchoSpace::softLimit in four lanes: both outcomes computed, the scalar one's chosen per lane.
inline __m128 softLimit4 (__m128 v) noexcept
{
    const __m128 sign = _mm_set1_ps (-0.0f);
    const __m128 negative = _mm_cmplt_ps (v, _mm_setzero_ps());
    const __m128 a = _mm_or_ps (_mm_and_ps (negative, _mm_xor_ps (v, sign)), _mm_andnot_ps (negative, v));
    const __m128 knee = _mm_set1_ps (0.78f), c02 = _mm_set1_ps (0.2f);
    const __m128 c = _mm_sub_ps (a, knee);
    const __m128 y = _mm_add_ps (knee, _mm_div_ps (_mm_mul_ps (c02, c), _mm_add_ps (c, c02)));
    const __m128 limited = _mm_or_ps (_mm_and_ps (negative, _mm_xor_ps (y, sign)), _mm_andnot_ps (negative, y));
    const __m128 inside = _mm_cmple_ps (a, knee);
    return _mm_or_ps (_mm_and_ps (inside, v), _mm_andnot_ps (inside, limited));
}
#endif

// Identity inside the range; NaN lands on the lower bound.
float clampRange (float v, float lo, float hi) noexcept
{
    return v > lo ? (v < hi ? v : hi) : lo;
}
} // namespace

// The upper bounds lie just beyond the longest valid time and only keep reads inside the lines.
float EchoSpace::echoSamples (float ms) const noexcept
{
    return clampRange (sampleRate * ms * 0.001f, 1.0f, 12.0f * sampleRate + 1.0f);
}

float EchoSpace::preDelaySamples (float ms) const noexcept
{
    return clampRange (sampleRate * ms * 0.001f, 1.0f, 0.211f * sampleRate);
}

void EchoSpace::prepare (float rate)
{
    sampleRate = rate;
    const float sr = sampleRate;
    sine = WaveTableBank::bank().sine();

    echoLeft.setSize (4 + (int) (12.0f * sr));
    echoRight.setSize (4 + (int) (9.0f * sr));
    diffuserA.setSize ((int) (0.0053f * sr) + 1);
    diffuserB.setSize ((int) (0.0091f * sr) + 1);
    preDelay.setSize (4 + (int) (0.211f * sr));
    for (int k = 0; k < numLines; ++k)
    {
        lineLength[k] = std::round (sr * lineSeconds[k]);
        network[k].setSize ((int) lineLength[k] + (int) (0.0005f * sr) + 16);
    }

    c3700 = 1.0f - std::exp (-23247.787f / sr);
    c115 = 1.0f - std::exp (-722.56635f / sr);
    c85 = 1.0f - std::exp (-1.0f / (0.085f * sr));

    reset (SoundParams {});
    gainDecay = -1.0f;
}

void EchoSpace::reset (const SoundParams& p) noexcept
{
    echoLeft.clear();
    echoRight.clear();
    diffuserA.clear();
    diffuserB.clear();
    preDelay.clear();
    for (int k = 0; k < numLines; ++k)
    {
        network[k].clear();
        dampState[k] = 0.0f;
        lineGain[k] = 0.0f;
    }
    gainDecay = 0.0f;
    fbL = fbR = hpL = hpR = hpM = 0.0f;
    cleanLeft = echoLeft.getSize();
    cleanRight = echoRight.getSize();
    writtenSinceIdle = false;

    snapEchoTime (p[SoundParam::echoTime]);
    preDelayCurrent = preDelaySamples (p[SoundParam::predelay]);
}

void EchoSpace::snapEchoTime (float echoTimeMs) noexcept
{
    // The same expression as the glide target, so a snapped delay then stays put exactly.
    delayLeft = (double) echoSamples (echoTimeMs);
    delayRight = 0.75 * delayLeft;
}

void EchoSpace::onEngineIdle() noexcept
{
    if (! writtenSinceIdle)
        return;
    writtenSinceIdle = false;
    cleanLeft = 0;
    cleanRight = 0;
    fbL = fbR = 0.0f;
}

void EchoSpace::clearStale (DelayLine& line, int& clean, int count) noexcept
{
    const int m = std::min (count, line.getSize() - clean);
    if (m <= 0)
        return;
    line.clearDistances (clean + 1, m);
    clean += m;
}

void EchoSpace::maintain() noexcept
{
    clearStale (echoLeft, cleanLeft, clearChunk);
    clearStale (echoRight, cleanRight, clearChunk);
}

void EchoSpace::process (float* left, float* right, int n, const SoundParams& p, float tidePhase, float trimCurrent) noexcept
{
    if (sine == nullptr)
        return;
    writtenSinceIdle = writtenSinceIdle || n > 0;
    while (n > 0)
    {
        const int m = std::min (n, (int) maxBlock);
        processBlock (left, right, m, p, tidePhase, trimCurrent);
        left += m;
        right += m;
        n -= m;
    }
}

void EchoSpace::processBlock (float* left, float* right, int n, const SoundParams& p, float tidePhase, float trimCurrent) noexcept
{
    const float sr = sampleRate;

    const float dampHz = 14500.0f * std::exp2 (-4.75f * p[SoundParam::damping] * 0.01f);
    const float dampCoef = 1.0f - std::exp (-6.2831855f * dampHz / sr);

    const float preDelayTarget = preDelaySamples (p[SoundParam::predelay]);
    const float echoTarget = echoSamples (p[SoundParam::echoTime]);

    // Every line is longer than a sub-block, so reading the whole block before writing it
    // back equals running the network sample by sample.
    const float decay = p[SoundParam::decay];
    const bool newGains = decay != gainDecay;
    for (int k = 0; k < numLines; ++k)
    {
        if (newGains)
            lineGain[k] = std::exp (-6.907755f * lineLength[k] / (decay * sr));
        const float d = lineLength[k] + (sineLfo (sine, (float) k * 0.173f + tidePhase) + 1.0f) * sr * 0.00022f;
        network[k].readBlock (d, netOut[k], n);
    }
    gainDecay = decay;

    // The eight damping filters side by side: one after another, each would wait on its own
    // previous sample.
    {
        alignas (16) float s[numLines];
        for (int k = 0; k < numLines; ++k)
            s[k] = dampState[k];
        for (int i = 0; i < n; ++i)
            for (int k = 0; k < numLines; ++k)
            {
                s[k] += (netOut[k][i] - s[k]) * dampCoef;
                netOut[k][i] = s[k];
            }
        for (int k = 0; k < numLines; ++k)
            dampState[k] = s[k];
    }

    const float outGain = std::exp2 (p[SoundParam::master] / 6.0206f) * trimCurrent;
    const float echo = p[SoundParam::echo];
    const float feedback = p[SoundParam::feedback];
    const float space = p[SoundParam::space];
    const float width = p[SoundParam::width];
    const double glide = (double) c85;
    const double targetLeft = (double) echoTarget;
    const double targetRight = 0.75 * targetLeft;
    const float cFb = c3700, cHp = c115, cPre = c85;

    // Local copies: the compiler cannot keep members in registers across stores to the buffers.
    double dL = delayLeft, dR = delayRight;
    float pre = preDelayCurrent;
    float fl = fbL, fr = fbR, hl = hpL, hr = hpR, hm = hpM;
    int cl = cleanLeft, cr = cleanRight;
    const int sizeL = echoLeft.getSize(), sizeR = echoRight.getSize();
    const float* y0 = netOut[0];
    const float* y1 = netOut[1];
    const float* y2 = netOut[2];
    const float* y3 = netOut[3];
    const float* y4 = netOut[4];
    const float* y5 = netOut[5];
    const float* y6 = netOut[6];
    const float* y7 = netOut[7];

    for (int i = 0; i < n; ++i)
    {
        const float L = left[i];
        const float R = right[i];

        dL += (targetLeft - dL) * glide;
        dR += (targetRight - dR) * glide;
        pre += (preDelayTarget - pre) * cPre;

        const float eL = echoLeft.readMasked (dL, cl);
        const float eR = echoRight.readMasked (dR, cr);
        fl += (eL - fl) * cFb;
        fr += (eR - fr) * cFb;
        hl += (L - hl) * cHp;
        hr += (R - hr) * cHp;
        echoLeft.write ((L - 0.86f * hl) * echo * 0.009f + fr * feedback * 0.01f);
        echoRight.write ((R - 0.86f * hr) * echo * 0.009f + fl * feedback * 0.01f);
        cl += cl < sizeL ? 1 : 0;
        cr += cr < sizeR ? 1 : 0;

        const float sL = L + 0.75f * eL;
        const float sR = R + 0.75f * eR;

        const float pd = preDelay.read (pre);
        const float mono = (sL + sR) * 0.5f;
        hm += (mono - hm) * cHp;
        preDelay.write ((mono - 0.93f * hm) * space * 0.011f);

        float x = pd;
        {
            const float v = diffuserA.oldest() - 0.56f * x;
            diffuserA.write (x + 0.56f * v);
            x = v;
        }
        {
            const float v = diffuserB.oldest() - 0.56f * x;
            diffuserB.write (x + 0.56f * v);
            x = v;
        }
        netIn[i] = x * 0.35f;

        // The dry and echo sum; the network, width and limiter follow in a pass of their own.
        left[i] = sL;
        right[i] = sR;
    }

    {
        int i = 0;
#if ECHO_SSE2
        // Four samples a turn, each lane the scalar expression below.
        {
            const __m128 c054 = _mm_set1_ps (0.54f), half = _mm_set1_ps (0.5f), w = _mm_set1_ps (width), c0005 = _mm_set1_ps (0.005f);
            const __m128 gain = _mm_set1_ps (outGain);
            for (; i + 4 <= n; i += 4)
            {
                auto at = [i] (const float* y) noexcept { return _mm_load_ps (y + i); };
                const __m128 wetL = _mm_add_ps (_mm_loadu_ps (left + i),
                                                _mm_mul_ps (c054, _mm_add_ps (_mm_sub_ps (_mm_add_ps (at (y0), at (y2)), at (y3)), at (y7))));
                const __m128 wetR = _mm_add_ps (_mm_loadu_ps (right + i),
                                                _mm_mul_ps (c054, _mm_add_ps (_mm_sub_ps (_mm_add_ps (at (y1), at (y4)), at (y5)), at (y6))));
                const __m128 mid = _mm_mul_ps (_mm_add_ps (wetL, wetR), half);
                const __m128 side = _mm_mul_ps (_mm_mul_ps (_mm_sub_ps (wetL, wetR), w), c0005);
                _mm_storeu_ps (left + i, softLimit4 (_mm_mul_ps (_mm_add_ps (mid, side), gain)));
                _mm_storeu_ps (right + i, softLimit4 (_mm_mul_ps (_mm_sub_ps (mid, side), gain)));
            }
        }
#endif
        for (; i < n; ++i)
        {
            const float wetL = left[i] + 0.54f * (y0[i] + y2[i] - y3[i] + y7[i]);
            const float wetR = right[i] + 0.54f * (y1[i] + y4[i] - y5[i] + y6[i]);
            const float mid = (wetL + wetR) * 0.5f;
            const float side = (wetL - wetR) * width * 0.005f;
            left[i] = softLimit ((mid + side) * outGain);
            right[i] = softLimit ((mid - side) * outGain);
        }
    }

    delayLeft = dL;
    delayRight = dR;
    preDelayCurrent = pre;
    fbL = fl;
    fbR = fr;
    hpL = hl;
    hpR = hr;
    hpM = hm;
    cleanLeft = cl;
    cleanRight = cr;

    // Feedback: unnormalised order-8 Hadamard transform (spans 1, 2, 4), scaled by 1 / sqrt 8.
    for (int span = 1; span < numLines; span <<= 1)
        for (int g = 0; g < numLines; g += 2 * span)
            for (int j = g; j < g + span; ++j)
            {
                float* a = netOut[j];
                float* b = netOut[j + span];
                for (int i = 0; i < n; ++i)
                {
                    const float va = a[i];
                    const float vb = b[i];
                    a[i] = va + vb;
                    b[i] = va - vb;
                }
            }

    for (int k = 0; k < numLines; ++k)
    {
        float* y = netOut[k];
        const float g = lineGain[k];
        if ((k & 1) == 0)
            for (int i = 0; i < n; ++i)
                y[i] = y[i] * 0.35355338f * g + netIn[i];
        else
            for (int i = 0; i < n; ++i)
                y[i] = y[i] * 0.35355338f * g - netIn[i];
        network[k].writeBlock (y, n);
    }
}
