#include "editor/EditorShellSupport.h"
#include "plugin/SoundParameterTable.h"
#include "support/MessagePump.h"

#include <algorithm>
#include <vector>

namespace
{
struct KeyboardOperationTest : EditorShellFixture
{
    std::vector<juce::Component*> tabOrder()
    {
        auto traverser = editor->createKeyboardFocusTraverser();
        return traverser->getAllComponents (editor.get());
    }

    // Shown in the window: visible, and so is every parent up to the editor.
    bool shown (juce::Component* c) const
    {
        for (; c != nullptr && c != editor.get(); c = c->getParentComponent())
            if (! c->isVisible())
                return false;
        return c != nullptr;
    }

    static void collectControls (juce::Component& parent, std::vector<juce::Component*>& out)
    {
        for (auto* c : parent.getChildren())
        {
            if (dynamic_cast<juce::Button*> (c) != nullptr || dynamic_cast<juce::Slider*> (c) != nullptr
                || dynamic_cast<juce::ComboBox*> (c) != nullptr)
                out.push_back (c);
            collectControls (*c, out);
        }
    }
};
} // namespace

TEST_F (KeyboardOperationTest, TabVisitsTheShownControlsInReadingOrderAndNoHiddenOne)
{
    auto& e = open();
    for (int page = 0; page < 6; ++page)
    {
        e.setPage (page);
        const auto order = tabOrder();
        ASSERT_FALSE (order.empty());
        // Every shown control that takes focus is visited once; nothing hidden is.
        std::vector<juce::Component*> controls;
        collectControls (e, controls);
        for (auto* c : controls)
        {
            const bool visited = std::count (order.begin(), order.end(), c) == 1;
            if (shown (c) && c->isEnabled() && c->getWantsKeyboardFocus())
                EXPECT_TRUE (visited) << page << " " << c->getName();
            if (! shown (c))
                EXPECT_FALSE (visited) << page << " " << c->getName();
        }
        for (auto* c : order)
            EXPECT_TRUE (shown (c)) << page << " " << c->getName();

        // Reading order: rows from the top, left to right in a row.
        const float rowHeight = (float) e.getHeight() / 24.0f;
        for (size_t i = 1; i < order.size(); ++i)
        {
            const auto a = e.getLocalArea (order[i - 1], order[i - 1]->getLocalBounds().toFloat());
            const auto b = e.getLocalArea (order[i], order[i]->getLocalBounds().toFloat());
            const int rowA = (int) std::floor (a.getCentreY() / rowHeight), rowB = (int) std::floor (b.getCentreY() / rowHeight);
            EXPECT_TRUE (rowA < rowB || (rowA == rowB && a.getX() <= b.getX())) << page << " " << order[i]->getName();
        }

        // Walking with Tab gives the same order and comes round again.
        auto traverser = e.createKeyboardFocusTraverser();
        auto* at = order.front();
        for (size_t i = 1; i < order.size(); ++i)
        {
            at = traverser->getNextComponent (at);
            ASSERT_EQ (at, order[i]) << page;
        }
        EXPECT_EQ (traverser->getNextComponent (at), order.front());
        EXPECT_EQ (traverser->getPreviousComponent (order.front()), order.back());
    }

    // The header, the tabs, the page and the footer come in that order on the first page.
    e.setPage (0);
    const auto order = tabOrder();
    auto indexOf = [&order] (juce::Component* c) { return (int) (std::find (order.begin(), order.end(), c) - order.begin()); };
    const int browse = indexOf (find ("search"));
    const int firstTab = indexOf (find ("tab0"));
    const int firstKnob = indexOf (find (soundParameterTable[0].id));
    const int lastKnob = indexOf (find (soundParameterTable[7].id));
    const int master = indexOf (find ("master"));
    EXPECT_LT (browse, firstTab);
    EXPECT_LT (firstTab, firstKnob);
    EXPECT_LT (firstKnob, lastKnob);
    EXPECT_LT (lastKnob, master);
    EXPECT_LT (master, (int) order.size());
}

TEST_F (KeyboardOperationTest, ReturnPressesAFocusedButtonAndTheRingShowsOnlyAfterTab)
{
    auto& e = open();
    e.setPage (5);
    auto* tab = find<juce::Button> ("tab0");
    ASSERT_NE (tab, nullptr);
    EXPECT_TRUE (static_cast<juce::Component*> (tab)->keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    MessagePump::deliverPosted(); // the click the key posted
    EXPECT_EQ (e.getPage(), 0);

    EXPECT_FALSE (e.isFocusRingShown());
    auto traverser = e.createKeyboardFocusTraverser();
    traverser->getNextComponent (tab);
    EXPECT_TRUE (e.isFocusRingShown());
    // What the window hears of a press on any of its controls.
    auto& other = *find ("tab1");
    const auto at = other.getLocalBounds().getCentre().toFloat();
    e.mouseDown (mouseEvent (other, at, at, false));
    EXPECT_FALSE (e.isFocusRingShown()) << "the mouse puts the ring away";
}

TEST_F (KeyboardOperationTest, EveryControlHasAnAccessibleTitleAndTheKnobsTheirValueText)
{
    auto& e = open();
    e.addToDesktop (0); // screen readers see windows only
    std::vector<juce::Component*> controls;
    collectControls (e, controls);
    ASSERT_GT (controls.size(), 60u);
    for (auto* c : controls)
    {
        auto* handler = c->getAccessibilityHandler();
        ASSERT_NE (handler, nullptr) << c->getName();
        // The toolkit reads a combo box by its current text; its name is its title all the same.
        const auto title = dynamic_cast<juce::ComboBox*> (c) != nullptr ? c->getTitle() : handler->getTitle();
        EXPECT_TRUE (title.isNotEmpty()) << c->getName() << " " << c->getComponentID();
    }
    auto* cutoff = find<juce::Slider> ("cutoff");
    auto* value = cutoff->getAccessibilityHandler()->getValueInterface();
    ASSERT_NE (value, nullptr);
    EXPECT_EQ (value->getCurrentValueAsString(), cutoff->getTextFromValue (cutoff->getValue()));
    EXPECT_TRUE (value->getCurrentValueAsString().endsWith (" Hz"));
    e.removeFromDesktop();
}
