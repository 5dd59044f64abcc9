#pragma once

#include <cstdint>

namespace tessary
{
// One step of a pattern: semitones from the root, MIDI velocity (0 = rest), gate in percent
// of one hit, hits per step, whole octaves added on top and the chance in percent that a pass
// plays the step.
struct StepValues
{
    int32_t pitch = 0;
    int32_t velocity = 0;
    int32_t gate = 0;
    int32_t repeats = 0;
    int32_t octave = 0;
    int32_t chance = 100;
};

// Field-by-field equality. Pattern matching compares pitch and octave only through
// pitch + 12 * octave, so it does not use this.
constexpr bool operator== (const StepValues& a, const StepValues& b) noexcept
{
    return a.pitch == b.pitch && a.velocity == b.velocity && a.gate == b.gate
        && a.repeats == b.repeats && a.octave == b.octave && a.chance == b.chance;
}

constexpr bool operator!= (const StepValues& a, const StepValues& b) noexcept { return ! (a == b); }
} // namespace tessary
