/*
 * Feeds spoilt sound files, chord banks, patterns and host states to a fresh processor and checks
 * that each attempt leaves its snapshot unchanged. The small builders at the top make exact bytes,
 * and the fixture writes them to a temporary folder, runs the matching reader and compares
 * snapshots taken before and after. File readers also have to return false, while a host state
 * reports nothing, so there the snapshot is the only evidence. The last two tests go the other
 * way: files the project wrote must load, and a state with foreign children must load without
 * them.
 */
#include "editor/FavouriteMarkers.h"
#include "harmony/ChordBankFile.h"
#include "support/StateHelpers.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>
#include <string>

// Files a user downloads and states a host hands over, made to hurt: every one is refused in
// bounded time, and nothing changes.
namespace
{
// Takes ints so that bytes above 0x7f can be listed without a cast. The string keeps its own
// length, so a zero in the list would survive too.
std::string bytesOf (std::initializer_list<int> values)
{
    std::string s;
    for (int v : values)
        s += (char) v;
    return s;
}

std::string repeated (const std::string& piece, int times)
{
    std::string s;
    s.reserve (piece.size() * (size_t) times);
    for (int i = 0; i < times; ++i)
        s += piece;
    return s;
}

// A host state blob around the text: "VC2!", the length, the text and a zero.
std::string blobOf (const std::string& text)
{
    std::string blob = "VC2!";
    // The length counts the text alone, not the closing zero, and goes out lowest byte first: 258
    // is 0x0102 and becomes 02 01 00 00. The whole blob is therefore nine bytes longer than the
    // text.
    const auto n = (juce::uint32) text.size();
    for (int i = 0; i < 4; ++i)
        blob += (char) ((n >> (8 * i)) & 0xff);
    return blob + text + '\0';
}

// Reads two digits per byte, so an odd last digit is dropped. A pair that does not start with a
// hex digit makes std::stoi throw, which fails the test.
std::string fromHex (const std::string& hex)
{
    std::string s;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        s += (char) std::stoi (hex.substr (i, 2), nullptr, 16);
    return s;
}

// GoogleTest builds a new fixture for each test, so no test sees a processor or folder that
// another has used. Within one test the processor is shared by all its inputs, which works because
// a refused input must leave no trace.
struct HostileInput : testing::Test
{
    TempFolder temp { "tessary-hostile" };
    std::unique_ptr<TessaryProcessor> processor = std::make_unique<TessaryProcessor>();

    juce::File write (const char* name, const std::string& bytes)
    {
        auto file = temp.folder.getChildFile (name);
        file.replaceWithData (bytes.data(), bytes.size());
        return file;
    }

    // The reader refuses and the processor is exactly as it was.
    void expectUnchanged (const std::function<bool()>& read, const std::string& what)
    {
        // Taken before the read, since the reader works on the processor directly and the values
        // to compare with would otherwise be gone.
        const auto before = ProcessorStateSnapshot::of (*processor);
        EXPECT_FALSE (read()) << what;
        EXPECT_TRUE (ProcessorStateSnapshot::of (*processor) == before) << what;
    }

    void expectSoundFileRefused (const std::string& bytes, const std::string& what)
    {
        const auto file = write ("hostile.tsy", bytes);
        expectUnchanged ([&] { return processor->loadSoundFile (file); }, what);
    }

    void expectBankRefused (const std::string& bytes, const std::string& what)
    {
        const auto file = write ("hostile.tsybank", bytes);
        expectUnchanged ([&] { return loadBank (processor->getHarmonyParams(), file); }, what);
    }

    void expectPatternRefused (const std::string& bytes, const std::string& what)
    {
        const auto file = write ("hostile.tsyseq", bytes);
        expectUnchanged ([&] { return processor->getSequence().readPatternFile (file); }, what);
    }

    void expectStateRefused (const std::string& blob, const std::string& what)
    {
        // setStateInformation returns nothing, so a refusal can only be seen as a snapshot that
        // stayed the same.
        const auto before = ProcessorStateSnapshot::of (*processor);
        processor->setStateInformation (blob.data(), (int) blob.size());
        EXPECT_TRUE (ProcessorStateSnapshot::of (*processor) == before) << what;
    }

    std::string savedSoundText()
    {
        auto xml = processor->makeStateTree().createXml();
        return xml->toString().toStdString();
    }
};
} // namespace

TEST_F (HostileInput, InvalidUtf8IsRefusedBeforeParsing)
{
    expectSoundFileRefused (fromHex ("3c613eff"), "<a> then 0xff");
    expectSoundFileRefused ("<Tessary10 a=\"" + bytesOf ({ 0xff }), "an attribute then 0xff");
    // In UTF-8 the bytes c0 af spell a slash in two bytes where one is enough, and ed a0 80 spells
    // the surrogate U+D800. Both look like proper sequences by their lead bytes alone, so a check
    // must look at the values as well.
    expectSoundFileRefused ("<Tessary10 version=\"4\" sound=\"" + bytesOf ({ 0xc0, 0xaf }) + "\"/>", "an overlong form");
    expectSoundFileRefused ("<Tessary10 version=\"4\" sound=\"" + bytesOf ({ 0xed, 0xa0, 0x80 }) + "\"/>", "a surrogate");
    // The blob written out by hand: the four frame letters, the length 4 as 04 00 00 00, the same
    // four bytes as in the first sound file, and the zero.
    expectStateRefused (fromHex ("56433221040000003c613eff00"), "state: <a> then 0xff");
    expectBankRefused ("<MeridelChordBank version=\"2" + bytesOf ({ 0xff }) + "\"/>", "bank");
    expectPatternRefused ("<TessaryPattern version=\"2" + bytesOf ({ 0xfe }) + "\"/>", "pattern");
}

TEST_F (HostileInput, MarkupThatHangsJucesParserEndsAtOnce)
{
    // The literal is split between the two question marks because two of them followed by a
    // closing angle bracket form a trigraph, which some language modes turn into a brace.
    expectSoundFileRefused ("<Tessary10><a/<?" "?>>", "sound");
    expectPatternRefused ("<TessaryPattern><a/<?" "?>>", "pattern");
    expectBankRefused ("<MeridelChordBank><a/<?" "?>>", "bank");
    // The same kind of markup inside a frame: the length byte 0b says eleven, and eleven bytes of
    // text follow before the zero.
    expectStateRefused (fromHex ("564332210b0000003c723e3c612f3c3f3f3e3e00"), "state");
}

TEST_F (HostileInput, DocumentTypesAndEntitiesAreRefused)
{
    // Three kinds of declaration: an entity that contains itself, one that refers on to another,
    // and one that names a file. The file tests refer to the entity a and the state test to e, so
    // each declaration is met both with a reference that matches and with one that does not,
    // except the external one, which neither names.
    const std::string selfReference = "<!DOCTYPE r [<!ENTITY a \"x&a;\">]>";
    const std::string growth = "<!DOCTYPE r [<!ENTITY e \"xx;y&z\">]>";
    const std::string external = "<!DOCTYPE r [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>";
    for (const auto& doctype : { selfReference, growth, external })
    {
        expectSoundFileRefused (doctype + "<Tessary10 version=\"&a;\"/>", "sound " + doctype);
        expectBankRefused (doctype + "<MeridelChordBank version=\"&a;\"/>", "bank " + doctype);
        expectPatternRefused (doctype + "<TessaryPattern version=\"&a;\"/>", "pattern " + doctype);
        expectStateRefused (blobOf (doctype + "<Tessary10 version=\"&e;\"/>"), "state " + doctype);
    }
    // Without a document type only XML's own five entities exist.
    expectSoundFileRefused ("<Tessary10 version=\"4\" sound=\"&nbsp;\"/>", "an undeclared entity");
}

TEST_F (HostileInput, DeepNestingIsRefusedAtTheBound)
{
    // 26,243 tags of three bytes come to 78,729 bytes, far under the 1 MB bound, so the size
    // cannot be what refuses this input. The state's 100,000 tags stay under it as well.
    expectSoundFileRefused (repeated ("<a>", 26243), "sound: 26,243 open elements");
    expectStateRefused (blobOf ("<Tessary10>" + repeated ("<a>", 100000)), "state: 100,000 open elements");
    // Closing tags inside a comment are not elements.
    expectPatternRefused ("<TessaryPattern><!--" + repeated ("</>", 10800) + "-->" + repeated ("<a>", 10800), "pattern");
    // Unlike the inputs above, every element here is closed, so unbalanced tags cannot be the
    // reason for the refusal.
    expectBankRefused ("<MeridelChordBank>" + repeated ("<Pad>", 9) + repeated ("</Pad>", 9) + "</MeridelChordBank>",
                       "bank nine deep");
}

TEST_F (HostileInput, NamedPipesDevicesAndFoldersAreNeverOpened)
{
    // Opening a pipe for reading normally waits until someone opens it for writing, and nobody
    // does here. A reader that opened one would hang the test instead of failing it, so it has to
    // look at the kind of file first.
    for (const char* name : { "pipe.tsy", "pipe.tsybank", "pipe.tsyseq", "pipe.star" })
        ASSERT_EQ (::mkfifo (temp.folder.getChildFile (name).getFullPathName().toRawUTF8(), 0600), 0) << name;
    temp.folder.getChildFile ("folder.tsy").createDirectory();

    expectUnchanged ([&] { return processor->loadSoundFile (temp.folder.getChildFile ("pipe.tsy")); }, "sound pipe");
    expectUnchanged ([&] { return processor->loadSoundFile (temp.folder.getChildFile ("folder.tsy")); }, "sound folder");
    // This device gives zero bytes without end, so a reader that read until the end of the file
    // would not come back.
    expectUnchanged ([&] { return processor->loadSoundFile (juce::File ("/dev/zero")); }, "a device");
    expectUnchanged ([&] { return loadBank (processor->getHarmonyParams(), temp.folder.getChildFile ("pipe.tsybank")); }, "bank pipe");
    expectUnchanged ([&] { return processor->getSequence().readPatternFile (temp.folder.getChildFile ("pipe.tsyseq")); },
                     "pattern pipe");
    // The marker reader does not take the processor, so its answer is all there is to check.
    EXPECT_FALSE (FavouriteMarkers::readMark (temp.folder.getChildFile ("pipe.star")));
}

TEST_F (HostileInput, NumbersMustBeNumbers)
{
    const auto saved = processor->makeStateTree();
    struct Case
    {
        const char* what;
        // Spoils exactly one thing in a tree that is otherwise as the processor saved it, so a
        // refusal can be put down to that change.
        std::function<void (juce::ValueTree&)> spoil;
    } cases[] = {
        { "value abc", [] (juce::ValueTree& t) { t.getChildWithProperty ("id", "cutoff").setProperty ("value", "abc", nullptr); } },
        { "value 5abc", [] (juce::ValueTree& t) { t.getChildWithProperty ("id", "cutoff").setProperty ("value", "5abc", nullptr); } },
        { "value 0x10", [] (juce::ValueTree& t) { t.getChildWithProperty ("id", "playMode").setProperty ("value", "0x10", nullptr); } },
        { "value empty", [] (juce::ValueTree& t) { t.getChildWithProperty ("id", "tonic").setProperty ("value", "", nullptr); } },
        { "no value", [] (juce::ValueTree& t) { t.getChildWithProperty ("id", "tonic").removeProperty ("value", nullptr); } },
        { "version 4abc", [] (juce::ValueTree& t) { t.setProperty ("version", "4abc", nullptr); } },
        { "factory 137.9", [] (juce::ValueTree& t) { t.setProperty ("factory", "137.9", nullptr); } },
        { "width 1200px", [] (juce::ValueTree& t) { t.setProperty ("editorWidth", "1200px", nullptr); } },
        { "trim 1dB", [] (juce::ValueTree& t) { t.setProperty ("trimDb", "1dB", nullptr); } },
        { "a repeated id", [] (juce::ValueTree& t) { t.appendChild (t.getChildWithProperty ("id", "cutoff").createCopy(), nullptr); } },
    };
    for (const auto& c : cases)
    {
        // A ValueTree is a handle to shared data, and only createCopy gives a separate tree.
        // Without it the first case's damage would stay in the tree for the following ones, and
        // their refusals would prove nothing.
        auto tree = saved.createCopy();
        c.spoil (tree);
        const auto text = tree.createXml()->toString().toStdString();
        expectSoundFileRefused (text, std::string ("sound ") + c.what);
        juce::MemoryBlock blob;
        // JUCE's own framing is used here rather than blobOf, so the state has the form a host
        // would hand back.
        juce::AudioProcessor::copyXmlToBinary (*tree.createXml(), blob);
        expectStateRefused (std::string (static_cast<const char*> (blob.getData()), blob.getSize()), std::string ("state ") + c.what);
    }

    TempFolder folder { "tessary-hostile-bank" };
    const auto bankFile = folder.folder.getChildFile ("good.tsybank");
    ASSERT_TRUE (saveBank (processor->getHarmonyParams(), bankFile));
    const auto bank = bankFile.loadFileAsString().toStdString();
    // Each pair replaces the first match only. The text goes in front of the number already there,
    // so a degree of 3 becomes nan3 or a 3 behind a space and a 1, while the version is replaced
    // whole.
    for (const auto& [from, to] : { std::pair<std::string, std::string> { "degree=\"", "degree=\"nan" },
                                    { "degree=\"", "degree=\" 1" }, { "version=\"2\"", "version=\"2abc\"" },
                                    { "chordGap2=\"", "chordGap2=\"0x" } })
    {
        auto spoilt = bank;
        // If the text to replace were not in the bank, find would give npos and replace would
        // throw, so an unspoilt bank cannot slip through to the check below.
        spoilt.replace (spoilt.find (from), from.size(), to);
        expectBankRefused (spoilt, "bank " + to);
    }
}

TEST_F (HostileInput, NothingMayFollowTheRootElement)
{
    const auto text = savedSoundText();
    // XML itself allows comments and processing instructions after the root element. The reader is
    // stricter and has to refuse those two as well.
    for (const std::string tail : { "<a/>", "junk", "<!-- later -->", "<?pi after?>" })
        expectSoundFileRefused (text + tail, "sound then " + tail);
    expectStateRefused (blobOf (text + "<more/>"), "state then an element");
}

TEST_F (HostileInput, OversizedInputIsRefusedBeforeParsing)
{
    const auto text = savedSoundText();
    // The run of x's is 1,048,576 characters long by itself, so the text is over the bound however
    // short the saved sound is.
    const auto padded = text.substr (0, text.size() - 2) + " pad=\"" + std::string (1024 * 1024, 'x') + "\"/>";
    expectSoundFileRefused (padded, "a sound file over 1 MB");
    expectStateRefused (blobOf (padded), "a state over 1 MB");
    // A length beyond the blob's end.
    auto blob = blobOf (text);
    // Bytes 4 and 5 are the low half of the length. With both at 0xff a length of 5,000 reads as
    // 65,535, while the blob itself has not grown.
    blob[4] = (char) 0xff;
    blob[5] = (char) 0xff;
    expectStateRefused (blob, "a length past the end");
}

// What the project writes reads back, with a byte-order mark too.
TEST_F (HostileInput, OwnFilesStillLoadWithOrWithoutAByteOrderMark)
{
    const auto text = savedSoundText();
    EXPECT_TRUE (processor->loadSoundFile (write ("plain.tsy", text)));
    // The three bytes are the byte-order mark in UTF-8. The mark must not end up in the text that
    // is parsed.
    EXPECT_TRUE (processor->loadSoundFile (write ("marked.tsy", bytesOf ({ 0xef, 0xbb, 0xbf }) + text)));
    // The name comes from the file, without its extension, which also shows that the second load
    // took effect.
    EXPECT_EQ (processor->getCurrentSoundName(), "marked");

    TempFolder folder { "tessary-hostile-own" };
    const auto bankFile = folder.folder.getChildFile ("own.tsybank");
    ASSERT_TRUE (saveBank (processor->getHarmonyParams(), bankFile));
    EXPECT_TRUE (loadBank (processor->getHarmonyParams(), write ("marked.tsybank", bytesOf ({ 0xef, 0xbb, 0xbf }) + bankFile.loadFileAsString().toStdString())));
    const auto patternFile = folder.folder.getChildFile ("own.tsyseq");
    ASSERT_TRUE (processor->getSequence().writePatternFile (patternFile));
    EXPECT_TRUE (processor->getSequence().readPatternFile (patternFile));
}

// A state of junk children: what is not ours is dropped, never saved again, and the cost stays
// in proportion to the bounded size.
TEST_F (HostileInput, UnknownChildrenOfAStateAreDroppedAndNotSavedAgain)
{
    auto tree = processor->makeStateTree();
    for (int i = 0; i < 20000; ++i)
    {
        juce::ValueTree junk ("PARAM");
        junk.setProperty ("id", "unknown" + juce::String (i), nullptr);
        junk.setProperty ("value", i, nullptr);
        tree.appendChild (junk, nullptr);
    }
    tree.appendChild (juce::ValueTree ("Other"), nullptr);
    tree.setProperty ("stray", "x", nullptr);
    tree.getChildWithProperty ("id", "cutoff").setProperty ("value", 1234.0, nullptr);
    juce::MemoryBlock blob;
    juce::AudioProcessor::copyXmlToBinary (*tree.createXml(), blob);
    // Over the bound the whole state would be refused, and the test would then say nothing about
    // dropping children.
    ASSERT_LT (blob.getSize(), (size_t) 1024 * 1024);

    const auto started = juce::Time::getMillisecondCounterHiRes();
    processor->setStateInformation (blob.getData(), (int) blob.getSize());
    const auto elapsed = juce::Time::getMillisecondCounterHiRes() - started;
    // Shows that the state was accepted, which the call does not report. 1234 has an exact float
    // value, so comparing for equality is sound.
    EXPECT_EQ (processor->getParameters().getRawParameterValue ("cutoff")->load(), 1234.0f);

    juce::MemoryBlock again;
    processor->getStateInformation (again);
    // Steps over the eight bytes of letters and length and leaves out the closing zero: a blob of
    // 109 bytes holds 100 bytes of text.
    const auto savedText = juce::String::fromUTF8 (static_cast<const char*> (again.getData()) + 8, (int) again.getSize() - 9);
    EXPECT_FALSE (savedText.contains ("unknown"));
    EXPECT_FALSE (savedText.contains ("stray"));
    EXPECT_FALSE (savedText.contains ("<Other"));
    // The time is recorded with the test's result and not compared with a limit, so a slow machine
    // does not fail the test.
    RecordProperty ("restoreMilliseconds", juce::String (elapsed, 1).toStdString());
}
