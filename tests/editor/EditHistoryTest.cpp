/*
 * Drives the edit history from outside, through key presses, drags, buttons and boxes, and checks
 * the parameter values, sound names and step names that result. The history belongs to the
 * processor rather than to the window, so it can be read without an editor and outlives one. The
 * tests open the window first, record the state before an action, and compare against it after
 * undo and redo.
 */
#include "editor/EditorShellSupport.h"
#include "library/FactorySound.h"
#include "plugin/SoundParameterTable.h"

#include <functional>
#include <vector>

namespace
{
struct EditHistoryTest : EditorShellFixture
{
    // Hands the key straight to the editor, so no component needs the keyboard focus. The result
    // says whether the editor took the key, not whether a step was undone: it is true with an
    // empty history as well.
    bool press (int keyCode, int mods)
    {
        return editor->keyPressed (juce::KeyPress (keyCode, juce::ModifierKeys (mods), 0));
    }
    bool undoKey() { return press ('z', juce::ModifierKeys::commandModifier); }
    bool redoKey() { return press ('z', juce::ModifierKeys::commandModifier | juce::ModifierKeys::shiftModifier); }

    EditHistory& history() { return processor->getEditHistory(); }

    // Collects the normalised values in the processor's parameter order, so two results can be
    // compared with == as whole snapshots.
    std::vector<float> allValues() const
    {
        std::vector<float> values;
        for (auto* p : processor->juce::AudioProcessor::getParameters())
            values.push_back (p->getValue());
        return values;
    }

    // Needs an open window, because the pointer from find is dereferenced here. The reference ends
    // with the window, so ask again after close().
    Knob& cutoff() { return *find<Knob> ("cutoff"); }
};
} // namespace

TEST_F (EditHistoryTest, CtrlZUndoesADragAndCtrlShiftZOrCtrlYRedoItEachAsOneGesture)
{
    open();
    const float before = raw ("cutoff");
    drag (cutoff(), 60.0f);
    const float after = raw ("cutoff");
    // Without a real move, the comparisons after undo and redo would hold even if neither did
    // anything.
    ASSERT_NE (after, before);
    ASSERT_EQ (history().getNumSteps(), 1);
    EXPECT_EQ (history().getUndoName(), juce::String (soundParameterTable[SoundParam::cutoff].name) + " change");

    // Created after the drag, so the drag's own gesture is not in the counts.
    GestureCounter gestures (*processor);
    EXPECT_TRUE (undoKey());
    EXPECT_FLOAT_EQ (raw ("cutoff"), before);
    EXPECT_EQ (gestures.begins["cutoff"], 1);
    EXPECT_EQ (gestures.ends["cutoff"], 1);
    EXPECT_EQ (gestures.begins.size(), 1u); // nothing else moved

    gestures.reset();
    EXPECT_TRUE (redoKey());
    EXPECT_FLOAT_EQ (raw ("cutoff"), after);
    EXPECT_EQ (gestures.begins["cutoff"], 1);
    EXPECT_EQ (gestures.ends["cutoff"], 1);

    // Ctrl+Y redoes as well; undo and redo are no steps of their own.
    EXPECT_TRUE (undoKey());
    EXPECT_TRUE (press ('y', juce::ModifierKeys::commandModifier));
    EXPECT_FLOAT_EQ (raw ("cutoff"), after);
    EXPECT_EQ (history().getNumSteps(), 1);
    EXPECT_FALSE (history().canRedo());

    // Keys without the command modifier are not the history's.
    EXPECT_FALSE (press ('z', 0));
}

TEST_F (EditHistoryTest, EachWayOfChangingTheSoundIsOneStepThatUndoesCompletely)
{
    auto& editor = open();
    struct Case
    {
        const char* what;
        std::function<void()> act;
        const char* stepName;
    };
    // The cases share one editor and run in this order, each from the redone state of the one
    // before. Id 5 is factory index 4, so ">" goes on to index 5 and "<" comes back to 4.
    const Case cases[] = {
        { "menu", [&] { editor.openSoundById (5); }, "Load sound" },
        { ">", [&] { editor.nextFactorySound(); }, "Load sound" },
        { "<", [&] { editor.previousFactorySound(); }, "Load sound" },
        { "Inspire", [&] { clickNamed ("Inspire"); }, "Inspire" },
        { "Evolve", [&] { clickNamed ("Evolve"); }, "Evolve" },
    };
    for (const auto& c : cases)
    {
        const auto before = allValues();
        const auto soundBefore = processor->getCurrentSoundName();
        // Counted afresh for each case, because the closing redo leaves its step in the history:
        // the first case goes from 0 to 1, the second from 1 to 2.
        const int steps = history().getNumSteps();
        c.act();
        ASSERT_NE (allValues(), before) << c.what;
        EXPECT_EQ (history().getNumSteps(), steps + 1) << c.what;
        EXPECT_EQ (history().getUndoName(), c.stepName) << c.what;

        const auto after = allValues();
        const auto soundAfter = processor->getCurrentSoundName();
        EXPECT_TRUE (undoKey());
        // The vectors are compared without tolerance, so a restored value may not differ even by
        // rounding.
        EXPECT_EQ (allValues(), before) << c.what;
        EXPECT_EQ (processor->getCurrentSoundName(), soundBefore) << c.what;
        EXPECT_TRUE (redoKey());
        EXPECT_EQ (allValues(), after) << c.what;
        EXPECT_EQ (processor->getCurrentSoundName(), soundAfter) << c.what;
    }
}

TEST_F (EditHistoryTest, KeepsTheLastHundredSteps)
{
    open();
    auto& knob = cutoff();
    // values[0] is the starting value and values[i + 1] the value after press i.
    std::vector<float> values { raw ("cutoff") };
    for (int i = 0; i < 101; ++i)
    {
        // Up and down in turn: every press is a change, none runs into the end of the range.
        knob.keyPressed (juce::KeyPress (i % 2 == 0 ? juce::KeyPress::upKey : juce::KeyPress::downKey));
        values.push_back (raw ("cutoff"));
        ASSERT_NE (values.back(), values[values.size() - 2]);
    }
    // 101 steps went in and 100 are kept, so the oldest had to make room.
    EXPECT_EQ (history().getNumSteps(), EditHistory::capacity);
    int undone = 0;
    // undo() returns false once no step is left, which ends the loop. The value then is values[1]
    // and not values[0], since press 0 can no longer be taken back.
    while (history().undo())
        ++undone;
    EXPECT_EQ (undone, 100);
    EXPECT_FLOAT_EQ (raw ("cutoff"), values[1]); // the first step is gone
}

TEST_F (EditHistoryTest, HostChangesAreNoStepsAndAStateRestoreClearsTheHistory)
{
    open();
    drag (cutoff(), 60.0f);
    setPlain ("foundation", 80.0f); // automation: no gesture
    EXPECT_EQ (history().getNumSteps(), 1);

    // Undo takes back only what the step changed.
    EXPECT_TRUE (undoKey());
    // Putting back a full snapshot from before the drag would also have reset this 80.
    EXPECT_FLOAT_EQ (raw ("foundation"), 80.0f);
    // Makes the step undoable again, so that the restore below has something to clear.
    EXPECT_TRUE (redoKey());

    juce::MemoryBlock state;
    processor->getStateInformation (state);
    // This is the state saved a line earlier: the restore itself clears the history, even when it
    // brings no new values.
    processor->setStateInformation (state.getData(), (int) state.getSize());
    EXPECT_EQ (history().getNumSteps(), 0);
    EXPECT_FALSE (history().canUndo());
    EXPECT_FALSE (history().canRedo());
    EXPECT_TRUE (undoKey()); // the key is the history's, with nothing to undo
}

TEST_F (EditHistoryTest, SurvivesClosingAndReopeningTheWindow)
{
    open();
    const float before = raw ("cutoff");
    drag (cutoff(), 60.0f);
    // The drag was made in this window and is undone from the next one, which reaches the same
    // history through the processor.
    close();
    open();
    EXPECT_EQ (history().getNumSteps(), 1);
    EXPECT_TRUE (undoKey());
    EXPECT_FLOAT_EQ (raw ("cutoff"), before);
}

TEST_F (EditHistoryTest, TheInspireUndoButtonStillRestoresTheSoundBeforeIt)
{
    auto& editor = open();
    editor.openSoundById (3);
    const auto before = allValues();
    const auto name = processor->getCurrentSoundName();
    clickNamed ("Inspire");
    editor.tick();
    auto* undo = find<juce::Button> ("Undo");
    ASSERT_NE (undo, nullptr);
    EXPECT_TRUE (undo->isEnabled());
    // The button restores through the sound comparison and not by undoing a history step, which is
    // why its restore counts as a new step below.
    clickNamed ("Undo");
    EXPECT_EQ (allValues(), before);
    EXPECT_EQ (processor->getCurrentSoundName(), name);
    // As before, one restore is all the button holds.
    editor.tick();
    EXPECT_FALSE (processor->getSoundCompare().canUndo());

    // The button's restore is a step of the history too.
    EXPECT_EQ (history().getUndoName(), "Restore sound");
}

TEST_F (EditHistoryTest, PatternsAndChordBanksLoadAsOneStepEach)
{
    auto& editor = open();
    editor.setPage (3);
    auto* bank = find<juce::ComboBox> ("Chord bank");
    ASSERT_NE (bank, nullptr);
    auto* pattern = find<juce::ComboBox> ("Pattern library");
    struct Case
    {
        juce::ComboBox* box;
        int id;
        const char* stepName;
    };
    const Case cases[] = { { bank, 3, "Chord bank" }, { pattern, 2, "Load pattern" } };
    for (const auto& c : cases)
    {
        ASSERT_NE (c.box, nullptr) << c.stepName;
        const auto before = allValues();
        // The synchronous notification runs the box's handler before this call returns, so the new
        // values can be read at once.
        c.box->setSelectedId (c.id, juce::sendNotificationSync);
        ASSERT_NE (allValues(), before) << c.stepName;
        EXPECT_EQ (history().getUndoName(), c.stepName);
        // One undo takes all of it back: it was one step.
        EXPECT_TRUE (undoKey());
        EXPECT_EQ (allValues(), before) << c.stepName;
        EXPECT_EQ (history().getRedoName(), c.stepName);
    }
}

