#pragma once

#include "engine/NoteSet.h"
#include "harmony/HarmonyParameters.h"

#include <cstdint>

struct HarmonyParams;
struct RouterTarget;

// Seconds between the start of tone i + 1 and tone i + 2 of a chord ("chordGap2" ... "chordGap8").
struct ChordGaps
{
    double seconds[numChordGaps] {};

    static ChordGaps from (const HarmonyParams& params) noexcept;
};

// Audio thread. Starts the chord's tones from the lowest upwards: tones due now start at once,
// later ones wait in the processor's delayed-tone queue (at most 7 per chord, the rest are
// dropped). A full queue gives up its oldest entry. No allocation.
void scheduleChord (RouterTarget& target, const NoteSet& notes, int channel, int32_t tagKey,
                    uint64_t tagSerial, float velocity, const ChordGaps& gaps, double sampleRate) noexcept;

// Audio thread. Drops the waiting tones of channel with this tag, or of every tag when tagKey < 0.
void cancelPending (RouterTarget& target, int channel, int32_t tagKey, uint64_t tagSerial) noexcept;
