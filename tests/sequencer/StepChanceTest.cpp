#include "SequencerTestSupport.h"
#include "sequencer/PatternFile.h"

#include <functional>
#include <string>

namespace
{
using tessary::StepField;
using tessary::StepValues;

constexpr int sixteenth = 2;
constexpr StepValues rest { 0, 0, 60, 1, 0 };

// Tempo 120 at 48 kHz: a sixteenth is 6000 samples.
constexpr int samplesPerStep = 6000;

// A one-step-of-interest pattern played on the internal clock; returns, for each pass, how many
// hits step 2 (index 1) played.
struct ChancePlayer
{
    SequencerHarness h;
    juce::MidiBuffer out;

    ChancePlayer()
    {
        out.ensureSize (32768);
        h.set ("seqTempo", 120.0f);
        h.set ("seqRoot", 60.0f);
        h.setPattern (2, sixteenth, 0, { { 0, 100, 50, 1, 0 }, { 7, 90, 50, 3, 0 } });
        h.set ("seqClock", 1.0f);
    }

    std::vector<int> hitsPerPass (int passes)
    {
        std::vector<int> hits ((size_t) passes, 0);
        h.sequence.reset();
        for (juce::int64 elapsed = 0; elapsed < (juce::int64) passes * 2 * samplesPerStep; elapsed += 1000)
        {
            h.sequence.process (out, 1000, 48000.0, nullptr);
            for (const auto& e : eventsOf (out, elapsed))
                if (e.on && e.note == 67)
                    ++hits[(size_t) (e.sample / (2 * samplesPerStep))];
        }
        return hits;
    }
};

TEST (StepChance, DecisionsFollowTheChanceAndDependOnlyOnTheirInputs)
{
    for (const int chance : { 1, 10, 50, 90 })
    {
        int played = 0;
        for (int pass = 0; pass < 1000; ++pass)
        {
            const bool plays = tessary::stepPlays (pass * 16 + 5, 5, chance, 77);
            EXPECT_EQ (plays, tessary::stepPlays (pass * 16 + 5, 5, chance, 77));
            played += plays ? 1 : 0;
        }
        EXPECT_GE (played, chance * 10 - 100) << chance;
        EXPECT_LE (played, chance * 10 + 100) << chance;
    }

    int differs = 0;
    for (int pass = 0; pass < 1000; ++pass)
    {
        EXPECT_TRUE (tessary::stepPlays (pass, pass % 32, 100, (uint32_t) pass)) << "100 always plays";
        differs += tessary::stepPlays (pass, 0, 50, 1) != tessary::stepPlays (pass, 0, 50, 2) ? 1 : 0;
    }
    EXPECT_GT (differs, 300) << "the seed changes the decisions";
}

TEST (StepChance, HalfChanceStepPlaysAllItsRepeatsOnAboutHalfThePasses)
{
    ChancePlayer p;
    p.h.set ("step2chance", 50.0f);
    const auto first = p.hitsPerPass (1000);

    int played = 0;
    for (int hits : first)
    {
        EXPECT_TRUE (hits == 0 || hits == 3) << hits << " of 3 repeats";
        played += hits == 3 ? 1 : 0;
    }
    EXPECT_GE (played, 400);
    EXPECT_LE (played, 600);

    EXPECT_EQ (p.hitsPerPass (1000), first) << "a second render decides the same way";
}

TEST (StepChance, DecisionsSurviveASaveAndReloadAndFollowTheSeed)
{
    ChancePlayer p;
    p.h.set ("step2chance", 30.0f);
    p.h.sequence.setChanceSeed (123456);
    const auto before = p.hitsPerPass (300);

    juce::MemoryBlock state;
    p.h.processor.getStateInformation (state);

    ChancePlayer q;
    q.h.processor.setStateInformation (state.getData(), (int) state.getSize());
    EXPECT_EQ (q.h.sequence.getChanceSeed(), 123456u);
    EXPECT_EQ (q.h.raw ("step2chance"), 30.0f);
    EXPECT_EQ (q.hitsPerPass (300), before);

    q.h.sequence.setChanceSeed (654321);
    EXPECT_NE (q.hitsPerPass (300), before);
}

TEST (StepChance, ChanceOfOneHundredPlaysEveryPass)
{
    ChancePlayer p;
    for (int hits : p.hitsPerPass (200))
        ASSERT_EQ (hits, 3);
}

// States of the plug-in and the seed they carry.
struct ChanceState : testing::Test
{
    TessaryProcessor processor;

    juce::ValueTree saved() { return processor.makeStateTree(); }
};

TEST_F (ChanceState, StateWithoutChancesOrSeedPlaysEveryStep)
{
    processor.getSequence().setParameter ("step4chance", 20.0f);
    processor.getSequence().setChanceSeed (99);
    auto tree = saved();

    auto old = tree.createCopy();
    old.removeProperty ("chanceSeed", nullptr);
    for (int s = 1; s <= 32; ++s)
        old.removeChild (old.getChildWithProperty ("id", "step" + juce::String (s) + "chance"), nullptr);

    ASSERT_TRUE (processor.restoreStateTree (old, true, {}));
    EXPECT_EQ (processor.getParameters().getRawParameterValue ("step4chance")->load(), 100.0f);
    EXPECT_EQ (processor.getSequence().getChanceSeed(), 0u);
}

TEST_F (ChanceState, MalformedSeedsAndChancesRefuseTheState)
{
    processor.getSequence().setParameter ("step4chance", 20.0f);
    processor.getSequence().setChanceSeed (99);
    const auto good = saved();

    const std::function<void (juce::ValueTree&)> edits[] = {
        [] (auto& t) { t.setProperty ("chanceSeed", "12abc", nullptr); },
        [] (auto& t) { t.setProperty ("chanceSeed", "-1", nullptr); },
        [] (auto& t) { t.setProperty ("chanceSeed", "2.5", nullptr); },
        [] (auto& t) { t.setProperty ("chanceSeed", "4294967295", nullptr); },
        [] (auto& t) { t.getChildWithProperty ("id", "step9chance").setProperty ("value", 0, nullptr); },
        [] (auto& t) { t.getChildWithProperty ("id", "step9chance").setProperty ("value", 101, nullptr); },
        [] (auto& t) { t.getChildWithProperty ("id", "step9chance").setProperty ("value", 12.5, nullptr); },
    };

    TessaryProcessor other;
    other.getSequence().setChanceSeed (5);
    for (size_t i = 0; i < std::size (edits); ++i)
    {
        auto bad = good.createCopy();
        edits[i] (bad);
        EXPECT_FALSE (other.restoreStateTree (bad, true, {})) << i;
        EXPECT_EQ (other.getSequence().getChanceSeed(), 5u) << i;
        EXPECT_EQ (other.getParameters().getRawParameterValue ("step4chance")->load(), 100.0f) << i;
    }

    ASSERT_TRUE (other.restoreStateTree (good, true, {}));
    EXPECT_EQ (other.getSequence().getChanceSeed(), 99u);
}

TEST_F (ChanceState, SoundsCarryChancesButNotTheSessionSeed)
{
    processor.getSequence().setParameter ("step4chance", 20.0f);
    processor.getSequence().setChanceSeed (99);
    const auto tree = saved();

    TessaryProcessor other;
    other.getSequence().setChanceSeed (5);
    ASSERT_TRUE (other.restoreStateTree (tree, false, "A sound"));
    EXPECT_EQ (other.getSequence().getChanceSeed(), 5u);
    EXPECT_EQ (other.getParameters().getRawParameterValue ("step4chance")->load(), 20.0f);
}

TEST (StepChanceParameters, ComeAfterEveryOtherParameterWithTheirNamesAndRange)
{
    TessaryProcessor processor;
    const auto& params = processor.juce::AudioProcessor::getParameters();
    ASSERT_EQ (params.size(), 282);
    auto* orbit = dynamic_cast<juce::AudioProcessorParameterWithID*> (params[249]);
    ASSERT_NE (orbit, nullptr);
    EXPECT_EQ (orbit->getParameterID(), "orbitDepth");
    for (int s = 0; s < 32; ++s)
    {
        auto* p = dynamic_cast<juce::RangedAudioParameter*> (params[250 + s]);
        ASSERT_NE (p, nullptr);
        EXPECT_EQ (p->getParameterID(), "step" + juce::String (s + 1) + "chance");
        EXPECT_EQ (p->getName (64), "Step " + juce::String (s + 1) + " chance");
        EXPECT_EQ (p->getNormalisableRange().start, 1.0f);
        EXPECT_EQ (p->getNormalisableRange().end, 100.0f);
        EXPECT_EQ (p->convertFrom0to1 (p->getDefaultValue()), 100.0f);
    }
}

using ChancePatternFiles = PatternFileFixture;

TEST_F (ChancePatternFiles, ChancesRoundTripInVersionThree)
{
    h.sequence.loadFactoryPattern (3);
    h.set ("step1chance", 1.0f);
    h.set ("step17chance", 55.0f);
    h.set ("step32chance", 99.0f);
    const auto saved = h.snapshot();
    ASSERT_TRUE (h.sequence.writePatternFile (file));

    const auto root = juce::parseXML (file);
    ASSERT_NE (root, nullptr);
    EXPECT_EQ (root->getStringAttribute ("version"), "3");
    EXPECT_EQ (root->getChildElement (0)->getStringAttribute ("chance"), "1");
    EXPECT_EQ (root->getChildElement (1)->getStringAttribute ("chance"), "100");

    h.sequence.loadFactoryPattern (0);
    EXPECT_EQ (h.raw ("step17chance"), 100.0f) << "factory patterns play every step";
    ASSERT_TRUE (h.sequence.readPatternFile (file));
    EXPECT_EQ (h.snapshot(), saved);
}

TEST_F (ChancePatternFiles, PatternsThatAlwaysPlayAreWrittenAsVersionTwoAndReadWithFullChance)
{
    h.sequence.loadFactoryPattern (3);
    ASSERT_TRUE (h.sequence.writePatternFile (file));
    const auto root = juce::parseXML (file);
    ASSERT_NE (root, nullptr);
    EXPECT_EQ (root->getStringAttribute ("version"), "2");
    for (auto* step : root->getChildIterator())
        EXPECT_FALSE (step->hasAttribute ("chance"));

    h.set ("step5chance", 40.0f);
    ASSERT_TRUE (h.sequence.readPatternFile (file));
    EXPECT_EQ (h.raw ("step5chance"), 100.0f);
}

TEST_F (ChancePatternFiles, BadChancesAreRefusedAndChangeNothing)
{
    h.sequence.loadFactoryPattern (3);
    h.set ("step2chance", 60.0f);
    ASSERT_TRUE (h.sequence.writePatternFile (file));
    const auto good = juce::parseXML (file);
    ASSERT_NE (good, nullptr);

    h.sequence.loadFactoryPattern (5);
    h.set ("step7chance", 25.0f);
    const auto before = h.snapshot();

    for (const char* value : { "0", "101", "12.5", "", "abc", "1e400" })
    {
        auto doc = std::make_unique<juce::XmlElement> (*good);
        doc->getChildElement (6)->setAttribute ("chance", value);
        write (doc->toString());
        EXPECT_FALSE (h.sequence.readPatternFile (file)) << value;
        EXPECT_EQ (h.snapshot(), before) << value;
    }

    auto missing = std::make_unique<juce::XmlElement> (*good);
    missing->getChildElement (6)->removeAttribute ("chance");
    write (missing->toString());
    EXPECT_FALSE (h.sequence.readPatternFile (file)) << "version 3 needs every chance";

    auto future = std::make_unique<juce::XmlElement> (*good);
    future->setAttribute ("version", 4);
    write (future->toString());
    EXPECT_FALSE (h.sequence.readPatternFile (file));
    EXPECT_EQ (h.snapshot(), before);
}

TEST (StepChanceClip, ExportWritesTheDecisionsOfThePassFromPositionZero)
{
    TemporaryUserFolder user;
    SequencerHarness h;
    h.set ("seqTempo", 120.0f);
    h.set ("seqRoot", 60.0f);
    // 32 single hits, each at chance 50.
    h.set ("seqLength", 32.0f);
    h.set ("seqDivision", (float) sixteenth);
    h.set ("seqSwing", 0.0f);
    for (int s = 0; s < 32; ++s)
        h.setStep (s, { 0, 100, 50, 1, 0, 50 });
    h.sequence.setChanceSeed (42);

    const auto midi = h.sequence.createMidiFile();
    const auto* track = midi.getTrack (0);
    ASSERT_NE (track, nullptr);
    std::vector<int> onTicks;
    for (const auto* e : *track)
        if (e->message.isNoteOn())
            onTicks.push_back ((int) e->message.getTimeStamp());

    std::vector<int> expected;
    for (int s = 0; s < 32; ++s)
        if (tessary::stepPlays (s, s, 50, 42))
            expected.push_back (s * 240);
    EXPECT_EQ (onTicks, expected);
    EXPECT_GT (expected.size(), 5u);
    EXPECT_LT (expected.size(), 27u);
}
} // namespace
