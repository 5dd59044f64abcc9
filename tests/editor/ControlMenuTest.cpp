#include "editor/ControlMenu.h"
#include "editor/EditorShellSupport.h"

#include <vector>

namespace
{
// Stands in for the pop-up: keeps the menu that was shown and the way to choose from it.
struct MenuCatcher
{
    MenuCatcher()
    {
        ControlMenu::setPresenter ([this] (const juce::PopupMenu& menu, std::function<void (int)> choose) {
            items.clear();
            for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
                items.push_back ({ it.getItem().itemID, it.getItem().text, it.getItem().isTicked });
            chooser = std::move (choose);
            ++shown;
        });
    }
    ~MenuCatcher() { ControlMenu::setPresenter ({}); }

    struct Item
    {
        int id;
        juce::String text;
        bool ticked;
    };

    const Item* find (const juce::String& text) const
    {
        for (const auto& item : items)
            if (item.text == text)
                return &item;
        return nullptr;
    }

    void choose (const juce::String& text)
    {
        const auto* item = find (text);
        ASSERT_NE (item, nullptr) << text;
        chooser (item->id);
    }

    std::vector<Item> items;
    std::function<void (int)> chooser;
    int shown = 0;
};

struct ControlMenuTest : EditorShellFixture
{
    static void press (juce::Component& c, juce::ModifierKeys mods)
    {
        const auto centre = c.getLocalBounds().getCentre().toFloat();
        const auto now = juce::Time::getCurrentTime();
        auto event = [&] (juce::Point<float> at, bool dragged) {
            return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), at, mods, 1.0f, 0.0f, 0.0f, 0.0f,
                                     0.0f, &c, &c, now, centre, now, 1, dragged);
        };
        c.mouseDown (event (centre, false));
        c.mouseDrag (event (centre.translated (0.0f, -40.0f), true));
        c.mouseUp (event (centre.translated (0.0f, -40.0f), true));
    }

    void bindByController (int controller)
    {
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::controllerEvent (2, controller, 90), 0);
        render (1, midi);
    }

    MenuCatcher menu;
};
} // namespace

TEST_F (ControlMenuTest, RightClickOnAKnobLearnsAndForgetsWithoutMovingIt)
{
    open();
    auto* knob = find<Knob> ("cutoff");
    ASSERT_NE (knob, nullptr);
    const float before = raw ("cutoff");

    press (*knob, juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier));
    ASSERT_EQ (menu.shown, 1);
    EXPECT_EQ (raw ("cutoff"), before); // the press and its drag were the menu's
    ASSERT_NE (menu.find ("Learn MIDI controller"), nullptr);
    EXPECT_FALSE (menu.find ("Learn MIDI controller")->ticked);
    EXPECT_EQ (menu.find ("Forget MIDI controller (CC 20)"), nullptr);
    EXPECT_NE (menu.find ("Save controller bindings as default"), nullptr);
    menu.choose ("Learn MIDI controller");
    EXPECT_TRUE (processor->getMidiLearn().isLearning ("cutoff"));

    // Chosen again while learning, it cancels.
    press (*knob, juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier));
    EXPECT_TRUE (menu.find ("Learn MIDI controller")->ticked);
    menu.choose ("Learn MIDI controller");
    EXPECT_FALSE (processor->getMidiLearn().isLearning ("cutoff"));

    press (*knob, juce::ModifierKeys (juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::leftButtonModifier));
    ASSERT_EQ (menu.shown, 3);
    menu.choose ("Learn MIDI controller");
    bindByController (20);
    processor->getMidiLearn().applyPendingValues();
    EXPECT_NE (raw ("cutoff"), before); // the knob's parameter follows the controller

    press (*knob, juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier));
    menu.choose ("Forget MIDI controller (CC 20)");
    EXPECT_EQ (processor->getMidiLearn().controllerFor ("cutoff"), MidiLearn::none);

    // A plain left drag still turns the knob and opens nothing.
    drag (*knob, 60.0f);
    EXPECT_EQ (menu.shown, 4);
}

TEST_F (ControlMenuTest, EveryKindOfControlOffersTheMenuForItsOwnParameter)
{
    auto& editor = open();
    struct Case
    {
        int page;
        const char* control;
        const char* parameter;
    };
    const Case cases[] = {
        { 0, "master", "master" },         { 0, "orbitDepth", "orbitDepth" }, { 5, "Tempo", "seqTempo" },
        { 5, "Swing", "seqSwing" },        { 5, "Velocity", "step1velocity" },
    };
    int controller = 30;
    for (const auto& c : cases)
    {
        editor.setPage (c.page);
        auto* knob = find<Knob> (c.control);
        ASSERT_NE (knob, nullptr) << c.control;
        press (*knob, juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier));
        menu.choose ("Learn MIDI controller");
        bindByController (controller);
        EXPECT_EQ (processor->getMidiLearn().controllerFor (c.parameter), controller) << c.control;
        ++controller;
    }

    // The step sliders' menu follows the selected step; the chord gaps have theirs.
    editor.getSequencePanel().selectStep (6);
    press (*find<Knob> ("Velocity"), juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier));
    menu.choose ("Learn MIDI controller");
    EXPECT_TRUE (processor->getMidiLearn().isLearning ("step7velocity"));

    editor.setPage (3);
    editor.getHarmonyPanel().setTimingPage (true);
    auto* gap = find<Knob> (processor->getParameters().getParameter ("chordGap3")->getName (100));
    ASSERT_NE (gap, nullptr);
    press (*gap, juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier));
    menu.choose ("Learn MIDI controller");
    EXPECT_TRUE (processor->getMidiLearn().isLearning ("chordGap3"));
}
