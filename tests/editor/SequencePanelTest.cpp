/*
 * Drives the sequencer panel with hand-made mouse events and rendered host blocks, then checks
 * what reaches the sequence, the parameter listeners, the status line, the files on disk and the
 * painted pixels. Each test builds its own user folder, processor and visible panel, so nothing
 * carries over from one test to the next. Mouse handlers are called directly on the panel's
 * children, and the panel answers by writing parameters that the tests read back through the
 * sequence. Values set on the sequence behind the panel's back need refresh() before the children
 * are checked, while keys played through the host need the message loop to run so that the
 * edit-mode timer can apply them.
 */
#include "editor/SequencePanel.h"
#include "plugin/TessaryProcessor.h"
#include "files/UserFolders.h"
#include "sequencer/FactoryPatterns.h"
#include "sequencer/PatternFile.h"
#include "sequencer/Sequence.h"
#include "sequencer/SequencerFolders.h"
#include "sequencer/SequencerParameters.h"
#include "sequencer/SequencerTestSupport.h"
#include "support/MessagePump.h"
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace
{
using tessary::StepField;

// Counts what a parameter tells its listeners: value changes and gesture edges.
struct GestureCounter : juce::AudioProcessorParameter::Listener
{
    // Registration lasts as long as the counter, so a counter declared after some setup ignores
    // the gestures of that setup. The parameter is held by reference and must outlive the counter.
    explicit GestureCounter (juce::AudioProcessorParameter& p) : parameter (p) { parameter.addListener (this); }
    ~GestureCounter() override { parameter.removeListener (this); }

    void parameterValueChanged (int, float) override { ++changes; }
    // The conditional picks which of the two counters the increment applies to. A gesture is open
    // while begins is one more than ends.
    void parameterGestureChanged (int, bool starting) override { ++(starting ? begins : ends); }

    juce::AudioProcessorParameter& parameter;
    int changes = 0, begins = 0, ends = 0;
};

// The order of the members matters: they are built from top to bottom and destroyed from bottom to
// top. The panel therefore goes before the processor it refers to, and the user folder outlasts
// both.
struct SequencePanelTest : testing::Test
{
    // Declared first so that the folder is in place before the processor is constructed, and is
    // still there while the processor shuts down.
    TemporaryUserFolder user { "tessary-steps" };
    ProcessorHarness host;
    TessaryProcessor& processor = *host.processor;
    tessary::Sequence& sequence = processor.getSequence();
    std::unique_ptr<SequencePanel> panel = makePanel (processor);

    // Shown, as the editor shows its page.
    static std::unique_ptr<SequencePanel> makePanel (TessaryProcessor& p)
    {
        auto made = std::make_unique<SequencePanel> (p);
        // A JUCE component starts out invisible. Without this call, setVisible (false) in the
        // hiding test would be no change and the panel would not be told of it.
        made->setVisible (true);
        return made;
    }

    // The panel's child of that name and type; a missing child ends the test run at once.
    template <typename Type = juce::Component>
    Type& child (const juce::String& name)
    {
        // Searches direct children only. A child with the right name but another type is passed
        // over and the search goes on.
        for (auto* c : panel->getChildren())
            if (c->getName() == name)
                if (auto* typed = dynamic_cast<Type*> (c))
                    return *typed;
        // The function has to return a reference, so it cannot leave through an ASSERT macro,
        // which returns void. The failure is recorded first so that the log names the child before
        // the abort.
        ADD_FAILURE() << "no child named " << name;
        std::abort();
    }

    // Indices count from zero and names from one: cell (4) is the child named "Step 5".
    SequencePanel::Cell& cell (int stepIndex) { return child<SequencePanel::Cell> ("Step " + juce::String (stepIndex + 1)); }

    // The id must exist. getParameter gives null for an unknown one, and it is dereferenced here
    // without a check; raw() has the same precondition.
    juce::RangedAudioParameter& parameter (const juce::String& id) { return *processor.getParameters().getParameter (id); }
    float raw (const juce::String& id) { return processor.getParameters().getRawParameterValue (id)->load(); }
    juce::String velocityId (int stepIndex) { return tessary::stepParameterId (stepIndex, StepField::velocity); }

    // Builds a left-button event in the component's own coordinates. Drag distance comes from the
    // gap between "at" and "down", so "down" has to stay at the press position through a whole
    // drag. The component is passed as both event component and originator, which leaves no
    // coordinates to convert.
    static juce::MouseEvent event (juce::Component& c, juce::Point<float> at, juce::Point<float> down, int clicks,
                                   bool dragged)
    {
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), at,
                                 juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier),
                                 juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, &c, &c,
                                 juce::Time::getCurrentTime(), down, juce::Time::getCurrentTime(), clicks, dragged);
    }

    static juce::Point<float> centreOf (juce::Component& c) { return c.getLocalBounds().getCentre().toFloat(); }

    // A press, a drag through every whole unit up to the offset, and the release there.
    static void drag (juce::Component& c, juce::Point<float> offset)
    {
        const auto from = centreOf (c);
        c.mouseDown (event (c, from, from, 1, false));
        // The longer axis sets the number of moves: an offset of (0, -10) gives ten moves of one
        // unit. jmax keeps at least one move even for a zero offset.
        const int steps = juce::jmax (1, (int) std::ceil (juce::jmax (std::abs (offset.x), std::abs (offset.y))));
        for (int i = 1; i <= steps; ++i)
            c.mouseDrag (event (c, from + offset * ((float) i / (float) steps), from, 1, true));
        c.mouseUp (event (c, from + offset, from, 1, true));
    }

    static void click (juce::Component& c)
    {
        // Press and release share one point and are marked as not dragged, so no distance
        // threshold can be crossed.
        const auto at = centreOf (c);
        c.mouseDown (event (c, at, at, 1, false));
        c.mouseUp (event (c, at, at, 1, false));
    }

    // What JUCE delivers for a double-click: two presses, the second one counted twice.
    static void doubleClick (juce::Component& c)
    {
        const auto at = centreOf (c);
        c.mouseDown (event (c, at, at, 1, false));
        c.mouseUp (event (c, at, at, 1, false));
        c.mouseDown (event (c, at, at, 2, false));
        // The double-click callback comes between the second press and its release, so a handler
        // sees two presses and one complete click before it.
        c.mouseDoubleClick (event (c, at, at, 2, false));
        c.mouseUp (event (c, at, at, 2, false));
    }

    // A host note-on rendered through the processor, as a host delivers a played key.
    void playHostKey (int note, int velocity)
    {
        juce::MidiBuffer midi;
        // The note starts at sample 3 of one block and ends at the start of the next, so the key
        // is down for nearly a whole block and is not left hanging for later blocks.
        midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) velocity), 3);
        host.block (256, midi);
        juce::MidiBuffer off;
        off.addEvent (juce::MidiMessage::noteOff (1, note), 0);
        host.block (256, off);
    }

    // Two snapshots are compared as a whole to show that an action changed none of these values.
    std::vector<float> snapshot() { return sequencerValues (processor); }
};

TEST_F (SequencePanelTest, StartsOnTheFirstStepWithEveryChildNamed)
{
    EXPECT_EQ (panel->getSelectedStep(), 0);
    EXPECT_FALSE (panel->isEditModeOn());
    // An edit step of -1 means that no step is capturing keys.
    EXPECT_EQ (sequence.getEditStep(), -1);
    EXPECT_EQ (panel->getStatusLine(), "Drag vertically for velocity. Double-click for rest or note.");

    auto& library = child<juce::ComboBox> ("Pattern library");
    ASSERT_EQ (library.getNumItems(), tessary::numFactoryPatterns);
    for (int i = 0; i < tessary::numFactoryPatterns; ++i)
    {
        // Item ids run one ahead of the pattern index, because a ComboBox uses id 0 for "nothing
        // selected".
        EXPECT_EQ (library.getItemId (i), i + 1);
        EXPECT_EQ (library.getItemText (i), tessary::factoryPatterns()[(size_t) i].name);
    }
    EXPECT_EQ (library.getSelectedId(), 1) << "the default pattern is the first factory pattern";
    EXPECT_EQ (child<juce::ComboBox> ("Sequence clock").getText(), "Off");
    EXPECT_EQ (child<juce::ComboBox> ("Step division").getText(), "1/16");

    EXPECT_EQ (child<juce::Slider> ("Swing").getTextFromValue (12.0), "12%");
    EXPECT_EQ (child<juce::Slider> ("Gate").getTextFromValue (63.0), "63%");
    EXPECT_EQ (child<juce::Slider> ("Steps").getValue(), 16.0);
    EXPECT_EQ (child<juce::Slider> ("Root (MIDI)").getValue(), 45.0);

    EXPECT_EQ (child<juce::Button> ("Pattern transport").getButtonText(), "Play pattern");
    EXPECT_EQ (child<juce::Button> ("Edit mode").getButtonText(), "Edit mode: Off");
    // The two positions fit rows of 16 cells with 2 units between them: 10 + 15 * 58 = 880 across,
    // and 54 + 43 = 97 for the second row.
    EXPECT_EQ (cell (0).getBounds(), juce::Rectangle<int> (10, 54, 56, 41));
    EXPECT_EQ (cell (31).getBounds(), juce::Rectangle<int> (880, 97, 56, 41));
}

TEST_F (SequencePanelTest, VelocityDragIsOneClampedGestureThatStartsAfterThreeUnits)
{
    // Step 5 of the default pattern sounds with velocity 107.
    struct Case
    {
        const char* what;
        float dy;
        int velocity;
        bool gesture;
    };
    // Up is negative y, and one unit of travel is one step of velocity. The distance counts from
    // the press and not from the threshold, so 3 units up from 107 gives 110 at once. 300 units up
    // would be 407 and is clamped to 127; 300 down ends at 0, which is a rest.
    const Case cases[] = {
        { "2.9 units up stays a click", -2.9f, 107, false },
        { "2.9 units down stays a click", 2.9f, 107, false },
        { "3 units up starts the drag", -3.0f, 110, true },
        { "15 units up raises by 15", -15.0f, 122, true },
        { "far up clamps at 127", -300.0f, 127, true },
        { "40 units down lowers by 40", 40.0f, 67, true },
        { "far down makes a rest", 300.0f, 0, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Starting from another step makes the later selection check mean something: the press
        // itself has to move the selection to step 5.
        panel->selectStep (0);
        // The row before left its own velocity behind, so each row starts again from 107. The
        // counter is created further down and does not see this write.
        ASSERT_TRUE (sequence.setParameter (velocityId (4), 107.0f));
        panel->refresh();

        auto& target = cell (4);
        GestureCounter counter (parameter (velocityId (4)));
        const auto from = centreOf (target);
        const auto to = from + juce::Point<float> (0.0f, c.dy);
        target.mouseDown (event (target, from, from, 1, false));
        // Rounding up keeps each move at one unit or less: 2.9 units become three moves that stop
        // just short of the threshold.
        const int moves = juce::jmax (1, (int) std::ceil (std::abs (c.dy)));
        for (int i = 1; i <= moves; ++i)
            target.mouseDrag (event (target, from + (to - from) * ((float) i / (float) moves), from, 1, true));
        EXPECT_EQ (counter.ends, 0) << "the gesture stays open until the mouse is up";
        target.mouseUp (event (target, to, from, 1, true));

        EXPECT_EQ (sequence.getStep (4).velocity, c.velocity);
        EXPECT_EQ (counter.begins, c.gesture ? 1 : 0);
        EXPECT_EQ (counter.ends, c.gesture ? 1 : 0);
        EXPECT_EQ (panel->getSelectedStep(), 4) << "a drag or a click selects the step";
        EXPECT_EQ (target.getShown().velocity, c.velocity) << "the cell shows the new velocity at once";
        // The button names what a press would do to the selected step, so a drag down to velocity
        // 0 turns "Rest" into "Enable".
        EXPECT_EQ (child<juce::Button> ("Rest").getButtonText(), c.velocity == 0 ? "Enable" : "Rest");
    }
}

TEST_F (SequencePanelTest, ANewPressClosesAGestureWhoseReleaseWasLost)
{
    auto& target = cell (4);
    GestureCounter counter (parameter (velocityId (4)));
    const auto from = centreOf (target);
    // This press is never released. The next press on the same cell has to tidy up after it.
    target.mouseDown (event (target, from, from, 1, false));
    for (int dy = 1; dy <= 5; ++dy)
        target.mouseDrag (event (target, from.translated (0.0f, (float) dy), from, 1, true));
    ASSERT_EQ (counter.begins, 1);

    target.mouseDown (event (target, from, from, 1, false));
    // The new press ends the old gesture before doing anything else, so begins and ends match
    // again. Otherwise the host would go on seeing the parameter as being held.
    EXPECT_EQ (counter.ends, 1);
    EXPECT_FALSE (target.isDragging());
    target.mouseUp (event (target, from, from, 1, false));
    EXPECT_EQ (counter.begins, 1);
    // What the lost drag had reached is kept: 5 units down from 107 is 102. The second press and
    // release are a plain click and write nothing.
    EXPECT_EQ (sequence.getStep (4).velocity, 102);
}

TEST_F (SequencePanelTest, DoubleClickTogglesRestAndNoteAndTheRestButtonFollows)
{
    // The default pattern's step 2 is a rest, step 3 sounds.
    auto& restButton = child<juce::Button> ("Rest");
    // Watches step 2 only. Each toggle of that step must add exactly one begin and one end,
    // whether it comes from a double-click or from the button.
    GestureCounter counter (parameter (velocityId (1)));

    doubleClick (cell (1));
    EXPECT_EQ (panel->getSelectedStep(), 1);
    // A rest has velocity 0 and so holds no earlier loudness to return to; enabling it gives 96.
    EXPECT_EQ (sequence.getStep (1).velocity, 96);
    EXPECT_EQ (restButton.getButtonText(), "Rest");
    EXPECT_EQ (counter.begins, 1);
    EXPECT_EQ (counter.ends, 1);

    doubleClick (cell (1));
    EXPECT_EQ (sequence.getStep (1).velocity, 0);
    EXPECT_EQ (restButton.getButtonText(), "Enable");
    EXPECT_EQ (counter.ends, 2);

    click (restButton);
    EXPECT_EQ (sequence.getStep (1).velocity, 96) << "the button does what the double-click does";
    EXPECT_EQ (counter.begins, 3);
    EXPECT_EQ (counter.ends, 3);

    click (cell (2));
    EXPECT_EQ (restButton.getButtonText(), "Rest") << "the text follows the selection";
    // The counter listens to step 2, so this press on step 3 is checked by value: step 3 goes
    // silent while step 2 stays at 96.
    click (restButton);
    EXPECT_EQ (sequence.getStep (2).velocity, 0);
    EXPECT_EQ (restButton.getButtonText(), "Enable");
    EXPECT_EQ (sequence.getStep (1).velocity, 96) << "only the selected step changes";
}

TEST_F (SequencePanelTest, StepSlidersFollowTheSelectedStep)
{
    // Step 5 of the default pattern: 7 / 107 / 63 / 1 / 0; step 1: 0 / 112 / 63 / 1 / 0.
    const auto stepOne = sequence.getStep (0);
    click (cell (4));
    // Selecting a step moves the sliders to its values. If that movement were treated as user
    // input, it could write the new step's values into the step being left.
    EXPECT_EQ (child<juce::Slider> ("Pitch (semitones)").getValue(), 7.0);
    EXPECT_EQ (child<juce::Slider> ("Velocity").getValue(), 107.0);
    EXPECT_EQ (sequence.getStep (0), stepOne) << "moving the sliders to the new step wrote nothing to the old one";

    // A drag on the slider's track is one gesture on the selected step's parameter.
    GestureCounter counter (parameter (tessary::stepParameterId (4, StepField::octave)));
    auto& octave = child<juce::Slider> ("Octave");
    // The press must land on the track, and the look-and-feel decides where the track lies beside
    // the text box. These bounds are in the slider's own coordinates, as the events need.
    const auto track = octave.getLookAndFeel().getSliderLayout (octave).sliderBounds;
    const auto from = track.getCentre().toFloat();
    octave.mouseDown (event (octave, from, from, 1, false));
    for (int dx = 1; dx <= 30; ++dx)
        octave.mouseDrag (event (octave, from.translated ((float) -dx, 0.0f), from, 1, true));
    octave.mouseUp (event (octave, from.translated (-30.0f, 0.0f), from, 1, true));
    const int movedTo = sequence.getStep (4).octave;
    // Only the direction is checked here, since the octave reached depends on how many units of
    // track one octave takes.
    EXPECT_LT (movedTo, 0);
    EXPECT_EQ (counter.begins, 1);
    EXPECT_EQ (counter.ends, 1);

    // Synchronous notification runs the slider's callback before setValue returns, so the sequence
    // can be read on the next line without running the message loop.
    child<juce::Slider> ("Velocity").setValue (20.0, juce::sendNotificationSync);
    EXPECT_EQ (sequence.getStep (4).velocity, 20);
    EXPECT_EQ (sequence.getStep (0), stepOne);

    panel->refresh();
    // The shown note is root + pitch + 12 * octave, held within 0 to 127. With an octave of -1 it
    // would be 45 + 7 - 12 = 40.
    EXPECT_EQ (cell (4).getShown().note, juce::jlimit (0, 127, 45 + 7 + 12 * movedTo));
    EXPECT_EQ (cell (4).getShown().velocity, 20);
}

TEST_F (SequencePanelTest, TransportAndTempoSliderFollowTheClock)
{
    struct Case
    {
        int clock;
        const char* text;
        bool tempoEnabled;
        int clockAfterPress;
    };
    // From off, a press starts the internal clock; from either running clock, it switches to off.
    // The host clock is never reached by a press, and it is the one setting that disables the
    // tempo slider.
    const Case cases[] = {
        { tessary::clockOff, "Play pattern", true, tessary::clockInternal },
        { tessary::clockInternal, "Stop pattern", true, tessary::clockOff },
        { tessary::clockHost, "Stop pattern", false, tessary::clockOff },
    };

    auto& transport = child<juce::Button> ("Pattern transport");
    auto& tempo = child<juce::Slider> ("Tempo");
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.clock);
        ASSERT_TRUE (sequence.setParameter ("seqClock", (float) c.clock));
        panel->refresh();
        EXPECT_EQ (transport.getButtonText(), c.text);
        EXPECT_EQ (transport.getToggleState(), c.clock != tessary::clockOff);
        EXPECT_EQ (tempo.isEnabled(), c.tempoEnabled);

        // Created after the row's clock has been set, so it counts the press alone.
        GestureCounter counter (parameter ("seqClock"));
        click (transport);
        EXPECT_EQ ((int) raw ("seqClock"), c.clockAfterPress);
        EXPECT_EQ (counter.begins, 1);
        EXPECT_EQ (counter.ends, 1);
        // No refresh() stands between the click and these checks: the press itself has to update
        // the button, the tempo slider and the clock box.
        EXPECT_EQ (transport.getButtonText(), c.clockAfterPress == tessary::clockOff ? "Play pattern" : "Stop pattern");
        EXPECT_TRUE (tempo.isEnabled());
        // The item index in the box is the clock value itself, so the order of the items must
        // match the clock constants.
        EXPECT_EQ (child<juce::ComboBox> ("Sequence clock").getSelectedItemIndex(), c.clockAfterPress);
    }

    // Picking "Host" in the clock box disables the tempo slider without waiting for a timer.
    child<juce::ComboBox> ("Sequence clock").setSelectedItemIndex (tessary::clockHost, juce::sendNotificationSync);
    EXPECT_EQ ((int) raw ("seqClock"), tessary::clockHost);
    EXPECT_FALSE (tempo.isEnabled());
}

TEST_F (SequencePanelTest, LibraryShowsCustomForAChangedPatternAndFindsItAgain)
{
    auto& library = child<juce::ComboBox> ("Pattern library");
    EXPECT_EQ (library.getTextWhenNothingSelected(), "Custom");

    // "Beacon triplets", chosen in the box.
    library.setSelectedId (8, juce::sendNotificationSync);
    EXPECT_EQ (sequence.findMatchingFactoryPattern(), 7);
    EXPECT_EQ ((int) raw ("seqLength"), 12);
    EXPECT_EQ (child<juce::Slider> ("Steps").getValue(), 12.0);
    EXPECT_EQ (library.getSelectedId(), 8);

    struct Change
    {
        const char* slider;
        double changed;
    };
    // Step 1 of "Beacon triplets" is 0 / 97 / 77 / 1; swing 0, root 57.
    const Change changes[] = {
        { "Gate", 50.0 }, { "Velocity", 20.0 }, { "Repeats", 2.0 }, { "Pitch (semitones)", 5.0 },
        { "Octave", -1.0 }, { "Swing", 30.0 }, { "Root (MIDI)", 60.0 }, { "Steps", 13.0 },
    };
    for (const auto& c : changes)
    {
        SCOPED_TRACE (c.slider);
        auto& slider = child<juce::Slider> (c.slider);
        // Restoring the old value must bring the library entry back, which shows that the match is
        // made on the pattern's values and not on whether it was ever edited.
        const double before = slider.getValue();
        slider.setValue (c.changed, juce::sendNotificationSync);
        panel->refresh();
        EXPECT_EQ (library.getSelectedId(), 0);
        // The "Custom" text is a placeholder that the box paints; getText() stays empty while no
        // item is selected.
        EXPECT_EQ (library.getText(), "") << "nothing selected: the box shows \"Custom\"";
        slider.setValue (before, juce::sendNotificationSync);
        panel->refresh();
        EXPECT_EQ (library.getSelectedId(), 8);
    }

    // A cell drag counts too.
    drag (cell (0), { 0.0f, -10.0f });
    EXPECT_EQ (library.getSelectedId(), 0);
    drag (cell (0), { 0.0f, 10.0f });
    EXPECT_EQ (library.getSelectedId(), 8);
}

TEST_F (SequencePanelTest, EditModeCapturesAHostKeyForTheSelectedStepUntilTurnedOff)
{
    auto& toggle = child<juce::Button> ("Edit mode");
    click (cell (1)); // a rest in the default pattern
    click (toggle);
    ASSERT_TRUE (panel->isEditModeOn());
    EXPECT_EQ (toggle.getButtonText(), "Edit mode: On");
    EXPECT_TRUE (toggle.getToggleState());
    EXPECT_EQ (sequence.getEditStep(), 1);
    EXPECT_EQ (panel->getStatusLine(), "Play a key for step 2");

    // Root 45: a key 30 semitones up sets octave 2 and pitch 6 and gives the rest the velocity played.
    playHostKey (75, 88);
    // Rendering the block only captures the key. The step is written later by a timer on the
    // message thread, so the test runs the message loop until that has happened.
    EXPECT_TRUE (MessagePump::until ([&] { return sequence.getStep (1).octave == 2; })) << "the edit-mode timer applies the key";
    EXPECT_EQ (sequence.getStep (1).pitch, 6);
    EXPECT_EQ (sequence.getStep (1).velocity, 88);
    EXPECT_EQ (cell (1).getShown().note, 75) << "and the panel shows it";

    // Selecting another step moves capture there.
    click (cell (2));
    EXPECT_EQ (sequence.getEditStep(), 2);
    // 52 is 7 above the root of 45. The step already sounds, so the played velocity of 50 is
    // ignored.
    playHostKey (52, 50);
    EXPECT_TRUE (MessagePump::until ([&] { return sequence.getStep (2).pitch == 7; }));
    EXPECT_EQ (sequence.getStep (2).velocity, 94) << "a sounding step keeps its velocity";
    EXPECT_EQ (sequence.getStep (1).pitch, 6);

    click (toggle);
    EXPECT_FALSE (panel->isEditModeOn());
    EXPECT_EQ (toggle.getButtonText(), "Edit mode: Off");
    EXPECT_EQ (sequence.getEditStep(), -1) << "capture stops at once";
    const auto before = snapshot();
    playHostKey (60, 100);
    // Gives a timer that was still running the time to apply the key, so that the unchanged
    // snapshot is evidence and not just an early look.
    MessagePump::runFor (100);
    panel->refresh();
    EXPECT_EQ (snapshot(), before);
    EXPECT_EQ (panel->getStatusLine(), "Drag vertically for velocity. Double-click for rest or note.");
}

TEST_F (SequencePanelTest, TurningEditModeOffAppliesAKeyAlreadyCaptured)
{
    click (cell (3));
    click (child<juce::Button> ("Edit mode"));
    // Called directly, with no message loop running, so the key is still waiting when edit mode is
    // switched off. Switching off has to apply it before capture ends, or the note would be lost.
    sequence.captureKey (45 - 20, 70); // audio thread's side, before any timer tick
    click (child<juce::Button> ("Edit mode"));
    // Key 25 lies 20 below the root of 45. The whole distance goes into the pitch and the octave
    // stays 0.
    EXPECT_EQ (sequence.getStep (3).pitch, -20);
    EXPECT_EQ (sequence.getStep (3).octave, 0);
}

TEST_F (SequencePanelTest, HidingEndsADragAndEditMode)
{
    auto& target = cell (4);
    GestureCounter counter (parameter (velocityId (4)));
    click (child<juce::Button> ("Edit mode"));
    const auto from = centreOf (target);
    target.mouseDown (event (target, from, from, 1, false));
    for (int dy = 1; dy <= 6; ++dy)
        target.mouseDrag (event (target, from.translated (0.0f, (float) -dy), from, 1, true));
    ASSERT_EQ (counter.begins, 1);
    ASSERT_TRUE (target.isDragging());

    // The button is still down at this point. The visibility change has to close the drag's
    // gesture and stop key capture, as no release has come yet.
    panel->setVisible (false);
    EXPECT_EQ (counter.ends, 1) << "the gesture does not outlive the page";
    EXPECT_FALSE (target.isDragging());
    EXPECT_FALSE (panel->isEditModeOn());
    EXPECT_EQ (sequence.getEditStep(), -1);
    EXPECT_EQ (child<juce::Button> ("Edit mode").getButtonText(), "Edit mode: Off");

    // The rest of that press changes nothing and opens no second gesture.
    const int velocity = sequence.getStep (4).velocity;
    target.mouseDrag (event (target, from.translated (0.0f, -20.0f), from, 1, true));
    target.mouseUp (event (target, from.translated (0.0f, -20.0f), from, 1, true));
    EXPECT_EQ (sequence.getStep (4).velocity, velocity);
    EXPECT_EQ (counter.begins, 1);
    EXPECT_EQ (counter.ends, 1);
}

TEST_F (SequencePanelTest, DestroyingThePanelEndsCaptureAndOpenGestures)
{
    GestureCounter counter (parameter (velocityId (4)));
    auto& target = cell (4);
    const auto from = centreOf (target);
    target.mouseDown (event (target, from, from, 1, false));
    // A single jump of 8 units is enough to pass the threshold of 3 and open the gesture. No
    // release follows.
    target.mouseDrag (event (target, from.translated (0.0f, -8.0f), from, 1, true));
    click (cell (1));
    click (child<juce::Button> ("Edit mode"));
    sequence.captureKey (52, 70);

    // The cell reference is dangling from here on, so the checks use only the counter and the
    // sequence, which outlive the panel.
    panel.reset();
    EXPECT_EQ (counter.begins, 1);
    EXPECT_EQ (counter.ends, 1);
    EXPECT_EQ (sequence.getEditStep(), -1) << "keys played after the editor closed no longer change a step";
    // 52 - 45 = 7. The destructor must apply a waiting key before it stops the capture.
    EXPECT_EQ (sequence.getStep (1).pitch, 7) << "the key captured before was applied";
}

TEST_F (SequencePanelTest, StepsBeyondTheLengthDrawInactiveWithoutBarOrDots)
{
    // Step 11 sounding with three hits.
    ASSERT_TRUE (sequence.setParameter (velocityId (10), 127.0f));
    ASSERT_TRUE (sequence.setParameter (tessary::stepParameterId (10, StepField::repeats), 3.0f));
    panel->refresh();
    auto& target = cell (10);

    auto tealPixels = [&target] (int y) {
        // Rendered at scale 1, so a pixel row is the same as a y position in the cell.
        const auto image = target.createComponentSnapshot (target.getLocalBounds(), false, 1.0f);
        int count = 0;
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const auto p = image.getPixelAt (x, y);
            // Takes in bright teal only: strong green and blue with less red. Darker or greyer
            // pixels, such as background and text edges, are meant to fall outside these limits.
            if (p.getGreen() > 170 && p.getBlue() > 160 && p.getRed() < 160)
                ++count;
        }
        return count;
    };
    // For a cell 41 units high this is row 36, near the bottom edge where the velocity bar is
    // drawn. The repeat dots sit at the top, in row 8.
    const int barRow = target.getHeight() - 5;
    const int dotRow = 8;
    EXPECT_TRUE (target.getShown().active);
    EXPECT_GT (tealPixels (barRow), 30) << "a full velocity bar";
    EXPECT_GE (tealPixels (dotRow), 3) << "three repeat dots";

    // With a length of 10, index 10 is the first step outside the pattern. It keeps its velocity
    // and repeats, so an empty bar and missing dots come from the length alone.
    child<juce::Slider> ("Steps").setValue (10.0, juce::sendNotificationSync);
    panel->refresh();
    for (int i = 0; i < tessary::numSequencerSteps; ++i)
        EXPECT_EQ (cell (i).getShown().active, i < 10) << i;
    EXPECT_EQ (tealPixels (barRow), 0);
    EXPECT_EQ (tealPixels (dotRow), 0);
}

TEST_F (SequencePanelTest, CellsShowNoteNamesRestsAndThePlayingStep)
{
    // Root 45 (A2); step 5 pitch 7 is E3, step 11 pitch 12 is A3, step 15 pitch 3 is C4.
    EXPECT_EQ (cell (4).getShown().note, 52);
    EXPECT_EQ (cell (10).getShown().note, 57);
    EXPECT_EQ (cell (14).getShown().note, 48);
    ASSERT_TRUE (sequence.setParameter ("seqRoot", 120.0f));
    // 120 + 7 already reaches 127, so an octave above 0 goes past the top of the MIDI range and
    // has to be clamped.
    ASSERT_TRUE (sequence.setParameter (tessary::stepParameterId (4, StepField::octave), 9.0f));
    panel->refresh();
    EXPECT_EQ (cell (4).getShown().note, 127) << "clamped";

    // The internal clock plays step 1 in the first block.
    ASSERT_TRUE (sequence.setParameter ("seqClock", (float) tessary::clockInternal));
    // The playing step becomes known when a block is rendered, and the cell takes it over at
    // refresh(). Both are needed after starting and again after stopping.
    host.block (64);
    panel->refresh();
    EXPECT_TRUE (cell (0).getShown().playing);
    EXPECT_FALSE (cell (1).getShown().playing);
    click (child<juce::Button> ("Pattern transport"));
    host.block (64);
    panel->refresh();
    EXPECT_FALSE (cell (0).getShown().playing);
}

TEST_F (SequencePanelTest, SavingAndOpeningGoThroughTheStatusLine)
{
    const auto folder = tessary::patternsFolder();
    ASSERT_TRUE (folder.createDirectory());

    // A key captured but not applied yet is part of what gets saved.
    click (cell (1));
    click (child<juce::Button> ("Edit mode"));
    // The key waits unapplied while the save begins. 50 - 45 = 5, so the file is right only if the
    // save applies the key first.
    sequence.captureKey (45 + 5, 77);
    panel->savePatternFile (folder.getChildFile ("Mine.txt"));
    // The extension asked for is replaced, not added to: "Mine.txt" is saved as "Mine.tsyseq". The
    // MIDI export below does the same and turns "Clip.tsyseq" into "Clip.mid".
    const auto saved = folder.getChildFile ("Mine.tsyseq");
    EXPECT_EQ (panel->getStatusLine(), "Mine.tsyseq");
    ASSERT_TRUE (saved.existsAsFile());
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1) << "no temporary file is left";
    EXPECT_EQ (sequence.getStep (1).pitch, 5);
    const auto values = snapshot();

    // Replaces the pattern so that opening the file has something to restore. Edit mode is still
    // on, so the cleared status line falls back to the key prompt and not to the usual hint.
    child<juce::ComboBox> ("Pattern library").setSelectedId (13, juce::sendNotificationSync);
    EXPECT_EQ (panel->getStatusLine(), "Play a key for step 2") << "loading a pattern clears the status";
    panel->openPatternFile (saved);
    EXPECT_EQ (panel->getStatusLine(), "Mine.tsyseq");
    EXPECT_EQ (snapshot(), values);
    EXPECT_EQ (child<juce::ComboBox> ("Pattern library").getSelectedId(), 0) << "refreshed: a custom pattern";
    EXPECT_EQ (cell (1).getShown().note, 50);

    panel->exportMidiFile (folder.getChildFile ("Clip.tsyseq"));
    const auto exported = folder.getChildFile ("Clip.mid");
    EXPECT_EQ (panel->getStatusLine(), "Clip.mid");
    juce::FileInputStream in (exported);
    juce::MidiFile midi;
    ASSERT_TRUE (in.openedOk() && midi.readFrom (in));
    // A positive time format counts ticks per quarter note.
    EXPECT_EQ (midi.getTimeFormat(), 960);
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 2);
}

TEST_F (SequencePanelTest, RefusedFilesChangeNothingAndSayWhy)
{
    // "Broken transmission", saved: reopening it changes nothing but the status line.
    const auto folder = tessary::patternsFolder();
    ASSERT_TRUE (folder.createDirectory());
    // Index 5 has id 6 in the library box, which is checked again after the refused files.
    sequence.loadFactoryPattern (5);
    panel->refresh();
    const auto good = folder.getChildFile ("Good.tsyseq");
    ASSERT_TRUE (sequence.writePatternFile (good));
    const auto valid = good.loadFileAsString();

    struct Case
    {
        const char* what;
        juce::String text;
    };
    // Each row spoils a valid file in one way. replace() returns the text unchanged when it finds
    // no match, so the quoted attributes must be spelled just as the writer spells them; otherwise
    // the row would hold a valid file and be accepted.
    const Case cases[] = {
        { "oversized", valid + juce::String::repeatedString (" ", (int) tessary::maxPatternFileBytes) },
        { "not XML", "<TessaryPattern version=" },
        { "another root", valid.replace ("TessaryPattern", "TessarySound") },
        { "length 40", valid.replace ("seqLength=\"16\"", "seqLength=\"40\"") },
        { "version 3", valid.replace ("version=\"2\"", "version=\"3\"") },
    };

    const auto before = snapshot();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto bad = folder.getChildFile (juce::String (c.what) + ".tsyseq");
        ASSERT_TRUE (bad.replaceWithText (c.text));
        // Opening the good file first puts its name in the status line, so the error text that
        // follows must come from this row and not from the one before.
        panel->openPatternFile (good);
        ASSERT_EQ (panel->getStatusLine(), "Good.tsyseq");
        panel->openPatternFile (bad);
        EXPECT_EQ (panel->getStatusLine(), "File could not be opened or saved");
        EXPECT_EQ (snapshot(), before);
    }
    panel->openPatternFile (good);
    panel->openPatternFile (folder.getChildFile ("missing.tsyseq"));
    EXPECT_EQ (panel->getStatusLine(), "File could not be opened or saved");
    EXPECT_EQ (child<juce::ComboBox> ("Pattern library").getSelectedId(), 6);

    // A failed save or export leaves what held the target's name as it was.
    const auto taken = folder.getChildFile ("Taken.tsyseq");
    // A folder that is not empty holds the target's name, so the file cannot be put in its place.
    // The file inside shows whether the failed write disturbed the folder.
    ASSERT_TRUE (taken.createDirectory() && taken.getChildFile ("inside").replaceWithText ("keep"));
    const auto takenMidi = folder.getChildFile ("Taken.mid");
    ASSERT_TRUE (takenMidi.createDirectory() && takenMidi.getChildFile ("inside").replaceWithText ("keep"));
    // Counts the entries directly inside the folder. A temporary file left behind by a failed
    // write would raise the number.
    const int filesBefore = folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories);
    panel->openPatternFile (good);
    panel->savePatternFile (taken);
    EXPECT_EQ (panel->getStatusLine(), "File could not be opened or saved");
    panel->openPatternFile (good);
    panel->exportMidiFile (takenMidi);
    EXPECT_EQ (panel->getStatusLine(), "File could not be opened or saved");
    EXPECT_EQ (taken.getChildFile ("inside").loadFileAsString(), "keep");
    EXPECT_EQ (takenMidi.getChildFile ("inside").loadFileAsString(), "keep");
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), filesBefore) << "no temporary file is left";

    const auto blocker = user.folder.getChildFile ("plain file");
    ASSERT_TRUE (blocker.replaceWithText ("x"));
    panel->openPatternFile (good);
    // The parent of this path is a plain file, so no folder can be made there and the save fails
    // before there is a place to write to.
    panel->savePatternFile (blocker.getChildFile ("p.tsyseq"));
    EXPECT_EQ (panel->getStatusLine(), "File could not be opened or saved");
}

TEST_F (SequencePanelTest, DragClipIsAValidMidiFileReusedWhileThePatternIsUnchanged)
{
    const auto first = panel->writeDragClip();
    ASSERT_TRUE (first.existsAsFile());
    EXPECT_EQ (first.getParentDirectory(), tessary::midiClipsFolder());
    // The name tells the two cases apart: an unchanged default pattern gives "Telemetry ", and a
    // changed one, further down, gives "Tessary Pattern ".
    EXPECT_TRUE (first.getFileName().startsWith ("Telemetry ")) << first.getFileName();
    EXPECT_TRUE (first.hasFileExtension ("mid"));
    {
        // The inner scope closes the stream before the next clip is asked for, so the file is not
        // held open while the panel works in the same folder.
        juce::FileInputStream in (first);
        juce::MidiFile midi;
        ASSERT_TRUE (in.openedOk() && midi.readFrom (in));
        ASSERT_EQ (midi.getNumTracks(), 1);
        int noteOns = 0;
        for (const auto* e : *midi.getTrack (0))
            noteOns += e->message.isNoteOn() ? 1 : 0;
        EXPECT_EQ (noteOns, 8) << "the eight sounding steps of the default pattern";
    }

    EXPECT_EQ (panel->writeDragClip(), first);
    // Getting the same path back could also mean that the file was written twice; a count of one
    // shows that no second file was added beside it.
    EXPECT_EQ (tessary::midiClipsFolder().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);

    // A captured key is applied first, so the clip is the pattern the panel shows.
    click (child<juce::Button> ("Edit mode"));
    sequence.captureKey (47, 90);
    const auto changed = panel->writeDragClip();
    ASSERT_TRUE (changed.existsAsFile());
    EXPECT_NE (changed, first);
    EXPECT_TRUE (changed.getFileName().startsWith ("Tessary Pattern ")) << changed.getFileName();
    // 47 - 45 = 2, written to step 1, which is still the selected step.
    EXPECT_EQ (sequence.getStep (0).pitch, 2);
    EXPECT_TRUE (first.existsAsFile());
}

TEST_F (SequencePanelTest, DragButtonWritesTheClipOncePerPressPastFiveUnits)
{
    juce::Component& button = child<SequencePanel::DragButton> ("Drag MIDI");
    const auto clips = tessary::midiClipsFolder();
    const auto from = centreOf (button);
    auto clipCount = [&clips] { return clips.getNumberOfChildFiles (juce::File::findFiles); };

    // 4.9 units truncate to 4: not yet a drag.
    button.mouseDown (event (button, from, from, 1, false));
    // The distance is the square root of 9 + 15.21, about 4.92, although the two offsets add up to
    // more than 5. It is taken as a straight line and cut to a whole number.
    button.mouseDrag (event (button, from.translated (3.0f, 3.9f), from, 1, true));
    button.mouseUp (event (button, from.translated (3.0f, 3.9f), from, 1, true));
    EXPECT_FALSE (clips.exists());
    EXPECT_EQ (panel->getStatusLine(), "Drag vertically for velocity. Double-click for rest or note.");

    button.mouseDown (event (button, from, from, 1, false));
    button.mouseDrag (event (button, from.translated (0.0f, 5.0f), from, 1, true));
    ASSERT_EQ (clipCount(), 1) << "the clip is written at the drag's start";
    // The panel is on no screen here, so the system drag cannot start and the panel says so.
    EXPECT_EQ (panel->getStatusLine(), "Could not start MIDI drag");

    // With the folder gone, another write during the same press would bring it back, so its
    // absence after the moves shows that no further clip was made.
    clips.deleteRecursively();
    for (int dx = 6; dx < 40; dx += 3)
        button.mouseDrag (event (button, from.translated ((float) dx, 5.0f), from, 1, true));
    button.mouseUp (event (button, from.translated (40.0f, 5.0f), from, 1, true));
    EXPECT_FALSE (clips.exists()) << "once per press";

    drag (button, { -6.0f, 0.0f });
    EXPECT_EQ (clipCount(), 1) << "a new press drags again";
}

TEST_F (SequencePanelTest, ARepaintOfManyAreasDrawsWhatAFullPaintDraws)
{
    // The editor 853 pixels wide: its canvas scale and centring, the panel's place on the canvas.
    const int width = 853, height = 574;
    // The canvas is 980 by 660 units. At this height it comes out about 852.3 pixels wide, so
    // centring it in 853 shifts it by about 0.35 pixel and edges fall between whole pixels.
    const float scale = (float) height / 660.0f;
    const auto canvas = juce::AffineTransform::scale (scale).translated (((float) width - 980.0f * scale) * 0.5f, 0.0f);
    const auto toWindow = juce::AffineTransform::translation (18.0f, 284.0f).followedBy (canvas);

    // Choosing a factory pattern: every cell repaints, and so does the window area the pattern
    // list covered under its box, here down to one pixel above the last cells' bottom edge. A path
    // clipped to this fills the edge table's last line, which JUCE then copies onto itself.
    juce::RectangleList<int> dirty;
    for (int i = 0; i < tessary::numSequencerSteps; ++i)
        dirty.add (cell (i).getBounds().transformedBy (toWindow));
    const auto box = child ("Pattern library").getBounds().transformedBy (toWindow);
    // Ends one pixel above the bottom of the cells added so far, so the clip region has a last
    // line that only the cells cover.
    dirty.add (juce::Rectangle<int>::leftTopRightBottom (box.getX(), box.getBottom(), box.getRight(),
                                                         dirty.getBounds().getBottom() - 1));

    // The panel's own drawing, as the editor's window paints it, over a black backdrop.
    auto paintThrough = [&] (const juce::RectangleList<int>& clip) {
        juce::Image image (juce::Image::ARGB, width, height, true);
        image.clear (image.getBounds(), juce::Colours::black);
        // The clip goes in when the renderer is built, so the full and the partial paint run the
        // same drawing code and differ only in this region.
        juce::LowLevelGraphicsSoftwareRenderer context (image, {}, clip);
        juce::Graphics g (context);
        g.addTransform (canvas);
        // The clip is given in canvas units and so must come before setOrigin, which moves the
        // zero point to the panel's corner.
        g.reduceClipRegion ({ 18, 284, 944, 248 });
        g.setOrigin ({ 18, 284 });
        // Calls the panel's own paint only; child components are not drawn into either image.
        panel->paint (g);
        return image;
    };
    const auto full = paintThrough (juce::RectangleList<int> ({ 0, 0, width, height }));
    const auto part = paintThrough (dirty);

    int differing = 0;
    // Only pixels inside the dirty area are compared, since the partial image stays black
    // elsewhere.
    for (const auto& r : dirty)
        for (int y = r.getY(); y < r.getBottom(); ++y)
            for (int x = r.getX(); x < r.getRight(); ++x)
                differing += full.getPixelAt (x, y) != part.getPixelAt (x, y) ? 1 : 0;
    EXPECT_EQ (differing, 0);
}

} // namespace
