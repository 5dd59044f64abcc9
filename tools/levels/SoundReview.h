#pragma once

#include "levels/SoundLevels.h"

#include <array>
#include <string>
#include <vector>

// A sound designer's review of one factory sound, rendered through the real processor with fixed
// material: its family's phrase, a held C-minor chord, one note, 16 identical hits and a demo
// phrase shared by every sound.
struct SoundReview
{
    double loudness = 0.0;   // LUFS on the family's phrase, shipped trim
    float peak = 0.0f;       // sample peak on the family's phrase
    float monoDb = 0.0f;     // power of the mono fold-down (L+R)/2 against the stereo power, family phrase
    float balanceDb = 0.0f;  // left power over right power, family phrase
    float correlation = 1.0f; // left-right correlation, family phrase
    float dcDb = -120.0f;    // larger channel's mean relative to its RMS while the chord is held
    float hitRangeDb = 0.0f; // range of the energy of hits 2 to 16 of identical notes, a beat each
    float above2k = 0.0f;    // share of the family phrase's energy above 2, 5 and 16 kHz
    float above5k = 0.0f;
    float above16k = 0.0f;
    float decayMs = 0.0f;    // one note: loudest moment to 40 dB below it (the render's length if never)
    float centroidStartHz = 0.0f; // spectral centroid of the held chord's first 0.4 s and its last 0.4 s
    float centroidEndHz = 0.0f;
    int nearest = -1;        // the other sound closest by spectrogram distance
    float nearestDb = 0.0f;
};

constexpr double reviewRate = 48000.0;
constexpr int spectrogramBands = 40; // log-spaced, 40 Hz to 16 kHz

// The level-matched log spectrogram of a sound over the demo phrase and the held chord.
struct Spectrogram
{
    std::vector<float> cells; // frames x bands, dB relative to the sound's whole energy
};

// Stereo figures of a buffer (over its whole length).
void measureStereo (const juce::AudioBuffer<float>& buffer, float& monoDb, float& balanceDb, float& correlation);

// Mean of each channel relative to its RMS from sample `from` to `to`, the larger of the two, dB.
float measureDc (const juce::AudioBuffer<float>& buffer, int from, int to);

// Mean absolute difference of two spectrograms' cells, dB.
float spectrogramDistance (const Spectrogram& a, const Spectrogram& b);

// Everything but the nearest neighbour, plus the spectrogram that finds it.
bool reviewSound (const FactorySound& sound, SoundReview& review, Spectrogram& spectrogram);

// A set of sounds, each one's nearest found among the others.
bool reviewSounds (const std::vector<FactorySound>& sounds, std::vector<SoundReview>& reviews);

// Every factory sound, neighbours included.
bool reviewFactorySounds (std::vector<SoundReview>& reviews);

// The table, one row per sound, sorted by family then loudness.
std::string formatReviewTable (const std::vector<SoundReview>& reviews);
