/*
 * Takes the tuning button through one session: load a 19-note scale, refuse a damaged one, then
 * return to standard tuning from the menu. The steps build on each other, since the refusal and
 * the menu checks rely on the first scale still being active. Results are read from the
 * processor's tuning, the editor's status text and the button's toggle state.
 */
#include "editor/EditorLayout.h"
#include "editor/EditorShellSupport.h"
#include "editor/EditorTestSupport.h"

namespace
{
// A choosable item by its text (the first line, the tuning's name, is not one).
EditorTest::MenuEntry item (const juce::PopupMenu& menu, const juce::String& text)
{
    return EditorTest::findMenuEntry (menu, [&text] (const juce::PopupMenu::Item& i) { return i.text == text && i.itemID > 0; });
}
} // namespace

TEST_F (EditorShellFixture, TheTuningMenuReturnsToStandardTuning)
{
    auto& e = open();
    auto* button = find<TuningButton> ("Tuning");
    ASSERT_NE (button, nullptr);
    EXPECT_EQ (button->getBounds(), EditorLayout::tuningButton);
    EXPECT_EQ (button->getButtonText(), "Tuning");
    EXPECT_FALSE (button->getToggleState());

    // A scale loaded through the button's own path: the status names the file, the button lights.
    const auto folder = UserFolders::tuningsFolder();
    ASSERT_TRUE (folder.createDirectory());
    const auto scl = folder.getChildFile ("nineteen.scl");
    juce::String text = "Nineteen equal\n19\n";
    // Equal steps of an octave in cents: i = 1 gives 63.1579 and i = 19 closes at 1200.0000. The
    // fixed decimals also keep the point that marks a cents value in the Scala format.
    for (int i = 1; i <= 19; ++i)
        text << juce::String (1200.0 * i / 19.0, 4) << "\n";
    ASSERT_TRUE (scl.replaceWithText (text));
    button->loadFile (scl, false);
    EXPECT_EQ (e.getStatusText(), "nineteen.scl");
    EXPECT_FALSE (processor->getTuning().isStandard());
    e.tick();
    EXPECT_TRUE (button->getToggleState());

    const auto broken = folder.getChildFile ("broken.scl");
    // Declares two notes but supplies one, so loading has to fail.
    ASSERT_TRUE (broken.replaceWithText ("Broken\n2\n100.0\n"));
    button->loadFile (broken, false);
    EXPECT_EQ (e.getStatusText(), "Could not load tuning.");
    EXPECT_EQ (processor->getTuning().getName(), "Nineteen equal") << "a refused file changes nothing";

    // The menu: the name (disabled), "Standard tuning" unticked while tuned, the two loaders.
    click (*button);
    // Closes the menu that the click opened; makeMenu() then builds another that can be inspected
    // without being shown.
    EXPECT_TRUE (juce::PopupMenu::dismissAllActiveMenus()) << "the click opened the menu";
    const auto menu = button->makeMenu();
    const auto name = EditorTest::findMenuEntry (menu, [] (const juce::PopupMenu::Item& i) { return i.text == "Nineteen equal"; });
    ASSERT_TRUE (name.found);
    EXPECT_LE (name.id, 0);
    EXPECT_FALSE (name.enabled);
    const auto standard = item (menu, "Standard tuning");
    ASSERT_TRUE (standard.found);
    EXPECT_FALSE (standard.ticked);
    EXPECT_TRUE (item (menu, juce::String::fromUTF8 ("Load scale\xe2\x80\xa6")).found);
    EXPECT_TRUE (item (menu, juce::String::fromUTF8 ("Load keyboard mapping\xe2\x80\xa6")).found);

    button->chooseFromMenu (standard.id);
    EXPECT_TRUE (processor->getTuning().isStandard());
    // No tick() comes before this check, so the choice itself has to unlight the button.
    EXPECT_FALSE (button->getToggleState());
    EXPECT_TRUE (item (button->makeMenu(), "Standard tuning").ticked);

}
