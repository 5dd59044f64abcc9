/*
 * Feeds synthetic mouse, wheel, key and text input to the editor's knobs and checks the parameter
 * values and the host gestures that follow. The fixture replaces the control menu's presenter with
 * one that records the offered items and the callback, so a test can right-click a knob, read the
 * menu and choose from it by text. A GestureCounter is created after the starting value is set and
 * before the input, so the set-up does not count. The last test gives the editor a fake host and
 * follows that host's menu items into the built menu.
 */
#include "editor/ControlMenu.h"
#include "editor/EditorShellSupport.h"
#include "plugin/SoundParameterTable.h"

#include <functional>
#include <vector>

namespace
{
struct KnobHandlingTest : EditorShellFixture
{
    KnobHandlingTest()
    {
        // The presenter is set through a static function and its lambda captures this, so the
        // destructor has to clear it before the fixture is gone.
        ControlMenu::setPresenter ([this] (const juce::PopupMenu& menu, std::function<void (int)> choose) {
            items.clear();
            // The iterator stays on the top level here, and separators are skipped, so positions
            // in items count real entries only.
            for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
                if (! it.getItem().isSeparator)
                    items.push_back ({ it.getItem().itemID, it.getItem().text, it.getItem().isEnabled });
            // Kept for choose, which later calls it with the ID of the item picked.
            chooser = std::move (choose);
        });
    }
    ~KnobHandlingTest() override { ControlMenu::setPresenter ({}); }

    static juce::MouseEvent event (juce::Component& c, juce::Point<float> at, juce::Point<float> downAt, int mods)
    {
        const auto now = juce::Time::getCurrentTime();
        // The last argument marks the event as a drag as soon as the pointer is away from where it
        // went down.
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), at, juce::ModifierKeys (mods), 1.0f,
                                 0.0f, 0.0f, 0.0f, 0.0f, &c, &c, now, downAt, now, 1, at != downAt);
    }

    // An upward drag of `dy` pixels in ten moves, with these modifiers held.
    static void dragWith (Knob& knob, float dy, int mods)
    {
        const auto start = knob.getLocalBounds().getCentre().toFloat();
        const int held = mods | juce::ModifierKeys::leftButtonModifier;
        // Offsets are measured from the press, not from the previous move: a dy of 100 gives 10,
        // 20 and so on up to 100 pixels. They are negative because y grows downwards.
        knob.mouseDown (event (knob, start, start, held));
        for (int i = 1; i <= 10; ++i)
            knob.mouseDrag (event (knob, start.translated (0.0f, -dy * (float) i / 10.0f), start, held));
        knob.mouseUp (event (knob, start.translated (0.0f, -dy), start, held));
    }

    static void wheel (Knob& knob, int notches)
    {
        const auto centre = knob.getLocalBounds().getCentre().toFloat();
        juce::MouseWheelDetails details {};
        // The sign gives the direction and the loop gives the amount: 3 notches are three events
        // of about 0.195 each, and 0 notches send nothing.
        details.deltaY = notches > 0 ? 50.0f / 256.0f : -50.0f / 256.0f;
        for (int i = 0; i < std::abs (notches); ++i)
            knob.mouseWheelMove (event (knob, centre, centre, 0), details);
    }

    // Finds the slider's text box as the first Label among its children. The result is null for a
    // knob without one, so callers assert it before use.
    static juce::Label* valueBox (Knob& knob)
    {
        for (auto* child : knob.getChildren())
            if (auto* label = dynamic_cast<juce::Label*> (child))
                return label;
        return nullptr;
    }

    // The menu goes to the fixture's presenter, so items and chooser describe this knob's menu
    // when the call returns.
    void rightClick (Knob& knob)
    {
        const auto centre = knob.getLocalBounds().getCentre().toFloat();
        const int mods = juce::ModifierKeys::rightButtonModifier;
        knob.mouseDown (event (knob, centre, centre, mods));
        knob.mouseUp (event (knob, centre, centre, mods));
    }

    // The text has to match in full. Whether the item is enabled is not looked at, so a test that
    // cares checks that itself.
    void choose (const juce::String& text)
    {
        for (const auto& item : items)
            if (item.text == text)
            {
                chooser (item.id);
                return;
            }
        ADD_FAILURE() << "no item " << text;
    }

    // Place along the knob's travel from 0 to 1. Drags are compared in this measure because equal
    // distances need not be equal steps in hertz.
    double proportion (Knob& knob) const { return knob.valueToProportionOfLength (knob.getValue()); }

    struct Item
    {
        int id;
        juce::String text;
        bool enabled;
    };
    std::vector<Item> items;
    std::function<void (int)> chooser;
};
} // namespace

TEST_F (KnobHandlingTest, DoubleClickShiftDragWheelAndArrowsAreOneGestureEach)
{
    open();
    auto& knob = *find<Knob> ("cutoff");
    auto* param = processor->getParameters().getParameter ("cutoff");
    struct Case
    {
        const char* what;
        std::function<void()> act;
        double expectedMove; // in hertz, one step being the parameter's 1 Hz; NAN for "to the default"
    };
    // Three wheel events closed by endWheelBurst have to count as one gesture of 3 Hz, one step
    // for each notch.
    const Case cases[] = {
        { "wheel burst of three", [&] { wheel (knob, 3); knob.endWheelBurst(); }, 3.0 },
        { "arrow up", [&] { knob.keyPressed (juce::KeyPress (juce::KeyPress::upKey)); }, 1.0 },
        { "arrow left", [&] { knob.keyPressed (juce::KeyPress (juce::KeyPress::leftKey)); }, -1.0 },
        { "double-click", [&] {
              const auto c = knob.getLocalBounds().getCentre().toFloat();
              knob.mouseDoubleClick (event (knob, c, c, juce::ModifierKeys::leftButtonModifier));
          }, std::nan ("") },
    };
    for (const auto& c : cases)
    {
        setPlain ("cutoff", 5000.0f);
        const double start = knob.getValue();
        GestureCounter gestures (*processor);
        c.act();
        EXPECT_EQ (gestures.begins["cutoff"], 1) << c.what;
        EXPECT_EQ (gestures.ends["cutoff"], 1) << c.what;
        // NAN compares unequal to everything, itself included, so the marker for "to the default"
        // has to be found with isnan.
        if (std::isnan (c.expectedMove))
            EXPECT_FLOAT_EQ (param->getValue(), param->getDefaultValue()) << c.what;
        else
            EXPECT_NEAR (knob.getValue() - start, c.expectedMove, 1.0e-3) << c.what;
    }

    // Shift moves a tenth as far, in one gesture.
    setPlain ("cutoff", 1000.0f);
    double start = proportion (knob);
    dragWith (knob, 100.0f, 0);
    const double coarse = proportion (knob) - start;
    setPlain ("cutoff", 1000.0f);
    start = proportion (knob);
    GestureCounter gestures (*processor);
    dragWith (knob, 100.0f, juce::ModifierKeys::shiftModifier);
    const double fine = proportion (knob) - start;
    // Without this floor a knob that did not move at all would pass the next check with 0 against
    // 0. With a coarse move of 0.4, the fine one must be 0.04, give or take 0.004.
    ASSERT_GT (coarse, 0.05);
    EXPECT_NEAR (fine, coarse / 10.0, coarse / 100.0);
    EXPECT_EQ (gestures.begins["cutoff"], 1);
    EXPECT_EQ (gestures.ends["cutoff"], 1);
}

TEST_F (KnobHandlingTest, DoubleClickResetsTheSlidersOfEveryPage)
{
    auto& editor = open();
    editor.setPage (5);
    // Steps are counted from 0 here and from 1 in the parameter IDs, so selecting step 3 puts the
    // Velocity knob on step4velocity.
    editor.getSequencePanel().selectStep (3);
    struct Case
    {
        const char* control;
        const char* parameter;
        float away;
    };
    const Case cases[] = { { "Tempo", "seqTempo", 140.0f }, { "Swing", "seqSwing", 30.0f },
                           { "Velocity", "step4velocity", 20.0f }, { "orbitDepth", "orbitDepth", 60.0f } };
    for (const auto& c : cases)
    {
        auto* knob = find<Knob> (c.control);
        ASSERT_NE (knob, nullptr) << c.control;
        auto* param = processor->getParameters().getParameter (c.parameter);
        setPlain (c.parameter, c.away);
        // A starting value equal to the default would let the reset pass without doing anything.
        ASSERT_NE (param->getValue(), param->getDefaultValue()) << c.control;
        GestureCounter gestures (*processor);
        const auto at = knob->getLocalBounds().getCentre().toFloat();
        knob->mouseDoubleClick (event (*knob, at, at, juce::ModifierKeys::leftButtonModifier));
        EXPECT_FLOAT_EQ (param->getValue(), param->getDefaultValue()) << c.control;
        EXPECT_EQ (gestures.begins[c.parameter], 1) << c.control;
        EXPECT_EQ (gestures.ends[c.parameter], 1) << c.control;
    }
}

TEST_F (KnobHandlingTest, TypedValuesInEachUnitApplyAndUnreadableTextChangesNothing)
{
    auto& editor = open();
    editor.setPage (2);
    struct Case
    {
        const char* control;
        const char* parameter;
        const char* text;
        double expected; // NAN: unchanged
    };
    // Nothing is reset between rows, so each starts from the value the previous one left. 99999 is
    // held to the cutoff's upper end, 16000. Echo times are matched by name and give a choice
    // index, 5 for "1/16". "12 kHz" is refused as a whole instead of being read as 12.
    const Case cases[] = {
        { "cutoff", "cutoff", "2750 Hz", 2750.0 },
        { "cutoff", "cutoff", "3100hz", 3100.0 },
        { "cutoff", "cutoff", "99999", 16000.0 },
        { "foundation", "foundation", "36 %", 36.0 },
        { "foundation", "foundation", "12.5", 12.5 },
        { "echoSync", "echoSync", "1/16", 5.0 },
        { "echoSync", "echoSync", "1/8 D", 10.0 },
        { "cutoff", "cutoff", "abc", std::nan ("") },
        { "cutoff", "cutoff", "12 kHz", std::nan ("") },
        { "foundation", "foundation", "", std::nan ("") },
        { "echoSync", "echoSync", "1/64", std::nan ("") },
    };
    for (const auto& c : cases)
    {
        auto* knob = find<Knob> (c.control);
        ASSERT_NE (knob, nullptr) << c.control;
        auto* box = valueBox (*knob);
        ASSERT_NE (box, nullptr) << c.control;
        const float before = raw (c.parameter);
        GestureCounter gestures (*processor);
        // A readable row must ask for a value at least slightly different from the present one, or
        // the check after typing would prove nothing.
        ASSERT_TRUE (std::isnan (c.expected) || std::abs (before - c.expected) > 0.01) << c.text;
        // The synchronous notification runs the label's listeners before setText returns, so the
        // outcome can be read at once without pumping messages.
        box->setText (c.text, juce::sendNotificationSync);
        if (std::isnan (c.expected))
        {
            EXPECT_EQ (raw (c.parameter), before) << c.text;
            EXPECT_EQ (gestures.begins[c.parameter], 0) << c.text;
            // The refused text must not stay in the box; it shows the current value again.
            EXPECT_EQ (box->getText(), knob->getTextFromValue (knob->getValue())) << c.text;
        }
        else
        {
            EXPECT_NEAR (raw (c.parameter), c.expected, 1.0e-3) << c.text;
            EXPECT_EQ (gestures.begins[c.parameter], 1) << c.text;
            EXPECT_EQ (gestures.ends[c.parameter], 1) << c.text;
        }
    }
}

TEST_F (KnobHandlingTest, TheMenuOffersUndoRedoTypingAndResetAboveTheControllerItems)
{
    open();
    auto& knob = *find<Knob> ("cutoff");
    rightClick (knob);
    ASSERT_GE (items.size(), 5u);
    // With nothing to take back, the entry is the bare word and disabled. After a change it also
    // names the step, as checked further down.
    EXPECT_EQ (items[0].text, "Undo");
    EXPECT_FALSE (items[0].enabled);
    EXPECT_EQ (items[1].text, "Redo");
    // fromUTF8 is needed because the ellipsis is not ASCII, which is what a juce::String expects
    // of a plain char literal.
    EXPECT_EQ (items[2].text, juce::String::fromUTF8 ("Type a value\xe2\x80\xa6"));
    EXPECT_EQ (items[3].text, "Reset to default");
    EXPECT_EQ (items[4].text, "Learn MIDI controller");

    // The value set here is what Undo has to bring back, which shows that the reset is an undo
    // step of its own.
    setPlain ("cutoff", 5000.0f);
    GestureCounter gestures (*processor);
    choose ("Reset to default");
    auto* param = processor->getParameters().getParameter ("cutoff");
    EXPECT_FLOAT_EQ (param->getValue(), param->getDefaultValue());
    EXPECT_EQ (gestures.begins["cutoff"], 1);
    EXPECT_EQ (gestures.ends["cutoff"], 1);

    const juce::String step = juce::String (soundParameterTable[SoundParam::cutoff].name) + " change";
    // The recorded items are a snapshot, so the menu is opened again after each change to see the
    // new undo and redo texts.
    rightClick (knob);
    EXPECT_EQ (items[0].text, "Undo " + step);
    EXPECT_TRUE (items[0].enabled);
    choose ("Undo " + step);
    EXPECT_FLOAT_EQ (raw ("cutoff"), 5000.0f);
    rightClick (knob);
    EXPECT_EQ (items[1].text, "Redo " + step);
    choose ("Redo " + step);
    EXPECT_FLOAT_EQ (param->getValue(), param->getDefaultValue());

    // Return on the knob and "Type a value…" both open its value entry.
    editor->setSize (980, 660);
    // Keyboard focus needs a component that is showing on the desktop, so the editor gets a window
    // before a value entry is opened.
    editor->addToDesktop (0);
    editor->setVisible (true);
    editor->setPage (0);
    auto* box = valueBox (knob);
    ASSERT_NE (box, nullptr);
    rightClick (knob);
    choose (juce::String::fromUTF8 ("Type a value\xe2\x80\xa6"));
    EXPECT_TRUE (box->isBeingEdited());
    // Passing true discards the entry's text. The box must be closed again here, or the Return
    // check below would find it already open.
    box->hideEditor (true);
    EXPECT_TRUE (knob.keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    EXPECT_TRUE (box->isBeingEdited());
    box->hideEditor (true);
    editor->removeFromDesktop();
}

namespace
{
// A host that offers its own items for a parameter, as a VST3 host's menu reaches the plug-in:
// items with actions and no numbers, one of them in a submenu.
struct FakeHost : juce::AudioProcessorEditorHostContext
{
    struct Menu : juce::HostProvidedContextMenu
    {
        explicit Menu (FakeHost& h) : host (h) {}
        juce::PopupMenu getEquivalentPopupMenu() const override
        {
            juce::PopupMenu menu, sub;
            // The actions outlive this menu, as a host's own do.
            auto* h = &host;
            menu.addItem ("Show automation", true, false, [h] { h->chosen.add ("Show automation"); });
            sub.addItem ("Modulate", true, false, [h] { h->chosen.add ("Modulate"); });
            menu.addSubMenu ("Modulation", sub);
            return menu;
        }
        void showNativeMenu (juce::Point<int>) const override {}
        FakeHost& host;
    };

    std::unique_ptr<juce::HostProvidedContextMenu> getContextMenuForParameter (const juce::AudioProcessorParameter* p) const override
    {
        asked = p;
        // The interface's method is const, yet the menu's actions write to chosen. The cast is
        // valid because the test declares its host as a non-const object.
        return std::make_unique<Menu> (const_cast<FakeHost&> (*this));
    }

    mutable const juce::AudioProcessorParameter* asked = nullptr;
    juce::StringArray chosen;
};
} // namespace

TEST_F (KnobHandlingTest, TheHostsOwnItemsForTheParameterComeLastAndAct)
{
    open();
    FakeHost host;
    editor->setHostContext (&host);
    const auto menu = ControlMenu::build (*processor, "cutoff", editor.get());
    // The host is a local of this test while the editor belongs to the fixture and lives longer,
    // so the pointer is withdrawn as soon as the menu is built.
    editor->setHostContext (nullptr);
    EXPECT_EQ (host.asked, processor->getParameters().getParameter ("cutoff"));

    std::vector<juce::PopupMenu::Item> items;
    // A recursive walk gives a submenu's own entry first and then its contents. Counted from the
    // end, the items are therefore "Modulate", the "Modulation" entry, "Show automation" and then
    // the plug-in's own last item.
    for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
        if (! it.getItem().isSeparator)
            items.push_back (it.getItem());
    ASSERT_GE (items.size(), 3u);
    const auto& last = items.back();
    EXPECT_EQ (last.text, "Modulate");
    EXPECT_GE (last.itemID, (int) ControlMenu::hostItemBase) << "a number, so that it can be chosen";
    const auto& automation = items[items.size() - 3];
    EXPECT_EQ (automation.text, "Show automation");
    EXPECT_GE (automation.itemID, (int) ControlMenu::hostItemBase);
    EXPECT_NE (automation.itemID, last.itemID);
    EXPECT_EQ (items[items.size() - 4].text, "Save controller bindings as default");

    // Choosing one runs the host's action; our side does nothing with its number.
    automation.action();
    const float before = raw ("cutoff");
    // The number alone must not run the action a second time: chosen still holds a single entry
    // afterwards.
    ControlMenu::perform (*processor, "cutoff", automation.itemID, {}, nullptr);
    EXPECT_EQ (host.chosen, juce::StringArray ("Show automation"));
    EXPECT_EQ (raw ("cutoff"), before);
}

