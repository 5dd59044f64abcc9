#pragma once

// Loudness of a factory sound played with a phrase typical of its family.
struct SoundLevel
{
    double loudness = 0.0; // LUFS, integrated over the sounding part
    float peak = 0.0f;     // largest output sample magnitude
};

bool measureFactorySound (int index, double sampleRate, SoundLevel& result);
