#include "SequencerTestSupport.h"

#include <clocale>
#include <limits>
#include <string>

namespace
{
using tessary::StepField;
using tessary::StepValues;
using tessary::stepParameterId;

const tessary::FactoryPatternTable& patterns() { return tessary::factoryPatterns(); }

std::string describe (const StepValues& s)
{
    return std::to_string (s.pitch) + "/" + std::to_string (s.velocity) + "/" + std::to_string (s.gate) + "/"
         + std::to_string (s.repeats) + " oct " + std::to_string (s.octave);
}

void expectHoldsPattern (SequencerHarness& h, int index)
{
    const auto& record = patterns()[(size_t) index];
    SCOPED_TRACE (record.name);
    EXPECT_EQ (h.raw ("seqLength"), (float) record.length);
    EXPECT_EQ (h.raw ("seqDivision"), (float) record.division);
    EXPECT_EQ (h.raw ("seqRoot"), (float) record.root);
    EXPECT_EQ (h.raw ("seqSwing"), (float) record.swing);
    for (int s = 0; s < tessary::numSequencerSteps; ++s)
        EXPECT_EQ (describe (h.sequence.getStep (s)), describe (record.steps[(size_t) s])) << "step " << s + 1;
}

TEST (SequenceModel, FreshProcessorHoldsPatternZeroWithTheClockOff)
{
    SequencerHarness h;
    expectHoldsPattern (h, 0);
    EXPECT_EQ (h.raw ("seqClock"), 0.0f);
    EXPECT_EQ (h.raw ("seqTempo"), 96.0f);
    EXPECT_EQ (h.sequence.findMatchingFactoryPattern(), 0);
    EXPECT_EQ (h.sequence.getCurrentStep(), -1);
    EXPECT_EQ (h.sequence.getEditStep(), -1);
    EXPECT_EQ (h.sequence.getHostTempo(), 96.0);
}

TEST (SequenceModel, ParametersFollowTheLayoutInHostOrder)
{
    SequencerHarness h;
    const auto& all = h.processor.getParameters().processor.getParameters();
    int first = -1;
    for (int i = 0; i < all.size(); ++i)
        if (auto* p = dynamic_cast<juce::AudioProcessorParameterWithID*> (all[i]); p != nullptr && p->paramID == "seqClock")
            first = i;
    ASSERT_GE (first, 0);

    juce::StringArray ids, names;
    for (int i = first; i < first + 6 + 160; ++i)
    {
        auto* p = dynamic_cast<juce::RangedAudioParameter*> (all[i]);
        ASSERT_NE (p, nullptr);
        ids.add (p->paramID);
        names.add (p->getName (64));
        EXPECT_EQ (p->getVersionHint(), 1) << p->paramID;
        EXPECT_TRUE (p->getLabel().isEmpty()) << p->paramID;
    }
    EXPECT_EQ (juce::StringArray (ids.begin(), 6),
               (juce::StringArray { "seqClock", "seqTempo", "seqDivision", "seqLength", "seqRoot", "seqSwing" }));
    EXPECT_EQ (ids[6], "step1pitch");
    EXPECT_EQ (ids[9], "step1repeats");
    EXPECT_EQ (ids[10], "step2pitch");
    EXPECT_EQ (ids[6 + 127], "step32repeats");
    EXPECT_EQ (ids[6 + 128], "step1octave");
    EXPECT_EQ (ids[6 + 159], "step32octave");
    EXPECT_EQ (names[0], "Sequence clock");
    EXPECT_EQ (names[1], "Internal tempo");
    EXPECT_EQ (names[2], "Step division");
    EXPECT_EQ (names[5], "Pattern swing");
    EXPECT_EQ (names[7], "Step 1 velocity");
    EXPECT_EQ (names[6 + 159], "Step 32 octave");

    auto range = [&h] (const char* id) { return h.processor.getParameters().getParameter (id)->getNormalisableRange(); };
    EXPECT_EQ (range ("seqTempo").start, 30.0f);
    EXPECT_EQ (range ("seqTempo").end, 240.0f);
    EXPECT_FLOAT_EQ (range ("seqTempo").interval, 0.1f);
    EXPECT_EQ (range ("step9pitch").start, -24.0f);
    EXPECT_EQ (range ("step9gate").start, 5.0f);
    EXPECT_EQ (range ("step9gate").end, 99.0f);
    EXPECT_EQ (range ("step9repeats").end, 4.0f);
    EXPECT_EQ (range ("step9octave").start, -9.0f);
    EXPECT_EQ (h.processor.getParameters().getParameter ("seqDivision")->getText (1.0f, 32), "Dotted 1/16");
}

TEST (SequenceModel, EveryLoadedPatternIsRecognisedAgain)
{
    SequencerHarness h;
    for (int i = (int) patterns().size(); --i >= 0;)
    {
        h.sequence.loadFactoryPattern (i);
        expectHoldsPattern (h, i);
        EXPECT_EQ (h.sequence.findMatchingFactoryPattern(), i);
    }
}

TEST (SequenceModel, IndexOutsideTheTableChangesNothing)
{
    SequencerHarness h;
    h.sequence.loadFactoryPattern (5);
    h.sequence.setEditStep (3);
    h.sequence.captureKey (62, 90);
    const auto before = h.snapshot();

    for (int index : { 30, -1, 1000, std::numeric_limits<int>::min() })
    {
        h.sequence.loadFactoryPattern (index);
        EXPECT_EQ (h.snapshot(), before) << index;
    }
    h.sequence.applyCapturedKeys();
    EXPECT_EQ (h.sequence.getStep (3).pitch, 62 - 50) << "the captured key was not cleared";
}

TEST (SequenceModel, MatchingSeesPitchAndOctaveOnlyThroughTheirSum)
{
    SequencerHarness h;
    h.set ("step5pitch", -5.0f); // pattern 0 has 7
    h.set ("step5octave", 1.0f);
    EXPECT_EQ (h.sequence.findMatchingFactoryPattern(), 0);

    h.set ("step20gate", 61.0f); // beyond the length, still compared
    EXPECT_EQ (h.sequence.findMatchingFactoryPattern(), -1);
    h.set ("step20gate", 60.0f);
    h.set ("seqClock", 1.0f);
    h.set ("seqTempo", 150.0f);
    EXPECT_EQ (h.sequence.findMatchingFactoryPattern(), 0) << "clock and tempo are not part of a pattern";
}

TEST (SequenceModel, CapturedKeysSetPitchOctaveAndVelocityOfARest)
{
    struct Case
    {
        int root, note, velocityBefore, played;
        StepValues expected; // pitch, velocity, gate, repeats, octave
    };
    const Case cases[] = {
        { 45, 75, 0, 77, { 6, 77, 42, 1, 2 } },    // 30 above: 2.5 octaves rounds to the even 2
        { 45, 25, 0, 50, { -20, 50, 42, 1, 0 } },  // within two octaves: pitch only
        { 0, 127, 0, 90, { 19, 90, 42, 1, 9 } },   // 127 above: octave limited to 9
        { 60, 102, 0, 33, { -6, 33, 42, 1, 4 } },  // 42 above: 3.5 rounds to 4
        { 60, 30, 0, 40, { -6, 40, 42, 1, -2 } },  // 30 below: -2.5 rounds to -2
        { 45, 50, 64, 100, { 5, 64, 42, 1, 0 } },  // a sounding step keeps its velocity
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("root " + std::to_string (c.root) + " note " + std::to_string (c.note));
        SequencerHarness h;
        h.set ("seqRoot", (float) c.root);
        h.set ("step2velocity", (float) c.velocityBefore); // pattern 0 step 2: gate 42
        h.sequence.setEditStep (1);
        h.sequence.captureKey (c.note, c.played);
        h.sequence.applyCapturedKeys();
        EXPECT_EQ (describe (h.sequence.getStep (1)), describe (c.expected));
    }
}

TEST (SequenceModel, SecondKeyOnAStepWinsAndEachKeyAppliesOnce)
{
    SequencerHarness h;
    h.sequence.setEditStep (0);
    h.sequence.captureKey (50, 100);
    h.sequence.captureKey (52, 100);
    h.sequence.applyCapturedKeys();
    EXPECT_EQ (h.sequence.getStep (0).pitch, 7);

    h.set ("step1pitch", 0.0f);
    h.sequence.applyCapturedKeys();
    EXPECT_EQ (h.sequence.getStep (0).pitch, 0) << "the slot was emptied by the first apply";
}

TEST (SequenceModel, KeyCaptureOffOrOutOfRangeCapturesNothing)
{
    SequencerHarness h;
    const auto before = h.snapshot();
    for (int editStep : { -1, 32, 1000, std::numeric_limits<int>::min() })
    {
        h.sequence.setEditStep (editStep);
        h.sequence.captureKey (60, 100);
        h.sequence.applyCapturedKeys();
        EXPECT_EQ (h.snapshot(), before) << editStep;
    }
}

TEST (SequenceModel, PendingKeysGoIntoASavedStateWithoutBeingConsumed)
{
    SequencerHarness h;
    h.sequence.setEditStep (1); // pattern 0 step 2 is a rest
    h.sequence.captureKey (45 + 30, 77);
    h.sequence.setEditStep (2); // step 3 sounds at 94
    h.sequence.captureKey (45 + 3, 20);

    const auto before = h.snapshot();
    auto state = h.processor.getParameters().copyState();
    h.sequence.writeCapturedKeysToState (state);
    auto value = [&state] (int step, StepField f) {
        return (double) state.getChildWithProperty ("id", stepParameterId (step, f)).getProperty ("value");
    };
    EXPECT_EQ (value (1, StepField::pitch), 6.0);
    EXPECT_EQ (value (1, StepField::octave), 2.0);
    EXPECT_EQ (value (1, StepField::velocity), 77.0);
    EXPECT_EQ (value (2, StepField::pitch), 3.0);
    EXPECT_EQ (value (2, StepField::velocity), 94.0);
    EXPECT_EQ (h.snapshot(), before) << "parameters are untouched";
    EXPECT_TRUE (h.sequence.isStoredStateValid (state));

    h.sequence.applyCapturedKeys();
    EXPECT_EQ (describe (h.sequence.getStep (1)), describe ({ 6, 77, 42, 1, 2 })) << "still pending for the editor";

    h.sequence.setEditStep (4);
    h.sequence.captureKey (80, 80);
    h.sequence.clearCapturedKeys();
    h.sequence.applyCapturedKeys();
    EXPECT_EQ (h.sequence.getStep (4).pitch, 7);
}

TEST (SequenceModel, StoredStateCheckTakesOnlyPlainNumbersWithinRange)
{
    struct Case
    {
        const char* id;
        const char* value;
        bool accepted;
    };
    const Case cases[] = {
        { "seqTempo", "12abc", false },   { "seqRoot", "", false },       { "seqSwing", "1e400", false },
        { "seqLength", "33", false },     { "step1pitch", "2.5", false }, { "seqTempo", "96.5", true },
        { "seqTempo", "29.99", false },   { "seqTempo", "240", true },     { "seqLength", "+5", true },
        { "step3gate", "1e1", true },     { "seqClock", "2", true },      { "seqClock", "3", false },
        { "seqDivision", "-0", true },    { "step32octave", "-9", true }, { "step32octave", "-10", false },
        { "seqRoot", " 45", false },      { "seqRoot", "0x2d", false },   { "seqRoot", "inf", false },
        { "seqRoot", "+-4", false },      { "seqRoot", "4-", false },     { "step7repeats", "1e-400", false },
        { "seqSwing", "1e-400", true },   { "seqTempo", "1.5e2", true },  { "seqTempo", ".", false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::string (c.id) + " = \"" + c.value + "\"");
        SequencerHarness h;
        auto state = h.processor.getParameters().copyState();
        ASSERT_TRUE (h.sequence.isStoredStateValid (state));
        state.getChildWithProperty ("id", c.id).setProperty ("value", c.value, nullptr);
        EXPECT_EQ (h.sequence.isStoredStateValid (state), c.accepted);
    }
}

TEST (SequenceModel, StoredStateCheckNeedsEveryChildOfAnIdToPass)
{
    SequencerHarness h;
    auto state = h.processor.getParameters().copyState();

    juce::ValueTree twin ("PARAM");
    twin.setProperty ("id", "step4velocity", nullptr);
    twin.setProperty ("value", 64, nullptr);
    state.appendChild (twin, nullptr);
    EXPECT_TRUE (h.sequence.isStoredStateValid (state));

    twin.setProperty ("value", 300, nullptr);
    EXPECT_FALSE (h.sequence.isStoredStateValid (state)) << "a second child with the same ID is checked too";

    state.removeChild (twin, nullptr);
    state.removeChild (state.getChildWithProperty ("id", "step17gate"), nullptr);
    EXPECT_FALSE (h.sequence.isStoredStateValid (state)) << "a missing value";
}

TEST (SequenceModel, StoredStateCheckIgnoresACommaDecimalLocale)
{
    const std::string previous = std::setlocale (LC_NUMERIC, nullptr);
    const char* found = nullptr;
    for (const char* name : { "de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "de_DE", "German" })
        if (std::setlocale (LC_NUMERIC, name) != nullptr)
        {
            found = name;
            break;
        }
    if (found == nullptr)
        GTEST_SKIP() << "no comma-decimal locale installed";

    SequencerHarness h;
    auto state = h.processor.getParameters().copyState();
    state.getChildWithProperty ("id", "seqTempo").setProperty ("value", "96.5", nullptr);
    const bool accepted = h.sequence.isStoredStateValid (state);
    std::setlocale (LC_NUMERIC, previous.c_str());
    EXPECT_TRUE (accepted) << found;
}

// Hosts group the changes of one edit by the gestures around them.
struct GestureLog : juce::AudioProcessorListener
{
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override { log.add ("set " + juce::String (index)); }
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override { log.add ("begin " + juce::String (index)); }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override { log.add ("end " + juce::String (index)); }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

    juce::StringArray log;
};

TEST (SequenceModel, PatternLoadSetsEveryValueInOrderEachInItsOwnGesture)
{
    SequencerHarness h;
    h.sequence.loadFactoryPattern (3);
    auto index = [&h] (const juce::String& id) {
        return h.processor.getParameters().getParameter (id)->getParameterIndex();
    };

    GestureLog gestures;
    h.processor.addListener (&gestures);
    h.sequence.loadFactoryPattern (7);
    h.processor.removeListener (&gestures);

    juce::StringArray expected;
    auto triple = [&] (const juce::String& id) {
        const auto i = juce::String (index (id));
        expected.addArray ({ "begin " + i, "set " + i, "end " + i });
    };
    for (const char* id : { "seqLength", "seqDivision", "seqRoot", "seqSwing" })
        triple (id);
    for (int s = 0; s < tessary::numSequencerSteps; ++s)
        for (int f = 0; f < tessary::numStepFields; ++f)
            triple (stepParameterId (s, static_cast<StepField> (f)));
    EXPECT_EQ (gestures.log, expected);
}
} // namespace
