#pragma once

#include <juce_graphics/juce_graphics.h>

// The editor's palette, shared by the skin and by every component that paints itself.
namespace Palette
{
inline const juce::Colour background { 0xFF080F16 };
inline const juce::Colour panel { 0xFF101D26 };
inline const juce::Colour slateLine { 0xFF2C4653 };
inline const juce::Colour text { 0xFFF7F6F1 };
inline const juce::Colour paleText { 0xFFB5C1D6 };
inline const juce::Colour amber { 0xFFFFBC79 };
inline const juce::Colour teal { 0xFF79DBD6 };
} // namespace Palette
