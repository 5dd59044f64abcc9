#pragma once

#include <cstdint>

// One of the 24 synthesizer voices. Field order follows the voice record; see SoundEngine for
// the free and start values.
struct Voice
{
    bool active = false;
    bool held = false;
    bool sustained = false;
    bool releasing = false;
    int32_t channel = 0;
    int32_t note = 0;
    uint64_t age = 0;
    uint64_t tagSerial = 0;
    int32_t tagKey = -1;
    float velocity = 0.0f;
    float env = 0.0f;
    float attackRamp = 0.0f;
    float bloomRamp = 0.0f;
    float frequency = 0.0f;
    float lfoOffset = 0.0f;
    float prevNoise = 0.0f;
    float strikeEnv = 1.0f;
    float bodyEnv = 1.0f;
    float noiseEnv = 1.0f;
    float impactPhase = 0.0f;
    int32_t noiseSeed = 1;
    float carrierPhase1 = 0.0f;
    float carrierPhase2 = 0.0f;
    float foundationPhase = 0.0f;
    float haloPhase = 0.0f;
    float haloUpperPhase = 0.0f;
    float lowpass1[2] = { 0.0f, 0.0f };
    float lowpass2[2] = { 0.0f, 0.0f };
    float lastOut[2] = { 0.0f, 0.0f };
    float residual[2] = { 0.0f, 0.0f };
    // Per-note controls, after the voice record: a key's poly aftertouch, and the member
    // channel's bend (semitones), pressure and slide frozen when its key went up in an MPE zone.
    bool keyPressed = false;
    bool frozen = false;
    float keyPressureTarget = 0.0f;
    float keyPressure = 0.0f;
    float frozenBend = 0.0f;
    float frozenPressure = 0.0f;
    float frozenSlide = 0.0f;
};

// Smoothed per-channel controller values; sustain lives in the target copy only.
struct ChannelState
{
    bool sustain = false;
    float bend = 0.0f;
    float modWheel = 0.0f;
    float pressure = 0.0f;
    float expression = 1.0f;
    float slide = 0.0f; // controller 74, read on MPE member channels only
};
