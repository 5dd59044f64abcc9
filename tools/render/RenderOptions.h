#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// Command line of tessary-render.
struct RenderOptions
{
    struct ParamSetting
    {
        juce::String id;
        float value = 0.0f;
    };

    juce::File midiFile;      // none: the built-in demo phrase
    juce::File outputFile { juce::File::getCurrentWorkingDirectory().getChildFile ("tessary-render.wav") };
    double sampleRate = 48000.0;
    int blockSize = 512;
    double lengthSeconds = -1.0; // negative: the phrase plus a tail
    double tailSeconds = 3.0;
    int bitsPerSample = 24;
    bool mono = false;
    int sound = -1;           // factory sound applied before everything else, or -1 for sound 0
    juce::File soundFile;     // a user ".tsy" sound loaded before everything else
    int pattern = -1;         // factory pattern played on the internal clock, or -1
    double tempo = -1.0;      // "seqTempo" in BPM, or negative to leave it
    juce::File tuningFile;    // a Scala scale (".scl"), or none for standard tuning
    juce::File keymapFile;    // a Scala keyboard mapping (".kbm") for it
    juce::Array<ParamSetting> params;
    juce::File midiExportFile;   // the pattern's MIDI clip written here instead of rendering audio
    bool asPlayed = false;       // that clip holds the notes as played, chords and strums included
    juce::File chordsExportFile; // the pad progression's clip written here instead of rendering audio
};

// Parses argv. On failure returns false with a message for the user.
bool parseRenderOptions (const juce::StringArray& args, RenderOptions& options, juce::String& error);

juce::String renderUsage();
