#pragma once

#include <juce_graphics/juce_graphics.h>

// The interface font: "Segoe UI" where the system has it, otherwise the bundled Open Sans
// (regular and bold), so the window looks the same on every machine. Message thread.
namespace EditorFont
{
juce::Font make (float height, bool bold = false);

// A section caption: bold with extra kerning, as the editor's captions and titles use it.
juce::Font caption (float height = 12.0f);

// True when the bundled typeface stands in for "Segoe UI".
bool usesBundledTypeface();
} // namespace EditorFont
