#include "files/UserFolders.h"
#include "SequencerTestSupport.h"

#include <functional>
#include <string>

namespace
{
struct PatternFiles : PatternFileFixture
{
    // Pattern 9 saved by the sequencer itself, as a document to vary.
    std::unique_ptr<juce::XmlElement> savedDocument()
    {
        h.sequence.loadFactoryPattern (9);
        EXPECT_TRUE (h.sequence.writePatternFile (file));
        return juce::parseXML (file);
    }
};

TEST_F (PatternFiles, SaveThenOpenRestoresEverythingButTheClock)
{
    h.sequence.loadFactoryPattern (11);
    h.set ("seqTempo", 133.3f);
    h.set ("seqDivision", 7.0f);
    h.set ("seqLength", 13.0f);
    h.set ("seqRoot", 101.0f);
    h.set ("seqSwing", 65.0f);
    h.setStep (2, { -24, 127, 5, 4, -9 });
    h.setStep (31, { 24, 1, 99, 3, 9 });
    h.set ("seqClock", 1.0f);
    const auto saved = h.snapshot();

    ASSERT_TRUE (h.sequence.writePatternFile (file));
    EXPECT_EQ (file.getParentDirectory().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1)
        << "the folder was made and holds no temporary file";

    h.sequence.loadFactoryPattern (0);
    h.set ("seqTempo", 96.0f);
    h.set ("seqClock", 2.0f);
    ASSERT_TRUE (h.sequence.readPatternFile (file));

    auto restored = h.snapshot();
    EXPECT_EQ (restored[0], 2.0f) << "the clock is not part of a pattern file";
    restored[0] = saved[0];
    EXPECT_EQ (restored, saved);
}

TEST_F (PatternFiles, DocumentHasTheRootAttributesInOrderAndThirtyTwoSteps)
{
    h.set ("seqTempo", 133.3f);
    h.set ("step32octave", -3.0f);
    ASSERT_TRUE (h.sequence.writePatternFile (file));
    const auto text = file.loadFileAsString();
    EXPECT_TRUE (text.startsWith ("<?xml")) << text;

    const auto root = juce::parseXML (text);
    ASSERT_NE (root, nullptr);
    EXPECT_EQ (root->getTagName(), "TessaryPattern");
    juce::StringArray names;
    for (int i = 0; i < root->getNumAttributes(); ++i)
        names.add (root->getAttributeName (i));
    EXPECT_EQ (names, (juce::StringArray { "version", "seqTempo", "seqDivision", "seqLength", "seqRoot", "seqSwing" }));
    EXPECT_EQ (root->getStringAttribute ("version"), "2");
    EXPECT_FLOAT_EQ ((float) root->getDoubleAttribute ("seqTempo"), 133.3f);
    EXPECT_EQ (root->getStringAttribute ("seqDivision"), "2");

    ASSERT_EQ (root->getNumChildElements(), 32);
    const auto* step1 = root->getChildElement (0);
    EXPECT_EQ (step1->getTagName(), "Step");
    EXPECT_EQ (step1->getStringAttribute ("velocity"), "112");
    EXPECT_EQ (step1->getStringAttribute ("gate"), "63");
    EXPECT_EQ (root->getChildElement (31)->getStringAttribute ("octave"), "-3");
}

TEST_F (PatternFiles, VersionOneLoadsWithOctavesZero)
{
    auto doc = savedDocument();
    ASSERT_NE (doc, nullptr);
    doc->setAttribute ("version", 1);
    for (auto* step : doc->getChildIterator())
        step->removeAttribute ("octave");
    write (doc->toString());

    h.sequence.loadFactoryPattern (0);
    for (int s = 0; s < 32; ++s)
        h.set (tessary::stepParameterId (s, tessary::StepField::octave), 4.0f);
    ASSERT_TRUE (h.sequence.readPatternFile (file));
    EXPECT_EQ (h.sequence.findMatchingFactoryPattern(), 9);
    for (int s = 0; s < 32; ++s)
        ASSERT_EQ (h.sequence.getStep (s).octave, 0) << s;
}

TEST_F (PatternFiles, AcceptedNumbersAreAppliedAsTheyWereParsed)
{
    auto doc = savedDocument();
    ASSERT_NE (doc, nullptr);
    doc->setAttribute ("seqTempo", "1.205e2");
    doc->setAttribute ("seqLength", "+7");
    doc->getChildElement (0)->setAttribute ("velocity", "+5");
    doc->getChildElement (0)->setAttribute ("gate", "1e1");
    doc->getChildElement (1)->setAttribute ("pitch", "-12.0");
    auto text = doc->toString();
    text += juce::String::repeatedString (" ", (int) (65536 - text.getNumBytesAsUTF8()));
    write (text);
    ASSERT_EQ (file.getSize(), 65536) << "the largest file allowed";

    ASSERT_TRUE (h.sequence.readPatternFile (file));
    EXPECT_EQ (h.raw ("seqTempo"), 120.5f);
    EXPECT_EQ (h.raw ("seqLength"), 7.0f);
    EXPECT_EQ (h.sequence.getStep (0).velocity, 5);
    EXPECT_EQ (h.sequence.getStep (0).gate, 10);
    EXPECT_EQ (h.sequence.getStep (1).pitch, -12);
}

TEST_F (PatternFiles, RejectedFilesChangeNothing)
{
    const auto saved = savedDocument();
    ASSERT_NE (saved, nullptr);
    const auto valid = saved->toString();
    const auto secret = user.folder.getChildFile ("secret.txt");
    ASSERT_TRUE (secret.replaceWithText ("7"));

    auto edited = [&valid] (std::function<void (juce::XmlElement&)> change) {
        auto doc = juce::parseXML (valid);
        change (*doc);
        return doc->toString();
    };
    auto step = [] (juce::XmlElement& doc, int i) { return doc.getChildElement (i); };

    struct Case
    {
        const char* what;
        juce::String text;
    };
    const Case cases[] = {
        { "31 steps", edited ([&] (auto& d) { d.removeChildElement (step (d, 31), true); }) },
        { "33 steps", edited ([&] (auto& d) { d.addChildElement (new juce::XmlElement (*step (d, 0))); }) },
        { "length 40", edited ([] (auto& d) { d.setAttribute ("seqLength", 40); }) },
        { "velocity 12.5", edited ([&] (auto& d) { step (d, 4)->setAttribute ("velocity", 12.5); }) },
        { "no gate", edited ([&] (auto& d) { step (d, 30)->removeAttribute ("gate"); }) },
        { "no octave in version 2", edited ([&] (auto& d) { step (d, 30)->removeAttribute ("octave"); }) },
        { "octave 10", edited ([&] (auto& d) { step (d, 30)->setAttribute ("octave", 10); }) },
        { "a step named otherwise", edited ([&] (auto& d) { step (d, 7)->setTagName ("Stop"); }) },
        { "text among the steps", edited ([&] (auto& d) {
              d.removeChildElement (step (d, 31), true);
              d.addTextElement ("x");
          }) },
        { "version 3", edited ([] (auto& d) { d.setAttribute ("version", 3); }) },
        { "no version", edited ([] (auto& d) { d.removeAttribute ("version"); }) },
        { "tempo with a decimal comma", edited ([] (auto& d) { d.setAttribute ("seqTempo", "96,5"); }) },
        { "tempo 250", edited ([] (auto& d) { d.setAttribute ("seqTempo", 250); }) },
        { "another root", valid.replace ("TessaryPattern", "TessarySound") },
        { "the root in other letters", valid.replace ("TessaryPattern", "tessarypattern") },
        { "one byte too many", valid + juce::String::repeatedString (" ", 65537 - (int) valid.getNumBytesAsUTF8()) },
        { "not XML", "TessaryPattern version=2" },
        { "empty", "" },
        { "entity from another file",
          valid.replace ("<TessaryPattern", "<!DOCTYPE TessaryPattern [<!ENTITY v SYSTEM \"" + secret.getFullPathName()
                                                 + "\">]>\n<TessaryPattern")
              .replaceFirstOccurrenceOf ("pitch=\"0\"", "pitch=\"&v;\"") },
        { "nested past any real pattern",
          valid.replace ("</TessaryPattern>", juce::String::repeatedString ("<a>", 20000) + "</TessaryPattern>") },
    };

    h.sequence.loadFactoryPattern (21);
    h.sequence.setEditStep (0);
    h.sequence.captureKey (50, 90);
    const auto before = h.snapshot();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        write (c.text);
        EXPECT_FALSE (h.sequence.readPatternFile (file));
        EXPECT_EQ (h.snapshot(), before);
    }

    const juce::uint8 notUtf8[] = { 0x3c, 0xff, 0xfe, 0x3e };
    ASSERT_TRUE (file.replaceWithData (notUtf8, sizeof (notUtf8)));
    EXPECT_FALSE (h.sequence.readPatternFile (file));
    EXPECT_FALSE (h.sequence.readPatternFile (file.getSiblingFile ("missing.tsyseq")));
    EXPECT_FALSE (h.sequence.readPatternFile (user.folder)) << "a folder";
    EXPECT_EQ (h.snapshot(), before);

    h.sequence.applyCapturedKeys();
    EXPECT_EQ (h.sequence.getStep (0).pitch, 10) << "a rejected file leaves the captured keys too";
}

TEST_F (PatternFiles, FailedSaveLeavesTheTargetAsItWas)
{
    // A folder in the target's place: the replace fails and must leave it and nothing else behind.
    const auto target = user.folder.getChildFile ("Taken.tsyseq");
    ASSERT_TRUE (target.createDirectory() && target.getChildFile ("inside").replaceWithText ("keep"));
    EXPECT_FALSE (h.sequence.writePatternFile (target));
    EXPECT_EQ (target.getChildFile ("inside").loadFileAsString(), "keep");
    EXPECT_EQ (user.folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);

    const auto blocker = user.folder.getChildFile ("plain file");
    ASSERT_TRUE (blocker.replaceWithText ("x"));
    EXPECT_FALSE (h.sequence.writePatternFile (blocker.getChildFile ("p.tsyseq"))) << "no folder can be made";
}

TEST_F (PatternFiles, FoldersLiveBelowTheUserDataFolder)
{
    const auto base = user.folder.getChildFile ("Talvek Audio").getChildFile ("Tessary");
    EXPECT_EQ (tessary::patternsFolder(), base.getChildFile ("Patterns"));
    EXPECT_EQ (tessary::midiClipsFolder(), base.getChildFile ("MIDI Clips"));
    EXPECT_FALSE (tessary::patternsFolder().exists()) << "made only when first needed";

    EXPECT_EQ (tessary::newPatternFileName (".tsyseq").getFileName(), "Tessary pattern.tsyseq");
    ASSERT_TRUE (h.sequence.writePatternFile (tessary::newPatternFileName (".tsyseq")));
    EXPECT_EQ (tessary::newPatternFileName (".tsyseq").getFileName(), "Tessary pattern(2).tsyseq");
    EXPECT_EQ (tessary::newPatternFileName (".mid").getFileName(), "Tessary pattern.mid");

    UserFolders::setApplicationDataFolder ({});
    const auto real = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory);
    EXPECT_EQ (tessary::patternsFolder(), real.getChildFile ("Talvek Audio/Tessary/Patterns"));
    UserFolders::setApplicationDataFolder (user.folder);
}
} // namespace
