/*
 * Defines what each fuzz target must hold for an arbitrary input, and makes the seeds and
 * dictionaries the mutations start from. An input is read by a long-lived processor, and for
 * sounds and states by a second one, the mirror, whose every value differs at the start; a value
 * that a reader forgot therefore shows as a difference between the two. A refused input must
 * change nothing, and an accepted one must stay in range and survive being written and read again.
 * After an accepted input both processors are put back to their starting states. A broken promise
 * goes through fail, which keeps the input and aborts, so targets return only 1 for accepted or 0
 * for refused. The shared state is made by begin, or by the first target that asks for it.
 */
#include "fuzz/FuzzTargets.h"

#include "files/UntrustedXml.h"
#include "files/UserFolders.h"
#include "harmony/ChordBankFile.h"
#include "harmony/HarmonyParams.h"
#include "library/FactorySound.h"
#include "plugin/SoundParameterTable.h"
#include "render/RenderMidi.h"
#include "sequencer/FactoryPatterns.h"
#include "sequencer/SequencerParameters.h"
#include "support/StateHelpers.h"
#include "support/TempFolder.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <set>

#include <fcntl.h>
#include <unistd.h>

namespace TessaryFuzz
{
namespace
{
// The user's own files (default controller bindings among them) stay out of every processor made
// here: each reads its defaults from the folder this points to when it is made.
struct ApplicationData
{
    // Changes a setting of the whole process, and nothing puts it back on destruction. Whoever
    // needs the former folder has to remember it, as seedsFor does.
    explicit ApplicationData (const juce::File& folder) { UserFolders::setApplicationDataFolder (folder); }
};

// What a restore may change: what ProcessorStateSnapshot holds, and what only a session carries.
struct Snapshot : ProcessorStateSnapshot
{
    juce::String bindings, scale, mapping, tuning;
    int mpe = 0;

    static Snapshot of (TessaryProcessor& p)
    {
        Snapshot s;
        // Fills only the inherited part. The session fields are not known to the base type and are
        // read one by one below.
        static_cast<ProcessorStateSnapshot&> (s) = ProcessorStateSnapshot::of (p);
        s.bindings = p.getMidiLearn().toText();
        const auto texts = p.getTuning().getTexts();
        s.scale = texts.scale;
        s.mapping = texts.mapping;
        s.tuning = texts.name;
        s.mpe = p.getMpeSetting();
        return s;
    }

    // Apart from the full comparison because sound files must leave the session alone while they
    // change almost everything else.
    bool sameSession (const Snapshot& o) const
    {
        return bindings == o.bindings && scale == o.scale && mapping == o.mapping && tuning == o.tuning && mpe == o.mpe;
    }

    // Used once the session has been checked by itself, so that a full comparison afterwards can
    // only fail on something else.
    void takeSession (const Snapshot& o)
    {
        bindings = o.bindings;
        scale = o.scale;
        mapping = o.mapping;
        tuning = o.tuning;
        mpe = o.mpe;
    }

    // Calls the base comparison by name, since this operator hides it. An unqualified call would
    // come back here.
    bool operator== (const Snapshot& o) const { return ProcessorStateSnapshot::operator== (o) && sameSession (o); }
};

// The order of the members matters, for they are made from top to bottom: the folder, then the
// setting that points into it, then the processors that read their defaults from there. They are
// destroyed the other way round, so the folder outlasts the processors.
struct Shared
{
    TempFolder temp { "tessary-fuzz" };
    ApplicationData applicationData { temp.folder.getChildFile ("Application Data") };
    // Every input goes to the processor, which starts fresh. The mirror starts from another state
    // that differs from the fresh one in every value, so that whatever a reader leaves unset, or a
    // refusal sets, shows as a difference between the two.
    TessaryProcessor processor;
    TessaryProcessor mirror;
    // The saved states both processors return to, with the snapshots those states must give. They
    // are filled once in begin and only read afterwards.
    juce::MemoryBlock fresh, other;
    Snapshot freshSnapshot, otherSnapshot;
};

std::unique_ptr<Shared> shared;
// Kept apart from the shared state, so that fail and finishAtExit can still find the folder
// without going through it.
std::string temporaryPath;
// Borrowed from the caller for as long as one target runs, and null between inputs.
const uint8_t* currentData = nullptr;
size_t currentSize = 0;

// Ends the process without running destructors, so the temporary folder and the input saved in it
// stay behind to be looked at.
[[noreturn]] void fail (const std::string& what)
{
    std::fprintf (stderr, "tessary fuzz: %s\n", what.c_str());
    // The input that broke it, for the driver, which keeps no crash files of its own.
    if (! temporaryPath.empty() && currentData != nullptr)
    {
        const auto path = temporaryPath + "/failure.bin";
        if (auto* f = std::fopen (path.c_str(), "wb"))
        {
            std::fwrite (currentData, 1, currentSize, f);
            std::fclose (f);
            std::fprintf (stderr, "tessary fuzz: the input (%zu bytes) is in %s\n", currentSize, path.c_str());
        }
    }
    std::abort();
}

// The message is built by the caller even when the condition holds. Its parts must therefore be
// valid in both cases, and costly ones are better left to an explicit test.
void check (bool holds, const std::string& what)
{
    if (! holds)
        fail (what);
}

Shared& state()
{
    // Lets a target run without a call to begin beforehand. begin passes the new state on directly
    // rather than calling back here.
    if (shared == nullptr)
        begin();
    return *shared;
}

// Names the input for fail while a target runs. The destructor clears it on every return, so a
// later failure does not save bytes the caller may have freed. The size can stay, because fail
// looks at the pointer first.
struct CurrentInput
{
    CurrentInput (const uint8_t* data, size_t size)
    {
        currentData = data;
        currentSize = size;
    }
    ~CurrentInput() { currentData = nullptr; }
};

// Overwritten in place and then cut to length: ext4 flushes a file that was truncated to nothing
// and written again, which would cost more than most inputs take to read.
juce::File writeInput (const char* name, const uint8_t* data, size_t size)
{
    const auto file = state().temp.folder.getChildFile (name);
    // Opened without O_TRUNC, so the bytes of the previous input are still there until they are
    // overwritten.
    const int fd = ::open (file.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    check (fd >= 0, "cannot open the input file");
    size_t done = 0;
    while (done < size)
    {
        // A write may take fewer bytes than it was given, so the loop goes on from where it
        // stopped. An error or a write of nothing ends it, and the comparison of done with size
        // below reports it.
        const auto n = ::pwrite (fd, data + done, size - done, (off_t) done);
        if (n <= 0)
            break;
        done += (size_t) n;
    }
    // Removes what a longer input left behind: 100 bytes written over 300 would otherwise be read
    // with 200 old ones after them. An input of no bytes skips the loop and is emptied here.
    const bool cut = ::ftruncate (fd, (off_t) size) == 0;
    // close comes first in the condition, so the descriptor is released even when the cut or the
    // writing failed.
    check (::close (fd) == 0 && cut && done == size, "cannot write the input file");
    return file;
}

std::string bytesOf (const juce::File& file)
{
    juce::MemoryBlock block;
    // An unreadable file gives an empty string, the same as an empty file.
    if (! file.loadFileAsData (block))
        return {};
    return std::string (static_cast<const char*> (block.getData()), block.getSize());
}

std::string bytesOf (const juce::MemoryBlock& block)
{
    return std::string (static_cast<const char*> (block.getData()), block.getSize());
}

// The first difference, so that a report says what broke.
std::string differenceOf (const Snapshot& a, const Snapshot& b)
{
    // Goes through the values of the first snapshot only. An id that just the second one has is
    // caught by the count after the loop.
    for (const auto& [id, value] : a.values)
    {
        const auto other = b.values.find (id);
        if (other == b.values.end())
            return id.toStdString() + " missing";
        if (other->second != value)
            return id.toStdString() + " " + juce::String (value, 9).toStdString() + " / " + juce::String (other->second, 9).toStdString();
    }
    if (a.values.size() != b.values.size())
        return "parameter count";
    if (a.sound != b.sound)
        return "sound \"" + a.sound.toStdString() + "\" / \"" + b.sound.toStdString() + "\"";
    if (a.factory != b.factory)
        return "factory " + std::to_string (a.factory) + " / " + std::to_string (b.factory);
    if (a.trim != b.trim)
        return "trim " + juce::String (a.trim, 9).toStdString() + " / " + juce::String (b.trim, 9).toStdString();
    if (a.width != b.width)
        return "width " + std::to_string (a.width) + " / " + std::to_string (b.width);
    if (a.bindings != b.bindings)
        return "controller bindings \"" + a.bindings.toStdString() + "\" / \"" + b.bindings.toStdString() + "\"";
    if (a.mpe != b.mpe)
        return "MPE setting " + std::to_string (a.mpe) + " / " + std::to_string (b.mpe);
    // Reached when nothing above differs, so the tuning is what remains. Only its name is printed,
    // though the scale or the mapping may be what differs.
    return "tuning \"" + a.tuning.toStdString() + "\" / \"" + b.tuning.toStdString() + "\"";
}

void expectSame (const Snapshot& a, const Snapshot& b, const char* what)
{
    // The text of the difference is put together only on failure, which keeps the common case
    // cheap.
    if (! (a == b))
        fail (std::string (what) + ": " + differenceOf (a, b));
}

// Not a number when the parameter is missing, so that no comparison holds.
float valueOf (const Snapshot& s, const juce::String& id)
{
    // Two missing parameters do not match either, since not-a-number is unequal to itself. A
    // misspelt id thus fails a check instead of passing it.
    const auto found = s.values.find (id);
    return found != s.values.end() ? found->second : std::nanf ("");
}

// Only the parameters in allowed may differ; the sound, trim and width may not.
void expectOnlyChanged (const Snapshot& before, const Snapshot& after,
                        const std::set<juce::String>& allowed, const char* what)
{
    // Puts the old values of the allowed parameters into a copy of the new snapshot and then
    // compares everything. If only the allowed ones moved, the copy equals the old snapshot, and
    // any other change is left standing.
    auto kept = after;
    for (const auto& id : allowed)
        kept.values[id] = valueOf (before, id);
    expectSame (before, kept, what);
}

void expectSameValues (const Snapshot& a, const Snapshot& b, const std::set<juce::String>& ids,
                       const char* what)
{
    for (const auto& id : ids)
        if (! (valueOf (a, id) == valueOf (b, id)))
            fail (std::string (what) + ": " + id.toStdString() + " " + juce::String (valueOf (a, id), 9).toStdString() + " / "
                  + juce::String (valueOf (b, id), 9).toStdString());
}

void checkRanges (TessaryProcessor& p)
{
    // The base class is named because the processor has a getParameters of its own, used below,
    // which gives the parameter tree instead of the list.
    for (auto* param : p.juce::AudioProcessor::getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (param);
        if (ranged == nullptr)
            continue;
        const auto& id = ranged->getParameterID();
        const auto& range = ranged->getNormalisableRange();
        // The 0-1 value and the plain value are read by different routes, so each is checked.
        // Testing for a finite number as well catches infinities and not-a-number with a message
        // of their own.
        const float normalised = ranged->getValue();
        const float plain = p.getParameters().getRawParameterValue (id)->load();
        check (std::isfinite (normalised) && normalised >= 0.0f && normalised <= 1.0f,
               "normalised value of " + id.toStdString() + " outside 0-1: " + juce::String (normalised, 9).toStdString());
        check (std::isfinite (plain) && plain >= range.start && plain <= range.end,
               "value of " + id.toStdString() + " outside its range: " + juce::String (plain, 9).toStdString());
    }
    const float trim = p.getCurrentTrimDb();
    check (std::isfinite (trim) && trim >= -30.0f && trim <= 30.0f, "trim outside -30-30 dB");
    check (p.getEditorWidth() >= 840 && p.getEditorWidth() <= 1764, "editor width outside 840-1764");
    // An index of -1 means a sound that is not a factory one, as after loading a file, so it is
    // allowed here.
    check (p.getCurrentFactoryIndex() >= -1 && p.getCurrentFactoryIndex() < numFactorySounds, "factory index out of range");
}

// Back to where each processor starts, so that every input meets the same two. Only accepted
// inputs change anything, so only they need it.
void resetProcessors (Shared& s)
{
    // The result is compared each time, so an accepted input that left something a state cannot
    // restore is reported at once instead of disturbing the next input.
    s.processor.setStateInformation (s.fresh.getData(), (int) s.fresh.getSize());
    expectSame (Snapshot::of (s.processor), s.freshSnapshot, "the fresh state does not restore");
    s.mirror.setStateInformation (s.other.getData(), (int) s.other.getSize());
    expectSame (Snapshot::of (s.mirror), s.otherSnapshot, "the other state does not restore");
}

// The state of what was accepted, restored into the mirror, reads the same there.
void checkStateRoundTrip (Shared& s)
{
    juce::MemoryBlock blob;
    s.processor.getStateInformation (blob);
    // The mirror may already hold the same values, since it has often read the same input. Going
    // back to the other state first makes sure that what matches afterwards came from the blob.
    s.mirror.setStateInformation (s.other.getData(), (int) s.other.getSize());
    s.mirror.setStateInformation (blob.getData(), (int) blob.getSize());
    expectSame (Snapshot::of (s.mirror), Snapshot::of (s.processor), "the state changes on saving and restoring");
}

std::set<juce::String> bankIds()
{
    std::set<juce::String> ids;
    for (int g = 0; g < numChordGaps; ++g)
        ids.insert (chordGapId (g));
    // Every choice but the play mode and the keyboard's.
    for (int c = HarmonyChoice::tonic; c <= HarmonyChoice::outsideScale; ++c)
        ids.insert (harmonyChoiceId (c));
    // Each pad has two parameters of its own in a bank, its degree and its shape.
    for (int pad = 0; pad < numPads; ++pad)
    {
        ids.insert (padParameterId (PadParameter::degree, pad));
        ids.insert (padParameterId (PadParameter::shape, pad));
    }
    return ids;
}

// Every sequencer parameter but the clock.
std::set<juce::String> patternIds()
{
    std::set<juce::String> ids;
    // Starts at 1 because the first global is the clock, which a pattern does not set. A pattern
    // that moved it would therefore fail expectOnlyChanged.
    for (int g = 1; g < tessary::numSequencerGlobals; ++g)
        ids.insert (tessary::sequencerGlobalIds[g]);
    for (int s = 0; s < tessary::numSequencerSteps; ++s)
        for (int f = 0; f < tessary::numStepFields; ++f)
            ids.insert (tessary::stepParameterId (s, static_cast<tessary::StepField> (f)));
    return ids;
}

int depthOf (const juce::XmlElement& root)
{
    // Keeps its own list of elements to visit instead of recursing, because the depth is the very
    // thing not yet known to be small. The root counts as 1 and text does not count, so a root
    // holding one element and some text has depth 2.
    int deepest = 0;
    std::vector<std::pair<const juce::XmlElement*, int>> pending { { &root, 1 } };
    while (! pending.empty())
    {
        const auto [element, depth] = pending.back();
        pending.pop_back();
        deepest = std::max (deepest, depth);
        for (auto* child : element->getChildIterator())
            if (! child->isTextElement())
                pending.push_back ({ child, depth + 1 });
    }
    return deepest;
}

// JUCE writes a carriage return in text as it is, and XML reads it as a line feed.
juce::String lineFeeds (const juce::String& text)
{
    // The pairs go first. Were single carriage returns replaced before them, each pair would
    // become two line feeds.
    return text.replace ("\r\n", "\n").replaceCharacter ('\r', '\n');
}

// Accepted trees are at most a few levels deep, so recursion is bounded.
bool sameTree (const juce::XmlElement& a, const juce::XmlElement& b)
{
    // When either side is text both must be, and then only the text counts. The names and
    // attributes below are compared for true elements.
    if (a.isTextElement() || b.isTextElement())
        return a.isTextElement() && b.isTextElement() && lineFeeds (a.getText()) == lineFeeds (b.getText());
    // Equal counts are settled first, so the loops below can use one index for both sides.
    // Attributes and children must also come in the same order.
    if (a.getTagName() != b.getTagName() || a.getNumAttributes() != b.getNumAttributes()
        || a.getNumChildElements() != b.getNumChildElements())
        return false;
    for (int i = 0; i < a.getNumAttributes(); ++i)
        if (a.getAttributeName (i) != b.getAttributeName (i) || a.getAttributeValue (i) != b.getAttributeValue (i))
            return false;
    for (int i = 0; i < a.getNumChildElements(); ++i)
        if (! sameTree (*a.getChildElement (i), *b.getChildElement (i)))
            return false;
    return true;
}

const std::string byteOrderMark = "\xef\xbb\xbf";

std::vector<std::string> withByteOrderMark (std::vector<std::string> seeds)
{
    // Adds a single seed, the first one with the mark before it, which is enough to show the
    // mutations that form. An empty list stays empty.
    if (! seeds.empty())
        seeds.push_back (byteOrderMark + seeds.front());
    return seeds;
}

std::vector<std::string> parameterIds()
{
    // Makes a processor just to ask it for its ids, so JUCE has to be running and the call is not
    // a cheap one.
    TessaryProcessor p;
    std::vector<std::string> ids;
    for (auto* param : p.juce::AudioProcessor::getParameters())
        if (auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (param))
            ids.push_back (withId->getParameterID().toStdString());
    return ids;
}

// A tuning in the Scala format: a description, the number of notes and then the notes. A number
// with a point is in cents and one with a slash is a ratio, so this scale has a note at 700 cents
// and the octave.
const char* const otherScale = "! other.scl\nOther\n2\n700.0\n2/1\n";
} // namespace

// Makes the two processors and moves the mirror away from the fresh state in every value, then
// saves both as the states to return to. It also proves the difference, since the targets rely on
// it. Calling it again before end does nothing.
void begin()
{
    if (shared != nullptr)
        return;
    shared = std::make_unique<Shared>();
    // Fails before temporaryPath is set, so fail does not try to save anything into a folder that
    // is not there.
    if (! shared->temp.wasMade())
        fail ("no temporary folder");
    temporaryPath = shared->temp.folder.getFullPathName().toStdString();
    auto& s = *shared;
    s.processor.getStateInformation (s.fresh);
    s.freshSnapshot = Snapshot::of (s.processor);

    // Sends each parameter to the far end of its range: 0.3 goes to 1, and 0.5 goes to 0. Since
    // the new value is 1 only for what was below a half, none can stay as it was.
    for (auto* param : s.mirror.juce::AudioProcessor::getParameters())
        param->setValueNotifyingHost (param->getValue() < 0.5f ? 1.0f : 0.0f);
    s.mirror.setEditorWidth (1700);
    s.mirror.setCurrentSound ("Other", 5, 3.5f);
    MidiLearn::Table bindings;
    bindings.parameter[20] = 7;
    s.mirror.getMidiLearn().setTable (bindings);
    s.mirror.setMpeSetting (MpeZone::lower, 9);
    check (s.mirror.getTuning().apply ({ otherScale, {}, "Other" }), "the other tuning is refused");
    s.mirror.getStateInformation (s.other);
    s.otherSnapshot = Snapshot::of (s.mirror);
    // The targets take agreement of the two processors as proof that a reader set a value. A
    // parameter that started equal in both would pass unnoticed, so it is reported here.
    for (const auto& [id, value] : s.freshSnapshot.values)
        check (valueOf (s.otherSnapshot, id) != value, "the other state shares a value with the fresh one: " + id.toStdString());
    check (! s.otherSnapshot.sameSession (s.freshSnapshot) && s.otherSnapshot.bindings != s.freshSnapshot.bindings
               && s.otherSnapshot.mpe != s.freshSnapshot.mpe && s.otherSnapshot.scale != s.freshSnapshot.scale,
           "the other state shares its session with the fresh one");
    // Restores both states once before the first input, so a state that does not survive saving is
    // reported here and not blamed on an input.
    resetProcessors (s);
}

void end()
{
    // Destroys the processors and then forgets the path, so a later failure prints its message but
    // saves no input. A target called after this starts everything again.
    shared.reset();
    temporaryPath.clear();
}

void finishAtExit()
{
    // Gives up ownership without destroying, so no processor is taken down during exit. The static
    // pointer keeps the object reachable, and as it is initialised once, a second call releases
    // nothing.
    static Shared* const kept = shared.release();
    juce::ignoreUnused (kept);
    if (! temporaryPath.empty())
    {
        std::error_code ignored;
        // The folder's own destructor does not run for a released state, so the files are removed
        // by path. Errors are ignored because the process is ending anyway.
        std::filesystem::remove_all (temporaryPath, ignored);
    }
}

int fuzzUntrustedXml (const uint8_t* data, size_t size)
{
    const CurrentInput current (data, size);
    const UntrustedXml::Limits limits { 1024 * 1024, 8 };
    // A marked element stands where the result goes. After a refusal the same object must still be
    // there with its name and without attributes or children, since the pointer alone would not
    // show that its content had been altered.
    std::unique_ptr<juce::XmlElement> root = std::make_unique<juce::XmlElement> ("untouched");
    const auto* untouched = root.get();
    if (! UntrustedXml::parse (data, size, limits, root))
    {
        check (root.get() == untouched && root->hasTagName ("untouched") && root->getNumAttributes() == 0
                   && root->getNumChildElements() == 0,
               "a refused document changed the root");
        return 0;
    }
    check (root != nullptr && root.get() != untouched, "an accepted document gave no root");

    auto* text = reinterpret_cast<const char*> (data);
    size_t length = size;
    // The byte-order mark is not part of the document, so the length and the encoding are judged
    // on what comes after it. A file of nothing but the mark counts as empty.
    if (length >= 3 && std::memcmp (text, byteOrderMark.data(), 3) == 0)
    {
        text += 3;
        length -= 3;
    }
    check (length > 0 && length <= limits.maxBytes, "an accepted document is empty or over the bound");
    // The cast to int cannot lose anything, because the check before it has already held the
    // length to 1 MB.
    check (juce::CharPointer_UTF8::isValidString (text, (int) length), "an accepted document is not UTF-8");
    check (depthOf (*root) <= limits.maxDepth, "an accepted document is deeper than the bound");

    // The project saves what it read through JUCE's writer: that text must read as the same tree.
    const auto written = root->toString();
    std::unique_ptr<juce::XmlElement> again;
    // Writing can make the text longer, as when a quote in a value becomes an entity of six
    // characters, so a document near 1 MB may pass it the second time. The size bound is raised
    // for that reason, while the depth bound stays, since writing adds no level.
    check (UntrustedXml::parse (written.toRawUTF8(), written.getNumBytesAsUTF8(), { 64 * 1024 * 1024, limits.maxDepth }, again),
           "JUCE's text of an accepted document is refused");
    check (sameTree (*root, *again), "an accepted document reads differently once written");
    return 1;
}

int fuzzSoundFile (const uint8_t* data, size_t size)
{
    const CurrentInput current (data, size);
    auto& s = state();
    const auto file = writeInput ("input.tsy", data, size);
    // Taken from the processor rather than from the stored fresh snapshot, so it describes exactly
    // what this read started from.
    const auto before = Snapshot::of (s.processor);
    if (! s.processor.loadSoundFile (file))
    {
        expectSame (Snapshot::of (s.processor), before, "a refused sound file changed the processor");
        return 0;
    }
    checkRanges (s.processor);
    const auto after = Snapshot::of (s.processor);
    // The input is written as input.tsy, so the name without the extension is what the sound must
    // be called.
    check (after.sound == "input" && after.factory == -1, "a loaded sound is not named after its file");
    check (after.width == before.width, "a sound file changed the editor's width");
    const juce::String master = soundParameterTable[SoundParam::master].id;
    check (valueOf (after, master) == valueOf (before, master), "a sound file changed the output level");
    check (after.sameSession (before), "a sound file changed the bindings, tuning or MPE zone");

    // A sound sets everything but the output level and the width, whatever was there before.
    check (s.mirror.loadSoundFile (file), "a sound file is refused by another processor");
    // First shows that the mirror kept its own level, width and session, then replaces these with
    // the processor's. The comparison that follows is left with what a sound file has to set, and
    // there the two must agree although they started apart.
    auto elsewhere = Snapshot::of (s.mirror);
    check (valueOf (elsewhere, master) == valueOf (s.otherSnapshot, master) && elsewhere.width == s.otherSnapshot.width
               && elsewhere.sameSession (s.otherSnapshot),
           "a sound file changed the output level, width or session of another processor");
    elsewhere.values[master] = valueOf (after, master);
    elsewhere.width = after.width;
    elsewhere.takeSession (after);
    expectSame (elsewhere, after, "a sound file leaves something of the processor it went to");

    checkStateRoundTrip (s);
    resetProcessors (s);
    return 1;
}

int fuzzStateBlob (const uint8_t* data, size_t size)
{
    // The host's interface takes the size as an int, so a larger one could not be passed on
    // unchanged.
    if (size > (size_t) INT_MAX)
        return 0;
    const CurrentInput current (data, size);
    auto& s = state();
    // setStateInformation says nothing, so the two processors tell: a refused state changes
    // neither, an accepted one sets everything and leaves both the same.
    const auto before = Snapshot::of (s.processor);
    s.processor.setStateInformation (data, (int) size);
    // The mirror gets the same bytes, and since it started with every value different, a reader
    // that sets only part of a state leaves the two apart.
    s.mirror.setStateInformation (data, (int) size);
    const auto after = Snapshot::of (s.processor);
    const auto elsewhere = Snapshot::of (s.mirror);
    // Both must be unmoved for a refusal. The processor alone would not tell: the fresh state,
    // which is one of the seeds, leaves it as it is but moves the mirror.
    if (after == before && elsewhere == s.otherSnapshot)
        return 0;
    expectSame (elsewhere, after, "a state changed something, but not everything (refused after a change, or left a value)");
    // The frame takes eight bytes, so anything accepted has to be longer and begin with the four
    // letters.
    check (size > 8 && std::memcmp (data, "VC2!", 4) == 0, "a state without its frame was accepted");
    checkRanges (s.processor);
    checkStateRoundTrip (s);
    resetProcessors (s);
    return 1;
}

namespace
{
// A file that sets some of the parameters and nothing else: a chord bank or a pattern.
struct ParameterFile
{
    const char* extension;
    const char* what;
    bool (*read) (TessaryProcessor&, const juce::File&);
    bool (*write) (TessaryProcessor&, const juce::File&);
    // A reference, so the set has to live at least as long as the format. The two targets below
    // keep both in static variables.
    const std::set<juce::String>& ids;
};

// A refused file changes nothing; an accepted one leaves every value in range, changes only its
// own parameters, and reads back the same after being written again.
int fuzzParameterFile (const ParameterFile& format, const uint8_t* data, size_t size)
{
    const CurrentInput current (data, size);
    auto& s = state();
    // Turned into strings so that the messages can be joined. Their c_str is taken from a
    // temporary, which lives until the call it is passed to has returned.
    const std::string what (format.what), extension (format.extension);
    const auto file = writeInput (("input" + extension).c_str(), data, size);
    const auto before = Snapshot::of (s.processor);
    if (! format.read (s.processor, file))
    {
        expectSame (Snapshot::of (s.processor), before, ("a refused " + what + " changed the processor").c_str());
        return 0;
    }
    checkRanges (s.processor);
    const auto after = Snapshot::of (s.processor);
    expectOnlyChanged (before, after, format.ids, ("a " + what + " changed what is not the " + what + "'s").c_str());

    // The copy is written by the processor and read by the mirror, which still has its other
    // values. A parameter left out of the file, or not read from it, therefore differs.
    const auto again = s.temp.folder.getChildFile ("again" + extension);
    check (format.write (s.processor, again), "an accepted " + what + " cannot be written");
    check (format.read (s.mirror, again), "a written " + what + " is refused");
    // Only the file's own parameters are compared, since everything else in the mirror is meant to
    // be different.
    expectSameValues (Snapshot::of (s.mirror), after, format.ids, ("the " + what + " changes on writing and reading").c_str());
    resetProcessors (s);
    return 1;
}
} // namespace

int fuzzBankFile (const uint8_t* data, size_t size)
{
    // Made on the first call and kept, and before the format that refers to it. The lambdas
    // capture nothing, which is what lets them become plain function pointers.
    static const auto ids = bankIds();
    static const ParameterFile bank { ".tsybank", "bank",
                                      [] (TessaryProcessor& p, const juce::File& f) { return loadBank (p.getHarmonyParams(), f); },
                                      [] (TessaryProcessor& p, const juce::File& f) { return saveBank (p.getHarmonyParams(), f); },
                                      ids };
    return fuzzParameterFile (bank, data, size);
}

int fuzzPatternFile (const uint8_t* data, size_t size)
{
    // Built the same way as for the bank, with the sequencer's reader and writer in place of the
    // bank's.
    static const auto ids = patternIds();
    static const ParameterFile pattern { ".tsyseq", "pattern",
                                         [] (TessaryProcessor& p, const juce::File& f) { return p.getSequence().readPatternFile (f); },
                                         [] (TessaryProcessor& p, const juce::File& f) { return p.getSequence().writePatternFile (f); },
                                         ids };
    return fuzzParameterFile (pattern, data, size);
}

namespace
{
// JUCE's own reading of a MIDI file, as the renderer read it before: MidiFile::readFrom with
// matching note-offs (a search from every note-on), JUCE's conversion to seconds, the events of
// every track but meta events and those at no finite time, sorted stably by time.
bool readMidiFileAsJuceDoes (const uint8_t* data, size_t size, std::vector<juce::MidiMessage>& events)
{
    // The last argument tells the stream not to copy the bytes, so the data has to stay in place
    // until the reading is over.
    juce::MemoryInputStream stream (data, size, false);
    juce::MidiFile midi;
    if (! midi.readFrom (stream, true) || midi.getNumTracks() == 0 || midi.getTimeFormat() == 0)
        return false;
    // Comes before the events are collected, because the times tested for being finite there are
    // the converted ones in seconds.
    midi.convertTimestampTicksToSeconds();
    juce::MidiMessageSequence all;
    for (int t = 0; t < midi.getNumTracks(); ++t)
        for (auto* event : *midi.getTrack (t))
            if (! event->message.isMetaEvent() && std::isfinite (event->message.getTimeStamp()))
                all.addEvent (event->message);
    all.sort();
    for (auto* event : all)
        events.push_back (event->message);
    return true;
}
} // namespace

int fuzzMidiFile (const uint8_t* data, size_t size)
{
    const CurrentInput current (data, size);
    const auto file = writeInput ("input.mid", data, size);
    std::vector<juce::MidiMessage> events;
    juce::String error;
    const bool read = readMidiFile (file, events, error);
    // The result and the message must go together: a read file leaves the message empty and a
    // refused one gives a reason. If the two were equal, one of these would be broken.
    check (read != error.isNotEmpty(), "a MIDI file was read with a message, or refused without one");
    check (events.size() <= (size_t) maxMidiFileEvents, "more MIDI events than the bound");

    // Inputs here are far below both bounds, so the reader must agree with JUCE, to the bit.
    std::vector<juce::MidiMessage> expected;
    // A file over the byte bound counts as refused without asking JUCE, which does not know that
    // bound.
    const bool readByJuce = size <= (size_t) maxMidiFileBytes && readMidiFileAsJuceDoes (data, size, expected);
    check (read == readByJuce, read ? "a MIDI file JUCE refuses was read" : "a MIDI file JUCE reads was refused");
    if (! read)
        return 0;
    // Gives a word for an index past the end, because the messages below are put together for
    // every event, before it is known whether both lists have one there.
    auto describe = [] (const std::vector<juce::MidiMessage>& list, size_t i) {
        return i < list.size() ? list[i].getDescription().toStdString() + " at " + juce::String (list[i].getTimeStamp(), 17).toStdString()
                               : std::string ("nothing");
    };
    // Runs to the longer of the two lists. With 3 events on one side and 5 on the other, the check
    // inside fails at index 3 and shows the first event that has no partner.
    for (size_t i = 0; i < std::max (events.size(), expected.size()); ++i)
    {
        check (i < events.size() && i < expected.size(),
               "MIDI events: " + std::to_string (events.size()) + ", JUCE's: " + std::to_string (expected.size()) + "; event "
                   + std::to_string (i) + ": " + describe (events, i) + " / " + describe (expected, i));
        const auto& a = events[i];
        const auto& b = expected[i];
        const double t = a.getTimeStamp();
        check (std::isfinite (t) && (i == 0 || t >= events[i - 1].getTimeStamp()), "MIDI events out of time order");
        // Times are compared without a tolerance and messages byte for byte. The sizes are
        // compared first, so memcmp does not read past the shorter message.
        check (t == b.getTimeStamp() && a.getRawDataSize() == b.getRawDataSize()
                   && std::memcmp (a.getRawData(), b.getRawData(), (size_t) a.getRawDataSize()) == 0,
               "MIDI event " + std::to_string (i) + " of " + std::to_string (events.size()) + " differs from JUCE's: " + describe (events, i)
                   + " / " + describe (expected, i));
    }
    return 1;
}

const std::vector<Target>& targets()
{
    // The names are the ones the driver takes on its command line. The list is static, so a
    // pointer that findTarget gave out stays valid.
    static const std::vector<Target> all { { "xml", fuzzUntrustedXml },
                                           { "sound", fuzzSoundFile },
                                           { "state", fuzzStateBlob },
                                           { "bank", fuzzBankFile },
                                           { "pattern", fuzzPatternFile },
                                           { "midi", fuzzMidiFile } };
    return all;
}

const Target* findTarget (const std::string& name)
{
    for (const auto& t : targets())
        if (name == t.name)
            return &t;
    // An unknown name gives null, which the caller has to test for.
    return nullptr;
}

namespace
{
// What a writer of the sequencer makes of a fresh pattern and three factory patterns.
template <typename Write>
std::vector<std::string> writtenForPatterns (const juce::File& file, Write&& write)
{
    std::vector<std::string> written;
    TessaryProcessor writer;
    // The -1 stands for the pattern a new processor starts with, so it has to come first, before a
    // factory pattern replaces it.
    for (int k : { -1, 4, 17, 29 })
    {
        if (k >= 0)
            writer.getSequence().loadFactoryPattern (k);
        // The same file is used for every pattern, so its bytes are taken before the next round
        // overwrites it. A pattern that cannot be written is left out.
        if (write (writer.getSequence(), file))
            written.push_back (bytesOf (file));
    }
    return written;
}
} // namespace

// Lets the project's own writers make the inputs, so the seeds follow the formats as they change.
// The xml target takes part in every branch except the MIDI one, because its seeds are the
// documents of all the XML formats.
std::vector<std::string> seedsFor (const std::string& target)
{
    TempFolder folder { "tessary-fuzz-seeds" };
    if (! folder.wasMade())
        return {};
    // Processors made here read their defaults from the new folder, so the setting is changed for
    // the length of the function and put back before the results are returned. The early return
    // above comes before the change.
    const auto previousApplicationData = UserFolders::applicationDataFolder();
    const ApplicationData applicationData { folder.folder.getChildFile ("Application Data") };
    const bool xml = target == "xml";
    std::vector<std::string> sounds, states, banks, patterns, clips;

    if (xml || target == "sound" || target == "state")
    {
        TessaryProcessor writer;
        // Starts with -1 for the untouched processor, whose state must be saved before a factory
        // sound is applied.
        for (int k : { -1, 1, 37, 74, 109, 137 })
        {
            if (k >= 0)
                writer.applyFactorySound (k);
            // The state first: saving a sound file renames the current sound.
            juce::MemoryBlock blob;
            writer.getStateInformation (blob);
            states.push_back (bytesOf (blob));
            const auto file = folder.folder.getChildFile ("Seed " + juce::String (k) + ".tsy");
            if (writer.saveSoundFile (file))
                sounds.push_back (bytesOf (file));
        }
        std::string text;
        // The mark makes the text three bytes longer, so the blob is framed again to get a length
        // that fits. The list has its first entry from the loop above.
        if (stateTextOf (states.front(), text))
            states.push_back (stateBlobOf (byteOrderMark + text));
        sounds = withByteOrderMark (sounds);

        // A session with a tuning, a controller binding and an MPE zone, which only states carry.
        writer.getTuning().apply ({ "! seed.scl\nSeed\n3\n400.0\n7/4\n2/1\n",
                                    "12\n0\n127\n60\n69\n432.0\n12\n0\nx\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n", "Seed" });
        // The bindings include parameter 0 as well as 3, so the seed carries the lowest index too.
        MidiLearn::Table bindings;
        bindings.parameter[74] = 3;
        bindings.parameter[1] = 0;
        writer.getMidiLearn().setTable (bindings);
        writer.setMpeSetting (MpeZone::upper, 7);
        juce::MemoryBlock blob;
        writer.getStateInformation (blob);
        states.push_back (bytesOf (blob));
    }

    if (xml || target == "bank")
    {
        TessaryProcessor writer;
        const auto file = folder.folder.getChildFile ("seed.tsybank");
        // The first bank holds the values of a fresh processor. The second, below, is moved away
        // from them so that the mutations also start from unusual values.
        if (saveBank (writer.getHarmonyParams(), file))
            banks.push_back (bytesOf (file));
        auto& tree = writer.getParameters();
        const float gaps[numChordGaps] = { 0.0f, 0.25f, 2.0f, 0.001f, 30.0f, 1.5f, 0.75f };
        for (int g = 0; g < numChordGaps; ++g)
            setParameterById (tree, chordGapId (g), gaps[g]);
        // Takes the last option of each choice, whose index is one less than the number of
        // options.
        for (int c = HarmonyChoice::tonic; c <= HarmonyChoice::outsideScale; ++c)
            setHarmonyChoice (tree, c, harmonyChoiceCount (c) - 1);
        for (int pad = 0; pad < numPads; ++pad)
        {
            // Degrees run down from the highest as the pads go up, and shapes rise in steps of 11,
            // so pad 3 gets the shape 33. Neighbouring pads thus differ in both.
            setPadParameter (tree, PadParameter::degree, pad, numPadDegrees - 1 - pad);
            setPadParameter (tree, PadParameter::shape, pad, pad * 11);
        }
        if (saveBank (writer.getHarmonyParams(), file))
            banks.push_back (bytesOf (file));
        banks = withByteOrderMark (banks);
    }

    if (xml || target == "pattern")
    {
        patterns = withByteOrderMark (writtenForPatterns (folder.folder.getChildFile ("seed.tsyseq"), [] (tessary::Sequence& q, const juce::File& f) {
            return q.writePatternFile (f);
        }));
    }

    if (target == "midi")
    {
        // The MIDI clips the sequencer exports.
        clips = writtenForPatterns (folder.folder.getChildFile ("seed.mid"), [] (tessary::Sequence& q, const juce::File& f) {
            return q.writeMidiFile (f);
        });
        // Found by fuzzing: note-ons of a key byte above 127 end another key's note in JUCE's pairing.
        const char* found = "4d546864000000060000000100604d54726b00000014009080400a9000400a9080400a90004000ff2f00";
        std::string bytes;
        // Turns each pair of hex digits into a byte and stops at the end of the text, looking at
        // both digits first so that the second is never read past the end.
        for (size_t i = 0; found[i] != 0 && found[i + 1] != 0; i += 2)
            bytes += (char) std::stoi (std::string (found + i, 2), nullptr, 16);
        clips.push_back (bytes);
    }
    UserFolders::setApplicationDataFolder (previousApplicationData);

    if (target == "sound")
        return sounds;
    if (target == "state")
        return states;
    if (target == "bank")
        return banks;
    if (target == "pattern")
        return patterns;
    if (target == "midi")
        return clips;
    // A name that is not a target gives an empty list, the same as when no seed could be made.
    if (! xml)
        return {};
    std::vector<std::string> documents;
    for (const auto& blob : states)
    {
        std::string text;
        // The frame is taken off because the XML target reads bare text. The sound, bank and
        // pattern seeds are that already and are added as they are.
        if (stateTextOf (blob, text))
            documents.push_back (text);
    }
    for (const auto* group : { &sounds, &banks, &patterns })
        documents.insert (documents.end(), group->begin(), group->end());
    return documents;
}

std::vector<std::string> dictionaryFor (const std::string& target)
{
    // Words with a zero byte inside are given with their length. Made from the literal alone, they
    // would end at the first zero.
    if (target == "midi")
        return { "MThd", "MTrk", "RIFF", "RMID", std::string ("\0\0\0\6", 4), std::string ("\0\x01", 2),
                 std::string ("\x01\xe0", 2), std::string ("\xe7\x28", 2), "\xff\x51\x03", "\xff\x58\x04",
                 std::string ("\xff\x2f\0", 3), "\xff\x7f", "\xf0", "\xf7", "\x90\x3c\x7f", std::string ("\x90\x3c\0", 3),
                 std::string ("\x80\x3c\0", 3), "\xb0\x7b", "\xe0", std::string ("\x81\x80\x80\0", 4), "\xff\xff\xff\x7f" };
    // Pieces of markup, and numbers at the edge of what can be read: 1e309, for example, is larger
    // than a double can hold. Every target but midi starts from these, so the dictionary is never
    // empty.
    std::vector<std::string> words { "<", ">", "</", "/>", "<!DOCTYPE", "<!ENTITY", "&amp;", "&#x0;", "]]>", "<![CDATA[",
                                     "<!--", "-->", "<?", "?>", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>", "\"", "=", "&#",
                                     "&lt;", "&quot;", byteOrderMark, "\xff", "nan", "inf", "1e309", "-0", "+", "e-400",
                                     "123456789012345678901234567890", "0.000000000000000000000000000001" };
    const bool xml = target == "xml";
    if (xml || target == "sound" || target == "state")
    {
        for (const char* name : { "Tessary10", "PARAM", "id", "value", "version", "editorWidth", "sound", "factory", "trimDb" })
            words.push_back (name);
        // The real ids let a mutation name another existing parameter, or one a second time, which
        // chance edits would hardly manage.
        for (const auto& id : parameterIds())
            words.push_back (id);
    }
    if (target == "state")
        words.push_back ("VC2!");
    if (xml || target == "bank")
    {
        for (const char* name : { "MeridelChordBank", "Pad", "degree", "shape", "version" })
            words.push_back (name);
        for (const auto& id : bankIds())
            words.push_back (id.toStdString());
    }
    if (xml || target == "pattern")
    {
        for (const char* name : { "TessaryPattern", "Step", "pitch", "velocity", "gate", "repeats", "octave", "version" })
            words.push_back (name);
        // Counts from 0, so the clock's id is in as well, although a pattern does not set it. This
        // lets the mutations try to slip it into one.
        for (int g = 0; g < tessary::numSequencerGlobals; ++g)
            words.push_back (tessary::sequencerGlobalIds[g]);
    }
    return words;
}

bool writeSeeds (const std::string& target, const std::string& folder)
{
    // A relative folder is taken from the working directory, and an absolute one is used as it is.
    const juce::File dir (juce::File::getCurrentWorkingDirectory().getChildFile (folder));
    if (! dir.createDirectory().wasOk())
        return false;
    const auto seeds = seedsFor (target);
    for (size_t i = 0; i < seeds.size(); ++i)
        if (! dir.getChildFile ("seed-" + juce::String ((int) i)).replaceWithData (seeds[i].data(), seeds[i].size()))
            return false;
    std::printf ("%zu seeds in %s\n", seeds.size(), dir.getFullPathName().toRawUTF8());
    // No seeds at all counts as a failure, so an unknown target is not mistaken for success even
    // though the folder has been made.
    return ! seeds.empty();
}

// Writes one quoted word per line, the form libFuzzer reads. Bytes that are not printable, and the
// quote and backslash, are written as x escapes with two hex digits.
bool writeDictionary (const std::string& target, const std::string& file)
{
    juce::String text;
    for (const auto& word : dictionaryFor (target))
    {
        text << "\"";
        for (const char ch : word)
        {
            // Made unsigned first, because a plain char above 0x7f may be negative and would then
            // look like a control character and print too many digits.
            const auto c = (unsigned char) ch;
            // The quote becomes 22 in hex and a line feed 0a, where the padding supplies the zero
            // that would otherwise be missing.
            if (c >= 0x20 && c < 0x7f && c != '"' && c != '\\')
                text << (char) c;
            else
                text << "\\x" << juce::String::toHexString ((int) c).paddedLeft ('0', 2);
        }
        text << "\"\n";
    }
    return juce::File::getCurrentWorkingDirectory().getChildFile (file).replaceWithText (text);
}

// The inverse of stateTextOf. The length covers the text only, so 100 bytes of text give a blob of
// 109.
std::string stateBlobOf (const std::string& text)
{
    std::string blob = "VC2!";
    const auto n = (uint32_t) text.size();
    for (int i = 0; i < 4; ++i)
        blob += (char) ((n >> (8 * i)) & 0xff);
    return blob + text + '\0';
}

bool stateTextOf (const std::string& blob, std::string& text)
{
    // Nine bytes is the least a frame can have: four letters, four of length and the closing zero,
    // around an empty text. On every refusal the caller's text is left as it was.
    if (blob.size() < 9 || blob.compare (0, 4, "VC2!") != 0 || blob.back() != '\0')
        return false;
    uint32_t n = 0;
    // Each byte is made unsigned before it is widened. A byte such as 0xff could otherwise be
    // extended with ones and spoil the higher bytes of the length.
    for (int i = 0; i < 4; ++i)
        n |= (uint32_t) (unsigned char) blob[(size_t) (4 + i)] << (8 * i);
    // The length must fit exactly, neither shorter nor longer. The driver edits a blob that fails
    // this as plain bytes instead of changing its text and framing it again.
    if (n != blob.size() - 9)
        return false;
    text = blob.substr (8, n);
    return true;
}
} // namespace TessaryFuzz
