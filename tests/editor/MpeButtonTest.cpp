/*
 * Drives the MPE button through an open editor and checks that its menu, its label and the
 * processor's setting stay in step. The setting changes by two routes, a menu choice and a MIDI
 * message, and the test follows both into the label before switching the zone off again.
 */
#include "editor/EditorLayout.h"
#include "editor/EditorShellSupport.h"
#include "editor/EditorTestSupport.h"
#include "engine/MpeZone.h"

namespace
{
EditorTest::MenuEntry entry (const juce::PopupMenu& menu, int id)
{
    return EditorTest::findMenuEntry (menu, [id] (const juce::PopupMenu::Item& item) { return item.itemID == id; });
}
} // namespace

TEST_F (EditorShellFixture, TheMpeButtonSetsAndShowsTheZone)
{
    auto& e = open();
    auto* button = find<MpeButton> ("MPE");
    ASSERT_NE (button, nullptr);
    EXPECT_EQ (button->getBounds(), EditorLayout::mpeButton);
    EXPECT_EQ (button->getButtonText(), "MPE");
    EXPECT_FALSE (button->getToggleState());

    const auto off = entry (button->makeMenu(), MpeButton::offId);
    ASSERT_TRUE (off.found);
    EXPECT_TRUE (off.ticked);

    // The menu's choices reach the processor and the label at once.
    button->chooseFromMenu (MpeButton::lowerId);
    EXPECT_EQ (processor->getMpeSetting(), MpeZone::encode (MpeZone::lower, 15));
    EXPECT_EQ (button->getButtonText(), "MPE L15");
    // The offset from the base id is the member count: base + 4 gives 4 members, and the zone
    // stays lower, hence "L4".
    button->chooseFromMenu (MpeButton::membersBaseId + 4);
    EXPECT_EQ (button->getButtonText(), "MPE L4");
    const auto four = entry (button->makeMenu(), MpeButton::membersBaseId + 4);
    ASSERT_TRUE (four.found);
    EXPECT_TRUE (four.ticked);

    // A configuration message from the controller shows after the next tick.
    juce::MidiBuffer midi;
    // Controllers 101 and 100 select registered parameter 0/6, the MPE configuration, and
    // controller 6 then carries the member count, so the selection must come first. Channel 16
    // addresses the upper zone, so a value of 9 reads "U9".
    midi.addEvent (juce::MidiMessage::controllerEvent (16, 101, 0), 0);
    midi.addEvent (juce::MidiMessage::controllerEvent (16, 100, 6), 0);
    midi.addEvent (juce::MidiMessage::controllerEvent (16, 6, 9), 0);
    render (1, midi);
    e.tick();
    EXPECT_EQ (button->getButtonText(), "MPE U9");
    EXPECT_TRUE (button->getToggleState());

    // A click opens the menu without changing anything.
    click (*button);
    EXPECT_EQ (processor->getMpeSetting(), MpeZone::encode (MpeZone::upper, 9));
    juce::PopupMenu::dismissAllActiveMenus();
    button->chooseFromMenu (MpeButton::offId);
    EXPECT_EQ (button->getButtonText(), "MPE");
}
