#include "levels/SoundReview.h"

#include <juce_dsp/juce_dsp.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace
{
float toDb (double power) noexcept
{
    return power > 1.0e-20 ? (float) (10.0 * std::log10 (power)) : -200.0f;
}

// C minor in the middle, held for two seconds.
constexpr PhraseNote chordNotes[] = { { 0.0f, 4.0f, 60, 100 }, { 0.0f, 4.0f, 63, 96 }, { 0.0f, 4.0f, 67, 96 } };
constexpr float chordBeats = 4.0f;

// The same two bars for every sound: low and high single notes, a short blip, a chord.
constexpr PhraseNote demoNotes[] = {
    { 0.0f, 0.9f, 36, 104 }, { 1.0f, 0.4f, 48, 90 },  { 1.5f, 0.4f, 55, 84 },  { 2.0f, 0.15f, 72, 96 },
    { 2.5f, 0.9f, 84, 90 },  { 3.5f, 0.4f, 60, 100 }, { 4.0f, 1.9f, 57, 92 },  { 4.0f, 1.9f, 60, 88 },
    { 4.0f, 1.9f, 64, 88 },  { 6.0f, 0.25f, 43, 110 }, { 6.5f, 0.25f, 67, 80 }, { 7.0f, 0.9f, 79, 96 },
};

constexpr int hitCount = 16;
constexpr float hitBeats = 1.0f; // one hit a beat at 120 BPM

double bandPower (const std::vector<double>& power, double binHz, double lowHz, double highHz)
{
    double sum = 0.0;
    for (size_t b = 1; b < power.size(); ++b)
    {
        const double f = (double) b * binHz;
        if (f >= lowHz && f < highHz)
            sum += power[b];
    }
    return sum;
}

// Power spectrum of both channels, Hann frames of 4096 with half overlap, summed over from..to.
std::vector<double> stereoSpectrum (const juce::AudioBuffer<float>& x, int from, int to)
{
    constexpr int order = 12, size = 1 << order;
    juce::dsp::FFT fft (order);
    juce::dsp::WindowingFunction<float> window ((size_t) size, juce::dsp::WindowingFunction<float>::hann, false);
    std::vector<double> power ((size_t) size / 2, 0.0);
    std::vector<float> frame ((size_t) size * 2);
    to = std::min (to, x.getNumSamples());
    for (int c = 0; c < 2; ++c)
        for (int start = std::max (0, from); start < to; start += size / 2)
        {
            std::fill (frame.begin(), frame.end(), 0.0f);
            for (int i = 0; i < size && start + i < to; ++i)
                frame[(size_t) i] = x.getSample (c, start + i);
            window.multiplyWithWindowingTable (frame.data(), (size_t) size);
            fft.performFrequencyOnlyForwardTransform (frame.data(), true);
            for (int b = 0; b < size / 2; ++b)
                power[(size_t) b] += (double) frame[(size_t) b] * frame[(size_t) b];
        }
    return power;
}

float centroidOf (const std::vector<double>& power, double binHz)
{
    double weighted = 0.0, total = 0.0;
    for (size_t b = 1; b < power.size(); ++b)
    {
        const double magnitude = std::sqrt (power[b]); // as the ear judges brightness
        weighted += magnitude * (double) b * binHz;
        total += magnitude;
    }
    return total > 0.0 ? (float) (weighted / total) : 0.0f;
}

// Loudest 5 ms mean power of the mid signal from `from` to `to`.
double loudestWindow (const juce::AudioBuffer<float>& x, int from, int to, int window)
{
    double best = 0.0;
    for (int start = from; start + window <= to; start += window / 2)
    {
        double sum = 0.0;
        for (int i = start; i < start + window; ++i)
        {
            const double l = x.getSample (0, i), r = x.getSample (1, i);
            sum += 0.5 * (l * l + r * r);
        }
        best = std::max (best, sum / window);
    }
    return best;
}

void addSpectrogram (const juce::AudioBuffer<float>& x, std::vector<double>& cells)
{
    constexpr int order = 11, size = 1 << order;
    juce::dsp::FFT fft (order);
    juce::dsp::WindowingFunction<float> window ((size_t) size, juce::dsp::WindowingFunction<float>::hann, false);
    std::vector<float> frame ((size_t) size * 2);
    const double binHz = reviewRate / size;
    int bandOf[size / 2];
    for (int b = 0; b < size / 2; ++b)
    {
        const double f = b * binHz;
        bandOf[b] = f < 40.0 || f >= 16000.0 ? -1 : (int) (std::log (f / 40.0) / std::log (400.0) * spectrogramBands);
    }
    for (int start = 0; start + size <= x.getNumSamples(); start += size)
    {
        double bands[spectrogramBands] {};
        for (int c = 0; c < 2; ++c)
        {
            std::fill (frame.begin(), frame.end(), 0.0f);
            for (int i = 0; i < size; ++i)
                frame[(size_t) i] = x.getSample (c, start + i);
            window.multiplyWithWindowingTable (frame.data(), (size_t) size);
            fft.performFrequencyOnlyForwardTransform (frame.data(), true);
            for (int b = 0; b < size / 2; ++b)
                if (bandOf[b] >= 0)
                    bands[bandOf[b]] += (double) frame[(size_t) b] * frame[(size_t) b];
        }
        cells.insert (cells.end(), bands, bands + spectrogramBands);
    }
}

template <size_t N>
Phrase makePhrase (const char* name, const PhraseNote (&notes)[N], float beats)
{
    return Phrase { name, notes, (int) N, beats };
}
} // namespace

void measureStereo (const juce::AudioBuffer<float>& x, float& monoDb, float& balanceDb, float& correlation)
{
    double ll = 0.0, rr = 0.0, lr = 0.0;
    for (int i = 0; i < x.getNumSamples(); ++i)
    {
        const double l = x.getSample (0, i), r = x.getSample (1, i);
        ll += l * l;
        rr += r * r;
        lr += l * r;
    }
    const double stereo = 0.5 * (ll + rr), mono = 0.25 * (ll + rr + 2.0 * lr);
    monoDb = toDb (mono) - toDb (stereo);
    balanceDb = toDb (ll) - toDb (rr);
    correlation = ll > 0.0 && rr > 0.0 ? (float) (lr / std::sqrt (ll * rr)) : 1.0f;
}

float measureDc (const juce::AudioBuffer<float>& x, int from, int to)
{
    from = std::max (0, from);
    to = std::min (to, x.getNumSamples());
    float worst = -200.0f;
    for (int c = 0; c < 2 && to > from; ++c)
    {
        double sum = 0.0, square = 0.0;
        for (int i = from; i < to; ++i)
        {
            const double v = x.getSample (c, i);
            sum += v;
            square += v * v;
        }
        const double mean = sum / (to - from), meanSquare = square / (to - from);
        if (meanSquare > 0.0)
            worst = std::max (worst, toDb (mean * mean) - toDb (meanSquare));
    }
    return worst;
}

float spectrogramDistance (const Spectrogram& a, const Spectrogram& b)
{
    const size_t n = std::min (a.cells.size(), b.cells.size());
    if (n == 0)
        return 0.0f;
    double sum = 0.0;
    for (size_t i = 0; i < n; ++i)
        sum += std::abs ((double) a.cells[i] - b.cells[i]);
    return (float) (sum / (double) n);
}

bool reviewSound (const FactorySound& sound, SoundReview& review, Spectrogram& spectrogram)
{
    Phrase family;
    if (! findFamilyPhrase (sound.family, family))
        return false;
    const double samplesPerBeat = reviewRate * 60.0 / phraseTempo;

    // The family's phrase: loudness, stereo figures, brightness.
    juce::AudioBuffer<float> phrase;
    SoundLevel level;
    if (! renderPhrase (sound, sound.trimDb, family, reviewRate, phrase) || ! measureBuffer (phrase, reviewRate, level))
        return false;
    review.loudness = level.loudness;
    review.peak = level.peak;
    measureStereo (phrase, review.monoDb, review.balanceDb, review.correlation);
    const auto spectrum = stereoSpectrum (phrase, 0, phrase.getNumSamples());
    const double binHz = reviewRate / 4096.0;
    const double total = bandPower (spectrum, binHz, 0.0, reviewRate);
    if (! (total > 0.0))
        return false;
    review.above2k = (float) (bandPower (spectrum, binHz, 2000.0, reviewRate) / total);
    review.above5k = (float) (bandPower (spectrum, binHz, 5000.0, reviewRate) / total);
    review.above16k = (float) (bandPower (spectrum, binHz, 16000.0, reviewRate) / total);

    // The held chord: offset and how the brightness moves while it holds.
    juce::AudioBuffer<float> chord;
    if (! renderPhrase (sound, sound.trimDb, makePhrase ("held chord", chordNotes, chordBeats), reviewRate, chord))
        return false;
    const int release = (int) (chordBeats * samplesPerBeat);
    review.dcDb = measureDc (chord, (int) (0.05 * reviewRate), release);
    const int edge = (int) (0.4 * reviewRate);
    review.centroidStartHz = centroidOf (stereoSpectrum (chord, 0, edge), binHz);
    review.centroidEndHz = centroidOf (stereoSpectrum (chord, release - edge, release), binHz);

    // One note: how long it takes to fall 40 dB.
    PhraseNote first = family.notes[0];
    first.beat = 0.0f;
    juce::AudioBuffer<float> note;
    if (! renderPhrase (sound, sound.trimDb, Phrase { "one note", &first, 1, first.beats }, reviewRate, note))
        return false;
    {
        const int window = (int) (0.005 * reviewRate);
        std::vector<float> envelope;
        for (int start = 0; start + window <= note.getNumSamples(); start += window)
            envelope.push_back (toDb (loudestWindow (note, start, start + window, window)));
        const auto loudest = std::max_element (envelope.begin(), envelope.end()) - envelope.begin();
        auto below = loudest;
        while (below < (long) envelope.size() && envelope[(size_t) below] > envelope[(size_t) loudest] - 40.0f)
            ++below;
        review.decayMs = (float) ((double) (below - loudest) * window * 1000.0 / reviewRate);
    }

    // Sixteen identical hits, one a beat: the first has no echoes under it, so hits 2 to 16 count.
    PhraseNote hits[hitCount];
    for (int h = 0; h < hitCount; ++h)
        hits[h] = { h * hitBeats, std::min (first.beats, 0.5f), first.key, first.velocity };
    juce::AudioBuffer<float> hitRender;
    if (! renderPhrase (sound, sound.trimDb, makePhrase ("identical hits", hits, hitCount * hitBeats), reviewRate,
                        hitRender))
        return false;
    {
        // The energy of the whole beat: a short window would follow the phase of a low note's cycle.
        const int span = (int) (hitBeats * samplesPerBeat);
        float lowest = 1000.0f, highest = -1000.0f;
        for (int h = 1; h < hitCount; ++h)
        {
            const float db = toDb (loudestWindow (hitRender, h * span, (h + 1) * span, span));
            lowest = std::min (lowest, db);
            highest = std::max (highest, db);
        }
        review.hitRangeDb = highest - lowest;
    }

    // Spectrogram over the demo phrase and the chord, matched to the same total energy.
    juce::AudioBuffer<float> demo;
    if (! renderPhrase (sound, sound.trimDb, makePhrase ("demo", demoNotes, 8.0f), reviewRate, demo))
        return false;
    std::vector<double> cells;
    addSpectrogram (demo, cells);
    addSpectrogram (chord, cells);
    double energy = 0.0;
    for (double c : cells)
        energy += c;
    if (! (energy > 0.0))
        return false;
    const float reference = toDb (energy / (double) cells.size());
    spectrogram.cells.resize (cells.size());
    for (size_t i = 0; i < cells.size(); ++i)
        spectrogram.cells[i] = std::max (toDb (cells[i]) - reference, -40.0f); // below this the ear has lost it
    return true;
}

bool reviewFactorySounds (std::vector<SoundReview>& reviews)
{
    const auto& table = getFactorySounds();
    return reviewSounds (std::vector<FactorySound> (table.begin(), table.end()), reviews);
}

bool reviewSounds (const std::vector<FactorySound>& sounds, std::vector<SoundReview>& reviews)
{
    const int count = (int) sounds.size();
    reviews.assign ((size_t) count, SoundReview {});
    std::vector<Spectrogram> spectrograms ((size_t) count);
    for (int i = 0; i < count; ++i)
        if (! reviewSound (sounds[(size_t) i], reviews[(size_t) i], spectrograms[(size_t) i]))
            return false;

    for (int i = 0; i < count; ++i)
        for (int j = 0; j < count; ++j)
        {
            if (i == j)
                continue;
            const float d = spectrogramDistance (spectrograms[(size_t) i], spectrograms[(size_t) j]);
            auto& r = reviews[(size_t) i];
            if (r.nearest < 0 || d < r.nearestDb)
            {
                r.nearest = j;
                r.nearestDb = d;
            }
        }
    return true;
}

std::string formatReviewTable (const std::vector<SoundReview>& reviews)
{
    const auto& sounds = getFactorySounds();
    std::vector<int> order;
    for (int i = 0; i < (int) reviews.size() && i < numFactorySounds; ++i)
        order.push_back (i);
    std::stable_sort (order.begin(), order.end(), [&] (int a, int b) {
        const int fa = findFactoryFamily (sounds[(size_t) a].family), fb = findFactoryFamily (sounds[(size_t) b].family);
        return fa < fb || (fa == fb && reviews[(size_t) a].loudness > reviews[(size_t) b].loudness);
    });

    std::string text;
    char line[400];
    std::snprintf (line, sizeof (line),
                   "Factory sounds at %.0f Hz, sorted by family, then loudness. mono: fold-down against stereo; "
                   "bal: left over right; corr: left-right correlation; DC: relative to RMS over a held chord;\n"
                   "hits: range of 16 identical hits (2-16); >2k >5k >16k: share of energy; decay: one note to -40 dB; "
                   "centroid: held chord, first and last 0.4 s; nearest: spectrogram distance.\n\n",
                   reviewRate);
    text += line;
    std::snprintf (line, sizeof (line), "%4s  %-18s %-22s %7s %6s %6s %6s %6s %6s %5s %5s %5s %7s %13s %17s\n", "#",
                   "family", "name", "LUFS", "mono", "bal", "corr", "DC", "hits", ">2k", ">5k", ">16k", "decay",
                   "centroid Hz", "nearest");
    text += line;
    for (int i : order)
    {
        const SoundReview& r = reviews[(size_t) i];
        std::snprintf (line, sizeof (line),
                       "%4d  %-18.18s %-22.22s %7.2f %6.1f %6.1f %6.2f %6.1f %6.1f %5.3f %5.3f %5.3f %5.0fms %6.0f>%-6.0f "
                       "%4d at %5.2f dB\n",
                       i, sounds[(size_t) i].family, sounds[(size_t) i].name, r.loudness, (double) r.monoDb,
                       (double) r.balanceDb, (double) r.correlation, (double) r.dcDb, (double) r.hitRangeDb,
                       (double) r.above2k, (double) r.above5k, (double) r.above16k, (double) r.decayMs,
                       (double) r.centroidStartHz, (double) r.centroidEndHz, r.nearest, (double) r.nearestDb);
        text += line;
    }
    return text;
}
