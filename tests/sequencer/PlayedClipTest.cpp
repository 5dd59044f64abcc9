#include "SequencerTestSupport.h"
#include "harmony/HarmonyParams.h"
#include "harmony/NoteRouter.h"
#include "sequencer/MidiClipExport.h"
#include "sequencer/PlayedClip.h"
#include "support/ProcessorHarness.h"

#include <map>
#include <set>
#include <tuple>

namespace
{
struct ClipNote
{
    int tick, note, velocity, offTick;

    bool operator< (const ClipNote& o) const
    {
        return std::tie (tick, note, velocity, offTick) < std::tie (o.tick, o.note, o.velocity, o.offTick);
    }
    bool operator== (const ClipNote& o) const { return ! (*this < o) && ! (o < *this); }
};

std::vector<ClipNote> notesOf (const juce::MidiFile& midi)
{
    std::vector<ClipNote> notes;
    const auto* track = midi.getTrack (0);
    if (track == nullptr)
        return notes;
    for (int i = 0; i < track->getNumEvents(); ++i)
    {
        const auto* e = track->getEventPointer (i);
        if (! e->message.isNoteOn())
            continue;
        EXPECT_NE (e->noteOffObject, nullptr) << "every note has its note-off";
        const int off = e->noteOffObject != nullptr ? (int) e->noteOffObject->message.getTimeStamp() : -1;
        notes.push_back ({ (int) e->message.getTimeStamp(), e->message.getNoteNumber(), e->message.getVelocity(), off });
    }
    std::sort (notes.begin(), notes.end());
    return notes;
}

juce::MemoryBlock bytesOf (const juce::MidiFile& midi)
{
    juce::MemoryOutputStream out;
    midi.writeTo (out, 1);
    return out.getMemoryBlock();
}

int scaleIndex (const juce::String& name)
{
    return harmonyChoices (HarmonyChoice::scale).indexOf (name);
}

struct PlayedClips : testing::Test
{
    TemporaryUserFolder user;
    SequencerHarness h;
    HarmonyParams& harmony = h.processor.getHarmonyParams();

    void SetUp() override
    {
        ASSERT_GE (scaleIndex ("Natural Minor / Aeolian"), 0);
        h.set ("playMode", (float) playScaleChords);
        h.set ("tonic", 2.0f); // D
        h.set ("scale", (float) scaleIndex ("Natural Minor / Aeolian"));
        h.set ("seqTempo", 120.0f);
    }

    // The chord of every key of the pattern's own clip, at the key's ticks.
    std::vector<ClipNote> expectedChords()
    {
        std::vector<ClipNote> expected;
        for (const auto& key : notesOf (h.sequence.createMidiFile()))
        {
            const NoteSet chord = notesForKey (harmony, key.note, -1);
            for (int n = chord.lowest(); n >= 0; n = chord.nextAbove (n))
                expected.push_back ({ key.tick, n, key.velocity, key.offTick });
        }
        std::sort (expected.begin(), expected.end());
        return expected;
    }
};

TEST_F (PlayedClips, ScaleChordsInDMinorHoldEachStepsChordAtItsTicks)
{
    for (int pattern : { 0, 4, 13, 27 })
    {
        SCOPED_TRACE (pattern);
        h.sequence.loadFactoryPattern (pattern);
        const auto played = h.sequence.createMidiFile (&harmony);
        const auto expected = expectedChords();
        ASSERT_GT (expected.size(), notesOf (h.sequence.createMidiFile()).size()) << "chords, not single notes";
        EXPECT_EQ (notesOf (played), expected);

        const auto* track = played.getTrack (0);
        ASSERT_NE (track, nullptr);
        double tempo = 0.0;
        juce::String name;
        for (const auto* e : *track)
        {
            if (e->message.isTempoMetaEvent())
                tempo = e->message.getTempoSecondsPerQuarterNote();
            if (e->message.isTextMetaEvent() && e->message.getMetaEventType() == 3)
                name = e->message.getTextFromTextMetaEvent();
        }
        EXPECT_DOUBLE_EQ (tempo, 0.5);
        EXPECT_EQ (name, "Tessary");
        EXPECT_EQ (played.getTimeFormat(), 960);
    }
}

TEST_F (PlayedClips, ChordGapsStartTheLaterTonesAtTheGapsTicks)
{
    h.sequence.loadFactoryPattern (0);
    h.set ("chordGap2", 0.01f);
    h.set ("chordGap3", 0.02f);
    h.set ("chordGap4", 0.02f);
    // 120 BPM: 1920 ticks a second, so 0.01 s is 19.2 ticks (19) and 0.02 s is 38.4 (38).
    const int offsets[] = { 0, 19, 19 + 38, 19 + 38 + 38 };

    std::vector<ClipNote> expected;
    for (const auto& key : notesOf (h.sequence.createMidiFile()))
    {
        const NoteSet chord = notesForKey (harmony, key.note, -1);
        int tone = 0;
        for (int n = chord.lowest(); n >= 0; n = chord.nextAbove (n), ++tone)
            if (key.tick + offsets[tone] < key.offTick)
                expected.push_back ({ key.tick + offsets[tone], n, key.velocity, key.offTick });
    }
    std::sort (expected.begin(), expected.end());
    const auto strummed = std::count_if (expected.begin(), expected.end(), [] (const ClipNote& n) { return n.tick % 10 != 0; });
    EXPECT_GT (strummed, 10) << "tones after the gaps";
    EXPECT_EQ (notesOf (h.sequence.createMidiFile (&harmony)), expected);
}

TEST_F (PlayedClips, NotesClipStaysByteIdenticalAndSingleNotesPlayAsTheyAre)
{
    h.sequence.loadFactoryPattern (6);
    const auto notes = bytesOf (h.sequence.createMidiFile());
    EXPECT_EQ (bytesOf (h.sequence.createMidiFile (nullptr)), notes);

    h.set ("playMode", (float) playSingleNotes);
    EXPECT_EQ (bytesOf (h.sequence.createMidiFile (&harmony)), notes) << "single notes are played as they are";
}

TEST_F (PlayedClips, DragClipsSayAsPlayedAndAreReusedWhileUnchanged)
{
    h.sequence.loadFactoryPattern (4);
    const auto folder = tessary::midiClipsFolder();
    const auto notes = h.sequence.writeMidiClip (folder);
    const auto played = h.sequence.writeMidiClip (folder, &harmony);
    ASSERT_TRUE (notes.existsAsFile());
    ASSERT_TRUE (played.existsAsFile());

    const juce::String pattern = tessary::factoryPatterns()[4].name;
    EXPECT_TRUE (notes.getFileName().startsWith (pattern + " ")) << notes.getFileName();
    EXPECT_FALSE (notes.getFileName().contains ("as played"));
    EXPECT_TRUE (played.getFileName().startsWith (pattern + " as played ")) << played.getFileName();

    juce::MemoryBlock bytes;
    ASSERT_TRUE (played.loadFileAsData (bytes));
    EXPECT_EQ (bytes, bytesOf (h.sequence.createMidiFile (&harmony)));
    EXPECT_EQ (h.sequence.writeMidiClip (folder, &harmony), played) << "an unchanged clip is reused";

    h.set ("chordInversion", 1.0f);
    const auto inverted = h.sequence.writeMidiClip (folder, &harmony);
    EXPECT_NE (inverted, played);
    EXPECT_TRUE (inverted.getFileName().startsWith (pattern + " as played "));
}

// Onsets (note, block) of every voice the processor starts, in blocks of 64 samples.
std::multiset<std::pair<int, int>> onsets (ProcessorHarness& p, const juce::MidiFile* clip, int blocks)
{
    constexpr int blockSize = 64;
    std::vector<std::pair<double, juce::MidiMessage>> events;
    if (clip != nullptr)
        for (const auto* e : *clip->getTrack (0))
            if (e->message.isNoteOnOrOff())
                events.push_back ({ e->message.getTimeStamp() / 960.0 * 0.5 * 48000.0, e->message }); // 120 BPM

    struct Seen
    {
        bool held = false;
        int note = 0;
        int32_t tagKey = 0;
        uint64_t tagSerial = 0;
    };
    Seen seen[SoundEngine::numVoices];
    std::multiset<std::pair<int, int>> result;
    size_t next = 0;
    for (int b = 0; b < blocks; ++b)
    {
        juce::MidiBuffer midi;
        while (next < events.size() && events[next].first < (b + 1) * blockSize)
        {
            midi.addEvent (events[next].second, juce::jlimit (0, blockSize - 1, (int) std::lround (events[next].first) - b * blockSize));
            ++next;
        }
        p.block (blockSize, midi);
        for (int v = 0; v < SoundEngine::numVoices; ++v)
        {
            const Voice& voice = p.processor->getEngine().voice (v);
            const Seen now { voice.active && voice.held, voice.note, voice.tagKey, voice.tagSerial };
            if (now.held && ! (seen[v].held && seen[v].note == now.note && seen[v].tagKey == now.tagKey
                               && seen[v].tagSerial == now.tagSerial))
                result.insert ({ now.note, b });
            seen[v] = now;
        }
    }
    return result;
}

TEST (PlayedClipRender, ClipInSingleNotesSoundsLikeThePatternInScaleChords)
{
    TemporaryUserFolder user;
    const int minor = scaleIndex ("Natural Minor / Aeolian");
    ASSERT_GE (minor, 0);
    auto setUp = [minor] (ProcessorHarness& p) {
        p.processor->getSequence().loadFactoryPattern (2);
        p.setParameter ("seqTempo", 120.0f);
        p.setParameter ("playMode", (float) playScaleChords);
        p.setParameter ("tonic", 2.0f);
        p.setParameter ("scale", (float) minor);
        p.setParameter ("chordGap2", 0.004f);
        p.setParameter ("chordGap3", 0.007f);
    };

    ProcessorHarness pattern (2, 48000.0, 64);
    setUp (pattern);
    const auto clip = pattern.processor->getSequence().createMidiFile (&pattern.processor->getHarmonyParams());
    const int blocks = (int) (clip.getLastTimestamp() / 960.0 * 0.5 * 48000.0 / 64.0);
    pattern.setParameter ("seqClock", 1.0f);
    const auto fromPattern = onsets (pattern, nullptr, blocks);

    ProcessorHarness single (2, 48000.0, 64);
    setUp (single);
    single.setParameter ("playMode", (float) playSingleNotes);
    const auto fromClip = onsets (single, &clip, blocks);

    ASSERT_GT (fromPattern.size(), 20u);
    ASSERT_EQ (fromClip.size(), fromPattern.size());
    // Same notes, each within one block of the other.
    auto a = fromPattern.begin();
    auto b = fromClip.begin();
    for (; a != fromPattern.end(); ++a, ++b)
    {
        EXPECT_EQ (a->first, b->first);
        EXPECT_LE (std::abs (a->second - b->second), 1) << "note " << a->first;
    }
}

TEST (PadProgressionClip, EightBarsOfThePadsChordsInPadOrderWithTheGaps)
{
    TessaryProcessor processor;
    auto& harmony = processor.getHarmonyParams();
    setPadParameter (processor.getParameters(), PadParameter::degree, 2, 4);
    setPadParameter (processor.getParameters(), PadParameter::shape, 5, 12);
    setParameterById (processor.getParameters(), "chordGap2", 0.05f);

    const auto midi = tessary::padProgressionClip (harmony, 90.0);
    EXPECT_EQ (midi.getTimeFormat(), 960);
    const auto* track = midi.getTrack (0);
    ASSERT_NE (track, nullptr);
    juce::String name;
    double tempo = 0.0, end = 0.0;
    for (const auto* e : *track)
    {
        if (e->message.isTextMetaEvent() && e->message.getMetaEventType() == 3)
            name = e->message.getTextFromTextMetaEvent();
        if (e->message.isTempoMetaEvent())
            tempo = e->message.getTempoSecondsPerQuarterNote();
        if (e->message.isEndOfTrackMetaEvent())
            end = e->message.getTimeStamp();
    }
    EXPECT_EQ (name, "Tessary chords");
    EXPECT_NEAR (tempo, 60.0 / 90.0, 1e-6);
    EXPECT_EQ (end, 8 * 3840.0);

    // 90 BPM: 1440 ticks a second, so 0.05 s is 72 ticks.
    std::vector<ClipNote> expected;
    for (int pad = 0; pad < 8; ++pad)
    {
        const NoteSet chord = notesForKey (harmony, pad, pad);
        int tone = 0;
        for (int n = chord.lowest(); n >= 0; n = chord.nextAbove (n), ++tone)
            expected.push_back ({ pad * 3840 + (tone >= 1 ? 72 : 0), n, 100, (pad + 1) * 3840 });
    }
    std::sort (expected.begin(), expected.end());
    ASSERT_GT (expected.size(), 16u);
    EXPECT_EQ (notesOf (midi), expected);
}

TEST (PadProgressionClip, DragClipIsAValidMidiFileReusedForAnUnchangedBank)
{
    TemporaryUserFolder user;
    TessaryProcessor processor;
    const auto folder = tessary::midiClipsFolder();
    const auto first = tessary::writeNamedClip (folder, tessary::padProgressionClip (processor.getHarmonyParams(), 96.0),
                                                tessary::chordsClipName);
    ASSERT_TRUE (first.existsAsFile());
    EXPECT_TRUE (first.getFileName().startsWith ("Tessary chords "));
    juce::FileInputStream in (first);
    juce::MidiFile read;
    ASSERT_TRUE (read.readFrom (in));
    EXPECT_EQ (read.getNumTracks(), 1);
    EXPECT_EQ (tessary::writeNamedClip (folder, tessary::padProgressionClip (processor.getHarmonyParams(), 96.0),
                                        tessary::chordsClipName),
               first);

    setPadParameter (processor.getParameters(), PadParameter::degree, 0, 3);
    EXPECT_NE (tessary::writeNamedClip (folder, tessary::padProgressionClip (processor.getHarmonyParams(), 96.0),
                                        tessary::chordsClipName),
               first);
}
} // namespace
