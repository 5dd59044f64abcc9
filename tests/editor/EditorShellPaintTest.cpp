#include "editor/CardGraphs.h"
#include "editor/EditorShellSupport.h"
#include "plugin/SoundParameterTable.h"

#include <cmath>

namespace
{
juce::Colour pixelAt (juce::Component& c, float x, float y)
{
    juce::Image image (juce::Image::ARGB, c.getWidth(), c.getHeight(), true);
    juce::Graphics g (image);
    c.paintEntireComponent (g, true);
    return image.getPixelAt (juce::roundToInt (x), juce::roundToInt (y));
}

juce::Point<float> inWindow (TessaryEditor& e, float x, float y)
{
    return juce::Point<float> (x, y).transformedBy (e.getCanvasTransform());
}
} // namespace

TEST_F (EditorShellFixture, PaintsTheFrameOnTheCanvasAndLetterboxesTheRest)
{
    auto& e = open();
    e.setSize (1234, 660);
    e.tick();
    EXPECT_EQ (pixelAt (e, 40.0f, 300.0f), juce::Colour (0xFF080F16)); // margin
    const auto header = inWindow (e, 960.0f, 4.0f);
    EXPECT_EQ (pixelAt (e, header.x, header.y), juce::Colour (0xFF101D26));
    const auto footer = inWindow (e, 745.0f, 650.0f);
    EXPECT_EQ (pixelAt (e, footer.x, footer.y), juce::Colour (0xFF101D26));

    // Meters: unlit at rest; a loud note lights the first segment teal and leaves the amber top dark.
    const auto first = inWindow (e, 781.0f + 1.95f, 620.5f);
    const auto top = inWindow (e, 781.0f + 4.93f * 35.0f + 1.95f, 620.5f);
    EXPECT_EQ (pixelAt (e, first.x, first.y), juce::Colour (0xFF314759));
    juce::MidiBuffer note;
    note.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 110), 0);
    render (8, note);
    e.tick();
    ASSERT_GT (e.getMeterLevel (0), 0.001f);
    EXPECT_EQ (pixelAt (e, first.x, first.y), juce::Colour (0xFF79DBD6));
    if (e.getMeterLevel (0) < 0.9f)
    {
        EXPECT_EQ (pixelAt (e, top.x, top.y), juce::Colour (0xFF314759));
    }
}

TEST_F (EditorShellFixture, TheFavouriteButtonFollowsTheLibrarysCurrentEntry)
{
    auto& e = open();
    auto* favourite = find<juce::Button> ("Favourite");
    auto& library = e.getLibraryPanel();
    auto check = [&] {
        EXPECT_EQ (favourite->isEnabled(), library.hasCurrentEntry());
        EXPECT_EQ (favourite->getToggleState(), library.isCurrentFavourite());
    };
    check();
    const bool before = library.isCurrentFavourite();
    click (*favourite);
    check();
    if (library.hasCurrentEntry())
    {
        EXPECT_NE (library.isCurrentFavourite(), before);
    }
    clickNamed ("Next sound");
    check();
}

TEST (CardGraphs, CurvesStartEndAndStayWithinTheirBox)
{
    auto p = defaultSoundParams();
    p[SoundParam::rise] = 0.5f;
    p[SoundParam::fall] = 2.0f;
    p[SoundParam::holdLevel] = 50.0f;
    p[SoundParam::cutoff] = 1000.0f;
    p[SoundParam::strikeTime] = 100.0f;
    p[SoundParam::noiseTime] = 400.0f;
    p[SoundParam::sweep] = 3.0f;

    struct Point
    {
        int page, card;
        float u, t, tolerance;
    };
    const Point points[] = {
        { 1, 0, 0.0f, -0.9f, 1e-6f },                  // the envelope starts silent
        { 1, 0, 3.0f / 6.5f, 0.9f, 1e-5f },            // full level while held
        { 1, 0, 1.0f, -0.9f + 1.8f * 0.001f, 1e-4f },  // 60 dB down at the end of the release
        { 4, 0, 0.0f, 0.9f, 1e-6f },                   // the body starts at full level
        { 4, 0, 1.0f, (0.01f * 0.5f + 0.5f) * 1.8f - 0.9f, 1e-4f }, // and decays 40 dB towards the hold level
        { 4, 1, 1.0f, 0.01f * 1.8f - 0.9f, 1e-4f },    // noise 40 dB down at the end of its own decay
        { 0, 1, 0.0f, 0.9f, 0.01f },                   // the low-pass passes 40 Hz
        { 1, 1, 0.0f, 0.0f, 1e-6f },                   // the orbit starts at its centre
    };
    for (const auto& pt : points)
        EXPECT_NEAR (CardGraphs::curve (pt.page, pt.card, p, pt.u), pt.t, pt.tolerance) << pt.page << "/" << pt.card << " at " << pt.u;

    // The low-pass falls towards the top of the range; every curve stays inside its box.
    EXPECT_LT (CardGraphs::curve (0, 1, p, 1.0f), -0.8f);
    for (int page : { 0, 1, 4 })
        for (int card = 0; card < 2; ++card)
            for (int i = 0; i <= 170; ++i)
            {
                const float t = CardGraphs::curve (page, card, p, (float) i / 170.0f);
                ASSERT_TRUE (std::isfinite (t));
                ASSERT_LE (std::abs (t), 0.9f);
            }
}
