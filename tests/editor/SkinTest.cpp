/*
 * Draws the editor's look and feel into off-screen images and compares single pixels with expected
 * colours. The knob test takes each parameter case through renderKnob, which returns the picture
 * together with the radius, centre and value angle that the sample points are derived from. That
 * geometry is written out in the helper, not read from the skin, so a change of layout in
 * drawRotarySlider has to be repeated there. The star test renders one toggle button in both
 * states and probes points worked out from the star's outline.
 */
#include "editor/Palette.h"
#include "editor/Skin.h"
#include "tests/editor/EditorTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using Skin = TessaryEditorParts::Skin;
using EditorTest::colourDistance;

// Knobs are rendered magnified so that even the thin ticks cover whole pixels.
constexpr float magnify = 4.0f;
constexpr int knobWidth = 108, knobHeight = 125;

struct KnobPicture
{
    juce::Image image;
    float radius;
    juce::Point<float> centre;
    float valueAngle;

    // Angles run clockwise from twelve o'clock, hence sine for x and minus cosine for y. A
    // radiusFactor of 1.0 lands on the arc and 1.115 on the ticks; raise lifts the point in
    // unmagnified pixels, so 1.5 becomes 6 image pixels.
    juce::Point<float> at (float radiusFactor, float angle, float raise = 0.0f) const
    {
        return { magnify * (centre.x + radiusFactor * radius * std::sin (angle)),
                 magnify * (centre.y - raise - radiusFactor * radius * std::cos (angle)) };
    }
    juce::Colour pixel (juce::Point<float> p) const { return EditorTest::pixelAt (image, p); }
};

KnobPicture renderKnob (Skin& skin, juce::Slider& slider, float proportion)
{
    // The image is 432 by 500 pixels. The radius follows the smaller side, 0.404 * 108 = 43.6, and
    // the centre sits 2 pixels below the middle, at (54, 64.5). Both stay unmagnified here,
    // because at() applies the scale.
    KnobPicture k { juce::Image (juce::Image::ARGB, (int) (knobWidth * magnify), (int) (knobHeight * magnify), true),
                    0.404f * (float) juce::jmin (knobWidth, knobHeight),
                    { knobWidth * 0.5f, knobHeight * 0.5f + 2.0f },
                    Skin::rotaryStart + proportion * (Skin::rotaryEnd - Skin::rotaryStart) };
    juce::Graphics g (k.image);
    g.fillAll (Palette::background);
    g.addTransform (juce::AffineTransform::scale (magnify));
    skin.drawRotarySlider (g, 0, 0, knobWidth, knobHeight, proportion, Skin::rotaryStart, Skin::rotaryEnd, slider);
    return k;
}

float tickAngle (int i)
{
    // Thirty-two steps span 33 ticks, 0 to 32 with both ends included, so tick 16 lies at the
    // middle of the travel.
    return Skin::rotaryStart + (float) i / 32.0f * (Skin::rotaryEnd - Skin::rotaryStart);
}

struct KnobCase
{
    const char* name;
    bool enabled;
    float proportion;
    // The tick at the value itself counts as lit, so the number is proportion * 32 + 1: 0.5 gives
    // 16 + 1 = 17, and even the minimum lights one.
    int litTicks;
};

class SkinKnob : public testing::TestWithParam<KnobCase>
{
};

TEST_P (SkinKnob, TicksArcAndPointerFollowTheValueInTheFillColour)
{
    const auto& c = GetParam();
    Skin skin;
    juce::Slider slider (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::TextBoxBelow);
    slider.setLookAndFeel (&skin);
    slider.setRotaryParameters (Skin::rotaryStart, Skin::rotaryEnd, true);
    slider.setColour (juce::Slider::rotarySliderFillColourId, Palette::amber);
    slider.setEnabled (c.enabled);
    slider.setSize (knobWidth, 149);

    const auto knob = renderKnob (skin, slider, c.proportion);
    const juce::Colour fill = c.enabled ? Palette::amber : Palette::slateLine;
    const juce::Colour idleTick (0xFF597887);

    // Each tick reads as lit (the fill colour at its opacity) or idle, whichever it is nearer.
    int lit = 0;
    for (int i = 0; i < Skin::numKnobTicks; ++i)
    {
        const auto seen = knob.pixel (knob.at (1.115f, tickAngle (i)));
        // Every fourth tick is stronger, 0.92 against 0.52. Both are blended over the background
        // first, since the rendered pixel holds the mixed colour.
        const auto litColour = Palette::background.overlaidWith (fill.withAlpha (i % 4 == 0 ? 0.92f : 0.52f));
        const bool isLit = colourDistance (seen, litColour) < colourDistance (seen, idleTick);
        EXPECT_EQ (isLit, i < c.litTicks) << c.name << ": tick " << i;
        lit += isLit ? 1 : 0;
    }
    EXPECT_EQ (lit, c.litTicks) << c.name;

    // The pointer, halfway along, in the fill colour.
    EXPECT_LE (colourDistance (knob.pixel (knob.at (0.5f, knob.valueAngle, 1.5f)), fill), 12) << c.name << ": pointer";

    // The value arc in the fill colour; past the value only the dark track.
    if (c.proportion > 0.0f)
    {
        // Halfway between start and value lies well away from both ends of the arc. At the minimum
        // the arc has no length, hence the guard.
        const float inside = Skin::rotaryStart + 0.5f * (knob.valueAngle - Skin::rotaryStart);
        EXPECT_LE (colourDistance (knob.pixel (knob.at (1.0f, inside)), fill), 12) << c.name << ": value arc";
    }
    if (c.proportion < 1.0f)
    {
        const float beyond = knob.valueAngle + 0.5f * (Skin::rotaryEnd - knob.valueAngle);
        EXPECT_LE (colourDistance (knob.pixel (knob.at (1.0f, beyond)), juce::Colour (0xFF303C51)), 12) << c.name << ": track";
    }

    // A disabled knob shows no trace of its fill colour anywhere.
    if (! c.enabled)
    {
        int amberPixels = 0;
        for (int y = 0; y < knob.image.getHeight(); ++y)
            for (int x = 0; x < knob.image.getWidth(); ++x)
            {
                const auto p = knob.image.getPixelAt (x, y);
                // Red leading blue by more than 40 marks a warm pixel, and the floor of 90 leaves
                // out dark blends. The channels widen to int, so the addition cannot wrap.
                amberPixels += (p.getRed() > p.getBlue() + 40 && p.getRed() > 90) ? 1 : 0;
            }
        EXPECT_EQ (amberPixels, 0) << c.name;
    }
    slider.setLookAndFeel (nullptr);
}

INSTANTIATE_TEST_SUITE_P (Values, SkinKnob,
                          testing::Values (KnobCase { "minimum", true, 0.0f, 1 }, KnobCase { "middle", true, 0.5f, 17 },
                                           KnobCase { "maximum", true, 1.0f, 33 },
                                           KnobCase { "disabled minimum", false, 0.0f, 1 },
                                           KnobCase { "disabled middle", false, 0.5f, 17 },
                                           KnobCase { "disabled maximum", false, 1.0f, 33 }),
                          [] (const auto& test) {
                              // GoogleTest names may hold only letters, digits and underscores, so
                              // "disabled middle" becomes disabled_middle.
                              return juce::String (test.param.name).replaceCharacter (' ', '_').toStdString();
                          });

TEST (Skin, FavouriteStarIsFilledAmberWhenOnAndAnOutlineWhenOff)
{
    Skin skin;
    juce::TextButton button ("Favourite");
    button.setComponentID ("star");
    button.setLookAndFeel (&skin);
    button.setClickingTogglesState (true);
    button.setSize (33, 32);

    const juce::Point<float> centre (16.5f * magnify, 16.0f * magnify);
    // Midway along the edge from the top tip (radius 9.2) to the inner corner at 36 degrees (4.2).
    const float edgeAngle = juce::MathConstants<float>::pi / 5.0f;
    // The inner corner works out at about (2.47, -3.40), so its midpoint with the tip is (1.23,
    // -6.30) from the centre before magnifying.
    const juce::Point<float> tip (0.0f, -9.2f), corner (4.2f * std::sin (edgeAngle), -4.2f * std::cos (edgeAngle));
    const auto edge = centre + (tip + corner) * (0.5f * magnify);
    const auto inSpike = centre + juce::Point<float> (0.0f, -6.7f * magnify);

    const juce::Colour outline (0xFFBAC7DC);
    for (const bool on : { true, false })
    {
        button.setToggleState (on, juce::dontSendNotification);
        const auto image = EditorTest::render (button, magnify, Palette::background);
        const auto middle = EditorTest::pixelAt (image, centre);
        if (on)
        {
            EXPECT_LE (colourDistance (middle, Palette::amber), 10) << "filled star";
            EXPECT_LE (colourDistance (EditorTest::pixelAt (image, inSpike), Palette::amber), 10) << "filled spike";
        }
        else
        {
            // The middle must match neither the fill nor the outline colour, which also rules out
            // a star filled in the outline colour.
            EXPECT_GT (colourDistance (middle, Palette::amber), 100) << "hollow star";
            EXPECT_GT (colourDistance (middle, outline), 100) << "hollow star";
            EXPECT_LE (colourDistance (EditorTest::pixelAt (image, edge), outline), 24) << "outlined edge";
        }
    }
    button.setLookAndFeel (nullptr);
}
} // namespace
