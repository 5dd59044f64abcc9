/*
 * Works the editor's controls by name and checks what reaches the processor, the host and the
 * screen. Edits made through a control take effect at once, while many changes made behind the
 * editor's back, through setPlain or the processor, show only after tick(), which the tests call
 * by hand in place of the timer. Counters for repaints, gestures and status ticks make the side
 * effects measurable. The dialog test at the end also has to run the message loop, since a file
 * dialog reports its result later.
 */
#include "editor/EditorShellSupport.h"
#include "library/FactorySound.h"
#include "library/SoundCompare.h"
#include "plugin/SoundParameterTable.h"
#include "support/MessagePump.h"
#include "support/TolerantX11.h"

namespace
{
// One expected knob text: the value is in the parameter's own units, and for a choice it is the
// index of the entry.
struct KnobTextCase
{
    const char* id;
    float value;
    const char* text;
};

// The parameter decides the format, not the unit alone: "fall" shows 1.5 s with three decimals
// while "decay" shows 12.34 s with one, and "echoTime" shows whole milliseconds while "predelay"
// shows a decimal. Some formats also depend on the value, so those parameters have a case on each
// side: 34 gives "34 %" and 34.5 gives "34.5 %".
const KnobTextCase knobTexts[] = {
    { "rise", 0.006f, "0.006 s" },        // seconds below 0.1
    { "bodyDecay", 0.05f, "0.050 s" },
    { "decay", 12.34f, "12.3 s" },        // seconds at 0.1 and above: one decimal
    { "fall", 1.5f, "1.500 s" },          // the three-decimal group
    { "bloom", 2.0f, "2.000 s" },
    { "chorusRate", 0.32f, "0.320 Hz" },
    { "flangerRate", 1.14f, "1.140 Hz" },
    { "haloTune", 2.0f, "2.00 x" },       // the two-decimal group
    { "sweep", -1.25f, "-1.25 oct" },
    { "bendDepth", 3.0f, "3.00 st" },
    { "fmRatio", 0.25f, "0.25 x" },
    { "filterStrike", 6.0f, "6.00 oct" },
    { "cutoff", 2200.0f, "2200 Hz" },     // the whole-number group
    { "echoTime", 530.0f, "530 ms" },
    { "satTone", 12400.0f, "12400 Hz" },
    { "orbitDepth", 12.3f, "12 %" },
    { "foundation", 34.0f, "34 %" },      // per cent near a whole number
    { "foundation", 34.5f, "34.5 %" },
    { "satBias", -26.0f, "-26 %" },
    { "detune", 8.0f, "8.0 ct" },         // any other unit: one decimal
    { "predelay", 41.0f, "41.0 ms" },
    { "master", -6.0f, "-6.0 dB" },
    { "chorusSpread", 118.0f, "118.0 deg" },
    { "echoSync", 0.0f, "Free" },         // the clock division shows the division's name
    { "echoSync", 5.0f, "1/16" },
    { "echoSync", 17.0f, "1/1" },
};
} // namespace

TEST_F (EditorShellFixture, KnobsShowTheirValuesWithTheDecimalsOfTheirKind)
{
    open();
    for (const auto& c : knobTexts)
    {
        // The knob follows its parameter within this call, so no tick is needed before its value
        // is read.
        setPlain (c.id, c.value);
        auto* knob = find<juce::Slider> (c.id);
        ASSERT_NE (knob, nullptr) << c.id;
        EXPECT_EQ (knob->getTextFromValue (knob->getValue()), c.text) << c.id << " at " << c.value;
    }
}

TEST_F (EditorShellFixture, ModulePresetsSetTheirParametersAndMatchUntilAKnobMovesByMoreThanHalfAStep)
{
    auto& e = open();
    clickNamed ("tab2");
    // Starts from a synced echo, so that the 0 checked below must come from the preset.
    setPlain ("echoSync", 5.0f);
    auto* echoBox = find<juce::ComboBox> ("Stereo echo presets");
    auto* spaceBox = find<juce::ComboBox> ("Diffuse space presets");
    ASSERT_NE (echoBox, nullptr);

    // Id 3 writes four parameters, the clock division among them. The later matching compares the
    // current values with the preset's, so moving one of them is enough to lose the match.
    echoBox->setSelectedId (3, juce::sendNotificationSync); // "Telemetry eighths"
    EXPECT_FLOAT_EQ (raw ("echo"), 33.0f);
    EXPECT_FLOAT_EQ (raw ("echoTime"), 312.0f);
    EXPECT_FLOAT_EQ (raw ("feedback"), 34.0f);
    EXPECT_EQ (raw ("echoSync"), 0.0f);
    e.tick();
    EXPECT_EQ (echoBox->getSelectedId(), 3);

    // One step up on the knob is more than half a step away: "Custom".
    auto* echoKnob = find<juce::Slider> ("echo");
    echoKnob->keyPressed (juce::KeyPress (juce::KeyPress::upKey));
    // The knob's step is 0.1, so one press goes from 33.0 to 33.1. Half a step is 0.05, and 0.1 is
    // beyond it.
    EXPECT_NEAR (raw ("echo"), 33.1f, 1e-4);
    e.tick();
    // Id 0 means no selection in a combo box, which then shows its nothing-selected text.
    EXPECT_EQ (echoBox->getSelectedId(), 0);
    EXPECT_EQ (echoBox->getTextWhenNothingSelected(), "Custom");

    // The echo matches only while the echo runs free.
    setPlain ("echo", 33.0f);
    // The amount is back at 33, so the clock division is now the one value that differs from the
    // preset.
    setPlain ("echoSync", 8.0f);
    e.tick();
    EXPECT_EQ (echoBox->getSelectedId(), 0);

    // A preset set from outside (the host, a sound) is found by the refresh.
    for (auto [id, v] : { std::pair { "space", 50.0f }, { "decay", 19.0f }, { "damping", 90.0f }, { "predelay", 37.0f } })
        setPlain (id, v);
    // The four values were set one by one without touching the box: it is the tick that compares
    // them with the presets and selects the match.
    e.tick();
    EXPECT_EQ (spaceBox->getSelectedId(), 7); // "Dark matter"
}

TEST_F (EditorShellFixture, EchoTimingFollowsTheClockDivisionAndDisablesEchoTime)
{
    auto& e = open();
    clickNamed ("tab2");
    auto* label = find<juce::Label> ("Echo timing");
    auto* echoTime = find<juce::Slider> ("echoTime");
    setPlain ("echoSync", 0.0f);
    e.tick();
    EXPECT_TRUE (echoTime->isEnabled());
    EXPECT_EQ (label->getText(), "");

    // Moving the knob itself updates the label and disables the echo time at once, whereas the
    // setPlain calls around it need a tick.
    find<juce::Slider> ("echoSync")->setValue (11.0, juce::sendNotificationSync); // "1/4"
    EXPECT_FALSE (echoTime->isEnabled());
    const double tempo = processor->getTempo();
    // A quarter note lasts 60000 / tempo ms and the right side three quarters of that: 120 BPM
    // gives L 500.0 and R 375.0. The upper limit of 12000 ms is reached at 5 BPM, and slower
    // tempos stay there.
    const double left = juce::jlimit (1.0, 12000.0, 60000.0 / tempo);
    EXPECT_EQ (label->getText(), juce::String (tempo, 1) + " BPM    L " + juce::String (left, 1) + " ms    R " + juce::String (left * 0.75, 1) + " ms");

    setPlain ("echoSync", 0.0f);
    e.tick();
    EXPECT_TRUE (echoTime->isEnabled());
    EXPECT_EQ (label->getText(), "");
}

TEST_F (EditorShellFixture, TheKeyboardRangeFollowsTheBoxesAndTheHost)
{
    auto& e = open();
    auto* keyboard = find<juce::MidiKeyboardComponent> ("Performance keyboard");
    auto* size = find<juce::ComboBox> ("Keyboard size");
    auto* octave = find<juce::ComboBox> ("Keyboard octave");
    ASSERT_NE (keyboard, nullptr);

    // The choices count from 0, as the parameters do. Octave choice 2 is the centre, and each
    // choice away from it moves the range by 12 notes, as far as notes 0 to 127 allow.
    struct RangeCase
    {
        int sizeChoice, octaveChoice, lowest, highest, whiteKeys;
        bool octaveEnabled;
    };
    // A range of n keys ends n - 1 above its lowest note, so 88 keys can start at 40 at the
    // latest: 40 + 87 = 127. Two octaves down from 21 would be -3, which becomes 0. The 128-key
    // case comes first, so the next one also shows that the octave box is enabled again.
    const RangeCase cases[] = {
        { 7, 2, 0, 127, 75, false },  // 128 keys from note 0, no octave to choose
        { 6, 2, 21, 108, 52, true },  // 88 keys at "Centre"
        { 6, 4, 40, 127, 52, true },  // 88 keys at "+2 oct": 21 + 24 is clamped to 40
        { 6, 0, 0, 87, 51, true },    // and at "-2 oct" to 0
        { 0, 2, 48, 72, 15, true },   // 25 keys
        { 2, 1, 24, 72, 29, true },   // 49 keys one octave down
        { 3, 2, 24, 84, 36, true },   // 61 keys
        { 5, 3, 40, 115, 45, true },  // 76 keys one octave up
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE ("size " + std::to_string (c.sizeChoice) + " octave " + std::to_string (c.octaveChoice));
        // Box ids are one above the choice, because id 0 stands for no selection.
        size->setSelectedId (c.sizeChoice + 1, juce::sendNotificationSync);
        octave->setSelectedId (c.octaveChoice + 1, juce::sendNotificationSync);
        EXPECT_EQ ((int) raw ("keyboardKeys"), c.sizeChoice);
        EXPECT_EQ (keyboard->getRangeStart(), c.lowest);
        EXPECT_EQ (keyboard->getRangeEnd(), c.highest);
        // The white keys share a width of 718, so the count has to match the range: 25 keys from
        // note 48 hold 15 white ones, each about 47.9 wide.
        EXPECT_FLOAT_EQ (keyboard->getKeyWidth(), 718.0f / (float) c.whiteKeys);
        EXPECT_EQ (octave->isEnabled(), c.octaveEnabled);
    }

    // A change from the host shows at the next tick.
    setPlain ("keyboardKeys", 6.0f);
    setPlain ("keyboardOctave", 2.0f);
    e.tick();
    EXPECT_EQ (keyboard->getRangeStart(), 21);
    EXPECT_EQ (keyboard->getRangeEnd(), 108);
}

TEST_F (EditorShellFixture, MetersDecayByAQuarterEachTickToExactlyZero)
{
    auto& e = open();
    juce::MidiBuffer note;
    note.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 120), 0);
    render (12, note);
    // Takes the peak of the rendered blocks into the meter. Nothing is rendered after this, so the
    // level can only fall.
    e.tick();
    float level = e.getMeterLevel (0);
    ASSERT_GT (level, 0.01f);

    // The limit of 200 keeps the loop finite if the level never reaches 0. A level of 1.0 needs 34
    // ticks.
    int ticks = 0;
    while (level > 0.0f && ticks < 200)
    {
        e.tick(); // no block rendered: the peak is 0
        // Uses float arithmetic throughout, so the result can be compared exactly. A level of
        // 0.00013 would become 0.0000988, which is under the threshold and so turns into 0 instead
        // of fading on without end.
        const float expected = level * 0.76f < 0.0001f ? 0.0f : level * 0.76f;
        ASSERT_EQ (e.getMeterLevel (0), expected) << "tick " << ticks;
        level = e.getMeterLevel (0);
        ++ticks;
    }
    EXPECT_EQ (level, 0.0f);
    // Guards against a meter that drops at once: even from 0.01, the least level accepted above,
    // the fall takes 17 ticks.
    EXPECT_GT (ticks, 10);
}

TEST_F (EditorShellFixture, AnIdleTickRepaintsNothingAndEachChangeRepaintsItsArea)
{
    auto& e = open();
    // Lets the changes left over from opening settle, so that the count read below is a stable
    // base.
    e.tick();
    e.tick();
    const int settled = e.getRepaintRequestCount();
    for (int i = 0; i < 24; ++i)
        e.tick();
    EXPECT_EQ (e.getRepaintRequestCount(), settled);

    setPlain ("tonic", 3.0f);
    e.tick();
    // Counts are compared exactly: one change may ask for one repaint, not several.
    EXPECT_EQ (e.getRepaintRequestCount(), settled + 1);

    juce::MidiBuffer note;
    note.addEvent (juce::MidiMessage::noteOn (1, 64, (juce::uint8) 100), 0);
    render (4, note);
    e.tick();
    EXPECT_EQ (e.getRepaintRequestCount(), settled + 2);

    // Card graphs repaint with their knobs only while their page shows.
    const int before = e.getRepaintRequestCount();
    setPlain ("cutoff", 900.0f); // page 5: no card on show
    EXPECT_EQ (e.getRepaintRequestCount(), before);
    clickNamed ("tab0");
    // Read again after the click, because showing the page may request repaints of its own.
    const int onPage = e.getRepaintRequestCount();
    setPlain ("cutoff", 1200.0f);
    // No tick comes before this check: the graph's repaint is requested as the parameter changes.
    EXPECT_EQ (e.getRepaintRequestCount(), onPage + 1);
    setPlain ("echo", 50.0f); // not drawn on any card
    EXPECT_EQ (e.getRepaintRequestCount(), onPage + 1);
}

TEST_F (EditorShellFixture, EveryEditorChangeReachesTheHostAsOneGesture)
{
    open();
    // Counts the begin, change and end calls per parameter as the host would receive them. A host
    // groups the values between a begin and its end into one edit.
    GestureCounter gestures (*processor);
    clickNamed ("tab0");

    auto* foundation = find<juce::Slider> ("foundation");
    const float before = raw ("foundation");
    drag (*foundation, 40.0f);
    EXPECT_GT (raw ("foundation"), before);
    EXPECT_EQ (gestures.begins["foundation"], 1);
    EXPECT_EQ (gestures.ends["foundation"], 1);
    // A drag may send many values, so their number is left open, but they all belong to the single
    // gesture.
    EXPECT_GT (gestures.changes["foundation"], 0);

    gestures.reset();
    auto* cutoff = find<juce::Slider> ("cutoff");
    for (auto key : { juce::KeyPress::upKey, juce::KeyPress::downKey, juce::KeyPress::rightKey })
        EXPECT_TRUE (cutoff->keyPressed (juce::KeyPress (key)));
    // Each key press is a gesture of its own, so three presses make three, unlike the moves within
    // one drag.
    EXPECT_EQ (gestures.begins["cutoff"], 3);
    EXPECT_EQ (gestures.ends["cutoff"], 3);

    gestures.reset();
    clickNamed ("tab2");
    // A preset writes several parameters, and each of them gets its own begin and end.
    find<juce::ComboBox> ("Diffuse space presets")->setSelectedId (2, juce::sendNotificationSync);
    for (const char* id : { "space", "decay", "damping", "predelay" })
    {
        EXPECT_EQ (gestures.begins[id], 1) << id;
        EXPECT_EQ (gestures.ends[id], 1) << id;
    }
    find<juce::ComboBox> ("Stereo echo presets")->setSelectedId (5, juce::sendNotificationSync);
    for (const char* id : { "echo", "echoTime", "feedback", "echoSync" })
    {
        EXPECT_EQ (gestures.begins[id], 1) << id;
        EXPECT_EQ (gestures.ends[id], 1) << id;
    }

    gestures.reset();
    find<juce::ComboBox> ("Keyboard size")->setSelectedId (1, juce::sendNotificationSync);
    EXPECT_EQ (gestures.begins["keyboardKeys"], 1);
    EXPECT_EQ (gestures.ends["keyboardKeys"], 1);

    // Every begin had its end.
    EXPECT_EQ (gestures.begins.size(), gestures.ends.size());
    for (auto& [id, n] : gestures.begins)
        EXPECT_EQ (gestures.ends[id], n) << id;
}

TEST_F (EditorShellFixture, UndoIsEnabledOnlyRightAfterInspireOrEvolveAndOnlyOnce)
{
    auto& e = open();
    auto* undo = find<juce::Button> ("Undo");
    EXPECT_FALSE (undo->isEnabled());

    clickNamed ("Inspire");
    const int inspired = processor->getCurrentFactoryIndex();
    // The window starts on sound 0, so any other index proves that Inspire loaded something and
    // that Undo has a place to return to.
    EXPECT_NE (inspired, 0);
    EXPECT_TRUE (undo->isEnabled());
    clickNamed ("Undo");
    EXPECT_EQ (processor->getCurrentFactoryIndex(), 0);
    EXPECT_FALSE (undo->isEnabled());
    clickNamed ("Undo"); // disabled: nothing happens
    EXPECT_EQ (processor->getCurrentFactoryIndex(), 0);

    clickNamed ("Evolve");
    EXPECT_TRUE (undo->isEnabled());
    EXPECT_TRUE (processor->getCurrentSoundName().endsWith (" / Evolved"));
    EXPECT_EQ (e.getCaptionText(), "USER SOUND");
    // Evolve left a user sound that can be undone. Stepping on from it withdraws that, or a later
    // Undo would jump back past the sound chosen since.
    clickNamed ("Next sound"); // any other change of sound ends the chance
    EXPECT_FALSE (undo->isEnabled());
    EXPECT_EQ (processor->getCurrentFactoryIndex(), 0); // from a user sound, next is sound 0

    // A change from elsewhere shows at the next tick and disables Undo too.
    clickNamed ("Inspire");
    EXPECT_TRUE (undo->isEnabled());
    // Goes to the processor directly, past the editor's own handling, so the button can only learn
    // of it at the tick.
    processor->applyFactorySound (9);
    e.tick();
    EXPECT_FALSE (undo->isEnabled());
    EXPECT_EQ (e.getDescriptionText(), juce::String (getFactorySounds()[9].description));
}

TEST_F (EditorShellFixture, ComparisonSlotsOutliveTheWindowButNotTheState)
{
    open();
    // From here on edits belong to B. The copy button names its direction from the active slot to
    // the other one, hence "B > A".
    clickNamed ("B"); // A keeps sound 0, B starts as its copy
    EXPECT_TRUE (find<juce::Button> ("B")->getToggleState());
    EXPECT_EQ (find<juce::Button> ("Copy sound")->getButtonText(), "B > A");
    clickNamed ("Next sound");
    ASSERT_EQ (processor->getCurrentFactoryIndex(), 1);
    // Taken with B active on sound 1. The test ends on the same slot and sound, so the texts can
    // be compared in full.
    const auto stateBefore = processor->makeStateTree().toXmlString();

    close();
    auto& reopened = open();
    EXPECT_TRUE (find<juce::Button> ("B")->getToggleState());
    EXPECT_FALSE (find<juce::Button> ("A")->getToggleState());
    EXPECT_EQ (find<juce::Button> ("Copy sound")->getButtonText(), "B > A");

    clickNamed ("A");
    // A still holds sound 0 although the window in which it was stored is gone: the slots live in
    // the processor.
    EXPECT_EQ (processor->getCurrentFactoryIndex(), 0);
    EXPECT_EQ (find<juce::Button> ("Copy sound")->getButtonText(), "A > B");
    clickNamed ("B");
    EXPECT_EQ (processor->getCurrentFactoryIndex(), 1);

    clickNamed ("Copy sound");
    EXPECT_EQ (reopened.getStatusText(), "Sound B copied to A.");
    // The message is set to stay for 22 ticks.
    EXPECT_EQ (reopened.getStatusTicks(), 22);

    // The slots are no part of what the host saves.
    EXPECT_EQ (processor->makeStateTree().toXmlString(), stateBefore);
}

TEST_F (EditorShellFixture, TheSoundBoxListsFamiliesAndUserSoundsAndOpensThem)
{
    auto sounds = TessaryProcessor::getUserSoundsFolder();
    ASSERT_TRUE (sounds.createDirectory());
    // Saves a sound other than the first, under a name of its own, so that opening the file later
    // is a visible change.
    processor->applyFactorySound (3);
    ASSERT_TRUE (processor->saveSoundFile (sounds.getChildFile ("Night Drive.tsy")));
    juce::MemoryBlock big;
    // One byte more than 1 MiB (1048576), filled with zeros.
    big.setSize (1048577, true);
    ASSERT_TRUE (sounds.getChildFile ("Too Big.tsy").replaceWithData (big.getData(), big.getSize()));
    // Returns to a factory sound, because saving makes the saved file the current sound.
    processor->applyFactorySound (0);

    auto& e = open();
    auto* box = find<juce::ComboBox> ("Sound library");
    // The iterator stays on the top level here, so it meets the family submenus but not the sounds
    // inside them.
    auto* root = box->getRootMenu();
    juce::StringArray subMenus;
    for (juce::PopupMenu::MenuItemIterator it (*root); it.next();)
        if (it.getItem().subMenu != nullptr)
            subMenus.add (it.getItem().text);
    const auto& families = getFactoryFamilies();
    // Must hold before the loop, which indexes the submenus by family. The extra one is for the
    // user sounds.
    ASSERT_EQ (subMenus.size(), families.count + 1);
    for (int f = 0; f < families.count; ++f)
        EXPECT_EQ (subMenus[f], families.names[f]);
    EXPECT_EQ (subMenus[families.count], "User sounds");
    // Submenu titles are not counted. The oversized file is: it is listed like the other one and
    // refused when opened.
    EXPECT_EQ (box->getNumItems(), numFactorySounds + 2);
    EXPECT_EQ (box->getSelectedId(), 1);
    EXPECT_EQ (box->getText(), getFactorySounds()[0].name);

    // Choosing an item opens it.
    box->setSelectedId (1001, juce::sendNotificationSync); // "Night Drive"
    EXPECT_EQ (processor->getCurrentSoundName(), "Night Drive");
    EXPECT_EQ (box->getText(), "Night Drive");
    EXPECT_EQ (e.getCaptionText(), "USER SOUND");
    EXPECT_EQ (e.getDescriptionText(), "User sound");

    clickNamed ("Previous sound"); // from a user sound: the last factory sound
    EXPECT_EQ (processor->getCurrentFactoryIndex(), numFactorySounds - 1);
    // Factory ids are the index plus one, so the last sound has the id numFactorySounds.
    EXPECT_EQ (box->getSelectedId(), numFactorySounds);
    EXPECT_EQ (e.getCaptionText(), juce::String (getFactorySounds()[numFactorySounds - 1].family).toUpperCase());

    // An oversized file is refused with a message that stays for 40 ticks; it closes the library.
    e.openLibrary();
    ASSERT_TRUE (e.isLibraryOpen());
    e.openSoundById (1002);
    EXPECT_EQ (processor->getCurrentFactoryIndex(), numFactorySounds - 1);
    EXPECT_EQ (e.getStatusText(), "Could not open this sound.");
    EXPECT_FALSE (e.isLibraryOpen());
    // After 39 ticks the message must still stand, and the 40th clears it.
    for (int i = 0; i < 39; ++i)
        e.tick();
    EXPECT_EQ (e.getStatusText(), "Could not open this sound.");
    e.tick();
    EXPECT_EQ (e.getStatusText(), "");

    // An id beyond the list changes nothing.
    e.openSoundById (1003);
    EXPECT_EQ (processor->getCurrentFactoryIndex(), numFactorySounds - 1);
}

TEST_F (EditorShellFixture, BrowseOpensTheLibraryOverThePagesAndClosingReturnsToThePage)
{
    auto& e = open();
    clickNamed ("tab3");
    clickNamed ("Browse");
    EXPECT_TRUE (e.isLibraryOpen());
    EXPECT_TRUE (e.getLibraryPanel().isVisible());
    EXPECT_TRUE (find<juce::Button> ("Browse")->getToggleState());
    // The panel lies over every page child but under nothing of the page area.
    const auto& children = e.getChildren();
    // Later children are drawn in front of earlier ones, so a higher index means the panel covers
    // them.
    EXPECT_GT (children.indexOf (&e.getLibraryPanel()), children.indexOf (&e.getHarmonyPanel()));
    EXPECT_GT (children.indexOf (&e.getLibraryPanel()), children.indexOf (find ("tab0")));

    // While it is open the timer leaves the pages alone and the pad area is not repainted.
    const int before = e.getRepaintRequestCount();
    setPlain ("cutoff", 500.0f);
    e.tick();
    EXPECT_EQ (e.getRepaintRequestCount(), before);

    // Calls the panel's callback directly, as the panel would when it asks to be closed.
    e.getLibraryPanel().onClose();
    EXPECT_FALSE (e.isLibraryOpen());
    EXPECT_FALSE (e.getLibraryPanel().isVisible());
    EXPECT_EQ (e.getPage(), 3);
    EXPECT_TRUE (e.getHarmonyPanel().isVisible());

    clickNamed ("Browse");
    // Passes a sound id, so 5 loads index 4. The library stays open after the load, which is why
    // the next click on Browse closes it.
    e.getLibraryPanel().onLoad (5);
    EXPECT_EQ (processor->getCurrentFactoryIndex(), 4);
    clickNamed ("Browse");
    EXPECT_FALSE (e.isLibraryOpen());
}

namespace
{
// The file dialog the editor launched (JUCE's own where the platform has none), if one is showing.
juce::FileChooserDialogBox* showingDialog()
{
    // A dialog sits on the desktop as a window of its own, so it is not found among the editor's
    // children.
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* box = dynamic_cast<juce::FileChooserDialogBox*> (desktop.getComponent (i)))
            return box;
    return nullptr;
}

// Searches depth first and returns the first component of the type, or null. The text narrows the
// search for buttons and is ignored for other types.
template <typename Type>
Type* findKind (juce::Component& parent, const juce::String& text = {})
{
    for (auto* child : parent.getChildren())
    {
        if (auto* found = dynamic_cast<Type*> (child))
        {
            // Has to be decided at compile time, because getButtonText exists for buttons only. A
            // button with another text is passed over, and the search goes on inside it and then
            // with its siblings.
            if constexpr (std::is_base_of_v<juce::Button, Type>)
            {
                if (found->getButtonText() == text)
                    return found;
            }
            else
                return found;
        }
        if (auto* deeper = findKind<Type> (*child, text))
            return deeper;
    }
    return nullptr;
}
} // namespace

TEST_F (EditorShellFixture, TheSoundDialogsWorkInTheUserSoundFolderAndReportTheOutcome)
{
    TolerantX11::install();
    auto& e = open();
    // True asks for the save dialog and false for the open one. The call returns while the dialog
    // is still showing, so the test can work it.
    e.chooseSoundFile (true);
    const auto folder = TessaryProcessor::getUserSoundsFolder();
    EXPECT_TRUE (folder.isDirectory());
    auto* dialog = showingDialog();
    if (dialog == nullptr)
        GTEST_SKIP() << "the platform's own dialog is in use";

    auto* browser = findKind<juce::FileBrowserComponent> (*dialog);
    ASSERT_NE (browser, nullptr);
    EXPECT_EQ (dialog->getName(), "Save Tessary sound");
    EXPECT_EQ (browser->getSelectedFile (0), folder.getChildFile (juce::String (processor->getCurrentSoundName()) + ".tsy"));
    // Typed without an extension, to see it added on saving.
    browser->setFileName ("Evening");
    auto* save = findKind<juce::TextButton> (*dialog, "Save");
    ASSERT_NE (save, nullptr);
    // The dialog enables its button once it has seen the typed name (a posted message, or the
    // folder scan of its own thread): a user cannot press it sooner either.
    ASSERT_TRUE (MessagePump::until ([&] { return save->isEnabled(); }));
    click (*save);
    // Waits for both conditions, since the dialog may disappear before the editor has handled its
    // result.
    EXPECT_TRUE (MessagePump::until ([&] { return showingDialog() == nullptr && e.getStatusText().isNotEmpty(); }));

    EXPECT_TRUE (folder.getChildFile ("Evening.tsy").existsAsFile()); // the extension is forced
    EXPECT_EQ (e.getStatusText(), "Sound saved.");
    EXPECT_EQ (e.getStatusTicks(), 42);
    EXPECT_EQ (processor->getCurrentSoundName(), "Evening");
    // The list is rebuilt after the save, so the new file shows without reopening the window.
    EXPECT_EQ (find<juce::ComboBox> ("Sound library")->getNumItems(), numFactorySounds + 1);

    // An oversized file is refused with the dialog's message, and nothing changes.
    juce::MemoryBlock big;
    big.setSize (1048577, true);
    ASSERT_TRUE (folder.getChildFile ("Huge.tsy").replaceWithData (big.getData(), big.getSize()));
    // Selects a factory sound, so that an unwanted load would show in the index.
    processor->applyFactorySound (2);
    e.chooseSoundFile (false);
    // The first dialog is gone, so its pointer and those of its children must be looked up again.
    dialog = showingDialog();
    ASSERT_NE (dialog, nullptr);
    EXPECT_EQ (dialog->getName(), "Open Tessary sound");
    browser = findKind<juce::FileBrowserComponent> (*dialog);
    browser->setFileName ("Huge.tsy");
    // Hides the fixture's open() for the rest of this test.
    auto* open = findKind<juce::TextButton> (*dialog, "Open");
    ASSERT_NE (open, nullptr);
    ASSERT_TRUE (MessagePump::until ([&] { return open->isEnabled(); }));
    click (*open);
    // The status still reads "Sound saved." from before, so waiting for any text would end too
    // early: it has to change.
    EXPECT_TRUE (MessagePump::until ([&] { return showingDialog() == nullptr && e.getStatusText() != "Sound saved."; }));
    EXPECT_EQ (e.getStatusText(), "Could not read or write this sound.");
    EXPECT_EQ (processor->getCurrentFactoryIndex(), 2);

    // Closing the window with a dialog open takes the dialog with it.
    e.chooseSoundFile (false);
    EXPECT_NE (showingDialog(), nullptr);
    close();
    EXPECT_EQ (showingDialog(), nullptr);
}
