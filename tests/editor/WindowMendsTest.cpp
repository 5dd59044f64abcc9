/*
 * Paints the whole editor into an image and inspects the colours in it, then reads fonts and
 * colours straight from the sliders' value labels. Positions are given in design coordinates and
 * pass through the editor's canvas transform, so they follow its scaling. Every test opens the
 * editor first, because the helpers use the editor pointer without checking it.
 */
#include "editor/EditorShellSupport.h"
#include "editor/Palette.h"

#include <vector>

namespace
{
struct WindowMendsTest : EditorShellFixture
{
    juce::Image paint()
    {
        juce::Image image (juce::Image::ARGB, editor->getWidth(), editor->getHeight(), true);
        juce::Graphics g (image);
        editor->paintEntireComponent (g, true);
        return image;
    }

    juce::Point<int> at (float x, float y) const
    {
        return juce::Point<float> (x, y).transformedBy (editor->getCanvasTransform()).roundToInt();
    }

    // The brightest pixel of a design area, by its largest channel.
    juce::Colour brightestIn (const juce::Image& image, juce::Rectangle<float> area) const
    {
        // Rounded outwards, so pixels that the area covers only in part are searched as well.
        const auto box = area.transformedBy (editor->getCanvasTransform()).getSmallestIntegerContainer();
        juce::Colour best;
        // Starting at -1 lets even a black first pixel replace the empty default. Later pixels
        // must be strictly brighter, so ties keep the earliest.
        int bestLevel = -1;
        for (int y = box.getY(); y < box.getBottom(); ++y)
            for (int x = box.getX(); x < box.getRight(); ++x)
            {
                const auto p = image.getPixelAt (x, y);
                const int level = juce::jmax (p.getRed(), p.getGreen(), p.getBlue());
                if (level > bestLevel)
                {
                    bestLevel = level;
                    best = p;
                }
            }
        return best;
    }

    // The value box is a child Label of the slider and is found by its type. Null means that the
    // slider has no such child.
    static juce::Label* valueBox (juce::Slider& slider)
    {
        for (auto* child : slider.getChildren())
            if (auto* label = dynamic_cast<juce::Label*> (child))
                return label;
        return nullptr;
    }

    // Neither the amber nor the teal of the decoration: the colour of text or of the panel.
    static bool isDecoration (juce::Colour p)
    {
        // A lead of more than 40 separates a colour from greys: (200, 150, 60) is amberish because
        // 200 > 100, while (200, 200, 200) passes neither test.
        const bool amberish = p.getRed() > p.getBlue() + 40 && p.getRed() > 90;
        const bool tealish = p.getGreen() > p.getRed() + 40 && p.getBlue() > p.getRed() + 40 && p.getGreen() > 90;
        return amberish || tealish;
    }
};
} // namespace

TEST_F (WindowMendsTest, TheLogoAndTheMakersNameShowOverTheHeaderImageOnEveryPage)
{
    auto& e = open();
    for (int page = 0; page < 6; ++page)
    {
        e.setPage (page);
        const auto image = paint();
        const auto dot = image.getPixelAt (at (33.5f, 26.0f).x, at (33.5f, 26.0f).y);
        EXPECT_GT (dot.getRed(), 200) << page << " the logo's dot is amber";
        EXPECT_GT (dot.getGreen(), 140) << page;
        // Glyph strokes are thin and can miss a fixed point, so the brightest pixel of the area
        // stands for the text. Red and blue both above 200 rule out amber.
        const auto name = brightestIn (image, { 61.0f, 16.0f, 90.0f, 20.0f });
        EXPECT_GT (name.getRed(), 200) << page << " \"TALVEK AUDIO\" in the text colour";
        EXPECT_GT (name.getBlue(), 200) << page;
    }
}

TEST_F (WindowMendsTest, TheDecorationKeepsClearOfTheWordmarkAndTheTexts)
{
    auto& e = open();
    e.setPage (0);
    const auto image = paint();
    for (auto area : { juce::Rectangle<float> (28.0f, 72.0f, 295.0f, 68.0f), juce::Rectangle<float> (28.0f, 181.0f, 359.0f, 44.0f) })
    {
        const auto box = area.transformedBy (e.getCanvasTransform()).getSmallestIntegerContainer();
        int coloured = 0;
        for (int y = box.getY(); y < box.getBottom(); ++y)
            for (int x = box.getX(); x < box.getRight(); ++x)
                coloured += isDecoration (image.getPixelAt (x, y)) ? 1 : 0;
        EXPECT_EQ (coloured, 0) << area.toString();
    }
}

TEST_F (WindowMendsTest, ValueBoxesHaveTheSkinsFontAndColours)
{
    auto& e = open();
    // Knob values: bold; linear sliders' values in the panels: teal, no border, the text-box ground.
    auto* cutoff = find<juce::Slider> ("cutoff");
    ASSERT_NE (cutoff, nullptr);
    ASSERT_NE (valueBox (*cutoff), nullptr);
    EXPECT_TRUE (valueBox (*cutoff)->getFont().isBold());
    EXPECT_FLOAT_EQ (valueBox (*cutoff)->getFont().getHeight(), 15.0f);

    // The panel sliders are looked up after the switch to page 5; the cutoff knob above is read on
    // the page that open() leaves showing.
    e.setPage (5);
    for (const char* name : { "Tempo", "Swing", "Velocity" })
    {
        auto* slider = find<juce::Slider> (name);
        ASSERT_NE (slider, nullptr) << name;
        auto* box = valueBox (*slider);
        ASSERT_NE (box, nullptr) << name;
        EXPECT_EQ (box->findColour (juce::Label::textColourId), Palette::teal) << name;
        // Alpha 0 makes the border invisible whatever its other channels hold.
        EXPECT_EQ (box->findColour (juce::Label::outlineColourId).getAlpha(), 0) << name;
        EXPECT_EQ (box->findColour (juce::Label::backgroundColourId), juce::Colour (0xFF0D1421)) << name;
        EXPECT_FALSE (box->getFont().isBold()) << name;
    }
    // Scrollbars in the palette.
    EXPECT_EQ (e.getLookAndFeel().findColour (juce::ScrollBar::thumbColourId), Palette::slateLine);
}
