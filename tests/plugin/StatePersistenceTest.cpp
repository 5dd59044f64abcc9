/*
 * Saves a processor's state, as a host blob or as a ValueTree, restores it and compares the
 * result. restoreStateTree either takes a tree or returns false and changes nothing, and the tests
 * probe where that line runs. Most of them take a tree from saved(), alter one detail and restore
 * it; refusals go through expectRefused, which compares snapshots from before and after. The
 * processor lives through a whole test, so a later saved() contains what earlier restores left
 * behind.
 */
#include "support/StateHelpers.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
struct StateFixture : testing::Test
{
    std::unique_ptr<TessaryProcessor> processor = std::make_unique<TessaryProcessor>();

    juce::ValueTree saved() { return processor->makeStateTree(); }

    // A restore that must be refused leaves everything exactly as it was.
    void expectRefused (const juce::ValueTree& tree, bool full = true)
    {
        const auto before = ProcessorStateSnapshot::of (*processor);
        EXPECT_FALSE (processor->restoreStateTree (tree, full, "Refused"));
        EXPECT_TRUE (ProcessorStateSnapshot::of (*processor) == before);
    }
};
} // namespace

TEST_F (StateFixture, HostRoundTripRestoresEverything)
{
    // Changed first, so that a restore which did nothing could not match: the other processor
    // starts from its defaults. setValueNotifyingHost takes a normalised value from 0 to 1, not
    // the parameter's own unit.
    processor->getParameters().getParameter ("cutoff")->setValueNotifyingHost (0.2f);
    processor->setCurrentSound ("Session sound", 42, 3.5f);
    processor->setEditorWidth (1300);
    juce::MemoryBlock blob;
    processor->getStateInformation (blob);
    const auto expected = ProcessorStateSnapshot::of (*processor);

    TessaryProcessor other;
    other.setStateInformation (blob.getData(), (int) blob.getSize());
    EXPECT_TRUE (ProcessorStateSnapshot::of (other) == expected);

    // Garbage and truncated blobs are ignored.
    const auto before = ProcessorStateSnapshot::of (other);
    other.setStateInformation ("nonsense", 8);
    // The first half of a valid blob: its start looks right, so the missing end has to be noticed.
    other.setStateInformation (blob.getData(), (int) blob.getSize() / 2);
    other.setStateInformation (nullptr, 0);
    EXPECT_TRUE (ProcessorStateSnapshot::of (other) == before);
}

TEST_F (StateFixture, RefusesWrongTypeAndUnknownVersions)
{
    // 0 and 1 lie below the oldest version migrated here, 2, and 5 lies above the current 4.
    for (int version : { 0, 1, 5 })
    {
        auto tree = saved();
        tree.setProperty ("version", version, nullptr);
        expectRefused (tree);
    }
    auto tree = saved();
    // Carries the same properties and children as a valid tree, so the type name alone decides.
    // The children are copied because a ValueTree node can have just one parent.
    juce::ValueTree foreign ("SomethingElse");
    for (int i = 0; i < tree.getNumProperties(); ++i)
        foreign.setProperty (tree.getPropertyName (i), tree.getProperty (tree.getPropertyName (i)), nullptr);
    for (const auto& child : tree)
        foreign.appendChild (child.createCopy(), nullptr);
    expectRefused (foreign);
    auto noVersion = saved();
    noVersion.removeProperty ("version", nullptr);
    expectRefused (noVersion);
}

TEST_F (StateFixture, OlderVersionsMigrate)
{
    auto v3 = saved();
    v3.setProperty ("version", 3, nullptr);
    removeParam (v3, "orbitDepth");
    // Set after the tree was saved, so the 0 below must come from the migration and not from a
    // value that was already there.
    processor->getParameters().getParameter ("orbitDepth")->setValueNotifyingHost (0.7f);
    ASSERT_TRUE (processor->restoreStateTree (v3, true, {}));
    EXPECT_EQ (processor->getParameters().getRawParameterValue ("orbitDepth")->load(), 0.0f);

    // The same gap in a tree of the current version is an error: missing parameters are filled in
    // for older versions, not for this one.
    auto v4 = saved();
    removeParam (v4, "orbitDepth");
    expectRefused (v4);

    // Version 2 lacks the step octaves, "echoSync" and "orbitDepth": all enter as 0.
    auto v2 = saved();
    v2.setProperty ("version", 2, nullptr);
    for (int step = 1; step <= 32; ++step)
        removeParam (v2, "step" + juce::String (step) + "octave");
    removeParam (v2, "echoSync");
    removeParam (v2, "orbitDepth");
    processor->getParameters().getParameter ("step3octave")->setValueNotifyingHost (1.0f);
    processor->getParameters().getParameter ("echoSync")->setValueNotifyingHost (1.0f);
    ASSERT_TRUE (processor->restoreStateTree (v2, true, {}));
    EXPECT_EQ (processor->getParameters().getRawParameterValue ("step3octave")->load(), 0.0f);
    EXPECT_EQ (processor->getParameters().getRawParameterValue ("echoSync")->load(), 0.0f);

    // Saving right away writes the current version with the migrated parameters present.
    const auto again = saved();
    EXPECT_EQ ((int) again.getProperty ("version"), 4);
    EXPECT_TRUE (paramChild (again, "step32octave").isValid());
    EXPECT_TRUE (paramChild (again, "orbitDepth").isValid());
    EXPECT_TRUE (paramChild (again, "echoSync").isValid());
}

TEST_F (StateFixture, RootPropertiesAreCheckedAndLimited)
{
    auto trim = saved();
    trim.setProperty ("trimDb", 30.5, nullptr);
    expectRefused (trim);
    trim.setProperty ("trimDb", "nan", nullptr);
    expectRefused (trim);
    // 30 itself is still allowed. Unlike the factory index and the width below, a trim out of
    // range refuses the tree.
    trim.setProperty ("trimDb", 30.0, nullptr);
    ASSERT_TRUE (processor->restoreStateTree (trim, true, {}));
    EXPECT_EQ (processor->getCurrentTrimDb(), 30.0f);

    // A factory index out of range or absent does not refuse the tree but becomes -1; 137 is the
    // highest one kept.
    struct
    {
        juce::var factory;
        int expected;
    } factories[] = { { 137, 137 }, { 138, -1 }, { -5, -1 }, { juce::var(), -1 } };
    for (const auto& c : factories)
    {
        auto tree = saved();
        if (c.factory.isVoid())
            tree.removeProperty ("factory", nullptr);
        else
            tree.setProperty ("factory", c.factory, nullptr);
        ASSERT_TRUE (processor->restoreStateTree (tree, true, {}));
        EXPECT_EQ (processor->getCurrentFactoryIndex(), c.expected);
    }

    // Widths are limited to 840 to 1764, so 2000 gives 1764 and 100 gives 840; without the
    // property the width is 980.
    struct
    {
        juce::var width;
        int expected;
    } widths[] = { { 2000, 1764 }, { 100, 840 }, { juce::var(), 980 }, { 1234, 1234 } };
    for (const auto& c : widths)
    {
        auto tree = saved();
        if (c.width.isVoid())
            tree.removeProperty ("editorWidth", nullptr);
        else
            tree.setProperty ("editorWidth", c.width, nullptr);
        ASSERT_TRUE (processor->restoreStateTree (tree, true, {}));
        EXPECT_EQ (processor->getEditorWidth(), c.expected);
    }

    auto named = saved();
    named.setProperty ("sound", juce::String::repeatedString ("x", 200), nullptr);
    ASSERT_TRUE (processor->restoreStateTree (named, true, {}));
    EXPECT_EQ (processor->getCurrentSoundName().length(), 120);
    named.removeProperty ("sound", nullptr);
    ASSERT_TRUE (processor->restoreStateTree (named, true, {}));
    EXPECT_EQ (processor->getCurrentSoundName(), "User sound");
}

TEST_F (StateFixture, ParameterValuesAreCheckedBeforeAnythingChanges)
{
    auto edge = saved();
    // A tiny excess, as rounding can leave, is accepted: 0.00005 above 100 passes while 0.001 in
    // the table below does not.
    setParamValue (edge, "cloud", 100.00005);
    EXPECT_TRUE (processor->restoreStateTree (edge, true, {}));

    // Three kinds of bad value: beyond the range, not finite, and fractions such as 2.5 for
    // parameters that take whole steps.
    struct
    {
        const char* id;
        juce::var value;
    } refused[] = { { "cloud", 100.001 },     { "cloud", "nan" },    { "master", -48.01 }, { "echoSync", 2.5 },
                    { "echoSync", 18 },       { "echoSync", -1 },    { "chordGap3", 31 },  { "chordGap2", "inf" },
                    { "seqLength", 33 },      { "step1pitch", 2.5 } };
    for (const auto& c : refused)
    {
        SCOPED_TRACE (c.id);
        auto tree = saved();
        setParamValue (tree, c.id, c.value);
        expectRefused (tree);
    }

    auto missing = saved();
    removeParam (missing, "chordGap5");
    expectRefused (missing);

    // A valid child first and a bad duplicate after it: the tree is refused as a whole.
    auto duplicate = saved();
    juce::ValueTree extra ("PARAM");
    extra.setProperty ("id", "master", nullptr);
    extra.setProperty ("value", "nan", nullptr);
    duplicate.appendChild (extra, nullptr);
    expectRefused (duplicate);

    auto master = saved();
    setParamValue (master, "master", -48.0);
    ASSERT_TRUE (processor->restoreStateTree (master, true, {}));
    EXPECT_EQ (processor->getParameters().getRawParameterValue ("master")->load(), -48.0f);
}

TEST_F (StateFixture, SoundRestoreKeepsMasterAndWidthAndTakesTheGivenName)
{
    auto tree = saved();
    setParamValue (tree, "master", 3.0);
    setParamValue (tree, "cutoff", 1234.0);
    tree.setProperty ("editorWidth", 1500, nullptr);
    tree.setProperty ("factory", 12, nullptr);
    // Read before the restore; the tree's own master of 3 and width of 1500 must be left out.
    const float master = processor->getParameters().getRawParameterValue ("master")->load();
    const int width = processor->getEditorWidth();

    // With full set to false the tree is loaded as a sound: cutoff is taken, the factory index of
    // 12 is dropped for -1, and the name comes from the argument.
    ASSERT_TRUE (processor->restoreStateTree (tree, false, "My file"));
    EXPECT_EQ (processor->getParameters().getRawParameterValue ("master")->load(), master);
    EXPECT_EQ (processor->getParameters().getRawParameterValue ("cutoff")->load(), 1234.0f);
    EXPECT_EQ (processor->getEditorWidth(), width);
    EXPECT_EQ (processor->getCurrentFactoryIndex(), -1);
    EXPECT_EQ (processor->getCurrentSoundName(), "My file");
}
