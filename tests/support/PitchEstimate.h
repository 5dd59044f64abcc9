#pragma once

#include <cmath>
#include <vector>

// The fundamental of a steady tone by autocorrelation: the first lag (60 Hz to 2 kHz) whose
// normalised correlation reaches 0.85 of the best, refined by a parabola through its neighbours.
inline double estimatePitch (const float* x, int count, double sampleRate)
{
    const int minLag = (int) (sampleRate / 2000.0), maxLag = (int) (sampleRate / 60.0);
    if (count <= 2 * maxLag)
        return 0.0;
    const int n = count - maxLag - 1;
    std::vector<double> r ((size_t) maxLag + 2, 0.0);
    for (int lag = minLag - 1; lag <= maxLag + 1; ++lag)
    {
        double xy = 0.0, xx = 0.0, yy = 0.0;
        for (int i = 0; i < n; ++i)
        {
            xy += (double) x[i] * x[i + lag];
            xx += (double) x[i] * x[i];
            yy += (double) x[i + lag] * x[i + lag];
        }
        r[(size_t) lag] = xx > 0.0 && yy > 0.0 ? xy / std::sqrt (xx * yy) : 0.0;
    }
    double best = 0.0;
    for (int lag = minLag; lag <= maxLag; ++lag)
        best = std::max (best, r[(size_t) lag]);
    for (int lag = minLag; lag <= maxLag; ++lag)
    {
        const double a = r[(size_t) lag - 1], b = r[(size_t) lag], c = r[(size_t) lag + 1];
        if (b >= 0.85 * best && b >= a && b >= c)
        {
            const double d = a - 2.0 * b + c;
            const double shift = d != 0.0 ? 0.5 * (a - c) / d : 0.0;
            return sampleRate / ((double) lag + shift);
        }
    }
    return 0.0;
}
