#include "levels/SoundTraits.h"

#include "plugin/SoundParameterTable.h"

#include <juce_dsp/juce_dsp.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
float toDb (double power) noexcept
{
    return power > 1.0e-12 ? (float) (10.0 * std::log10 (power)) : -120.0f;
}

double meanPower (const std::vector<float>& x, int from, int to) noexcept
{
    from = std::max (0, from);
    to = std::min ((int) x.size(), to);
    if (to <= from)
        return 0.0;
    double sum = 0.0;
    for (int i = from; i < to; ++i)
        sum += (double) x[(size_t) i] * x[(size_t) i];
    return sum / (to - from);
}

// Power spectrum of Hann-windowed frames of 2^order samples starting from..to, summed.
std::vector<double> powerSpectrum (const std::vector<float>& x, int from, int to, int order)
{
    const int size = 1 << order;
    juce::dsp::FFT fft (order);
    juce::dsp::WindowingFunction<float> window ((size_t) size, juce::dsp::WindowingFunction<float>::hann, false);
    std::vector<double> power ((size_t) size / 2, 0.0);
    std::vector<float> frame ((size_t) size * 2);
    for (int start = from; start < to; start += size / 4)
    {
        std::fill (frame.begin(), frame.end(), 0.0f);
        for (int i = 0; i < size && start + i < (int) x.size(); ++i)
            frame[(size_t) i] = x[(size_t) (start + i)];
        window.multiplyWithWindowingTable (frame.data(), (size_t) size);
        fft.performFrequencyOnlyForwardTransform (frame.data(), true);
        for (int b = 0; b < size / 2; ++b)
            power[(size_t) b] += (double) frame[(size_t) b] * frame[(size_t) b];
    }
    return power;
}

float centroid (const std::vector<double>& power, double binHz) noexcept
{
    double weighted = 0.0, total = 0.0;
    for (size_t b = 1; b < power.size(); ++b)
    {
        // Magnitude-weighted, as the ear judges brightness: power would let the fundamental dominate.
        const double magnitude = std::sqrt (power[b]);
        weighted += magnitude * (double) b * binHz;
        total += magnitude;
    }
    return total > 0.0 ? (float) (weighted / total) : 0.0f;
}

// Periods between upward zero crossings of the signal below about 300 Hz.
std::vector<std::pair<int, float>> lowBandPeriods (const std::vector<float>& x, double sampleRate)
{
    const float a = 1.0f - std::exp (-2.0f * juce::MathConstants<float>::pi * 300.0f / (float) sampleRate);
    float s1 = 0.0f, s2 = 0.0f, previous = 0.0f;
    int lastCrossing = -1;
    std::vector<std::pair<int, float>> periods;
    for (size_t i = 0; i < x.size(); ++i)
    {
        s1 += (x[i] - s1) * a;
        s2 += (s1 - s2) * a;
        if (previous <= 0.0f && s2 > 0.0f)
        {
            if (lastCrossing >= 0)
                periods.push_back ({ lastCrossing, (float) ((int) i - lastCrossing) });
            lastCrossing = (int) i;
        }
        previous = s2;
    }
    return periods;
}
} // namespace

bool analyseFirstNote (const FactorySound& sound, double sampleRate, SoundTraits& traits)
{
    Phrase family;
    if (! findFamilyPhrase (sound.family, family))
        return false;
    PhraseNote note = family.notes[0];
    note.beat = 0.0f;
    const Phrase single { "first note", &note, 1, note.beats };

    juce::AudioBuffer<float> buffer;
    if (! renderPhrase (sound, sound.trimDb, single, sampleRate, buffer))
        return false;

    const int n = buffer.getNumSamples();
    std::vector<float> mono ((size_t) n), side ((size_t) n);
    for (int i = 0; i < n; ++i)
    {
        const float l = buffer.getSample (0, i), r = buffer.getSample (1, i);
        mono[(size_t) i] = 0.5f * (l + r);
        side[(size_t) i] = 0.5f * (l - r);
    }

    const int window = (int) (0.005 * sampleRate);
    const int release = (int) std::lround (note.beats * 60.0 / phraseTempo * sampleRate);
    std::vector<float> envelope;
    for (int start = 0; start + window <= n; start += window)
        envelope.push_back (toDb (meanPower (mono, start, start + window)));
    if (envelope.empty())
        return false;

    const auto loudest = (int) (std::max_element (envelope.begin(), envelope.end()) - envelope.begin());
    traits.peakDb = envelope[(size_t) loudest];
    traits.attackMs = (float) (loudest * window * 1000.0 / sampleRate);
    int below = loudest;
    while (below < (int) envelope.size() && envelope[(size_t) below] > traits.peakDb - 20.0f)
        ++below;
    traits.decayMs = (float) ((below - loudest) * window * 1000.0 / sampleRate);
    traits.sustainDb = toDb (meanPower (mono, release - window, release)) - traits.peakDb;
    traits.tailDb = toDb (meanPower (mono, release + (int) (0.3 * sampleRate), release + (int) sampleRate))
                  - traits.peakDb;

    const double binHz = sampleRate / 4096.0;
    const auto whole = powerSpectrum (mono, 0, std::min (n, release + (int) (0.3 * sampleRate)), 12);
    traits.centroidHz = centroid (whole, binHz);
    double low = 0.0, total = 0.0;
    for (size_t b = 1; b < whole.size(); ++b)
    {
        total += whole[b];
        if ((double) b * binHz < 200.0)
            low += whole[b];
    }
    traits.lowShare = total > 0.0 ? (float) (low / total) : 0.0f;

    // One frame of about 40 ms from the note start.
    const int attackOrder = sampleRate > 64000.0 ? 12 : 11;
    traits.attackCentroidHz = centroid (powerSpectrum (mono, 0, 1, attackOrder), sampleRate / (1 << attackOrder));

    const auto periods = lowBandPeriods (mono, sampleRate);
    if (! periods.empty())
        traits.startHz = (float) sampleRate / periods.front().second;
    std::vector<float> settled;
    for (const auto& p : periods)
        if (p.first >= (int) (0.15 * sampleRate) && p.first < (int) (0.3 * sampleRate))
            settled.push_back (p.second);
    if (! settled.empty())
    {
        std::nth_element (settled.begin(), settled.begin() + (long) settled.size() / 2, settled.end());
        traits.settledHz = (float) sampleRate / settled[settled.size() / 2];
    }

    const double sidePower = meanPower (side, 0, n), midPower = meanPower (mono, 0, n);
    traits.sideShare = sidePower + midPower > 0.0 ? (float) (sidePower / (sidePower + midPower)) : 0.0f;
    return true;
}

float settingDistance (const FactorySound& a, const FactorySound& b) noexcept
{
    double sum = 0.0;
    for (int i = 0; i < SoundParam::count; ++i)
    {
        if (i == SoundParam::master)
            continue;
        const SoundParameterRow& row = soundParameterTable[i];
        const juce::NormalisableRange<float> range (row.minimum, row.maximum, row.step, row.skew);
        const double d = range.convertTo0to1 (a.values[i]) - range.convertTo0to1 (b.values[i]);
        sum += d * d;
    }
    return (float) std::sqrt (sum);
}
