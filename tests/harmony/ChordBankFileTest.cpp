#include "harmony/ChordBankFile.h"

#include "harmony/HarmonyParams.h"
#include "files/UserFolders.h"
#include "plugin/TessaryProcessor.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <array>
#include <csignal>
#include <functional>
#include <sys/resource.h>

namespace
{
using Values = std::array<float, HarmonyParams::numValues>;

// A processor and a private application-data folder, so nothing touches the user's files.
struct BankFiles : testing::Test
{
    void SetUp() override
    {
        ASSERT_TRUE (temp.wasMade());
        UserFolders::setApplicationDataFolder (base);
        folder = UserFolders::chordBankFolder();
    }

    void TearDown() override
    {
        UserFolders::setApplicationDataFolder ({});
    }

    void set (const juce::String& id, float value) { ASSERT_TRUE (setParameterById (processor.getParameters(), id, value)) << id; }

    Values values() const
    {
        Values v {};
        for (int i = 0; i < HarmonyParams::numValues; ++i)
            v[(size_t) i] = params.values[i]->load();
        return v;
    }

    // Gives every saved value something other than its default.
    void setDistinctBank()
    {
        const float gaps[7] = { 0.0f, 0.25f, 2.0f, 0.001f, 30.0f, 1.5f, 0.75f };
        for (int g = 0; g < 7; ++g)
            set (chordGapId (g), gaps[g]);
        const float settings[7] = { 9, 20, 9, 4, 5, 3, 4 };
        for (int s = 0; s < 7; ++s)
            set (harmonyChoiceId (HarmonyChoice::tonic + s), settings[s]);
        for (int pad = 0; pad < 8; ++pad)
        {
            set (padParameterId (PadParameter::degree, pad), (float) (11 - pad));
            set (padParameterId (PadParameter::shape, pad), (float) (pad * 11));
        }
    }

    juce::File write (const juce::String& name, const juce::String& text)
    {
        const juce::File f = folder.getChildFile (name);
        f.getParentDirectory().createDirectory();
        f.replaceWithText (text, false, false, "\n");
        return f;
    }

    TempFolder temp { "tessary-banks" };
    TessaryProcessor processor;
    HarmonyParams& params = processor.getHarmonyParams();
    const juce::File base = temp.folder;
    juce::File folder;
};

juce::String validBank (const juce::String& version = "2")
{
    juce::String pads;
    for (int pad = 0; pad < 8; ++pad)
        pads << "  <Pad degree=\"" << (pad + 1) << "\" shape=\"" << (pad * 3) << "\"/>\n";
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<MeridelChordBank version=\"" + version + "\" chordGap2=\"0.5\" chordGap3=\"0\" chordGap4=\"1\" "
           "chordGap5=\"0\" chordGap6=\"0\" chordGap7=\"0\" chordGap8=\"2\" tonic=\"4\" scale=\"3\" chordShape=\"12\" "
           "chordTones=\"3\" chordVoicing=\"2\" chordInversion=\"1\" outsideScale=\"3\">\n" + pads + "</MeridelChordBank>\n";
}
} // namespace

TEST_F (BankFiles, FoldersLieBelowTheApplicationDataFolder)
{
    EXPECT_EQ (folder, base.getChildFile ("Talvek Audio/Tessary/Sounds/Chord Banks"));
    UserFolders::setApplicationDataFolder ({});
    EXPECT_EQ (UserFolders::chordBankFolder(),
               juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
                   .getChildFile ("Talvek Audio/Tessary/Sounds/Chord Banks"));
}

TEST_F (BankFiles, SavedBankReloadsToTheSameParameters)
{
    setDistinctBank();
    set ("playMode", 3);
    const Values saved = values();
    const juce::File file = folder.getChildFile ("Tessary bank.tsybank");
    ASSERT_TRUE (saveBank (params, file)) << "the folder is created on the way";

    const auto xml = juce::parseXML (file);
    ASSERT_NE (xml, nullptr);
    EXPECT_TRUE (file.loadFileAsString().startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    const char* order[] = { "version", "chordGap2", "chordGap3", "chordGap4", "chordGap5", "chordGap6", "chordGap7",
                            "chordGap8", "tonic", "scale", "chordShape", "chordTones", "chordVoicing",
                            "chordInversion", "outsideScale" };
    ASSERT_EQ (xml->getNumAttributes(), 15);
    for (int i = 0; i < 15; ++i)
        EXPECT_EQ (xml->getAttributeName (i), order[i]);
    EXPECT_EQ (xml->getTagName(), "MeridelChordBank");
    EXPECT_EQ (xml->getIntAttribute ("version"), 2);
    ASSERT_EQ (xml->getNumChildElements(), 8);
    EXPECT_EQ (xml->getChildElement (3)->getIntAttribute ("degree"), 8);
    EXPECT_EQ (xml->getChildElement (3)->getIntAttribute ("shape"), 33);

    // Change everything, then load: the bank comes back, the play mode and keyboard stay.
    for (int i = 0; i < HarmonyParams::numValues; ++i)
    {
        auto* p = processor.getParameters().getParameter (HarmonyParams::idAt (i));
        p->setValueNotifyingHost (p->getDefaultValue());
    }
    set ("playMode", 1);
    set ("keyboardKeys", 6);
    ASSERT_TRUE (loadBank (params, file));
    Values expected = saved;
    expected[HarmonyParams::firstChoice + HarmonyChoice::playMode] = 1;
    expected[HarmonyParams::firstChoice + HarmonyChoice::keyboardKeys] = 6;
    EXPECT_EQ (values(), expected);

    // Saving again replaces the file and leaves no temporary file behind.
    set ("tonic", 1);
    ASSERT_TRUE (saveBank (params, file));
    const auto resaved = juce::parseXML (file);
    ASSERT_NE (resaved, nullptr);
    EXPECT_EQ (resaved->getIntAttribute ("tonic"), 1);
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);
}

TEST_F (BankFiles, ValidFilesOfBothExtensionsLoad)
{
    for (const char* name : { "a.tsybank", "old.kv52bank" })
    {
        SCOPED_TRACE (name);
        set ("tonic", 0);
        ASSERT_TRUE (loadBank (params, write (name, validBank())));
        EXPECT_EQ (params.choice (HarmonyChoice::tonic), 4);
        EXPECT_EQ (params.choice (HarmonyChoice::chordShape), 12);
        EXPECT_EQ (params.padDegree (7), 8);
        EXPECT_EQ (params.padShape (7), 21);
        EXPECT_FLOAT_EQ ((float) params.gap (0), 0.5f);
        EXPECT_FLOAT_EQ ((float) params.gap (6), 2.0f);
    }
}

TEST_F (BankFiles, VersionOneBankSetsEveryGapToZero)
{
    setDistinctBank();
    ASSERT_TRUE (loadBank (params, write ("v1.tsybank", validBank ("1"))));
    for (int g = 0; g < 7; ++g)
        EXPECT_EQ (params.gap (g), 0.0) << g;
    EXPECT_EQ (params.choice (HarmonyChoice::scale), 3);
}

TEST_F (BankFiles, RejectedFilesChangeNothing)
{
    const juce::String good = validBank();
    auto replaced = [&] (const char* from, const char* to) { return good.replace (from, to); };
    juce::String lastPadRemoved = good.replace ("  <Pad degree=\"8\" shape=\"21\"/>\n", "");

    // Exactly at the limit is fine; one byte more is not.
    const juce::String padTo65536 = good + juce::String::repeatedString (" ", 65536 - (int) good.getNumBytesAsUTF8());
    ASSERT_TRUE (loadBank (params, write ("limit.tsybank", padTo65536)));

    setDistinctBank();
    const Values before = values();
    const struct { const char* label; juce::String text; } cases[] = {
        { "65537 bytes", padTo65536 + " " },
        { "7 pads", lastPadRemoved },
        { "9 pads", good.replace ("</MeridelChordBank>", "<Pad degree=\"1\" shape=\"1\"/></MeridelChordBank>") },
        { "degree 12", replaced ("degree=\"3\"", "degree=\"12\"") },
        { "degree missing", replaced ("degree=\"3\"", "") },
        { "shape 78", replaced ("shape=\"9\"", "shape=\"78\"") },
        { "shape -1", replaced ("shape=\"9\"", "shape=\"-1\"") },
        { "child not a pad", replaced ("<Pad degree=\"2\"", "<Pads degree=\"2\"") },
        { "chordGap3 31", replaced ("chordGap3=\"0\"", "chordGap3=\"31\"") },
        { "chordGap8 negative", replaced ("chordGap8=\"2\"", "chordGap8=\"-0.1\"") },
        { "chordGap5 missing", replaced ("chordGap5=\"0\" ", "") },
        { "tonic 12", replaced ("tonic=\"4\"", "tonic=\"12\"") },
        { "scale 52", replaced ("scale=\"3\"", "scale=\"52\"") },
        { "inversion missing", replaced ("chordInversion=\"1\" ", "") },
        { "outside scale 5", replaced ("outsideScale=\"3\"", "outsideScale=\"5\"") },
        { "wrong root", good.replace ("MeridelChordBank", "TessaryPattern") },
        { "version 3", replaced ("version=\"2\"", "version=\"3\"") },
        { "version missing", replaced ("version=\"2\" ", "") },
        { "root never closed", good.replace ("</MeridelChordBank>", "") },
        { "unquoted attribute", replaced ("tonic=\"4\"", "tonic=4") },
        { "not XML", "MeridelChordBank" },
        { "empty", "" },
    };
    for (const auto& c : cases)
    {
        EXPECT_FALSE (loadBank (params, write ("bad.tsybank", c.text))) << c.label;
        ASSERT_EQ (values(), before) << c.label;
    }

    EXPECT_FALSE (loadBank (params, folder.getChildFile ("missing.tsybank")));
    EXPECT_FALSE (loadBank (params, folder)) << "a folder is not a bank";
    EXPECT_FALSE (loadBank (params, juce::File ("/dev/zero"))) << "reading stops after the limit";
    EXPECT_EQ (values(), before);
}

// The reader parses the file's text only: a document type must not pull in another file.
TEST_F (BankFiles, DocumentTypeNeverReadsOtherFiles)
{
    write ("defs.dtd", "<!ENTITY v \"2\">");
    const juce::String text = validBank().replace ("<MeridelChordBank version=\"2\"",
                                                   "<!DOCTYPE MeridelChordBank SYSTEM \"defs.dtd\">\n"
                                                   "<MeridelChordBank version=\"&v;\"");
    const juce::File file = write ("doctype.tsybank", text);
    const auto resolved = juce::XmlDocument (file).getDocumentElement();
    ASSERT_NE (resolved, nullptr);
    ASSERT_EQ (resolved->getIntAttribute ("version"), 2)
        << "a reader working on the file would resolve the entity";

    const Values before = values();
    EXPECT_FALSE (loadBank (params, file));
    EXPECT_EQ (values(), before);
}

TEST_F (BankFiles, FailedSaveLeavesTheExistingFileIntact)
{
    const juce::File file = folder.getChildFile ("keep.tsybank");
    ASSERT_TRUE (saveBank (params, file));
    const juce::String original = file.loadFileAsString();
    setDistinctBank();

    // Writes stop after 64 bytes: the temporary file comes out short.
    struct rlimit saved {};
    ASSERT_EQ (getrlimit (RLIMIT_FSIZE, &saved), 0);
    const auto oldHandler = std::signal (SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    small.rlim_cur = 64;
    ASSERT_EQ (setrlimit (RLIMIT_FSIZE, &small), 0);
    const bool saved64 = saveBank (params, file);
    setrlimit (RLIMIT_FSIZE, &saved);
    std::signal (SIGXFSZ, oldHandler);

    EXPECT_FALSE (saved64);
    EXPECT_EQ (file.loadFileAsString(), original);
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1) << "no temporary file left";

    // A folder that cannot be created.
    const juce::File blocker = base.getChildFile ("blocker");
    ASSERT_TRUE (blocker.replaceWithText ("x"));
    EXPECT_FALSE (saveBank (params, blocker.getChildFile ("bank.tsybank")));
}
