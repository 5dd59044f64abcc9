#pragma once

#include <juce_core/juce_core.h>

// The test every number read from a user file or a host state passes: plain numeric text
// (digits, ".", "+", "-", "e", "E" only) that converts completely, whatever the process locale,
// to a finite number. Text such as "abc", "5abc", "0x10", "nan" or "" is not a number.
namespace StoredNumber
{
bool parse (const juce::String& text, double& value) noexcept;

// The same, and a whole number that fits an int.
bool parseInt (const juce::String& text, int& value) noexcept;
} // namespace StoredNumber
