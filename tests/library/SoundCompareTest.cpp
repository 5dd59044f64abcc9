#include "library/FactorySound.h"
#include "library/SoundCompare.h"
#include "library/SoundVariation.h"
#include "support/StateHelpers.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace
{
struct CompareFixture : testing::Test
{
    std::unique_ptr<TessaryProcessor> processor = std::make_unique<TessaryProcessor>();
    SoundCompare& compare = processor->getSoundCompare(); // one per instance, whatever window is open

    float raw (const char* id) { return processor->getParameters().getRawParameterValue (id)->load(); }
    void set (const char* id, float plain)
    {
        auto* p = processor->getParameters().getParameter (id);
        p->setValueNotifyingHost (p->convertTo0to1 (plain));
    }
    juce::MemoryBlock blob()
    {
        juce::MemoryBlock b;
        processor->getStateInformation (b);
        return b;
    }
};
} // namespace

TEST_F (CompareFixture, SlotsRecallTheSoundButKeepPatternChordsAndMaster)
{
    processor->applyFactorySound (24);
    compare.selectSlot (1); // B starts as a copy of A's sound
    EXPECT_EQ (processor->getCurrentFactoryIndex(), 24);
    EXPECT_TRUE (compare.isSlotFilled (0));
    EXPECT_FALSE (compare.isSlotFilled (1));
    EXPECT_EQ (compare.getCopyButtonText(), "B > A");

    processor->applyFactorySound (64);
    set ("seqRoot", 60.0f);
    set ("chordGap4", 1.5f);
    set ("master", -30.0f);
    compare.selectSlot (0);
    EXPECT_EQ (processor->getCurrentFactoryIndex(), 24);
    EXPECT_EQ (processor->getCurrentSoundName(), getFactorySounds()[24].name);
    EXPECT_NEAR (raw ("cutoff"), getFactorySounds()[24].values[SoundParam::cutoff], 0.01f);
    EXPECT_EQ (raw ("seqRoot"), 60.0f);
    EXPECT_NEAR (raw ("chordGap4"), 1.5f, 1e-6);
    EXPECT_EQ (raw ("master"), -30.0f);

    compare.selectSlot (1);
    EXPECT_EQ (processor->getCurrentFactoryIndex(), 64);
    EXPECT_EQ (compare.copyToOtherSlot(), "Sound B copied to A.");
    compare.selectSlot (1); // already active: nothing happens
    EXPECT_EQ (compare.getActiveSlot(), 1);
}

TEST_F (CompareFixture, SnapshotsAreCheckedAndTheEchoDivisionMustBeValid)
{
    set ("echoSync", 5.0f);
    for (int division : { 18, -1 })
    {
        auto tree = processor->makeStateTree();
        setParamValue (tree, "echoSync", division);
        juce::MemoryBlock b;
        juce::AudioProcessor::copyXmlToBinary (*tree.createXml(), b);
        EXPECT_TRUE (processor->applySoundSnapshot (b));
        EXPECT_EQ (raw ("echoSync"), 5.0f);
    }

    auto bad = processor->makeStateTree();
    setParamValue (bad, "cutoff", 50.0);
    juce::MemoryBlock b;
    juce::AudioProcessor::copyXmlToBinary (*bad.createXml(), b);
    const auto before = ProcessorStateSnapshot::of (*processor);
    EXPECT_FALSE (processor->applySoundSnapshot (b));
    EXPECT_FALSE (processor->applySoundSnapshot ({}));
    EXPECT_FALSE (processor->applySoundSnapshot (juce::MemoryBlock ("junk", 4)));
    EXPECT_TRUE (ProcessorStateSnapshot::of (*processor) == before);
}

TEST_F (CompareFixture, InspireNeverRepeatsTheCurrentSound)
{
    processor->applyFactorySound (5);
    std::set<int> seen;
    for (int i = 0; i < 400; ++i)
    {
        processor->applyFactorySound (5);
        processor->inspire();
        ASSERT_NE (processor->getCurrentFactoryIndex(), 5);
        seen.insert (processor->getCurrentFactoryIndex());
    }
    EXPECT_GT (seen.size(), 100u);

    processor->setCurrentSound ("User", -1, 0.0f);
    processor->inspire();
    EXPECT_GE (processor->getCurrentFactoryIndex(), 0);
}

TEST (Evolve, FoldsBackIntoTheUnitRange)
{
    EXPECT_FLOAT_EQ (foldIntoUnit (0.95f + 0.15f), 0.9f);
    EXPECT_FLOAT_EQ (foldIntoUnit (0.02f - 0.1f), 0.08f);
    EXPECT_FLOAT_EQ (foldIntoUnit (0.5f), 0.5f);
}

TEST_F (CompareFixture, EvolveFoldsIntoRangeAndMarksTheNameOnce)
{
    auto* spectrum = processor->getParameters().getParameter ("spectrum");
    const float master = raw ("master");
    for (int i = 0; i < 200; ++i)
    {
        processor->evolve();
        const float v = spectrum->getValue();
        ASSERT_GE (v, 0.0f);
        ASSERT_LE (v, 1.0f);
    }
    EXPECT_EQ (processor->getCurrentSoundName(), juce::String (getFactorySounds()[0].name) + " / Evolved");
    EXPECT_EQ (processor->getCurrentFactoryIndex(), -1);
    EXPECT_EQ (raw ("master"), master);
}

TEST_F (CompareFixture, UndoWorksOnceAndOnlyRightAfterInspireOrEvolve)
{
    EXPECT_FALSE (compare.canUndo());
    const auto before = blob();
    compare.evolve();
    ASSERT_TRUE (compare.canUndo());
    compare.undo();
    EXPECT_EQ (processor->getCurrentFactoryIndex(), 0);
    EXPECT_EQ (processor->getCurrentSoundName(), getFactorySounds()[0].name);
    EXPECT_FALSE (compare.canUndo());
    const auto afterUndo = ProcessorStateSnapshot::of (*processor);
    compare.undo();
    EXPECT_TRUE (ProcessorStateSnapshot::of (*processor) == afterUndo);

    compare.inspire();
    processor->applyFactorySound (7); // another change of sound disables Undo
    EXPECT_FALSE (compare.canUndo());
}

TEST_F (CompareFixture, TheInstanceKeepsOneCompareWhoseSlotsStayOutOfTheSavedState)
{
    EXPECT_EQ (&processor->getSoundCompare(), &compare);
    const auto saved = blob();
    compare.selectSlot (1);
    compare.evolve();
    compare.copyToOtherSlot();
    EXPECT_TRUE (compare.isSlotFilled (0));
    EXPECT_TRUE (compare.canUndo());

    // Restoring what the host saved brings back the sound but leaves the slots as they are.
    processor->setStateInformation (saved.getData(), (int) saved.getSize());
    EXPECT_EQ (processor->getCurrentFactoryIndex(), 0);
    EXPECT_TRUE (compare.isSlotFilled (0));
    EXPECT_EQ (compare.getActiveSlot(), 1);
    EXPECT_FALSE (compare.canUndo()); // the restore was a change of sound
    const auto tree = processor->makeStateTree();
    for (int i = 0; i < tree.getNumChildren(); ++i)
        EXPECT_EQ (tree.getChild (i).getType().toString(), "PARAM");
}
