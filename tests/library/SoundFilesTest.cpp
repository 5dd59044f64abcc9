/*
 * Runs a processor against a throwaway user folder and checks what applying, saving, loading and
 * listing sounds does to its parameters, its current sound and the files on disk. The fixture
 * redirects the application data folder before it builds the processor and undoes that after the
 * test. Tests set parameters in plain units, act, then compare raw values or whole state
 * snapshots.
 */
#include "files/UserFolders.h"
#include "library/FactorySound.h"
#include "library/SoundFiles.h"
#include "support/StateHelpers.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
// Every user folder lives in a fresh temporary folder for the length of a test.
struct SoundFileFixture : testing::Test
{
    // Members are built in this order and destroyed in reverse: base copies its path from temp,
    // and the processor is gone before temp is.
    TempFolder temp { "tessary-sounds" };
    const juce::File base = temp.folder;
    std::unique_ptr<TessaryProcessor> processor;

    void SetUp() override
    {
        ASSERT_TRUE (temp.wasMade());
        // Has to come before the processor is built, so that user files looked up during
        // construction are sought in the temporary folder.
        UserFolders::setApplicationDataFolder (base);
        processor = std::make_unique<TessaryProcessor>();
    }

    void TearDown() override
    {
        // The folder is a process-wide setting, so without this reset it would carry over into
        // later tests.
        UserFolders::setApplicationDataFolder ({});
    }

    float raw (const char* id) { return processor->getParameters().getRawParameterValue (id)->load(); }
    void set (const char* id, float plain)
    {
        // The setter takes 0 to 1, hence the conversion. The id must exist, as the pointer is used
        // unchecked.
        auto* p = processor->getParameters().getParameter (id);
        p->setValueNotifyingHost (p->convertTo0to1 (plain));
    }
};
} // namespace

TEST_F (SoundFileFixture, ApplyingAFactorySoundKeepsMasterAndFreesTheEcho)
{
    // The two values separate two rules: master has to stay at -20, while echoSync has to drop
    // from 11 to 0.
    set ("master", -20.0f);
    set ("echoSync", 11.0f);
    processor->applyFactorySound (109);
    const auto& sound = getFactorySounds()[109];
    EXPECT_EQ (processor->getCurrentSoundName(), sound.name);
    EXPECT_EQ (processor->getCurrentFactoryIndex(), 109);
    EXPECT_EQ (processor->getCurrentTrimDb(), sound.trimDb);
    EXPECT_EQ (raw ("master"), -20.0f);
    EXPECT_EQ (raw ("echoSync"), 0.0f);
    EXPECT_NEAR (raw ("foundation"), sound.values[SoundParam::foundation], 1e-4);
    EXPECT_NEAR (raw ("bendDepth"), sound.values[SoundParam::bendDepth], 1e-4);

    // Valid indices run from 0 to 137. One past the end and -1 are both ignored, which the
    // unchanged counter shows.
    const int count = processor->getSoundChangeCount();
    processor->applyFactorySound (138);
    processor->applyFactorySound (-1);
    EXPECT_EQ (processor->getSoundChangeCount(), count);
}

TEST_F (SoundFileFixture, SaveThenLoadAppliesSoundPatternAndHarmonyButKeepsMasterAndWidth)
{
    set ("cutoff", 777.0f);
    set ("seqRoot", 50.0f);
    set ("step4velocity", 11.0f);
    set ("chordGap2", 0.25f);
    // The folder Night does not exist yet, so the save has to create it.
    const auto file = TessaryProcessor::getUserSoundsFolder().getChildFile ("Night/Drive.tsy");
    ASSERT_TRUE (processor->saveSoundFile (file));
    EXPECT_EQ (processor->getCurrentSoundName(), "Drive");
    EXPECT_EQ (processor->getCurrentFactoryIndex(), -1);
    auto xml = juce::parseXML (file);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getStringAttribute ("sound"), "Drive");
    EXPECT_EQ (xml->getIntAttribute ("factory"), 0 - 1);
    EXPECT_TRUE (file.loadFileAsString().startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));

    processor->applyFactorySound (3);
    set ("master", -12.0f);
    processor->setEditorWidth (1111);
    ASSERT_TRUE (processor->loadSoundFile (file));
    EXPECT_EQ (raw ("cutoff"), 777.0f);
    EXPECT_EQ (raw ("seqRoot"), 50.0f);
    EXPECT_EQ (raw ("step4velocity"), 11.0f);
    EXPECT_NEAR (raw ("chordGap2"), 0.25f, 1e-6);
    EXPECT_EQ (raw ("master"), -12.0f);
    EXPECT_EQ (processor->getEditorWidth(), 1111);
    EXPECT_EQ (processor->getCurrentSoundName(), "Drive");
    EXPECT_EQ (processor->getCurrentFactoryIndex(), -1);
    // With no factory sound current (-1), stepping forward starts at 0 and stepping back at 137;
    // at either end the index wraps round.
    EXPECT_EQ (SoundFiles::nextFactoryIndex (processor->getCurrentFactoryIndex()), 0);
    EXPECT_EQ (SoundFiles::previousFactoryIndex (processor->getCurrentFactoryIndex()), 137);
    EXPECT_EQ (SoundFiles::previousFactoryIndex (0), 137);
    EXPECT_EQ (SoundFiles::nextFactoryIndex (137), 0);
}

TEST_F (SoundFileFixture, BadFilesChangeNothing)
{
    const auto folder = TessaryProcessor::getUserSoundsFolder();
    ASSERT_TRUE (folder.createDirectory().wasOk());
    const auto good = folder.getChildFile ("Good.tsy");
    ASSERT_TRUE (processor->saveSoundFile (good));
    const auto goodText = good.loadFileAsString();

    const auto oversized = folder.getChildFile ("Big.tsy");
    juce::String padded = goodText.upToLastOccurrenceOf ("</Tessary10>", false, false);
    // The closing tag is 12 bytes long, so the padding brings the file to exactly 1048577 bytes,
    // one more than 1024 * 1024. Spaces before the closing tag keep the XML well formed, which
    // leaves the size as the reason to refuse it.
    padded += juce::String::repeatedString (" ", (int) (1048577 - padded.getNumBytesAsUTF8() - 12)) + "</Tessary10>";
    ASSERT_TRUE (oversized.replaceWithText (padded));
    ASSERT_EQ (oversized.getSize(), 1048577);

    const auto malformed = folder.getChildFile ("Broken.tsy");
    ASSERT_TRUE (malformed.replaceWithText (goodText.substring (0, goodText.length() / 2)));
    const auto rejected = folder.getChildFile ("Rejected.tsy");
    ASSERT_TRUE (rejected.replaceWithText (goodText.replace ("version=\"4\"", "version=\"5\"")));
    const auto entity = folder.getChildFile ("Entity.tsy");
    ASSERT_TRUE (entity.replaceWithText ("<?xml version=\"1.0\"?><!DOCTYPE x [<!ENTITY e SYSTEM \"" + good.getFullPathName()
                                         + "\">]><Tessary10 version=\"4\">&e;</Tessary10>"));

    // Changed after the good file was saved, so values leaking in from a refused file would show
    // in the snapshot.
    set ("cutoff", 4321.0f);
    const auto before = ProcessorStateSnapshot::of (*processor);
    for (const auto& f : { oversized, malformed, rejected, entity, folder.getChildFile ("Missing.tsy") })
    {
        SCOPED_TRACE (f.getFileName());
        EXPECT_FALSE (processor->loadSoundFile (f));
        EXPECT_TRUE (ProcessorStateSnapshot::of (*processor) == before);
    }

    // A save that cannot write leaves the old file alone and changes nothing.
    const auto blocker = folder.getChildFile ("Blocked");
    // An ordinary file sits where the save needs a parent folder, so that folder cannot be made.
    ASSERT_TRUE (blocker.replaceWithText ("a file where a folder is needed"));
    EXPECT_FALSE (processor->saveSoundFile (blocker.getChildFile ("x.tsy")));
    EXPECT_TRUE (ProcessorStateSnapshot::of (*processor) == before);
    EXPECT_EQ (good.loadFileAsString(), goodText);
}

TEST_F (SoundFileFixture, UserListJoinsTheLegacyFolderSortedByPath)
{
    const auto folder = TessaryProcessor::getUserSoundsFolder();
    const auto legacy = SoundFiles::legacySoundsFolder();
    EXPECT_FALSE (legacy.exists());
    EXPECT_EQ (SoundFiles::userSoundList().size(), 0);
    // The content is no valid sound, so listing must go by extension: notes.txt drops out and
    // three of the four remain.
    for (const auto& f : { folder.getChildFile ("beta.tsy"), folder.getChildFile ("Alpha.tsy"), legacy.getChildFile ("Old.tsy"),
                           folder.getChildFile ("notes.txt") })
    {
        ASSERT_TRUE (f.getParentDirectory().createDirectory().wasOk());
        ASSERT_TRUE (f.replaceWithText ("x"));
    }
    const auto list = SoundFiles::userSoundList();
    ASSERT_EQ (list.size(), 3);
    for (int i = 1; i < list.size(); ++i)
        EXPECT_LT (list[i - 1].getFullPathName().compareIgnoreCase (list[i].getFullPathName()), 0);
    EXPECT_TRUE (list.contains (legacy.getChildFile ("Old.tsy")));
    // User entries count from 1001 and factory entries from 1, which keeps the ranges apart. JUCE
    // menus reserve id 0 for no choice.
    EXPECT_EQ (SoundFiles::userMenuId (0), 1001);
    EXPECT_EQ (SoundFiles::factoryMenuId (137), 138);
}

TEST (SoundFileNames, AreLegalAndKeepTheName)
{
    EXPECT_EQ (SoundFiles::soundFileName ("Ribbon/Light"), "Ribbon Light.tsy");
    EXPECT_EQ (SoundFiles::soundFileName ("Outbound Carrier"), "Outbound Carrier.tsy");
    // Slashes turn into spaces, and a name with nothing left after that gets a fixed fallback.
    EXPECT_EQ (SoundFiles::soundFileName ("///"), "User sound.tsy");
}
