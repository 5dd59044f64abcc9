#include "engine/WaveTableBank.h"

#include <algorithm>
#include <cmath>

namespace
{
double harmonicAmplitude (int s, int h) noexcept
{
    const double k = (double) h;
    switch (s)
    {
        case 0: return std::pow (0.35, k - 1.0) / k;
        case 1: return 1.0 / std::pow (k, 1.21);
        case 2: return (h % 2 == 1 ? 1.0 : 0.045) / std::pow (k, 0.98);
        default:
        {
            const double a = (k - 4.1) / 1.45;
            const double b = (k - 9.2) * 0.5;
            return (1.5 * std::exp (-(a * a)) + 0.26 + 0.95 * std::exp (-(b * b))) / std::pow (k, 1.15);
        }
    }
}

// Reads the sine at any non-negative phase, wrapping the index rather than the phase.
float sineWrapped (const float* sine, float phase) noexcept
{
    const float u = phase * 2048.0f;
    const float t = std::trunc (u);
    const int i = (int) t & 2047;
    return sine[i] + (sine[i + 1] - sine[i]) * (u - t);
}
} // namespace

WaveTableBank::WaveTableBank() noexcept
{
    float* sineTable = data + sineOffset;
    for (int i = 0; i < tableSize; ++i)
        sineTable[i] = std::sin ((float) i * 6.2831855f * (1.0f / 2048.0f));
    sineTable[tableSize] = sineTable[0];

    // The single-precision value of 2 pi, widened; the offsets make each spectrum's waveform
    // time-asymmetric while keeping all its levels phase-coherent.
    constexpr double twoPi = 6.2831854820251465;
    double acc[tableSize];

    for (int s = 0; s < numSpectra; ++s)
    {
        for (int j = 0; j < numLevels; ++j)
        {
            for (double& a : acc)
                a = 0.0;

            const int harmonics = 1 << j;
            for (int h = 1; h <= harmonics; ++h)
            {
                const double k = (double) h;
                const double offset = h == 1 ? 0.0 : 0.22 * std::sin (1.7 * k);
                const double amp = harmonicAmplitude (s, h);
                for (int l = 0; l < tableSize; ++l)
                    acc[l] += amp * std::sin ((double) l * twoPi * k * (1.0 / 2048.0) + offset);
            }

            float* t = data + (s * numLevels + j) * tableStride;
            float peak = 0.0f;
            for (int l = 0; l < tableSize; ++l)
            {
                t[l] = (float) acc[l];
                peak = std::fmax (peak, std::fabs (t[l]));
            }
            for (int l = 0; l < tableSize; ++l)
                t[l] = t[l] / peak;
            t[tableSize] = t[0];
        }
    }
}

float previewSample (const SoundParams& params, float x) noexcept
{
    const WaveTableBank& bank = WaveTableBank::bank();
    const float* sine = bank.sine();

    float pos = params[SoundParam::spectrum] * 0.03f;
    pos = pos > 0.0f ? (pos < 3.0f ? pos : 3.0f) : 0.0f;
    const int s = std::min ((int) pos, 2);
    const float m = pos - (float) s;

    const float u = 2.0f * x * 2048.0f;
    const float ut = std::trunc (u);
    const int i = (int) ut & 2047;
    const float f = u - ut;
    const float* ta = bank.spectrum (s, 6);
    const float* tb = bank.spectrum (s + 1, 6);
    const float a = ta[i] + (ta[i + 1] - ta[i]) * f;
    const float b = tb[i] + (tb[i + 1] - tb[i]) * f;
    const float carrier = (a + (b - a) * m) * (params[SoundParam::cloud] * 0.007f);

    const float g = 2.0f * x * params[SoundParam::haloTune];
    const float v = sineWrapped (sine, g) + 0.34f * sineWrapped (sine, g * 1.503f);
    const float overtone = v * (params[SoundParam::halo] * 0.003f);

    const float foundation = sineWrapped (sine, x) * (params[SoundParam::foundation] * 0.006f);

    return carrier + overtone + foundation;
}
