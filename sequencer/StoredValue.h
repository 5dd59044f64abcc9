#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace tessary
{
// The test that every stored sequencer value passes before it is applied: plain numeric text
// (digits, ".", "+", "-", "e", "E" only) that converts completely, whatever the process locale,
// to a finite number within the range, and a whole number where the range steps by 1.
// On success value holds the number parsed.
bool parseStoredValue (const juce::String& text, const juce::NormalisableRange<float>& range, double& value) noexcept;
} // namespace tessary
