#include "editor/EditorLayout.h"
#include "editor/EditorShellSupport.h"

namespace
{
// The item with this text; the first line, the tuning's name, only when asked for by that name.
int menuIdOf (const juce::PopupMenu& menu, const juce::String& text, bool& ticked, bool& enabled,
              const juce::String& first = {})
{
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        if (it.getItem().text == text && (it.getItem().itemID > 0) == (text != first))
        {
            ticked = it.getItem().isTicked;
            enabled = it.getItem().isEnabled;
            return it.getItem().itemID;
        }
    return 0;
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
    for (int i = 1; i <= 19; ++i)
        text << juce::String (1200.0 * i / 19.0, 4) << "\n";
    ASSERT_TRUE (scl.replaceWithText (text));
    button->loadFile (scl, false);
    EXPECT_EQ (e.getStatusText(), "nineteen.scl");
    EXPECT_FALSE (processor->getTuning().isStandard());
    e.tick();
    EXPECT_TRUE (button->getToggleState());

    const auto broken = folder.getChildFile ("broken.scl");
    ASSERT_TRUE (broken.replaceWithText ("Broken\n2\n100.0\n"));
    button->loadFile (broken, false);
    EXPECT_EQ (e.getStatusText(), "Could not load tuning.");
    EXPECT_EQ (processor->getTuning().getName(), "Nineteen equal") << "a refused file changes nothing";

    // The menu: the name (disabled), "Standard tuning" unticked while tuned, the two loaders.
    click (*button);
    EXPECT_TRUE (juce::PopupMenu::dismissAllActiveMenus()) << "the click opened the menu";
    const auto menu = button->makeMenu();
    bool ticked = true, enabled = true;
    EXPECT_EQ (menuIdOf (menu, "Nineteen equal", ticked, enabled, "Nineteen equal"), -1);
    EXPECT_FALSE (enabled);
    const int standard = menuIdOf (menu, "Standard tuning", ticked, enabled);
    ASSERT_NE (standard, 0);
    EXPECT_FALSE (ticked);
    EXPECT_NE (menuIdOf (menu, juce::String::fromUTF8 ("Load scale\xe2\x80\xa6"), ticked, enabled), 0);
    EXPECT_NE (menuIdOf (menu, juce::String::fromUTF8 ("Load keyboard mapping\xe2\x80\xa6"), ticked, enabled), 0);

    button->chooseFromMenu (standard);
    EXPECT_TRUE (processor->getTuning().isStandard());
    EXPECT_FALSE (button->getToggleState());
    menuIdOf (button->makeMenu(), "Standard tuning", ticked, enabled);
    EXPECT_TRUE (ticked);

}
