#pragma once

#include "library/FactorySound.h"

#include <juce_audio_basics/juce_audio_basics.h>

// Loudness of a factory sound played with a phrase typical of its family.
struct SoundLevel
{
    double loudness = 0.0; // LUFS, integrated over the sounding part
    float peak = 0.0f;     // largest output sample magnitude
};

// Where the output limiter starts: a phrase whose peak goes above this is being limited.
constexpr float limiterThreshold = 0.78f;

// One note of a phrase, in beats at phraseTempo.
struct PhraseNote
{
    float beat;
    float beats;
    int key;
    int velocity;
};

struct Phrase
{
    const char* name = nullptr;
    const PhraseNote* notes = nullptr;
    int count = 0;
    float lengthBeats = 0.0f; // the phrase's own length; the render adds phraseTailSeconds
};

constexpr double phraseTempo = 120.0;
constexpr double phraseTailSeconds = 1.5;

// The phrase that measures a family, or false for a family without one.
bool findFamilyPhrase (const char* family, Phrase& phrase) noexcept;

// Renders the sound through a fresh TessaryProcessor: every value but "master" (left at its
// default), the trim handed over as the current sound's, then the phrase and its tail. The
// buffer is resized to stereo and the render's length.
bool renderPhrase (const FactorySound& sound, float trimDb, const Phrase& phrase, double sampleRate,
                   juce::AudioBuffer<float>& out);

// EBU R128 integrated loudness (K-weighted, gated) and sample peak of a stereo render.
bool measureBuffer (const juce::AudioBuffer<float>& buffer, double sampleRate, SoundLevel& result);

// The sound with the given trim, on its family's phrase.
bool measureSound (const FactorySound& sound, float trimDb, double sampleRate, SoundLevel& result);

// Factory sound index with its shipped trim, on its family's phrase.
bool measureFactorySound (int index, double sampleRate, SoundLevel& result);

// The indices of the records whose trims are fixed and whose loudness sets the reference.
constexpr int numReferenceSounds = 3;
constexpr int referenceSounds[numReferenceSounds] = { 0, 109, 130 };

// Mean loudness of the reference sounds with their shipped trims.
bool measureReference (double sampleRate, double& referenceLufs);
