/*
 * Turns sound settings into small line graphs, two cards to a page. curve() gives a height for a
 * horizontal position u from 0 to 1; draw() samples it at each of the card's points, scales it
 * around centreY and strokes the result. On page 4 a second line from overlayY() goes on top.
 * Nothing is cached, so each call draws purely from the settings passed in.
 */
#include "editor/CardGraphs.h"

#include "editor/EditorLayout.h"
#include "editor/Palette.h"
#include "engine/WaveTableBank.h"

#include <cmath>

namespace
{
constexpr float twoPi = 6.283185307f;
constexpr float pi = 3.14159265f;

// NaN and infinity become 0, the centre line, since jlimit alone would let a NaN through into the
// path. At draw()'s scale of 14 the limit of 0.9 keeps curves between y = 304.9 and 330.1.
float clampT (float t) noexcept { return std::isfinite (t) ? juce::jlimit (-0.9f, 0.9f, t) : 0.0f; }

// Overlays of the "Strike" page: pitch drop over the body card, filter strike over the noise card.
float overlayY (int card, const SoundParams& p, float u) noexcept
{
    using namespace SoundParam;
    const float strike = juce::jmax (p[strikeTime], 0.001f);
    // The time the card's width stands for, in strikeTime's unit, hence the 1000 on bodyDecay. It
    // has to match the span curve() uses for the same card, or the two lines would no longer share
    // a time axis.
    const float T = card == 0 ? p[bodyDecay] * 1000.0f : juce::jmax (p[strikeTime], p[noiseTime]);
    const float v = card == 0 ? p[bendDepth] / 36.0f : p[filterStrike] / 6.0f;
    // 330.1 is the height of curve value -0.9, and 25.2 is the full span, 14 * 1.8. With bendDepth
    // 36, v is 1 and the line starts at 304.9; as 4.60517 is ln 100, it has dropped to 1% of that
    // once u * T reaches strike.
    return 330.1f - 25.2f * v * std::exp (-4.60517f * u * T / strike);
}
} // namespace

namespace CardGraphs
{
bool pageHasGraphs (int page) noexcept { return page == 0 || page == 1 || page == 4; }

float curve (int page, int card, const SoundParams& p, float u) noexcept
{
    using namespace SoundParam;
    float t = 0.0f;
    if (page == 0 && card == 0)
        t = previewSample (p, u);
    else if (page == 0)
    {
        // Power response of a one-pole low-pass with coefficient a, worked out at a fixed 48 kHz.
        // The frequency axis is logarithmic: 40 Hz at u = 0, about 894 Hz at 0.5, 20 kHz at 1.
        const float a = std::exp (-twoPi * p[cutoff] / 48000.0f);
        const float w = std::sin (40.0f * std::pow (500.0f, u) * pi / 48000.0f);
        const float b = (1.0f - a) * (1.0f - a);
        t = b * 1.8f / (4.0f * a * w * w + b) - 0.9f;
    }
    else if (page == 1 && card == 0)
    {
        const float riseTime = juce::jmax (p[rise], 0.0001f), fallTime = juce::jmax (p[fall], 0.0001f);
        // The width covers the rise, a hold of 4 and the fall. With rise and fall both 1 it spans
        // 6: smoothstep up until tau = 1, flat until 5, then an exponential that ends at 0.001,
        // 6.907755 being ln 1000.
        const float tau = (riseTime + 4.0f + fallTime) * u;
        const float r = juce::jmin (tau / riseTime, 1.0f);
        t = std::exp (-6.907755f * juce::jmax (tau - riseTime - 4.0f, 0.0f) / fallTime) * 1.8f * r * r * (3.0f - 2.0f * r) - 0.9f;
    }
    else if (page == 1)
        t = std::sin (twoPi * 60.0f * u / juce::jmax (p[period], 0.001f)) * p[sweep] / 3.0f;
    else if (page == 4 && card == 0)
        t = (std::exp (-4.60517f * u) * (1.0f - p[holdLevel] * 0.01f) + p[holdLevel] * 0.01f) * 1.8f - 0.9f;
    else if (page == 4)
        t = std::exp (-4.60517f * u * juce::jmax (p[strikeTime], p[noiseTime]) / juce::jmax (p[noiseTime], 0.001f)) * 1.8f - 0.9f;
    return clampT (t);
}

void draw (juce::Graphics& g, int page, const SoundParams& p, juce::Rectangle<float> clip)
{
    if (! pageHasGraphs (page))
        return;

    for (int card = 0; card < 2; ++card)
    {
        const auto box = EditorLayout::graphBox (card);
        if (! box.intersects (clip))
            continue;

        const auto accent = card == 0 ? Palette::amber : Palette::teal;
        juce::Path line;
        for (int i = 0; i < points; ++i)
        {
            const float u = (float) i / (float) (points - 1);
            const float x = box.getX() + (float) i, y = centreY - 14.0f * curve (page, card, p, u);
            if (i == 0)
                line.startNewSubPath (x, y);
            else
                line.lineTo (x, y);
        }

        if (! (page == 0 && card == 0))
        {
            juce::Path fill (line);
            fill.lineTo (box.getX() + (float) (points - 1), 334.0f);
            fill.lineTo (box.getX(), 334.0f);
            fill.closeSubPath();
            g.setGradientFill (juce::ColourGradient (accent.withAlpha (0.18f), 0.0f, 301.0f, accent.withAlpha (0.0f), 0.0f, 334.0f, false));
            g.fillPath (fill);
        }

        // A wide, faint stroke first, then the thin solid one over it, which gives the line a soft
        // glow.
        g.setColour (accent.withAlpha (0.12f));
        g.strokePath (line, juce::PathStrokeType (4.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
        g.setColour (accent);
        g.strokePath (line, juce::PathStrokeType (1.35f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

        if (page == 4)
        {
            juce::Path overlay;
            for (int i = 0; i < points; ++i)
            {
                const float u = (float) i / (float) (points - 1);
                const float x = box.getX() + (float) i, y = overlayY (card, p, u);
                if (i == 0)
                    overlay.startNewSubPath (x, y);
                else
                    overlay.lineTo (x, y);
            }
            g.setColour ((card == 0 ? Palette::teal : Palette::amber).withAlpha (0.85f));
            g.strokePath (overlay, juce::PathStrokeType (1.25f));
        }
    }
}
} // namespace CardGraphs
