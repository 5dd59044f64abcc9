#pragma once

#include "StepValues.h"

#include <array>
#include <cstdint>

namespace tessary
{
struct FactoryPattern
{
    static constexpr int numSteps = 32;

    const char* name = nullptr;    // static text, shown in the pattern library box
    int32_t length = 0;            // steps that play, 1 to 32
    int32_t division = 0;          // choice index of "seqDivision"
    int32_t root = 0;              // MIDI note of pitch 0
    int32_t swing = 0;             // percent
    std::array<StepValues, numSteps> steps {};
};

constexpr int numFactoryPatterns = 30;

using FactoryPatternTable = std::array<FactoryPattern, numFactoryPatterns>;

// The factory patterns in library order; immutable, safe to call from any thread.
const FactoryPatternTable& factoryPatterns() noexcept;
} // namespace tessary
