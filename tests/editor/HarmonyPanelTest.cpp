/*
 * Drives a HarmonyPanel by calling the mouse handlers of its child components and checks the
 * results from three sides: the notes that reach the processor's pad keyboard state, the parameter
 * values with their gestures, and the texts and visibility of the controls. The fixture owns the
 * processor, the panel and a note recorder, and finds controls by component name. Parameters
 * changed from outside the panel go through set(), and the pad and bank texts catch up at
 * refresh(). Sound is checked by rendering a block first and then looking at the engine's voices.
 * Indexes in the helpers count from 0, while parameter ids, control names and box item ids count
 * from 1.
 */
#include "editor/HarmonyPanel.h"

#include "harmony/ChordBankFile.h"
#include "harmony/HarmonyParams.h"
#include "harmony/PadBank.h"
#include "files/UserFolders.h"
#include "support/ProcessorHarness.h"
#include "support/TemporaryUserFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace
{
// Mouse events as the desktop's main mouse source delivers them, at the component's centre.
juce::MouseEvent mouseEvent (juce::Component& c, juce::ModifierKeys mods, int clicks = 1)
{
    // The centre is in the component's own coordinates and serves as both the current and the
    // mouse-down position, so the event describes a mouse that has not moved since the press.
    const auto centre = c.getLocalBounds().getCentre().toFloat();
    const auto now = juce::Time::getCurrentTime();
    return { juce::Desktop::getInstance().getMainMouseSource(),
             centre,
             mods,
             juce::MouseInputSource::defaultPressure,
             juce::MouseInputSource::defaultOrientation,
             juce::MouseInputSource::defaultRotation,
             juce::MouseInputSource::defaultTiltX,
             juce::MouseInputSource::defaultTiltY,
             &c,
             &c,
             now,
             centre,
             now,
             clicks,
             false };
}

void press (juce::Component& c, juce::ModifierKeys extra = {})
{
    // withFlags() adds the left button to whatever keys the caller passes, so an Alt-click needs
    // only the Alt flag as its argument.
    c.mouseDown (mouseEvent (c, extra.withFlags (juce::ModifierKeys::leftButtonModifier)));
}

void release (juce::Component& c, juce::ModifierKeys extra = {})
{
    c.mouseUp (mouseEvent (c, extra));
}

void click (juce::Component& c)
{
    press (c);
    release (c);
}

// What the panel sends to the processor's pad keyboard state.
struct PadEvent
{
    // For pads the note is the pad's index from 0 and the channel is 1, so striking the button
    // named "Play pad 3" is recorded as { true, 1, 2 }.
    bool on;
    int channel;
    int note;
    bool operator== (const PadEvent& o) const { return on == o.on && channel == o.channel && note == o.note; }
};

std::ostream& operator<< (std::ostream& os, const PadEvent& e)
{
    // GoogleTest uses this operator when an event list differs from the expected one, so a failure
    // reads "on 1/2" instead of raw bytes.
    return os << (e.on ? "on " : "off ") << e.channel << "/" << e.note;
}

// Keeps note events in order of arrival, so a comparison with a full list also catches an extra or
// repeated event. Only note-ons touch lastVelocity, so it still holds the strike's velocity after
// a release.
struct PadRecorder : juce::MidiKeyboardState::Listener
{
    void handleNoteOn (juce::MidiKeyboardState*, int channel, int note, float velocity) override
    {
        events.push_back ({ true, channel, note });
        lastVelocity = velocity;
    }
    void handleNoteOff (juce::MidiKeyboardState*, int channel, int note, float) override
    {
        events.push_back ({ false, channel, note });
    }
    std::vector<PadEvent> events;
    float lastVelocity = 0.0f;
};

// Gestures and value changes of every parameter, and whether each change came inside a gesture.
struct GestureRecorder : juce::AudioProcessorParameter::Listener
{
    // Counting starts here, so changes made with set() before construction are not counted. Build
    // the recorder after the setup steps and before the action under test.
    explicit GestureRecorder (juce::AudioProcessor& p) : processor (p)
    {
        for (auto* parameter : processor.getParameters())
            parameter->addListener (this);
    }
    // The parameters belong to the processor and outlive the recorder, so it has to unsubscribe
    // before its maps go away.
    ~GestureRecorder() override
    {
        for (auto* parameter : processor.getParameters())
            parameter->removeListener (this);
    }
    void parameterValueChanged (int index, float) override
    {
        ++changes[index];
        // A change counts as outside when no gesture is open for that same parameter. Begin,
        // change, end gives begun 1, changes 1, ended 1 and leaves this counter at 0; a change
        // with no begin before it raises it to 1.
        if (open[index] == 0)
            ++changesOutsideGesture;
    }
    void parameterGestureChanged (int index, bool starting) override
    {
        // A depth rather than a flag: two begins followed by one end leave 1, so a change after
        // that still counts as inside.
        open[index] += starting ? 1 : -1;
        // The conditional picks the map itself, and operator[] then creates a missing entry at 0
        // before it is incremented.
        ++(starting ? begun : ended)[index];
    }
    int changesOf (const juce::String& id) const { return at (changes, id); }
    int begunOf (const juce::String& id) const { return at (begun, id); }
    int endedOf (const juce::String& id) const { return at (ended, id); }
    // Listener callbacks carry only a parameter index, so the id is first resolved to its index by
    // a search through the processor's parameters. A known parameter with no events gives 0. An
    // unknown id also gives 0 but fails the test, so a misspelt id cannot pass for a quiet
    // parameter.
    int at (const std::map<int, int>& m, const juce::String& id) const
    {
        for (auto* parameter : processor.getParameters())
            if (auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (parameter))
                if (withId->paramID == id)
                {
                    const auto found = m.find (parameter->getParameterIndex());
                    return found == m.end() ? 0 : found->second;
                }
        ADD_FAILURE() << "no parameter " << id;
        return 0;
    }

    juce::AudioProcessor& processor;
    // All four are keyed by parameter index. The first three only grow, while open goes up and
    // down with the gestures.
    std::map<int, int> changes, begun, ended, open;
    int changesOutsideGesture = 0;
};

// GoogleTest builds a new fixture for each test, so pads, latch, page and parameters start from
// their defaults every time.
struct HarmonyPanelTest : testing::Test
{
    // Member initialisers run before this body, so the panel already exists when the recorder
    // starts to listen, and notes sent while the panel is built would not be recorded.
    HarmonyPanelTest() { pads().addListener (&recorder); }
    ~HarmonyPanelTest() override
    {
        // The panel goes first, while the processor and the recorder are both still there to
        // receive any note-off it sends. Resetting is harmless when a test has already destroyed
        // the panel.
        panel.reset();
        pads().removeListener (&recorder);
    }

    juce::MidiKeyboardState& pads() { return h.processor->getPadKeyboardState(); }
    HarmonyParams& params() { return h.processor->getHarmonyParams(); }
    juce::AudioProcessorValueTreeState& tree() { return h.processor->getParameters(); }

    template <typename Kind>
    Kind& child (const juce::String& name)
    {
        // Looks at direct children only and needs both the name and the type to match. The panel
        // must exist, so a test that has destroyed it must not call this or the helpers built on
        // it.
        for (auto* c : panel->getChildren())
            if (c->getName() == name)
                if (auto* found = dynamic_cast<Kind*> (c))
                    return *found;
        ADD_FAILURE() << "no child " << name;
        // The function has to return a reference, so a failed lookup hands back a default-built
        // control. The failure is already recorded and the test runs on without a null access.
        static Kind none;
        return none;
    }
    // The name counts from 1, so pad (2) is "Play pad 3".
    juce::TextButton& pad (int p) { return child<juce::TextButton> ("Play pad " + juce::String (p + 1)); }
    juce::ComboBox& box (const juce::String& name) { return child<juce::ComboBox> (name); }
    // The first tone has no gap, so the names start at tone 2: gap (3) is "Gap before tone 5",
    // whose parameter is "chordGap5".
    juce::Slider& gap (int g) { return child<juce::Slider> ("Gap before tone " + juce::String (g + 2)); }
    juce::String status() { return child<juce::Label> ("Status").getText(); }

    // A choice in a box, delivered as the box's pop-up delivers it.
    void choose (const juce::String& boxName, int itemId) { box (boxName).setSelectedId (itemId, juce::sendNotificationSync); }

    // The value is in the parameter's own units, such as 2.5 for seconds or 4 for a choice index,
    // not the 0 to 1 range of the host. A failed ASSERT here leaves only this helper; the test
    // goes on with the failure recorded.
    void set (const juce::String& id, float value) { ASSERT_TRUE (setParameterById (tree(), id, value)) << id; }

    // Renders a block and reports which pads hold voices in the engine.
    std::vector<int> heldPads()
    {
        // The engine's voices are read only after a block has been rendered, so that the presses
        // and releases made since the last block have reached them.
        h.block (256);
        std::vector<int> held;
        for (int p = 0; p < numPads; ++p)
            for (int v = 0; v < SoundEngine::numVoices; ++v)
            {
                const Voice& voice = h.processor->getEngine().voice (v);
                // Pad voices carry a key of 128 plus the pad index, above the MIDI notes 0 to 127,
                // so pad 2 is looked up as 130. A voice that is still active but no longer held
                // does not count.
                if (voice.active && voice.held && voice.tagKey == 128 + p)
                {
                    held.push_back (p);
                    // A chord can occupy several voices; stopping at the first one lists the pad
                    // once. The result is in pad order, whatever the order of the presses.
                    break;
                }
            }
        return held;
    }

    std::vector<int> values()
    {
        std::vector<int> all;
        // Rounding to thousandths makes whole states comparable with == despite small float
        // errors: a gap of 1.25 becomes 1250 and choice 2 becomes 2000.
        for (int i = 0; i < HarmonyParams::numValues; ++i)
            all.push_back ((int) std::lround (params().values[i]->load() * 1000.0f));
        return all;
    }

    // The order of these members matters: the panel is built from the processor, so the harness
    // has to come before it, and destruction runs the other way round.
    ProcessorHarness h;
    PadRecorder recorder;
    std::unique_ptr<HarmonyPanel> panel = std::make_unique<HarmonyPanel> (*h.processor);
};

using Events = std::vector<PadEvent>;
} // namespace

// The engine is checked between press and release, because that is the only time an unlatched pad
// is held.
TEST_F (HarmonyPanelTest, UnlatchedPadSoundsWhileHeldAndAQuickClickStrikesOnce)
{
    press (pad (2));
    EXPECT_TRUE (pads().isNoteOn (1, 2));
    EXPECT_FLOAT_EQ (recorder.lastVelocity, 0.78f);
    EXPECT_TRUE (pad (2).getToggleState());
    EXPECT_EQ (heldPads(), std::vector<int> { 2 });
    EXPECT_EQ (box ("Edit pad").getText(), "Pad 3") << "a struck pad becomes the edited one";

    release (pad (2));
    EXPECT_FALSE (pads().isNoteOn (1, 2));
    EXPECT_FALSE (pad (2).getToggleState());
    EXPECT_TRUE (heldPads().empty());

    // Unpainted buttons are the fastest clicks there are: nothing is drawn between down and up.
    click (pad (5));
    // The extra parentheses keep the macro from splitting the braced list at its commas. The list
    // covers both strikes, so one stray event from either would fail here.
    EXPECT_EQ (recorder.events, (Events { { true, 1, 2 }, { false, 1, 2 }, { true, 1, 5 }, { false, 1, 5 } }));
}

// With Latch on, the press does the work and the release sends nothing. Clicking pads 2, 3 and 2
// therefore gives three events, on 2, on 3 and off 2, rather than six.
TEST_F (HarmonyPanelTest, LatchedPadTogglesOnEachPressWhileOthersKeepSounding)
{
    click (child<juce::TextButton> ("Latch"));
    ASSERT_TRUE (child<juce::TextButton> ("Latch").getToggleState());

    click (pad (2));
    EXPECT_TRUE (pads().isNoteOn (1, 2)) << "a latched pad outlasts its release";
    EXPECT_TRUE (pad (2).getToggleState());
    click (pad (3));
    EXPECT_EQ (heldPads(), (std::vector<int> { 2, 3 }));

    click (pad (2));
    EXPECT_FALSE (pads().isNoteOn (1, 2));
    EXPECT_FALSE (pad (2).getToggleState());
    EXPECT_TRUE (pads().isNoteOn (1, 3));
    EXPECT_TRUE (pad (3).getToggleState());
    EXPECT_EQ (heldPads(), std::vector<int> { 3 });
    EXPECT_EQ (recorder.events, (Events { { true, 1, 2 }, { true, 1, 3 }, { false, 1, 2 } }));
}

TEST_F (HarmonyPanelTest, TurningLatchOffStopsEveryLatchedPad)
{
    auto& latch = child<juce::TextButton> ("Latch");
    click (latch);
    for (int p : { 0, 3, 7 })
        click (pad (p));
    ASSERT_EQ (heldPads(), (std::vector<int> { 0, 3, 7 }));

    click (latch);
    EXPECT_FALSE (latch.getToggleState());
    // The loop covers the pads that were not latched too, so neither a stuck note nor a button
    // left lit elsewhere goes unnoticed.
    for (int p = 0; p < numPads; ++p)
    {
        EXPECT_FALSE (pads().isNoteOn (1, p)) << p;
        EXPECT_FALSE (pad (p).getToggleState()) << p;
    }
    EXPECT_TRUE (heldPads().empty());

    // Unlatched again: pads play while held.
    press (pad (1));
    release (pad (1));
    EXPECT_FALSE (pads().isNoteOn (1, 1));
}

TEST_F (HarmonyPanelTest, EveryWayOfStoppingAHeldPadSendsItsNoteOffOnce)
{
    struct Case
    {
        const char* name;
        // Takes the fixture as an argument so that the lambdas below need no capture and can still
        // destroy the panel.
        std::function<void (HarmonyPanelTest&)> stop;
    };
    const Case cases[] = {
        { "the editor leaves the page", [] (HarmonyPanelTest& t) { t.panel->releasePads(); } },
        { "Release pads", [] (HarmonyPanelTest& t) { click (t.child<juce::TextButton> ("Release pads")); } },
        { "the panel is destroyed", [] (HarmonyPanelTest& t) { t.panel.reset(); } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // A previous case may have left no panel. The new panel is built before the old one is
        // destroyed, so the recorder is cleared afterwards to drop whatever the old one sent on
        // its way out.
        panel = std::make_unique<HarmonyPanel> (*h.processor);
        recorder.events.clear();

        press (pad (4));
        ASSERT_EQ (heldPads(), std::vector<int> { 4 });
        c.stop (*this);
        EXPECT_FALSE (pads().isNoteOn (1, 4));
        EXPECT_TRUE (heldPads().empty()) << "the processor released the pad's chord";
        // After the last case there is no panel, so its buttons cannot be looked up. The note and
        // voice checks above ask only the processor and work either way.
        if (panel != nullptr)
        {
            EXPECT_FALSE (pad (4).getToggleState());
            release (pad (4)); // the mouse lets go later: nothing more goes out
        }
        EXPECT_EQ (recorder.events, (Events { { true, 1, 4 }, { false, 1, 4 } }));
    }
}

TEST_F (HarmonyPanelTest, PadsShowTheirNumberAndChordAndTheBankBoxFindsThePreset)
{
    EXPECT_EQ (pad (0).getButtonText(), "1   Dm");
    // The flat sign is not ASCII, so the literal has to be decoded explicitly as UTF-8.
    EXPECT_EQ (pad (1).getButtonText(), juce::String::fromUTF8 ("2   B♭")); // D minor spells with flats
    EXPECT_EQ (box ("Chord bank").getText(), "Homeward signal");

    set ("tonic", 4);
    // set() changes only the parameter; the pad and bank texts are rebuilt by this call.
    panel->refresh();
    EXPECT_EQ (pad (0).getButtonText(), "1   Em");
    EXPECT_EQ (box ("Chord bank").getText(), "Homeward signal") << "presets hold in every key";

    // Shape 0 means "From scale" and the fixed shapes start at 1, so 10 is the tenth chord name,
    // the major seventh.
    set ("padShape1", 10);
    panel->refresh();
    EXPECT_EQ (pad (0).getButtonText(), "1   Emaj7");
    EXPECT_EQ (box ("Chord bank").getText(), "Custom bank") << "a fixed shape is no preset";
}

TEST_F (HarmonyPanelTest, EditingAPadDegreeTurnsTheBankCustomAndBackToThePreset)
{
    GestureRecorder gestures (*h.processor);
    choose ("Edit pad", 2);
    EXPECT_EQ (panel->getEditedPad(), 1);
    EXPECT_EQ (box ("Pad degree").getText(), "6");

    // Item ids are one above the stored value: id 3 stores degree 2, the third step of D minor,
    // hence the F on the pad. The id "padDegree2" and the index 1 name the same pad.
    choose ("Pad degree", 3);
    EXPECT_EQ (params().padDegree (1), 2);
    EXPECT_EQ (gestures.begunOf ("padDegree2"), 1);
    EXPECT_EQ (gestures.endedOf ("padDegree2"), 1);
    EXPECT_EQ (gestures.changesOutsideGesture, 0);
    EXPECT_EQ (box ("Chord bank").getText(), "Custom bank");
    EXPECT_EQ (pad (1).getButtonText(), "2   F");
    EXPECT_EQ (params().padDegree (0), 0) << "only the edited pad changes";

    // Id 6 stores degree 5, the value pad 2 started with. The preset's name returns although no
    // preset was chosen, so it follows from the pad values.
    choose ("Pad degree", 6);
    EXPECT_EQ (box ("Chord bank").getText(), "Homeward signal");

    // Striking a pad makes it the edited one, and the edit boxes show its values.
    set ("padShape7", 5);
    click (pad (6));
    EXPECT_EQ (box ("Edit pad").getText(), "Pad 7");
    EXPECT_EQ (box ("Pad degree").getText(), "4");
    EXPECT_EQ (box ("Pad formula").getSelectedId(), 6);
}

TEST_F (HarmonyPanelTest, PadFormulaShowsFromScaleOrTheChordName)
{
    const juce::StringArray chordNames = harmonyChoices (HarmonyChoice::chordShape);
    // "From scale" plus 77 chord names, so shapes run from 0 to 77. The loop below tries both
    // ends, the first fixed shape and one in between; shape 10 reads chordNames[9].
    ASSERT_EQ (box ("Pad formula").getNumItems(), 78);
    choose ("Edit pad", 3);
    for (int shape : { 0, 1, 10, 77 })
    {
        SCOPED_TRACE (shape);
        set ("padShape3", (float) shape);
        panel->refresh();
        EXPECT_EQ (box ("Pad formula").getText(), shape == 0 ? juce::String ("From scale") : chordNames[shape - 1]);
    }
    set ("padShape3", 10);
    panel->refresh();
    EXPECT_EQ (box ("Pad formula").getText(), "Major seventh");

    // Choosing in the box sets the edited pad's shape as one gesture.
    GestureRecorder gestures (*h.processor);
    choose ("Pad formula", 1);
    EXPECT_EQ (params().padShape (2), 0);
    EXPECT_EQ (gestures.begunOf ("padShape3"), 1);
    EXPECT_EQ (gestures.endedOf ("padShape3"), 1);
    EXPECT_EQ (gestures.changesOutsideGesture, 0);
    EXPECT_EQ (pad (2).getButtonText(), "3   Gm");
}

TEST_F (HarmonyPanelTest, ChosenPresetSetsEveryPadWithGestures)
{
    ASSERT_EQ (box ("Chord bank").getNumItems(), numProgressions);
    // Gives pad 8 a fixed shape first, so that the preset has something to clear. It comes before
    // the recorder so as not to be counted.
    set ("padShape8", 3);
    GestureRecorder gestures (*h.processor);
    choose ("Chord bank", 4); // "Outer moons": 0, 3, 6, 2, 5, 1, 4, 0

    const int expected[numPads] = { 0, 3, 6, 2, 5, 1, 4, 0 };
    for (int p = 0; p < numPads; ++p)
    {
        SCOPED_TRACE (p);
        EXPECT_EQ (params().padDegree (p), expected[p]);
        EXPECT_EQ (params().padShape (p), 0);
        for (auto which : { PadParameter::degree, PadParameter::shape })
        {
            const juce::String id = padParameterId (which, p);
            // One gesture is expected even where the value stays the same, as for pad 1, whose
            // degree is 0 before and after.
            EXPECT_EQ (gestures.begunOf (id), 1) << id;
            EXPECT_EQ (gestures.endedOf (id), 1) << id;
        }
    }
    // Value changes are checked only where one must happen: pad 2 goes from degree 5 to 3 and pad
    // 8 from shape 3 to 0.
    EXPECT_GT (gestures.changesOf ("padDegree2"), 0);
    EXPECT_GT (gestures.changesOf ("padShape8"), 0);
    EXPECT_EQ (gestures.changesOutsideGesture, 0);
    EXPECT_EQ (box ("Chord bank").getText(), "Outer moons");
    EXPECT_EQ (pad (2).getButtonText(), "3   C");
    EXPECT_EQ (pad (7).getButtonText(), "8   Dm");
}

TEST_F (HarmonyPanelTest, RefreshDoesNothingUntilAShownValueChanges)
{
    auto& first = pad (0);
    auto& bank = box ("Chord bank");
    // "stale" is a marker no refresh would write, so it survives exactly as long as refresh()
    // leaves the texts alone.
    first.setButtonText ("stale");
    bank.setText ("stale", juce::dontSendNotification);

    panel->refresh();
    set ("chordGap4", 1.5f); // not shown on this page's texts
    panel->refresh();
    EXPECT_EQ (first.getButtonText(), "stale");
    EXPECT_EQ (bank.getText(), "stale");

    // Each group of the compared values brings the texts back.
    for (const char* id : { "chordTones", "keyboardOctave", "padDegree5", "padShape8" })
    {
        SCOPED_TRACE (id);
        first.setButtonText ("stale");
        auto* p = tree().getParameter (id);
        // Works on the host's 0 to 1 range and jumps to the far end, which guarantees a change
        // from any start: 0.8 goes to 0, while 0.5 goes to 1.
        p->setValueNotifyingHost (p->getValue() > 0.5f ? 0.0f : 1.0f);
        panel->refresh();
        // Only the pad number and its spacing are compared, because the chord name depends on
        // which parameter has just moved.
        EXPECT_TRUE (first.getButtonText().startsWith ("1   ")) << first.getButtonText();
    }
}

TEST_F (HarmonyPanelTest, SettingBoxesFollowTheirParametersBothWays)
{
    struct Case
    {
        const char* name;
        int choice;
    };
    const Case cases[] = { { "Play mode", HarmonyChoice::playMode },        { "Tonic", HarmonyChoice::tonic },
                           { "Scale", HarmonyChoice::scale },               { "Chord formula", HarmonyChoice::chordShape },
                           { "Chord tones", HarmonyChoice::chordTones },    { "Voicing", HarmonyChoice::chordVoicing },
                           { "Inversion", HarmonyChoice::chordInversion }, { "Outside scale", HarmonyChoice::outsideScale } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto& settingBox = box (c.name);
        const juce::StringArray items = harmonyChoices (c.choice);
        ASSERT_EQ (settingBox.getNumItems(), items.size());
        for (int i = 0; i < items.size(); ++i)
            ASSERT_EQ (settingBox.getItemText (i), items[i]);
        EXPECT_EQ (settingBox.getSelectedId(), params().choice (c.choice) + 1);

        // A new recorder for each box keeps the expected counts at 1 throughout.
        GestureRecorder gestures (*h.processor);
        // The size doubles as the id of the last item, whose stored value is one less. A combo box
        // reports a choice only when the id changes, so this item has to differ from the starting
        // one.
        const int last = items.size();
        choose (c.name, last);
        EXPECT_EQ (params().choice (c.choice), last - 1);
        EXPECT_EQ (gestures.begunOf (harmonyChoiceId (c.choice)), 1);
        EXPECT_EQ (gestures.endedOf (harmonyChoiceId (c.choice)), 1);
        EXPECT_EQ (gestures.changesOutsideGesture, 0);

        set (harmonyChoiceId (c.choice), 1.0f); // host automation
        // No refresh() comes before this check: these boxes follow their parameters directly,
        // unlike the pad and bank texts.
        EXPECT_EQ (settingBox.getText(), items[1]);
    }
}

TEST_F (HarmonyPanelTest, PageButtonSwitchesBetweenChordSetupAndTiming)
{
    // The component's name stays "Chord timing" while its button text changes with the page, so
    // the lookup works on both pages.
    auto& page = child<juce::TextButton> ("Chord timing");
    auto comboBoxesShow = [this] (bool shown)
    {
        for (auto* c : panel->getChildren())
            if (dynamic_cast<juce::ComboBox*> (c) != nullptr)
            {
                // isVisible() reads the component's own flag, so the check needs no window on
                // screen.
                EXPECT_EQ (c->isVisible(), shown) << c->getName();
            }
    };
    auto slidersShow = [this] (bool shown)
    {
        for (int g = 0; g < numChordGaps; ++g)
            EXPECT_EQ (gap (g).isVisible(), shown) << g;
    };
    auto alwaysShown = [this]
    {
        for (const char* name : { "Open bank", "Save bank", "Latch", "Release pads", "Chord timing" })
            EXPECT_TRUE (child<juce::TextButton> (name).isVisible()) << name;
        for (int p = 0; p < numPads; ++p)
            EXPECT_TRUE (pad (p).isVisible());
        EXPECT_TRUE (child<juce::Label> ("Status").isVisible());
    };

    EXPECT_FALSE (panel->isTimingPage());
    EXPECT_EQ (page.getButtonText(), "Timing >");
    EXPECT_EQ (status(), "Pad bank trigger keys: MIDI 48 to 60.");
    comboBoxesShow (true);
    slidersShow (false);
    alwaysShown();

    click (page);
    EXPECT_TRUE (panel->isTimingPage());
    EXPECT_EQ (page.getButtonText(), "< Chord setup");
    EXPECT_EQ (status(), "Tone 1 starts immediately. Each gap follows the previous tone.");
    comboBoxesShow (false);
    slidersShow (true);
    alwaysShown();

    click (page);
    EXPECT_EQ (page.getButtonText(), "Timing >");
    comboBoxesShow (true);
    slidersShow (false);
}

TEST_F (HarmonyPanelTest, GapSlidersShowSecondsAndReturnToZero)
{
    panel->setTimingPage (true);
    for (int g = 0; g < numChordGaps; ++g)
    {
        SCOPED_TRACE (g);
        EXPECT_EQ (gap (g).getTextFromValue (gap (g).getValue()), "0.000 s");
        EXPECT_EQ (gap (g).getTooltip(), "Seconds after the preceding tone. Double-click for simultaneous entry.");
        EXPECT_EQ (gap (g).getTextBoxPosition(), juce::Slider::TextBoxRight);
        EXPECT_TRUE (gap (g).isTextBoxEditable());
    }

    set ("chordGap5", 2.0f);
    EXPECT_EQ (gap (3).getTextFromValue (gap (3).getValue()), "2.000 s");
    // The range ends at 30 s, so a linear slider would put 2 s at about 0.07 of its length. The
    // skew gives the short gaps half of the travel.
    EXPECT_NEAR (gap (3).valueToProportionOfLength (gap (3).getValue()), 0.5, 1.0e-3) << "2 s in the middle";

    struct Reset
    {
        const char* name;
        std::function<void (juce::Slider&)> act;
    };
    const Reset resets[] = {
        { "double-click", [] (juce::Slider& s) { s.mouseDoubleClick (mouseEvent (s, juce::ModifierKeys::leftButtonModifier, 2)); } },
        { "Alt-click",
          [] (juce::Slider& s)
          {
              press (s, juce::ModifierKeys::altModifier);
              release (s, juce::ModifierKeys::altModifier);
          } },
    };
    for (const auto& r : resets)
    {
        SCOPED_TRACE (r.name);
        // Puts the gap back to a non-zero value for each way of resetting, before the recorder
        // exists, so the counts below belong to the reset alone.
        set ("chordGap5", 2.5f);
        GestureRecorder gestures (*h.processor);
        r.act (gap (3));
        EXPECT_EQ (params().gap (3), 0.0);
        EXPECT_EQ (gestures.begunOf ("chordGap5"), 1);
        EXPECT_EQ (gestures.endedOf ("chordGap5"), 1);
        EXPECT_EQ (gestures.changesOutsideGesture, 0);
    }
}

TEST_F (HarmonyPanelTest, GapTypedIntoTheTextBoxSetsTheParameter)
{
    panel->setTimingPage (true);
    auto& slider = gap (6);
    // The slider's text box is a Label among its children. It is found by type, and the assertion
    // below stops the test before a null pointer could be used.
    juce::Label* text = nullptr;
    for (auto* c : slider.getChildren())
        if (auto* label = dynamic_cast<juce::Label*> (c))
            text = label;
    ASSERT_NE (text, nullptr);

    ASSERT_TRUE (text->isEditableOnSingleClick());

    struct Entry
    {
        const char* typed;
        double seconds;
        const char* shown;
    };
    // Each entry differs from the gap left by the one before (0, 1.25, 0.5, 30), so every one
    // causes a real change and its own gesture. The unit may be typed or left out, and the text is
    // rewritten with three decimals.
    const Entry entries[] = {
        { "1.25 s", 1.25, "1.250 s" },
        { "0.5", 0.5, "0.500 s" },
        { "45 s", 30.0, "30.000 s" }, // held to the range
    };
    for (const auto& e : entries)
    {
        SCOPED_TRACE (e.typed);
        GestureRecorder gestures (*h.processor);
        // The text box hands over what was typed the way its editor does when Return is pressed.
        text->setText (e.typed, juce::sendNotificationSync);
        EXPECT_NEAR (params().gap (6), e.seconds, 1.0e-6);
        EXPECT_EQ (text->getText(), e.shown);
        EXPECT_EQ (gestures.begunOf ("chordGap8"), 1);
        EXPECT_EQ (gestures.endedOf ("chordGap8"), 1);
        EXPECT_EQ (gestures.changesOutsideGesture, 0);
    }
}

TEST_F (HarmonyPanelTest, BankSavedAndOpenedThroughTheDialogHandlers)
{
    TemporaryUserFolder user;
    const juce::File folder = UserFolders::chordBankFolder();
    EXPECT_EQ (HarmonyPanel::proposedBankFile().getFullPathName(), folder.getChildFile ("Tessary bank.tsybank").getFullPathName());

    choose ("Chord bank", 8); // "Solar wind"
    set ("tonic", 9);
    set ("chordGap3", 0.25f);
    set ("padShape4", 12);
    // Taken after all four edits, so it holds the state that both files below are written from.
    const std::vector<int> saved = values();

    ASSERT_TRUE (panel->saveBankFile (HarmonyPanel::proposedBankFile()));
    EXPECT_EQ (status(), "Tessary bank.tsybank");
    EXPECT_TRUE (folder.getChildFile ("Tessary bank.tsybank").existsAsFile());
    EXPECT_EQ (HarmonyPanel::proposedBankFile().getFileName(), "Tessary bank (2).tsybank");
    // The content does not matter: a file that merely exists under the proposed name pushes the
    // number on to (3).
    ASSERT_TRUE (folder.getChildFile ("Tessary bank (2).tsybank").replaceWithText ("taken"));
    EXPECT_EQ (HarmonyPanel::proposedBankFile().getFileName(), "Tessary bank (3).tsybank");

    // The extension is forced on whatever name the dialog returns.
    ASSERT_TRUE (panel->saveBankFile (folder.getChildFile ("evening.txt")));
    EXPECT_EQ (status(), "evening.tsybank");
    EXPECT_TRUE (folder.getChildFile ("evening.tsybank").existsAsFile());
    EXPECT_FALSE (folder.getChildFile ("evening.txt").exists());

    choose ("Chord bank", 1);
    set ("tonic", 0);
    set ("chordGap3", 0.0f);
    set ("playMode", 2);
    // Makes sure there is something to restore; otherwise the open below could do nothing and
    // still pass.
    ASSERT_NE (values(), saved);
    panel->refresh();

    ASSERT_TRUE (panel->openBankFile (folder.getChildFile ("evening.tsybank")));
    EXPECT_EQ (status(), "evening.tsybank");
    std::vector<int> expected = saved;
    // The play mode was set to 2 after saving and stays there when the bank is opened. In
    // thousandths that is 2000.
    expected[HarmonyParams::firstChoice + HarmonyChoice::playMode] = 2000; // never part of a bank
    EXPECT_EQ (values(), expected);
    // Pad 4 was saved with the fixed shape 12, so the restored bank matches no preset.
    EXPECT_EQ (box ("Chord bank").getText(), "Custom bank") << "the panel refreshed";
    EXPECT_EQ (pad (3).getButtonText(), "4   " + padLabel (params(), 3));

    // A cancelled dialog returns no file: nothing happens.
    EXPECT_FALSE (panel->openBankFile ({}));
    EXPECT_FALSE (panel->saveBankFile ({}));
    EXPECT_EQ (status(), "evening.tsybank");
}

TEST_F (HarmonyPanelTest, UnreadableOrUnwritableBankShowsTheFailureAndChangesNothing)
{
    TemporaryUserFolder user;
    const juce::File folder = user.folder.getChildFile ("banks");
    ASSERT_TRUE (folder.createDirectory());
    // Saved from the default parameters, this is the text the damaged versions below are made
    // from.
    ASSERT_TRUE (saveBank (params(), folder.getChildFile ("good.tsybank")));
    const juce::String good = folder.getChildFile ("good.tsybank").loadFileAsString();

    struct Case
    {
        const char* name;
        juce::String text;
    };
    // A valid bank apart from its size: trailing white space after the root is well-formed XML.
    juce::String oversized = good;
    // Each space is one byte, so the string ends up at exactly maxBytes + 1 bytes, the smallest
    // size over the limit.
    oversized += juce::String::repeatedString (" ", (int) ChordBankFile::maxBytes + 1 - (int) good.getNumBytesAsUTF8());
    const Case cases[] = {
        { "oversized", oversized },
        { "not XML", "MeridelChordBank version=2" },
        { "seven pads", good.replaceFirstOccurrenceOf ("<Pad degree=\"0\" shape=\"0\"/>", "") },
        { "degree 12", good.replaceFirstOccurrenceOf ("degree=\"0\"", "degree=\"12\"") },
        { "gap of 31 s", good.replace ("chordGap3=\"0.0\"", "chordGap3=\"31.0\"") },
    };

    // Moves the parameters away from what the good bank holds, so that even a partly applied file
    // would show up in values().
    set ("tonic", 5);
    set ("padDegree2", 9);
    panel->refresh();
    const std::vector<int> before = values();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The damaged texts depend on replacements that must find their match. If the saved format
        // changes and one finds nothing, the test stops here instead of opening a valid bank.
        ASSERT_NE (c.text, good);
        const juce::File file = folder.getChildFile (juce::String (c.name).replace (" ", "-") + ".tsybank");
        ASSERT_TRUE (file.replaceWithText (c.text));
        // The cases expect the same message, so the label is emptied first to show that this
        // attempt wrote it.
        child<juce::Label> ("Status").setText ("", juce::dontSendNotification);
        EXPECT_FALSE (panel->openBankFile (file));
        EXPECT_EQ (status(), "Could not read or write this bank.");
        EXPECT_EQ (values(), before);
        EXPECT_EQ (box ("Chord bank").getText(), "Custom bank");
    }

    child<juce::Label> ("Status").setText ("", juce::dontSendNotification);
    EXPECT_FALSE (panel->openBankFile (folder.getChildFile ("missing.tsybank")));
    EXPECT_EQ (status(), "Could not read or write this bank.");

    // A folder that cannot be made: a plain file stands where it should be.
    const juce::File blocker = user.folder.getChildFile ("blocker");
    ASSERT_TRUE (blocker.replaceWithText ("x"));
    child<juce::Label> ("Status").setText ("", juce::dontSendNotification);
    EXPECT_FALSE (panel->saveBankFile (blocker.getChildFile ("bank.tsybank")));
    EXPECT_EQ (status(), "Could not read or write this bank.");
    EXPECT_EQ (values(), before);
}

TEST_F (HarmonyPanelTest, DialogReturningAfterThePanelIsGoneDoesNothing)
{
    TemporaryUserFolder user;
    const juce::File target = user.folder.getChildFile ("late.tsybank");
    // A SafePointer turns null when its component is deleted, which is how the callback can tell
    // that the panel has gone.
    juce::Component::SafePointer<HarmonyPanel> live (panel.get());

    HarmonyPanel::bankDialogReturned (live, true, target);
    EXPECT_TRUE (target.existsAsFile()) << "a live panel handles the result";
    // Removes the file the live panel wrote, so that finding it at the end could only mean a write
    // after the panel was destroyed.
    ASSERT_TRUE (target.deleteFile());

    panel.reset();
    HarmonyPanel::bankDialogReturned (live, true, target);
    HarmonyPanel::bankDialogReturned (live, false, target);
    EXPECT_FALSE (target.exists());
}

TEST_F (HarmonyPanelTest, CaptionsFollowThePage)
{
    // Above "Outside scale" on the chord setup page; bare panel on the timing page, where only
    // the short "Tone 5 to 6" caption shares the row.
    const juce::Rectangle<int> captionArea { 150, 60, 85, 18 };
    const juce::Colour fill { 0xff14242e };
    auto inkIn = [&] (const juce::Image& image)
    {
        int ink = 0;
        // A pixel counts as ink when it is clearly brighter than the background. The fill's
        // brightness is 46/255, about 0.18, so the threshold lies near 0.38 and plain background
        // adds nothing.
        for (int y = captionArea.getY(); y < captionArea.getBottom(); ++y)
            for (int x = captionArea.getX(); x < captionArea.getRight(); ++x)
                ink += image.getPixelAt (x, y).getBrightness() > fill.getBrightness() + 0.2f ? 1 : 0;
        return ink;
    };

    const juce::Image chordPage = panel->createComponentSnapshot (panel->getLocalBounds());
    // A point near the left edge must show the plain fill. This confirms that the background was
    // painted in the colour the ink count is measured against; without it, zero ink on the timing
    // page could come from an empty image.
    EXPECT_EQ (chordPage.getPixelAt (3, 120), fill);
    EXPECT_GT (inkIn (chordPage), 0);

    panel->setTimingPage (true);
    const juce::Image timingPage = panel->createComponentSnapshot (panel->getLocalBounds());
    EXPECT_EQ (timingPage.getPixelAt (3, 120), fill);
    EXPECT_EQ (inkIn (timingPage), 0);
}
