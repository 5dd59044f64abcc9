/*
 * Draws two normalised parameters as one point on a pad and lets the mouse and arrow keys move it.
 * Input is written straight to the parameters; refresh() then compares the live values with those
 * last shown and repaints on a difference. Painting reads the point from the parameters again but
 * takes the orbit's phase from the last refresh, so the orbit advances only as often as refresh()
 * runs. The dragging flag keeps the host's change gestures paired.
 */
#include "editor/Flight.h"

#include "editor/EditorFont.h"
#include "engine/WaveTableBank.h"
#include "plugin/ParameterGesture.h"
#include "plugin/TessaryProcessor.h"

#include <cmath>

using Flight = TessaryEditorParts::Flight;

namespace
{
namespace Ink
{
// Colours are written as alpha, red, green, blue: 0xce makes this end of the gradient about 81
// percent opaque.
const juce::Colour gradientTop { 0xce122738 };
const juce::Colour gradientBottom { 0xee09171e };
const juce::Colour focusOutline { 0xff79dbd6 };
const juce::Colour idleOutline { 0x885d769b };
const juce::Colour title { 0xfff7f6f1 };
const juce::Colour dots { 0x907492bb };
const juce::Colour gridLines { 0x50496692 };
const juce::Colour teal { 0xff79dbd6 };
const juce::Colour amber { 0xffffbc79 };
const juce::Colour centreDot { 0xfff7f6f1 };
} // namespace Ink

// The engine moves the point only above this depth (percent); below it nothing orbits.
constexpr float orbitThreshold = 0.0001f;
constexpr int orbitSteps = 96;
// Normalised, so a key press moves either axis by one percent of its range.
constexpr float keyStep = 0.01f;

const juce::Rectangle<float> titleBox { 15.0f, 8.0f, 345.0f, 20.0f };
constexpr float labelRowFromBottom = 26.0f;
constexpr float labelRowHeight = 20.0f;
constexpr float spectrumLabelWidth = 139.0f;
// 132 from the right edge less a width of 117 leaves 15, the same right margin as the plot.
constexpr float driftLabelFromRight = 132.0f;
constexpr float driftLabelWidth = 117.0f;

// Scales the swing by the room left on the side it heads for, so a depth of 0..1 cannot push the
// result outside 0..1. With centre 0.25 and depth 0.5, an oscillator at 1 gives 0.625 and one at
// -1 gives 0.125.
float displaced (float oscillator, float depth, float centre)
{
    return oscillator * depth * (oscillator < 0.0f ? centre : 1.0f - centre) + centre;
}
} // namespace

Flight::Flight (TessaryProcessor& p) : processor (p)
{
    auto& tree = processor.getParameters();
    // An unknown ID gives a null pointer, which the methods below test for. Spectrum and drift are
    // read normalised, while the raw orbit depth comes in percent.
    spectrumParam = tree.getParameter ("spectrum");
    driftParam = tree.getParameter ("drift");
    orbitDepthValue = tree.getRawParameterValue ("orbitDepth");

    setMouseCursor (juce::MouseCursor::CrosshairCursor);
    // Needed for the arrow keys to reach keyPressed().
    setWantsKeyboardFocus (true);
    setName ("Flight path");
    setTooltip ("Drag horizontally for Spectrum and vertically for Drift. Arrow keys move in one-percent steps.");
}

Flight::~Flight()
{
    // A pad closed in mid-drag still ends the host's gesture.
    endDrag();
}

// At 288 x 154 the plot is 258 x 88, starting at (15, 36). The clamps stop a component smaller
// than its margins from giving a negative size.
juce::Rectangle<float> Flight::getPlotArea() const noexcept
{
    return { plotLeft, plotTop, juce::jmax (0.0f, (float) getWidth() - plotSideSpace),
             juce::jmax (0.0f, (float) getHeight() - plotHeightSpace) };
}

float Flight::orbitDepth() const noexcept
{
    return orbitDepthValue != nullptr ? orbitDepthValue->load (std::memory_order_relaxed) : 0.0f;
}

juce::Point<float> Flight::orbitPoint (float sx, float dy, float depth, float phase) const noexcept
{
    const auto area = getPlotArea();
    const float ox = sineLfo (phase);
    // A quarter cycle between the two sines opens the path into a loop; in step they would only
    // trace a line.
    const float oy = sineLfo (phase + 0.25f);
    return { area.getX() + displaced (ox, depth, sx) * area.getWidth(),
             area.getBottom() - displaced (oy, depth, dy) * area.getHeight() };
}

void Flight::refresh()
{
    const float depth = orbitDepth();
    // With no orbit the phase is pinned to 0, so a phase still moving in the engine cannot trigger
    // repaints.
    const float phase = depth > orbitThreshold ? processor.getEngine().getPublishedOrbitPhase() : 0.0f;
    const float sx = spectrumParam != nullptr ? spectrumParam->getValue() : 0.0f;
    const float dy = driftParam != nullptr ? driftParam->getValue() : 0.0f;

    // The shown depth starts at -1, which no real depth matches, so the first call repaints.
    if (sx == shownSpectrum && dy == shownDrift && depth == shownDepth && phase == shownPhase)
        return;

    shownSpectrum = sx;
    shownDrift = dy;
    shownDepth = depth;
    shownPhase = phase;
    repaint();
}

void Flight::paint (juce::Graphics& g)
{
    using namespace juce;
    const auto area = getPlotArea();
    const float sx = jlimit (0.0f, 1.0f, spectrumParam != nullptr ? spectrumParam->getValue() : 0.0f);
    const float dy = jlimit (0.0f, 1.0f, driftParam != nullptr ? driftParam->getValue() : 0.0f);
    const float px = area.getX() + sx * area.getWidth();
    const float py = area.getBottom() - dy * area.getHeight();

    // 1. Background.
    const auto frame = getLocalBounds().toFloat().reduced (0.8f);
    g.setGradientFill (ColourGradient (Ink::gradientTop, frame.getTopLeft(), Ink::gradientBottom, frame.getBottomRight(), false));
    g.fillRoundedRectangle (frame, 9.0f);
    g.setColour (hasKeyboardFocus (false) ? Ink::focusOutline : Ink::idleOutline);
    // The frame is inset by 0.8 and the stroke reaches 0.5 beyond it, so the outline is not
    // clipped at the component's edge.
    g.drawRoundedRectangle (frame, 9.0f, 1.0f);

    // 2. Title.
    g.setColour (Ink::title);
    g.setFont (EditorFont::caption (12.0f));
    g.drawText ("FLIGHT PATH", titleBox, Justification::centredLeft, false);

    // 3. Dot grid.
    g.setColour (Ink::dots);
    for (int i = 0; i <= 20; ++i)
        for (int j = 0; j <= 8; ++j)
        {
            const Point<float> c (area.getX() + (float) i * area.getWidth() / 20.0f, area.getY() + (float) j * area.getHeight() / 8.0f);
            g.fillEllipse (Rectangle<float> (1.3f, 1.3f).withCentre (c));
        }

    // 4. Grid lines.
    g.setColour (Ink::gridLines);
    g.drawRect (area, 0.8f);
    for (int q = 1; q <= 3; ++q)
    {
        const float gx = area.getX() + area.getWidth() * (float) q * 0.25f;
        const float gy = area.getY() + area.getHeight() * (float) q * 0.25f;
        g.drawLine (gx, area.getY(), gx, area.getBottom(), 0.9f);
        g.drawLine (area.getX(), gy, area.getRight(), gy, 0.9f);
    }

    // 5. The orbit the engine applies, and where on it the engine is now.
    const float depthPercent = shownDepth >= 0.0f ? shownDepth : orbitDepth();
    // shownDepth is still -1 before the first refresh; the depth then comes straight from the
    // parameter.
    if (depthPercent > orbitThreshold)
    {
        const float depth = depthPercent * 0.01f;
        Path orbit;
        // The end value is included, so the last vertex is at phase 1, back where the path began.
        for (int k = 0; k <= orbitSteps; ++k)
        {
            const auto p = orbitPoint (sx, dy, depth, (float) k / (float) orbitSteps);
            if (k == 0)
                orbit.startNewSubPath (p);
            else
                orbit.lineTo (p);
        }
        orbit.closeSubPath();
        g.setColour (Ink::teal.withAlpha (0.76f));
        g.strokePath (orbit, PathStrokeType (1.45f));

        // Using the same function as the path keeps the marker on the drawn line.
        const auto marker = orbitPoint (sx, dy, depth, shownPhase);
        g.setColour (Ink::teal.withAlpha (0.36f));
        g.fillEllipse (Rectangle<float> (15.0f, 15.0f).withCentre (marker));
        g.setColour (Colours::white);
        g.fillEllipse (Rectangle<float> (6.0f, 6.0f).withCentre (marker));
    }

    // 6. Crosshair.
    g.setColour (Ink::amber.withAlpha (0.66f));
    g.drawLine (px, area.getY(), px, area.getBottom(), 1.0f);
    g.setColour (Ink::teal.withAlpha (0.66f));
    g.drawLine (area.getX(), py, area.getRight(), py, 1.0f);

    // 7. Set point.
    const Point<float> point (px, py);
    // The fade reaches zero 21 units out, the radius of the 42-wide disc, so the glow has no hard
    // rim.
    g.setGradientFill (ColourGradient (Ink::amber.withAlpha (0.6f), point, Ink::amber.withAlpha (0.0f), point.translated (21.0f, 0.0f), true));
    g.fillEllipse (Rectangle<float> (42.0f, 42.0f).withCentre (point));
    g.setColour (Ink::amber);
    g.drawEllipse (Rectangle<float> (16.0f, 16.0f).withCentre (point), 1.1f);
    g.setColour (Ink::centreDot);
    g.fillEllipse (Rectangle<float> (6.0f, 6.0f).withCentre (point));

    // 8. Value labels.
    const float labelY = (float) getHeight() - labelRowFromBottom;
    g.setFont (EditorFont::make (14.0f));
    g.setColour (Ink::amber);
    g.drawText ("X   Spectrum   " + String (roundToInt (sx * 100.0f)) + "%",
                Rectangle<float> (plotLeft, labelY, spectrumLabelWidth, labelRowHeight), Justification::centredLeft, false);
    g.setColour (Ink::teal);
    g.drawText ("Y   Drift   " + String (roundToInt (dy * 100.0f)) + "%",
                Rectangle<float> ((float) getWidth() - driftLabelFromRight, labelY, driftLabelWidth, labelRowHeight),
                Justification::centredRight, false);
}

// Accepts presses slightly outside the plot: at a height of 154 they count from y 30 to 130, while
// the plot spans 36 to 124. mouseDrag() clamps the excess, which makes 0 and 100 percent easy to
// hit.
void Flight::mouseDown (const juce::MouseEvent& e)
{
    if (e.position.y < titleStripBottom || e.position.y > (float) getHeight() - labelStripHeight)
        return;
    if (spectrumParam == nullptr || driftParam == nullptr || dragging)
        return;

    // Set only after both pointers are known to be valid, so mouseDrag() and endDrag() need no
    // null test of their own. Both gestures open together because each drag step writes both
    // parameters.
    dragging = true;
    spectrumParam->beginChangeGesture();
    driftParam->beginChangeGesture();
    // Makes a plain click move the point without waiting for movement.
    mouseDrag (e);
}

void Flight::mouseDrag (const juce::MouseEvent& e)
{
    if (! dragging)
        return;

    const float width = (float) getWidth() - plotSideSpace;
    const float height = (float) getHeight() - plotHeightSpace;
    // At a width of 288, x = 144 gives (144 - 15) / 258 = 0.5. Height is inverted because drift
    // grows upward: at a height of 154, y = 58 gives 1 - 22 / 88 = 0.75.
    const float sx = width > 0.0f ? juce::jlimit (0.0f, 1.0f, (e.position.x - plotLeft) / width) : 0.0f;
    const float dy = height > 0.0f ? juce::jlimit (0.0f, 1.0f, 1.0f - (e.position.y - plotTop) / height) : 0.0f;
    spectrumParam->setValueNotifyingHost (sx);
    driftParam->setValueNotifyingHost (dy);
    refresh();
}

void Flight::mouseUp (const juce::MouseEvent&)
{
    endDrag();
}

// Reached from both mouse-up and the destructor; the flag ensures that a gesture is closed once
// and that a press which was ignored closes nothing.
void Flight::endDrag()
{
    if (! dragging)
        return;
    dragging = false;
    spectrumParam->endChangeGesture();
    driftParam->endChangeGesture();
}

bool Flight::keyPressed (const juce::KeyPress& key)
{
    // Modifiers are not looked at, so Shift with an arrow moves by the same step.
    const int code = key.getKeyCode();
    juce::RangedAudioParameter* target = nullptr;
    float step = 0.0f;
    if (code == juce::KeyPress::leftKey || code == juce::KeyPress::rightKey)
    {
        target = spectrumParam;
        step = code == juce::KeyPress::rightKey ? keyStep : -keyStep;
    }
    else if (code == juce::KeyPress::upKey || code == juce::KeyPress::downKey)
    {
        target = driftParam;
        step = code == juce::KeyPress::upKey ? keyStep : -keyStep;
    }
    else
    {
        // Returning false lets the parent component handle the key.
        return false;
    }

    if (target != nullptr)
        setNormalisedValueWithGesture (*target, juce::jlimit (0.0f, 1.0f, target->getValue() + step));
    refresh();
    // An arrow is consumed even when the value already sits at its limit, so it does not travel on
    // to the parent.
    return true;
}
