/*
 * Checks where the editor's children sit, which of them each page shows, what they say and the
 * order in which they were added. The placement test takes design rectangles from one table and
 * maps them by scale and then margin, so a single set of numbers serves several window sizes. The
 * other tests open the editor through the fixture, look children up by name or ID and compare
 * their state after simulated clicks or box choices. The stored width belongs to the processor,
 * which is why the resizing test can close one window and expect the next to follow it.
 */
#include "editor/EditorShellSupport.h"
#include "plugin/SoundParameterTable.h"

#include <set>

namespace
{
// One expected position, in units of the unscaled 980 by 660 canvas, so a row holds for any window
// size once scaled and shifted.
struct Placement
{
    // Looked up with find(), which accepts a component's name or its ID, so knobs can be listed by
    // parameter ID and buttons by their name.
    const char* nameOrId;
    int page; // the page on which the child is placed there (-1: on every page)
    juce::Rectangle<float> design;
};

// Where the named children sit on the design canvas.
const Placement placements[] = {
    { "Browse", -1, { 177, 10, 89, 32 } },
    { "Previous sound", -1, { 272, 10, 30, 32 } },
    { "Sound library", -1, { 307, 10, 232, 32 } },
    { "Next sound", -1, { 544, 10, 30, 32 } },
    { "Favourite", -1, { 579, 10, 33, 32 } },
    { "A", -1, { 632, 10, 31, 32 } },
    { "B", -1, { 666, 10, 31, 32 } },
    { "Copy sound", -1, { 701, 10, 54, 32 } },
    { "Open", -1, { 761, 10, 56, 32 } },
    { "Save as", -1, { 822, 10, 66, 32 } },
    { "Flight path", -1, { 675, 67, 288, 154 } },
    { "Orbit", -1, { 784, 73, 42, 24 } },
    { "orbitDepth", -1, { 828, 73, 125, 24 } },
    { "Inspire", -1, { 704, 243, 86, 30 } },
    { "Evolve", -1, { 797, 243, 86, 30 } },
    { "Undo", -1, { 890, 243, 74, 30 } },
    { "tab0", -1, { 9, 236, 109, 44 } },
    { "tab3", -1, { 345, 236, 109, 44 } },
    { "tab5", -1, { 569, 236, 109, 44 } },
    { "Keyboard size", -1, { 508, 551, 113, 26 } },
    { "Keyboard octave", -1, { 629, 551, 109, 26 } },
    { "Performance keyboard", -1, { 20, 584, 718, 62 } },
    { "master", -1, { 758, 577, 204, 32 } },
    { "foundation", 0, { 25, 371, 108, 149 } },
    { "Foundation label", 0, { 25, 349, 108, 24 } },
    { "cutoff", 0, { 617, 371, 108, 149 } },
    { "rise", 1, { 25, 371, 108, 149 } },
    { "filterStrike", 4, { 845, 371, 108, 149 } },
    { "echo", 2, { 21, 394, 92, 126 } },
    { "Echo send label", 2, { 21, 372, 92, 24 } },
    { "echoTime", 2, { 113, 394, 92, 126 } },
    { "echoSync", 2, { 205, 394, 92, 126 } },
    { "Clock division label", 2, { 205, 372, 92, 24 } },
    { "feedback", 2, { 297, 394, 92, 126 } },
    { "width", 2, { 389, 394, 92, 126 } },
    { "space", 2, { 503, 394, 108, 126 } },
    { "predelay", 2, { 845, 394, 108, 126 } },
    { "Space modules", 2, { 164, 285, 250, 28 } },
    { "Echo timing", 2, { 435, 285, 516, 28 } },
    { "Stereo echo presets", 2, { 252, 328, 216, 28 } },
    { "Diffuse space presets", 2, { 730, 328, 216, 28 } },
};

// A window size with the canvas transform expected for it. Scale and margins are written out by
// hand instead of being read from the editor, so a wrong transform cannot confirm itself.
struct WindowSize
{
    int width, height;
    float scale, marginX, marginY;
};

// The fixture already derives from testing::Test, so only WithParamInterface is added;
// TestWithParam would bring in a second Test base.
struct CanvasPlacement : EditorShellFixture, testing::WithParamInterface<WindowSize>
{
};

// Gives the child's bounds in the editor's coordinates. getLocalArea goes up through every parent
// and applies their transforms, so the result includes the canvas scale and margin even for nested
// children.
juce::Rectangle<float> inWindow (juce::Component& editor, juce::Component& child)
{
    return editor.getLocalArea (&child, child.getLocalBounds().toFloat());
}

void expectNear (juce::Rectangle<float> actual, juce::Rectangle<float> expected, const juce::String& what)
{
    // Names the child in the failure message, as the four checks below would otherwise look alike
    // for every row.
    SCOPED_TRACE (what.toStdString());
    EXPECT_NEAR (actual.getX(), expected.getX(), 0.01f);
    EXPECT_NEAR (actual.getY(), expected.getY(), 0.01f);
    EXPECT_NEAR (actual.getWidth(), expected.getWidth(), 0.01f);
    EXPECT_NEAR (actual.getHeight(), expected.getHeight(), 0.01f);
}
} // namespace

// Walks the pages in one window, so a child listed for every page is checked again after each page
// change and must not drift.
TEST_P (CanvasPlacement, EveryChildSitsOnTheScaledCanvas)
{
    const auto size = GetParam();
    auto& e = open();
    e.setSize (size.width, size.height);

    // Starts with 5, the page a new editor shows, and then leaves it. No row belongs to page 3 or
    // page 5, so page 5 checks only the rows marked -1.
    for (int page : { 5, 0, 1, 2, 4 })
    {
        e.setPage (page);
        for (const auto& p : placements)
        {
            if (p.page != -1 && p.page != page)
                continue;
            auto* child = find (p.nameOrId);
            // Stops the test here, because the child is dereferenced just below.
            ASSERT_NE (child, nullptr) << p.nameOrId;
            // Scale comes first and the margin is added unscaled. Browse at x 177 is expected at
            // 265.5 in the 1470 wide window (177 * 1.5) and at 304 in the 1234 wide one (177 +
            // 127).
            const auto expected = p.design * size.scale + juce::Point<float> (size.marginX, size.marginY);
            expectNear (inWindow (e, *child), expected, juce::String (p.nameOrId) + " on page " + juce::String (page));
        }
    }

    expectNear (inWindow (e, e.getAbout().getOpenButton()), juce::Rectangle<float> (893, 10, 76, 32) * size.scale + juce::Point<float> (size.marginX, size.marginY), "about button");
    expectNear (inWindow (e, e.getAbout()), juce::Rectangle<float> (0, 0, 980, 660) * size.scale + juce::Point<float> (size.marginX, size.marginY), "about overlay");
    // The sequence and harmony panels share one rectangle, since they are shown on different
    // pages. Page 4 is still selected here and shows neither, so their bounds have to be right
    // while hidden too.
    expectNear (inWindow (e, e.getSequencePanel()), juce::Rectangle<float> (18, 284, 944, 248) * size.scale + juce::Point<float> (size.marginX, size.marginY), "sequence panel");
    expectNear (inWindow (e, e.getHarmonyPanel()), juce::Rectangle<float> (18, 284, 944, 248) * size.scale + juce::Point<float> (size.marginX, size.marginY), "harmony panel");
    expectNear (inWindow (e, e.getLibraryPanel()), juce::Rectangle<float> (0, 52, 980, 487) * size.scale + juce::Point<float> (size.marginX, size.marginY), "library panel");

    // The resize corner stays in the window's own corner, unscaled.
    for (auto* child : e.getChildren())
    {
        if (dynamic_cast<juce::ResizableCornerComponent*> (child) != nullptr)
        {
            EXPECT_TRUE (child->getTransform().isIdentity());
        }
    }
}

// The canvas at its own size, enlarged by half, and in a window that is too wide for it. In the
// last case the height limits the scale, min (1234 / 980, 660 / 660) = 1, and the spare 254 units
// are split into two margins of 127.
INSTANTIATE_TEST_SUITE_P (Sizes, CanvasPlacement,
                          testing::Values (WindowSize { 980, 660, 1.0f, 0.0f, 0.0f },
                                           WindowSize { 1470, 990, 1.5f, 0.0f, 0.0f },
                                           WindowSize { 1234, 660, 1.0f, 127.0f, 0.0f }),
                          [] (const testing::TestParamInfo<WindowSize>& size) {
                              // GoogleTest accepts only letters, digits and underscores in these
                              // names and needs them to be unique, so the size becomes for example
                              // "1470x990".
                              return std::to_string (size.param.width) + "x" + std::to_string (size.param.height);
                          });

// Follows the width from the processor to the window and back, then through a closed window and a
// saved state. Heights are derived from the width by 660 / 980.
TEST_F (EditorShellFixture, OpensAtTheStoredWidthAndResizesOnlyWithinTheLimitsAtTheFixedAspect)
{
    // Has to be set before open(), as the window is expected to have this width as soon as it is
    // created. 1200 * 660 / 980 is 808.2, hence the height of 808 below.
    processor->setEditorWidth (1200);
    auto& e = open();
    EXPECT_EQ (e.getWidth(), 1200);
    EXPECT_EQ (e.getHeight(), 808);
    EXPECT_TRUE (e.isResizable());

    struct Attempt
    {
        juce::Rectangle<int> asked;
        int width, height;
    };
    // The width is limited first and the height follows from it: 600 becomes 840, and 840 * 660 /
    // 980 = 565.7 rounds to 566; 2400 becomes 1764, which gives 1188. For 1470 by 700 the width is
    // kept and the height corrected to 990.
    const Attempt attempts[] = {
        { { 0, 0, 600, 404 }, 840, 566 },     // below the limits
        { { 0, 0, 2400, 1616 }, 1764, 1188 }, // above them
        { { 0, 0, 1470, 700 }, 1470, 990 },   // off the aspect
    };
    for (const auto& a : attempts)
    {
        // Goes through the editor's constrainer, as a drag of the corner would. setSize(), used
        // further down, bypasses it and so stands for a host that imposes its own size.
        e.setBoundsConstrained (a.asked);
        EXPECT_EQ (e.getWidth(), a.width) << a.asked.toString();
        EXPECT_EQ (e.getHeight(), a.height) << a.asked.toString();
        // The stored width must be the one after limiting, not the one asked for.
        EXPECT_EQ (processor->getEditorWidth(), a.width);
    }

    // A host that forces a narrower window does not lower the stored width.
    e.setSize (700, 472);
    // Still the width from the last attempt above, even though the window is now 700 wide.
    EXPECT_EQ (processor->getEditorWidth(), 1470);

    e.setBoundsConstrained ({ 0, 0, 1000, 673 });
    close();
    // A new reference is needed because close() deleted the editor that e refers to.
    auto& next = open();
    EXPECT_EQ (next.getWidth(), 1000);
    EXPECT_EQ (next.getHeight(), 673);

    // The width goes into the saved state, and a restored one is used by the next window.
    auto tree = processor->makeStateTree();
    EXPECT_EQ ((int) tree.getProperty ("editorWidth"), 1000);
    // Uses a width that no window has had so far, so the final check can pass only if the value
    // came from the restored state.
    tree.setProperty ("editorWidth", 1500, nullptr);
    juce::MemoryBlock state;
    juce::AudioProcessor::copyXmlToBinary (*tree.createXml(), state);
    // Closed before the state is restored, so the next window has to pick the width up when it is
    // created.
    close();
    processor->setStateInformation (state.getData(), (int) state.getSize());
    EXPECT_EQ (open().getWidth(), 1500);
}

// Goes through every tab, and on page 2 through every choice of the space box, and compares the
// visibility of all knobs and labels with a table.
TEST_F (EditorShellFixture, EachPageShowsItsKnobsPanelsAndBoxes)
{
    auto& e = open();
    EXPECT_EQ (e.getPage(), 5);

    // Kept for the whole loop, so the box must survive page changes and be hidden instead of
    // rebuilt.
    auto* spaceBox = find<juce::ComboBox> ("Space modules");
    ASSERT_NE (spaceBox, nullptr);

    struct PageCase
    {
        // The tab number is also the page number. The pair is the zero-based choice in the space
        // box and is applied on page 2 only.
        int tab, pair;
        // Table index of the first of eight consecutive parameters shown as knobs: 25 means 25 to
        // 32.
        int firstKnob; // -1: none
        bool harmony, sequence, spaceBoxes, clockDivision;
    };
    const PageCase cases[] = {
        { 0, 0, 0, false, false, false, false },   { 1, 0, 8, false, false, false, false },
        { 2, 0, 16, false, false, true, true },    { 2, 1, 25, false, false, true, false },
        { 2, 2, 33, false, false, true, false },   { 3, 0, -1, true, false, false, false },
        { 4, 0, 41, false, false, false, false },  { 5, 0, -1, false, true, false, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("tab " + std::to_string (c.tab) + " pair " + std::to_string (c.pair));
        ASSERT_TRUE (clickNamed ("tab" + juce::String (c.tab)));
        // Item IDs are the pair plus one, because a ComboBox reserves ID 0 for no selection. The
        // synchronous notification makes the page change before the checks run; an asynchronous
        // one would arrive after them.
        if (c.tab == 2)
            spaceBox->setSelectedId (c.pair + 1, juce::sendNotificationSync);
        EXPECT_EQ (e.getPage(), c.tab);
        EXPECT_EQ (e.getHarmonyPanel().isVisible(), c.harmony);
        EXPECT_EQ (e.getSequencePanel().isVisible(), c.sequence);
        EXPECT_EQ (spaceBox->isVisible(), c.spaceBoxes);
        // The preset boxes are renamed with the pair, so this name may not exist. The null check
        // comes first to keep isVisible() from being called on nothing.
        EXPECT_EQ (find ("Stereo echo presets") != nullptr && c.pair == 0 && find ("Stereo echo presets")->isVisible(),
                   c.spaceBoxes && c.pair == 0);
        EXPECT_EQ (find ("echoSync")->isVisible(), c.clockDivision);
        EXPECT_EQ (find ("Clock division label")->isVisible(), c.clockDivision);
        EXPECT_EQ (find ("Echo timing")->isVisible(), c.clockDivision);

        for (int i = 0; i < SoundParam::count; ++i)
        {
            // These two knobs stay up on every page, but their labels get no such exception and
            // follow the page range alone.
            const bool always = i == SoundParam::master || i == SoundParam::orbitDepth;
            // With firstKnob 16 this holds for 16 to 23. Index 24 lies in none of the ranges in
            // the table, so its label is expected to stay hidden throughout.
            const bool onPage = c.firstKnob >= 0 && i >= c.firstKnob && i < c.firstKnob + 8;
            EXPECT_EQ (find (soundParameterTable[i].id)->isVisible(), always || onPage) << soundParameterTable[i].id;
            EXPECT_EQ (find (juce::String (soundParameterTable[i].name) + " label")->isVisible(), onPage) << soundParameterTable[i].id;
        }
        // Exactly one tab may be lit, so the tab that was left must have gone out.
        for (int t = 0; t < 6; ++t)
            EXPECT_EQ (find<juce::Button> ("tab" + juce::String (t))->getToggleState(), t == c.tab);
    }
}

// Choosing another pair must change the existing boxes completely: name, items and tooltip.
TEST_F (EditorShellFixture, TheSpaceBoxRefillsThePresetBoxesOfThePair)
{
    open();
    clickNamed ("tab2");
    // ID 3 is the third pair, and the synchronous notification refills the boxes before they are
    // looked up by their new names.
    find<juce::ComboBox> ("Space modules")->setSelectedId (3, juce::sendNotificationSync);
    auto* saturation = find<juce::ComboBox> ("Saturation presets");
    auto* flanger = find<juce::ComboBox> ("Flanger presets");
    ASSERT_NE (saturation, nullptr);
    ASSERT_NE (flanger, nullptr);
    EXPECT_EQ (saturation->getNumItems(), 8);
    EXPECT_EQ (saturation->getItemText (0), "Console warmth");
    EXPECT_EQ (flanger->getItemText (7), "Ion flutter");
    EXPECT_EQ (flanger->getTooltip(), "Choose a preset for Flanger");
    EXPECT_EQ (saturation->getTextWhenNothingSelected(), "Custom");
    // The first pair's name must be gone from the whole component tree, which shows that no old
    // box was left behind.
    EXPECT_EQ (find ("Stereo echo presets"), nullptr);
}

TEST_F (EditorShellFixture, ShellControlsCarryTheirTextsAndTooltips)
{
    open();
    struct Text
    {
        const char* name;
        const char* text;
        const char* tooltip;
    };
    // An empty tooltip is an expectation as well: those buttons must not have one.
    const Text texts[] = {
        { "Favourite", "Favourite", "Add or remove this sound from Favourites." },
        { "A", "A", "Compare sound A. The pattern, chords and output stay live." },
        { "B", "B", "Compare sound B. Your first switch copies the current sound." },
        { "Copy sound", "A > B", "Replace the other comparison slot with the current sound." },
        { "Previous sound", "<", "Previous factory sound" },
        { "Next sound", ">", "Next factory sound" },
        { "Inspire", "Inspire", "Discover another factory sound. Undo recalls the previous patch." },
        { "Evolve", "Evolve", "Create a related variation in colour, motion and space." },
        { "Undo", "Undo", "Restore the sound before the last Inspire or Evolve." },
        { "Browse", "Browse", "" },
        { "tab0", "Layers", "" },
        { "tab5", "Steps", "" },
    };
    for (const auto& t : texts)
    {
        auto* b = find<juce::Button> (t.name);
        ASSERT_NE (b, nullptr) << t.name;
        EXPECT_EQ (b->getButtonText(), t.text);
        EXPECT_EQ (b->getTooltip(), t.tooltip);
    }
    // find() matches component IDs too, so these IDs must not clash with the name of another
    // child.
    EXPECT_EQ (find<juce::Button> ("Browse")->getComponentID(), "search");
    EXPECT_EQ (find<juce::Button> ("Favourite")->getComponentID(), "star");
    EXPECT_TRUE (find<juce::Button> ("A")->getToggleState());
    EXPECT_EQ (find<juce::ComboBox> ("Sound library")->getTooltip(), "Browse factory families and saved user sounds.");
    EXPECT_EQ (find<juce::Slider> ("echoSync")->getTooltip(), "Echo timing. D = dotted, T = triplet. Free uses Echo time in milliseconds.");
    EXPECT_EQ (find<juce::Slider> ("cutoff")->getTooltip(), juce::String (soundParameterTable[SoundParam::cutoff].description));

    // Knobs: rotary over the arc, amber for each card's first four, teal for the rest.
    auto* spectrum = find<juce::Slider> ("spectrum");
    auto* cutoff = find<juce::Slider> ("cutoff");
    EXPECT_EQ (spectrum->getSliderStyle(), juce::Slider::RotaryHorizontalVerticalDrag);
    // JUCE measures these angles clockwise from the top. The arc runs from about 220 to 500
    // degrees, a sweep of about 281, with the gap centred at the bottom; the end is past a full
    // turn because it must be larger than the start.
    EXPECT_NEAR (spectrum->getRotaryParameters().startAngleRadians, 3.8327432f, 1e-6);
    EXPECT_NEAR (spectrum->getRotaryParameters().endAngleRadians, 8.733627f, 1e-6);
    EXPECT_TRUE (spectrum->getRotaryParameters().stopAtEnd);
    EXPECT_EQ (spectrum->findColour (juce::Slider::rotarySliderFillColourId), juce::Colour (0xFFFFBC79));
    EXPECT_EQ (cutoff->findColour (juce::Slider::rotarySliderFillColourId), juce::Colour (0xFF79DBD6));
    EXPECT_EQ (cutoff->findColour (juce::Slider::textBoxTextColourId), juce::Colour (0xFF79DBD6));
    EXPECT_EQ (find<juce::Slider> ("master")->getSliderStyle(), juce::Slider::LinearHorizontal);
    EXPECT_EQ (find<juce::Slider> ("master")->getTextBoxWidth(), 61);
    EXPECT_EQ (find<juce::Slider> ("orbitDepth")->getTextBoxWidth(), 43);
    EXPECT_EQ (cutoff->getTextBoxWidth(), 79);
    EXPECT_EQ (cutoff->getTextBoxPosition(), juce::Slider::TextBoxBelow);
}

// The child order is also the drawing order, with later children in front, so moving a child in
// the list can cover another one.
TEST_F (EditorShellFixture, ChildrenAreBuiltInTheirOrder)
{
    auto& e = open();
    const auto& children = e.getChildren();
    juce::Array<juce::Component*> expected { find ("Flight path"), &e.getLibraryPanel(), find ("Browse"), find ("Favourite"),
                                             find ("A"), find ("B"), find ("Copy sound"), find ("foundation"),
                                             find ("Foundation label"), find ("orbitDepth"), find ("echoSync"), find ("Orbit"),
                                             find ("Sound library"), find ("Previous sound"), find ("Next sound"), find ("Open"),
                                             find ("Save as"), find ("Inspire"), find ("Evolve"), find ("Undo"), find ("tab0"),
                                             find ("tab5"), &e.getAbout(), find ("Performance keyboard"), &e.getHarmonyPanel(),
                                             &e.getSequencePanel(), find ("Space modules"), find ("Keyboard size"),
                                             find ("Keyboard octave"), find ("Stereo echo presets"), find ("Diffuse space presets") };
    // Starts below the first valid index, so the first child may sit at 0.
    int last = -1;
    for (auto* child : expected)
    {
        ASSERT_NE (child, nullptr);
        const int index = children.indexOf (child);
        // Only the relative order counts, so children not listed may lie in between. A component
        // that is not a direct child gives -1 and fails here.
        EXPECT_GT (index, last) << child->getName();
        last = index;
    }
    // The about button sits in the header, a child of the window like the rest.
    EXPECT_GE (children.indexOf (&e.getAbout().getOpenButton()), 0);
}
