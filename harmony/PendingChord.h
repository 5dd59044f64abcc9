#pragma once

#include <cstdint>

// Chord tones whose start waits for their per-tone gap, due on the processor's sample clock.
struct PendingChord
{
    static constexpr int maxTones = 7;

    int64_t due[maxTones] = {};
    int32_t note[maxTones] = {};
    uint64_t tagSerial = 0;
    uint64_t sequence = 0;
    int32_t channel = 0;
    int32_t tagKey = 0;
    int32_t next = 0;
    int32_t count = 0;
    float velocity = 0.0f;
};

// The processor's fixed queue of delayed tones. The sequence counter is never cleared.
struct PendingToneQueue
{
    static constexpr int capacity = 128;

    PendingChord entries[capacity];
    int count = 0;
    uint64_t sequenceCounter = 0;
};
