#pragma once

#include "harmony/NoteRouterTable.h"
#include "harmony/PendingChord.h"

#include <cstdint>

class SoundEngine;
struct HarmonyParams;

// All that the note router and the chord timing act on: the voices they start and release, the
// router's key table, the delayed-tone queue with its sample clock and rate, and the harmony
// parameters. The processor owns the parts and lends them out as one of these.
struct RouterTarget
{
    SoundEngine& voices;
    NoteRouterTable& table;
    PendingToneQueue& pendingTones;
    const uint64_t& sampleClock;
    const double& sampleRate;
    const HarmonyParams& params;

    // Host keys are also offered to the sequencer's key capture, when there is one.
    void (*captureKey) (void* context, int key, int velocity) noexcept = nullptr;
    void* captureContext = nullptr;
};
