/*
 * Draws the editor's controls for JUCE: knobs, horizontal sliders, buttons, combo boxes and
 * tooltips, and hands out the fonts they use. The constructor fills the table of default colours
 * by colour id; the drawing methods mix those, looked up with findColour, with colours taken
 * straight from the palette and the constants below. Which button drawing is used depends on the
 * component ID or the text ("tab" plus a page number, "star", "search", "<", ">"), so those
 * strings are part of the contract with whoever creates the buttons. Measuring and drawing share
 * helpers, such as the tooltip layout and the combo-box font, so that sizes agree with what is
 * painted.
 */
#include "editor/Skin.h"

#include "editor/EditorFont.h"
#include "editor/Palette.h"

#include <cmath>

using Skin = TessaryEditorParts::Skin;

namespace
{
// Colours of the knob, button and field drawing that the palette does not name.
namespace Ink
{
const juce::Colour knobShadow { 0xFF000208 };
const juce::Colour tickIdle { 0xFF597887 };
const juce::Colour arcTrack { 0xFF303C51 };
const juce::Colour bodyTop { 0xFF090E16 };
const juce::Colour bodyBottom { 0xFF566078 };
const juce::Colour bodyWell { 0xFF050911 };
// Paired by index with capStopPositions, so both arrays must keep the same length and order. The
// first and last stops are the ends of the gradient; the knob code adds the three between them.
const juce::Colour capStops[] { juce::Colour (0xFFC7CFDD), juce::Colour (0xFF56627A), juce::Colour (0xFF232C40),
                                juce::Colour (0xFF707E97), juce::Colour (0xFF121824) };
constexpr double capStopPositions[] { 0.0, 0.28, 0.58, 0.83, 1.0 };
const juce::Colour faceLight { 0xFF465D6A };
const juce::Colour faceMid { 0xFF273C48 };
const juce::Colour faceDark { 0xFF101B25 };
const juce::Colour pointerShade { 0xFF111822 };

const juce::Colour sliderTrack { 0xFF354E59 };
const juce::Colour thumbRim { 0xFF090D16 };

const juce::Colour buttonOnA { 0xFF302722 };
const juce::Colour buttonOnB { 0xFF483A30 };
const juce::Colour buttonOffA { 0xFF11232C };
const juce::Colour buttonOffIdleB { 0xFF203843 };
const juce::Colour buttonOffHotB { 0xFF315566 };
const juce::Colour buttonOutlineIdle { 0xFF34505E };

const juce::Colour buttonTextIdle { 0xFFD5DEEF };
const juce::Colour buttonTextDisabled { 0xFF788398 };
const juce::Colour starOutline { 0xFFBAC7DC };

const juce::Colour comboField { 0xFF0B151E };
const juce::Colour menuHighlight { 0xFF314769 };
const juce::Colour editorHighlight { 0xFF354969 };
const juce::Colour textBoxBackground { 0xFF0D1421 };
} // namespace Ink

// Knob geometry, as fractions of the knob radius.
namespace Knob
{
// Leaves room for the ticks outside the arc: in a 100 by 100 area the radius is 40.4 and the long
// ticks end at 1.2 times that, 48.5 from the centre, within the half width of 50.
constexpr float radiusOfSize = 0.404f;
// The drops, stroke widths, cap raise and face inset are plain distances, not fractions of the
// radius, so they stay the same at any knob size.
constexpr float centreDrop = 2.0f;
constexpr float shadowRadius = 1.11f;
constexpr float shadowDrop = 5.0f;
constexpr float tickInner = 1.09f;
constexpr float tickOuterMajor = 1.2f;
constexpr float tickOuterMinor = 1.14f;
constexpr float tickWidthMajor = 1.25f;
constexpr float tickWidthMinor = 0.8f;
constexpr float arcWidth = 2.7f;
constexpr float glowWidth = 6.0f;
constexpr float bodyDiameter = 1.73f;
constexpr float wellDiameter = 1.654f;
constexpr float capDiameter = 1.52f;
constexpr float capRaise = 1.5f;
constexpr float faceInset = 1.65f;
constexpr int brushRings = 16;
constexpr float pointerFrom = 0.33f;
constexpr float pointerTo = 0.687f;
} // namespace Knob

// Button and combo-box geometry.
namespace Frame
{
// More than half of the 1.0 outline, so the stroke stays inside the component and is not clipped
// at its edge.
constexpr float buttonInset = 0.65f;
constexpr float corner = 5.0f;
constexpr float glowInset = 1.0f;
constexpr float tabUnderlineHeight = 2.0f;
constexpr float tabUnderlineSideInset = 6.0f;
constexpr float tabUnderlineLift = 2.0f;
constexpr float sheenDrop = 2.0f;
constexpr float sheenSideInset = 5.0f;
constexpr float comboInset = 0.6f;
constexpr int comboTextX = 9;
// The text starts at 9 and is 30 narrower than the box, so it ends 21 before the right edge. The
// chevron starts 18 before that edge and its stroke must stay clear of the text.
constexpr int comboTextRightSpace = 30;
constexpr float starInner = 4.2f;
constexpr float starOuter = 9.2f;
constexpr float chevronHeight = 10.0f;
constexpr float chevronWidth = 4.6f;
// Icon paths are laid out in a square of this side. The text indents follow from it: 10 + 18
// leaves a gap of 3 before the search text at 31, and 16 + 18 a gap of 9 before a tab's text at
// 43.
constexpr float iconBox = 18.0f;
constexpr float searchIconX = 10.0f;
constexpr float tabIconX = 16.0f;
constexpr int searchTextIndent = 31;
constexpr int tabTextIndent = 43;
constexpr float iconStroke = 1.4f;
} // namespace Frame

// Angle 0 gives the point straight above the centre and a quarter turn the point to its right.
// This matches JUCE's addCentredArc, so ticks and pointer line up with the arcs.
juce::Point<float> onCircle (juce::Point<float> centre, float radius, float angle)
{
    // Rotary angles run clockwise from twelve o'clock.
    return { centre.x + radius * std::sin (angle), centre.y - radius * std::cos (angle) };
}

// Takes a diameter; callers that have a radius double it first.
juce::Rectangle<float> disc (juce::Point<float> centre, float diameter)
{
    return juce::Rectangle<float> (diameter, diameter).withCentre (centre);
}

// A prefix test, so any component ID that begins with "tab" gets the tab drawing.
bool isTab (const juce::Component& c) { return c.getComponentID().startsWith ("tab"); }

// Reads the number after the three letters: "tab3" gives 3. An ID with no number there gives 0,
// which is the first page's icon.
int tabPage (const juce::Component& c) { return c.getComponentID().substring (3).getIntValue(); }

// Lays three radial amber gradients over the area, centred near the top left, the bottom middle
// and the top right. Where they overlap, their low alphas build up.
void drawWarmGlow (juce::Graphics& g, juce::Rectangle<float> bounds)
{
    const auto area = bounds.reduced (Frame::glowInset);
    juce::Path clip;
    clip.addRoundedRectangle (area, Frame::corner);

    // Restores the clip region on return; without it the outline and sheen the caller draws next
    // would be cut to the glow's shape.
    juce::Graphics::ScopedSaveState save (g);
    g.reduceClipRegion (clip);

    // Half the longer side: an area of 120 by 40 gets a radius of 60, so neighbouring glows
    // overlap across the width.
    const float radius = juce::jmax (area.getWidth(), area.getHeight()) * 0.5f;
    const juce::Point<float> centres[] { { area.getX() + area.getWidth() * 0.18f, area.getY() },
                                         { area.getCentreX(), area.getBottom() },
                                         { area.getX() + area.getWidth() * 0.82f, area.getY() } };
    for (auto c : centres)
    {
        g.setGradientFill (juce::ColourGradient (Palette::amber.withAlpha (0.107f), c, Palette::amber.withAlpha (0.0f),
                                                 c.translated (radius, 0.0f), true));
        g.fillRect (area);
    }
}

// The order of the tests sets the priority: disabled wins over switched on, and switched on wins
// over hover and press. A disabled button that is on therefore shows the disabled colour.
juce::Colour buttonTextColour (const juce::Button& b, bool highlighted, bool down)
{
    if (! b.isEnabled())
        return Ink::buttonTextDisabled;
    if (b.getToggleState())
        return Palette::amber;
    if (highlighted || down)
        return juce::Colours::white;
    return Ink::buttonTextIdle;
}

juce::PathStrokeType iconStroke (float width)
{
    return juce::PathStrokeType (width, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
}

// Used both to measure the tooltip and to paint it. Font, width limit and justification must come
// from here in both cases, or the text would not fit the window made for it.
juce::TextLayout layoutTooltip (const juce::String& text, juce::Colour colour)
{
    constexpr float maxWidth = 400.0f;
    juce::AttributedString s;
    s.setJustification (juce::Justification::centred);
    s.append (text, EditorFont::make (14.0f), colour);
    juce::TextLayout layout;
    // Wraps at the maximum width but evens out the line lengths, so a long tip does not end in a
    // single short word.
    layout.createLayoutWithBalancedLineLengths (s, maxWidth);
    return layout;
}
} // namespace

// These are defaults: a component that sets its own colour for an id still overrides them.
Skin::Skin()
{
    using namespace juce;
    setColour (PopupMenu::backgroundColourId, Palette::panel);
    setColour (PopupMenu::textColourId, Palette::text);
    setColour (PopupMenu::highlightedBackgroundColourId, Ink::menuHighlight);
    setColour (PopupMenu::highlightedTextColourId, Palette::text);

    setColour (ComboBox::backgroundColourId, Palette::background);
    setColour (ComboBox::outlineColourId, Palette::slateLine);
    setColour (ComboBox::textColourId, Palette::text);

    setColour (Label::textColourId, Palette::text);

    setColour (TextButton::textColourOffId, Palette::paleText);
    setColour (TextButton::textColourOnId, Palette::amber);

    setColour (TextEditor::backgroundColourId, Palette::background);
    setColour (TextEditor::outlineColourId, Palette::slateLine);
    setColour (TextEditor::textColourId, Palette::text);
    setColour (TextEditor::highlightColourId, Ink::editorHighlight);
    setColour (TextEditor::focusedOutlineColourId, Palette::teal);

    setColour (Slider::textBoxTextColourId, Palette::teal);
    setColour (Slider::textBoxOutlineColourId, Colours::transparentBlack);
    setColour (Slider::textBoxBackgroundColourId, Ink::textBoxBackground);
    // The horizontal slider drawn below takes its colours straight from the palette; these two ids
    // serve the styles passed on to LookAndFeel_V4.
    setColour (Slider::thumbColourId, Palette::amber);
    setColour (Slider::trackColourId, Palette::teal);

    // Scrollbars in the palette rather than the stock blue.
    setColour (ScrollBar::thumbColourId, Palette::slateLine);
    setColour (ScrollBar::trackColourId, Colours::transparentBlack);
    setColour (ScrollBar::backgroundColourId, Colours::transparentBlack);

    // drawTooltip reads these three back through findColour, so changing them here changes the
    // tooltip.
    setColour (TooltipWindow::backgroundColourId, Palette::panel);
    setColour (TooltipWindow::textColourId, Palette::text);
    setColour (TooltipWindow::outlineColourId, Palette::slateLine);
}

// Paints from back to front: shadow, ticks, arcs, body, pointer. Later layers cover the middle of
// earlier ones, so the order of the blocks matters.
void Skin::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float proportion,
                             float startAngle, float endAngle, juce::Slider& slider)
{
    using namespace juce;
    // Based on the shorter side, so the knob stays round and fits an area that is not square.
    const float r = Knob::radiusOfSize * (float) jmin (width, height);
    if (r <= 0.0f)
        return;

    const Point<float> centre ((float) x + (float) width * 0.5f, (float) y + (float) height * 0.5f + Knob::centreDrop);
    // A disabled knob swaps its accent for slate, which dims the lit ticks, the value arc and the
    // pointer together.
    const Colour fill = slider.isEnabled() ? slider.findColour (Slider::rotarySliderFillColourId) : Palette::slateLine;
    // The proportion is clamped first, so the pointer cannot leave the range. With angles 4 to 8,
    // a proportion of 0.25 gives 5.
    const float valueAngle = startAngle + jlimit (0.0f, 1.0f, proportion) * (endAngle - startAngle);

    // 1. Shadow under the knob.
    {
        const auto c = centre.translated (0.0f, Knob::shadowDrop);
        // The gradient reaches zero alpha exactly at the ellipse's rim, so the shadow has no
        // visible edge.
        g.setGradientFill (ColourGradient (Ink::knobShadow, c, Ink::knobShadow.withAlpha (0.0f),
                                           c.translated (Knob::shadowRadius * r, 0.0f), true));
        g.fillEllipse (disc (c, 2.0f * Knob::shadowRadius * r));
    }

    // 2. Scale ticks; those at or below the value are lit.
    for (int i = 0; i < numKnobTicks; ++i)
    {
        // Dividing by the count less one puts the first and last ticks on the two ends of the
        // range; this needs at least two ticks.
        const float angle = startAngle + (float) i / (float) (numKnobTicks - 1) * (endAngle - startAngle);
        const bool major = i % 4 == 0;
        // The small tolerance absorbs float rounding, since the two angles are computed along
        // different routes. Without it the last tick could stay dark at full value. The first tick
        // is lit even at the minimum.
        const bool lit = angle <= valueAngle + 1.0e-4f;
        const float outer = (major ? Knob::tickOuterMajor : Knob::tickOuterMinor) * r;
        g.setColour (lit ? fill.withMultipliedAlpha (major ? 0.92f : 0.52f) : Ink::tickIdle);
        g.drawLine (Line<float> (onCircle (centre, Knob::tickInner * r, angle), onCircle (centre, outer, angle)),
                    major ? Knob::tickWidthMajor : Knob::tickWidthMinor);
    }

    // 3. Arcs: the whole range, then the value range with its glow.
    const PathStrokeType arcStroke (Knob::arcWidth, PathStrokeType::curved, PathStrokeType::rounded);
    {
        Path track;
        track.addCentredArc (centre.x, centre.y, r, r, 0.0f, startAngle, endAngle, true);
        g.setColour (Ink::arcTrack);
        g.strokePath (track, arcStroke);
    }
    // At the minimum there is no value arc, just the track. The comparison relies on the angles
    // increasing from start to end.
    if (valueAngle > startAngle)
    {
        Path value;
        value.addCentredArc (centre.x, centre.y, r, r, 0.0f, startAngle, valueAngle, true);
        // The faint wide stroke goes first; the solid arc then covers its middle, leaving (6.0 -
        // 2.7) / 2 = 1.65 of glow on either side.
        g.setColour (fill.withMultipliedAlpha (0.13f));
        g.strokePath (value, PathStrokeType (Knob::glowWidth, PathStrokeType::curved, PathStrokeType::rounded));
        g.setColour (fill);
        g.strokePath (value, arcStroke);
    }

    // 4. Body: rim, well, metallic cap, brushed face.
    {
        const auto body = disc (centre, Knob::bodyDiameter * r);
        g.setGradientFill (ColourGradient (Ink::bodyTop, body.getTopLeft(), Ink::bodyBottom, body.getBottomRight(), false));
        g.fillEllipse (body);

        // The well is slightly smaller than the body, which leaves a thin rim: at a radius of 40
        // it is (1.73 - 1.654) / 2 * 40, about 1.5 wide.
        g.setColour (Ink::bodyWell);
        g.fillEllipse (disc (centre, Knob::wellDiameter * r));

        // The cap sits a little above the knob's centre, so more of the dark well shows below it
        // than above. Face, rings and pointer use the same raised centre.
        const auto capCentre = centre.translated (0.0f, -Knob::capRaise);
        const auto cap = disc (capCentre, Knob::capDiameter * r);
        // The constructor sets the stops at 0 and 1, so the loop adds stops 1 to 3 only.
        ColourGradient metal (Ink::capStops[0], cap.getTopLeft(), Ink::capStops[4], cap.getBottomRight(), false);
        for (int s = 1; s < 4; ++s)
            metal.addColour (Ink::capStopPositions[s], Ink::capStops[s]);
        g.setGradientFill (metal);
        g.fillEllipse (cap);

        const auto face = cap.reduced (Knob::faceInset);
        // A radial gradient centred up and to the left of the middle, so the face looks lit from
        // there and darkens towards the lower right.
        ColourGradient sheen (Ink::faceLight, capCentre.translated (-0.27f * r, -0.67f * r), Ink::faceDark,
                              capCentre.translated (0.3f * r, 0.89f * r), true);
        sheen.addColour (0.46, Ink::faceMid);
        g.setGradientFill (sheen);
        g.fillEllipse (face);

        g.setColour (Colours::black.withAlpha (0.075f));
        const float faceRadius = face.getWidth() * 0.5f;
        for (int ring = 1; ring <= Knob::brushRings; ++ring)
        {
            // Dividing by one more than the number of rings keeps the outermost at 16/17 of the
            // face radius, off the edge itself.
            const float rr = faceRadius * (float) ring / (float) (Knob::brushRings + 1);
            g.drawEllipse (disc (capCentre, 2.0f * rr), 0.55f);
        }
    }

    // 5. Pointer along the value angle, on the raised cap.
    {
        const auto c = centre.translated (0.0f, -Knob::capRaise);
        const Line<float> pointer (onCircle (c, Knob::pointerFrom * r, valueAngle), onCircle (c, Knob::pointerTo * r, valueAngle));
        g.setColour (Ink::pointerShade);
        // The dark line is 4.5 wide and the coloured one 2.5, so a shade of 1 remains on both
        // sides. The dot at the outer end rounds off the tip.
        g.drawLine (pointer, 4.5f);
        g.setColour (fill);
        g.drawLine (pointer, 2.5f);
        g.fillEllipse (disc (pointer.getEnd(), 3.6f));
    }
}

void Skin::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                             float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle style, juce::Slider& slider)
{
    using namespace juce;
    // The custom drawing covers the plain horizontal style; vertical, bar and multi-thumb sliders
    // keep the stock look.
    if (style != Slider::LinearHorizontal)
    {
        LookAndFeel_V4::drawLinearSlider (g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos, style, slider);
        return;
    }

    const float midY = (float) y + (float) height * 0.5f;
    const Rectangle<float> track ((float) x, midY - 2.0f, (float) width, 4.0f);
    g.setColour (Ink::sliderTrack);
    g.fillRoundedRectangle (track, 2.0f);

    g.setColour (Palette::teal);
    // sliderPos is an x coordinate, not a proportion. For a track from 10 to 110, a position of 60
    // fills 10 to 60; the clamp keeps the fill within the track.
    g.fillRoundedRectangle (track.withRight (jlimit (track.getX(), track.getRight(), sliderPos)), 2.0f);

    const Point<float> thumb (sliderPos, midY);
    g.setColour (Ink::thumbRim);
    // The rim is a larger disc under the thumb: 14 against 10.6 leaves a ring 1.7 wide.
    g.fillEllipse (disc (thumb, 14.0f));
    g.setColour (slider.isMouseOverOrDragging() ? Palette::text : Palette::amber);
    g.fillEllipse (disc (thumb, 10.6f));
}

// Adjusts the stock label instead of building one, which keeps its behaviour. The slider that
// asked for the label takes ownership of it.
juce::Label* Skin::createSliderTextBox (juce::Slider& slider)
{
    auto* label = LookAndFeel_V4::createSliderTextBox (slider);
    const bool rotary = slider.isRotary();
    // The second argument asks for bold, so knob values are bold and those of other sliders
    // regular.
    label->setFont (EditorFont::make (15.0f, rotary));
    label->setBorderSize ({});
    return label;
}

// The background colour passed in is ignored; the look follows from the toggle, hover and press
// states and from whether the button is a tab.
void Skin::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&, bool highlighted, bool down)
{
    using namespace juce;
    const auto bounds = button.getLocalBounds().toFloat().reduced (Frame::buttonInset);
    const bool on = button.getToggleState();

    if (isTab (button))
    {
        // An idle tab paints no background, so whatever lies behind it shows through.
        if (! on && ! highlighted)
            return;

        const Colour accent = on ? Palette::amber : Palette::teal;
        g.setGradientFill (ColourGradient (accent.withAlpha (0.0f), bounds.getTopLeft(), accent.withAlpha (0.12f),
                                           bounds.getBottomLeft(), false));
        g.fillRoundedRectangle (bounds, Frame::corner);

        if (on)
        {
            drawWarmGlow (g, bounds);
            g.setColour (Palette::amber.withAlpha (0.43f));
            g.drawRoundedRectangle (bounds, Frame::corner, 0.8f);
            g.setColour (Palette::amber);
            // The underline hangs from the bottom edge: with bounds ending at 40 it covers 36 to
            // 38, inset by 6 at both ends to clear the rounded corners.
            g.fillRect (bounds.getX() + Frame::tabUnderlineSideInset,
                        bounds.getBottom() - Frame::tabUnderlineLift - Frame::tabUnderlineHeight,
                        bounds.getWidth() - 2.0f * Frame::tabUnderlineSideInset, Frame::tabUnderlineHeight);
        }
        return;
    }

    const Colour a = on ? Ink::buttonOnA : Ink::buttonOffA;
    // Hover changes the fill of a button that is off; one that is on keeps its warm colours.
    const Colour b = on ? Ink::buttonOnB : (highlighted ? Ink::buttonOffHotB : Ink::buttonOffIdleB);
    // The lighter shade is on top while the button is up; pressing swaps the two, which makes it
    // look pushed in.
    const Colour top = down ? a : b;
    const Colour bottom = down ? b : a;
    ColourGradient gradient (top, bounds.getTopLeft(), bottom, bounds.getBottomLeft(), false);
    // This middle stop is 32% of b and 68% of a whether or not the button is down, so a press
    // changes the ends but not the centre.
    gradient.addColour (0.46, b.interpolatedWith (a, 0.68f));
    g.setGradientFill (gradient);
    g.fillRoundedRectangle (bounds, Frame::corner);

    // Drawn before the outline and sheen so that these stay crisp on top of the glow.
    if (on)
        drawWarmGlow (g, bounds);

    g.setColour (on ? Palette::amber.withAlpha (0.82f) : (highlighted ? Palette::teal : Ink::buttonOutlineIdle));
    g.drawRoundedRectangle (bounds, Frame::corner, 1.0f);

    g.setColour (Colours::white.withAlpha (on ? 0.16f : 0.07f));
    const float sheenY = bounds.getY() + Frame::sheenDrop;
    g.drawLine (bounds.getX() + Frame::sheenSideInset, sheenY, bounds.getRight() - Frame::sheenSideInset, sheenY, 1.0f);
}

juce::Font Skin::getTextButtonFont (juce::TextButton&, int buttonHeight)
{
    // The height picks the style: 42 still gets the regular 14.5 font, 43 and up the bold 18.
    return buttonHeight < 43 ? EditorFont::make (14.5f) : EditorFont::make (18.0f, true);
}

// Tries the special cases first, and each returns once drawn: star, arrows, then search and tabs.
// What is left gets centred text.
void Skin::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool highlighted, bool down)
{
    using namespace juce;
    const auto bounds = button.getLocalBounds().toFloat();
    const auto centre = bounds.getCentre();
    const Colour colour = buttonTextColour (button, highlighted, down);
    const String& id = button.getComponentID();
    const String text = button.getButtonText();

    // The shape replaces the button's text. It is filled when on and outlined when off, and does
    // not react to hover.
    if (id == "star")
    {
        Path star;
        star.addStar (centre, 5, Frame::starInner, Frame::starOuter, 0.0f);
        if (button.getToggleState())
        {
            g.setColour (Palette::amber);
            g.fillPath (star);
        }
        else
        {
            g.setColour (Ink::starOutline);
            g.strokePath (star, PathStrokeType (1.3f, PathStrokeType::mitered, PathStrokeType::rounded));
        }
        return;
    }

    // Arrows are recognised by their exact text, not by an ID, so any button labelled with just
    // one of these characters becomes a chevron.
    if (text == "<" || text == ">")
    {
        // The sign sets the direction: for "<" the open ends lie 2.3 right of the centre and the
        // point 2.3 left of it; for ">" it is mirrored.
        const float dx = (text == "<" ? 1.0f : -1.0f) * Frame::chevronWidth * 0.5f;
        const float dy = Frame::chevronHeight * 0.5f;
        Path chevron;
        chevron.startNewSubPath (centre.x + dx, centre.y - dy);
        chevron.lineTo (centre.x - dx, centre.y);
        chevron.lineTo (centre.x + dx, centre.y + dy);
        g.setColour (colour);
        g.strokePath (chevron, iconStroke (1.8f));
        return;
    }

    const bool search = id == "search";
    if (search || isTab (button))
    {
        const float iconX = search ? Frame::searchIconX : Frame::tabIconX;
        // Moves the icon square into place, centred vertically: in a button 40 high its top lands
        // at 20 - 9 = 11.
        const auto place = AffineTransform::translation (iconX, centre.y - Frame::iconBox * 0.5f);
        g.setColour (colour);
        if (search)
        {
            g.strokePath (magnifierIcon(), iconStroke (Frame::iconStroke), place);
        }
        else
        {
            g.strokePath (tabIcon (tabPage (button)), iconStroke (Frame::iconStroke), place);
            // A tab icon comes in two paths, one stroked and one filled. Either may be empty, in
            // which case it adds nothing.
            g.fillPath (tabIconFill (tabPage (button)), place);
        }

        // Limited to the button's width, so a button narrower than the indent ends up with an
        // empty text area.
        const int indent = jmin (button.getWidth(), search ? Frame::searchTextIndent : Frame::tabTextIndent);
        g.setFont (EditorFont::make (search ? 14.5f : 16.5f, true));
        g.drawText (text, button.getLocalBounds().withTrimmedLeft (indent), Justification::centredLeft, true);
        return;
    }

    g.setColour (colour);
    g.setFont (getTextButtonFont (button, button.getHeight()));
    g.drawText (text, button.getLocalBounds().withTrimmedLeft (2).withTrimmedRight (2), Justification::centred, true);
}

juce::Path Skin::magnifierIcon()
{
    juce::Path p;
    p.addEllipse (1.5f, 1.5f, 11.0f, 11.0f);
    // The handle starts on the lens: the circle has centre 7 and radius 5.5, and at 45 degrees its
    // rim lies at 7 + 3.9 = 10.9.
    p.startNewSubPath (10.9f, 10.9f);
    p.lineTo (16.5f, 16.5f);
    return p;
}

// Gives the stroked part of a page's icon in the coordinates of the icon square. A page without a
// case here yields an empty path, so a new page needs an entry here, in tabIconFill, or in both.
juce::Path Skin::tabIcon (int page)
{
    using namespace juce;
    Path p;
    switch (page)
    {
        case 0: // layers
            p.startNewSubPath (0.0f, 5.0f);
            p.lineTo (9.0f, 1.0f);
            p.lineTo (18.0f, 5.0f);
            p.lineTo (9.0f, 9.0f);
            p.closeSubPath();
            // The two lower sheets show just their front edges: open lines that dip by 4, below
            // the closed diamond.
            for (float yy : { 9.0f, 13.0f })
            {
                p.startNewSubPath (0.0f, yy);
                p.lineTo (9.0f, yy + 4.0f);
                p.lineTo (18.0f, yy);
            }
            break;
        case 1: // motion
            p.startNewSubPath (0.0f, 10.0f);
            // The control points lie far outside the square, at -12 and 29, but the curve they
            // pull stays between about 3 and 14. The second wave is the same curve moved down by
            // 5.
            p.cubicTo (5.0f, -12.0f, 12.0f, 29.0f, 18.0f, 7.0f);
            p.startNewSubPath (0.0f, 15.0f);
            p.cubicTo (5.0f, -7.0f, 12.0f, 34.0f, 18.0f, 12.0f);
            break;
        case 2: // space: a ringed planet
            p.addEllipse (2.0f, 2.0f, 14.0f, 14.0f);
            p.addEllipse (-2.0f, 6.0f, 22.0f, 6.0f);
            // Tilts the whole path about the centre (9, 9). The planet is a circle around that
            // point, so the turn is visible on the ring alone.
            p.applyTransform (AffineTransform::rotation (-0.52f, 9.0f, 9.0f));
            break;
        case 3: // chords: a keyboard
            p.addRoundedRectangle (0.0f, 2.0f, 18.0f, 14.0f, 2.0f);
            // The two lines divide the outline into three white keys; the black keys are solid and
            // come from tabIconFill.
            p.startNewSubPath (6.0f, 2.0f);
            p.lineTo (6.0f, 16.0f);
            p.startNewSubPath (12.0f, 2.0f);
            p.lineTo (12.0f, 16.0f);
            break;
        case 4: // strike: a pulse
            p.startNewSubPath (0.0f, 13.0f);
            p.lineTo (4.0f, 13.0f);
            p.lineTo (6.0f, 1.0f);
            p.lineTo (9.0f, 17.0f);
            p.lineTo (12.0f, 6.0f);
            p.lineTo (14.0f, 13.0f);
            p.lineTo (18.0f, 13.0f);
            break;
        default:
            break;
    }
    return p;
}

// The solid part of the icons. The keyboard's black keys straddle the dividing lines at 6 and 12,
// and page 5 is drawn entirely here.
juce::Path Skin::tabIconFill (int page)
{
    juce::Path p;
    if (page == 3)
    {
        p.addRectangle (5.0f, 2.0f, 2.0f, 7.0f);
        p.addRectangle (11.0f, 2.0f, 2.0f, 7.0f);
    }
    else if (page == 5) // steps
    {
        const float xs[] { 0.0f, 4.7f, 9.4f, 14.1f };
        const float tops[] { 11.0f, 2.0f, 8.0f, 5.0f };
        // The bars share a base line at 16, so the height follows from the top: 11 gives 5, and 2
        // gives 14.
        for (int i = 0; i < 4; ++i)
            p.addRoundedRectangle (xs[i], tops[i], 2.1f, 16.0f - tops[i], 0.8f);
    }
    return p;
}

// The button rectangle passed in is ignored; the chevron is placed from the right edge of the box
// instead.
void Skin::drawComboBox (juce::Graphics& g, int width, int height, bool isButtonDown, int, int, int, int, juce::ComboBox& box)
{
    using namespace juce;
    const auto bounds = Rectangle<float> ((float) width, (float) height).reduced (Frame::comboInset);
    g.setColour (Ink::comboField);
    g.fillRoundedRectangle (bounds, Frame::corner);

    // The true arguments include child components. The label covers much of the box, so without
    // them the outline would go dull while the pointer is over the text.
    const bool hot = isButtonDown || box.hasKeyboardFocus (true) || box.isMouseOver (true);
    g.setColour (hot ? Palette::teal : Palette::slateLine);
    g.drawRoundedRectangle (bounds, Frame::corner, 1.0f);

    const float w = (float) width, h = (float) height;
    Path chevron;
    chevron.startNewSubPath (w - 18.0f, h * 0.5f - 1.8f);
    chevron.lineTo (w - 14.0f, h * 0.5f + 2.2f);
    chevron.lineTo (w - 10.0f, h * 0.5f - 1.8f);
    g.setColour (box.isEnabled() ? Palette::paleText : Palette::slateLine);
    g.strokePath (chevron, iconStroke (1.4f));
}

juce::Font Skin::getComboBoxFont (juce::ComboBox& box)
{
    // Matches the component's name exactly; renaming that box would drop it back to the smaller
    // regular font.
    return box.getName() == "Sound library" ? EditorFont::make (16.0f, true) : EditorFont::make (15.0f);
}

void Skin::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    // The width is held at zero or more for boxes narrower than the space kept for the chevron.
    label.setBounds (Frame::comboTextX, 0, juce::jmax (0, box.getWidth() - Frame::comboTextRightSpace), box.getHeight());
    label.setBorderSize ({});
    label.setFont (getComboBoxFont (box));
}

void Skin::drawComboBoxTextWhenNothingSelected (juce::Graphics& g, juce::ComboBox& box, juce::Label& label)
{
    g.setColour (Palette::paleText);
    g.setFont (getComboBoxFont (box));
    // Reuses the label's bounds, as set in positionComboBoxText, and the same font, so the prompt
    // sits where a chosen item would.
    g.drawText (box.getTextWhenNothingSelected(), label.getBounds(), juce::Justification::centredLeft, true);
}

juce::Font Skin::getPopupMenuFont()
{
    return EditorFont::make (15.0f);
}

juce::Font Skin::getLabelFont (juce::Label& label)
{
    // Whatever height and weight a label asks for, in the interface typeface.
    const auto f = label.getFont();
    // The new font is made from height and weight alone, so kerning and horizontal scale are
    // copied over separately.
    return EditorFont::make (f.getHeight(), f.isBold())
        .withExtraKerningFactor (f.getExtraKerningFactor())
        .withHorizontalScale (f.getHorizontalScale());
}

juce::Rectangle<int> Skin::getTooltipBounds (const juce::String& tipText, juce::Point<int> screenPos,
                                             juce::Rectangle<int> parentArea)
{
    // The colour has no effect on the size, so any would do for measuring.
    const auto layout = layoutTooltip (tipText, juce::Colours::black);
    // Adds 14 in width and 6 in height as padding around the text, then drops the fraction: 100.6
    // becomes 114.
    const int w = (int) (layout.getWidth() + 14.0f);
    const int h = (int) (layout.getHeight() + 6.0f);
    // Opens towards the roomier side of the pointer. In a parent from 0 to 1000 with a tip 100
    // wide, a pointer at 800 puts the left edge at 800 - 112 = 688, and one at 200 puts it at 224.
    // The result is then moved inside the parent.
    return juce::Rectangle<int> (screenPos.x > parentArea.getCentreX() ? screenPos.x - (w + 12) : screenPos.x + 24,
                                 screenPos.y > parentArea.getCentreY() ? screenPos.y - (h + 6) : screenPos.y + 6, w, h)
        .constrainedWithin (parentArea);
}

void Skin::drawTooltip (juce::Graphics& g, const juce::String& text, int width, int height)
{
    const auto bounds = juce::Rectangle<float> ((float) width, (float) height);
    g.setColour (findColour (juce::TooltipWindow::backgroundColourId));
    g.fillRoundedRectangle (bounds, Frame::corner);
    g.setColour (findColour (juce::TooltipWindow::outlineColourId));
    // Pulled in by half the stroke width, so the outline is not cut off at the window's edge.
    g.drawRoundedRectangle (bounds.reduced (0.5f), Frame::corner, 1.0f);
    // The layout is centred in the full bounds, which shares out the padding added in
    // getTooltipBounds evenly.
    layoutTooltip (text, findColour (juce::TooltipWindow::textColourId)).draw (g, bounds);
}
