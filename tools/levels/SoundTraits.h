#pragma once

#include "levels/SoundLevels.h"

// What one note of a sound does, measured on the real processor's output: the figures a sound
// designer checks before trusting a family name (attack, decay, brightness, weight, pitch drop).
struct SoundTraits
{
    float peakDb = -120.0f;       // loudest 5 ms RMS of the note, dBFS
    float attackMs = 0.0f;        // note start to that loudest moment
    float decayMs = 0.0f;         // loudest moment to 20 dB below it (the whole render if never)
    float sustainDb = 0.0f;       // level at the key release, relative to the loudest moment
    float tailDb = -120.0f;       // level 0.3 to 1.0 s after the release, relative to the loudest moment
    float centroidHz = 0.0f;      // spectral centroid of the whole note
    float attackCentroidHz = 0.0f; // spectral centroid of the first 40 ms or so
    float lowShare = 0.0f;        // share of the energy below 200 Hz
    float startHz = 0.0f;         // frequency of the first full cycle of the low band
    float settledHz = 0.0f;       // frequency of the low band 150 to 300 ms after the start
    float sideShare = 0.0f;       // share of the energy in the side signal (0 = mono)
};

// One note: the key, length and velocity of the first note of the family's phrase.
bool analyseFirstNote (const FactorySound& sound, double sampleRate, SoundTraits& traits);

// Normalised distance between two sounds' settings (each value mapped through its parameter's
// range and skew, "master" left out): 0 for identical settings.
float settingDistance (const FactorySound& a, const FactorySound& b) noexcept;
