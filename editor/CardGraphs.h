#pragma once

#include "engine/SoundParams.h"

#include <juce_graphics/juce_graphics.h>

// The small graphs on the knob cards of the "Layers", "Motion" and "Strike" pages: a picture of
// the current settings, 171 points across each card's 171 x 33 box.
namespace CardGraphs
{
constexpr int points = 171;
constexpr float centreY = 317.5f;

// Curve value t (-0.9 ... 0.9) of card 0 or 1 on a page at u = 0 ... 1; 0 for pages without graphs.
float curve (int page, int card, const SoundParams& p, float u) noexcept;

bool pageHasGraphs (int page) noexcept;

// Draws both cards' graphs of the page (design units) where their boxes meet clip.
void draw (juce::Graphics& g, int page, const SoundParams& p, juce::Rectangle<float> clip);
} // namespace CardGraphs
