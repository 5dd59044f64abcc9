#include "SequencerTestSupport.h"

#include <algorithm>
#include <cmath>

namespace
{
using tessary::StepValues;

constexpr StepValues rest { 0, 0, 60, 1, 0 };

struct MidiEvent
{
    double tick;
    juce::String what;
};

// Every event of a type 1 file with one track at 960 ticks per quarter note, as it reads back.
std::vector<MidiEvent> readBack (const juce::File& file)
{
    juce::FileInputStream in (file);
    juce::MidiFile midi;
    int type = -1;
    EXPECT_TRUE (in.openedOk() && midi.readFrom (in, false, &type)) << file.getFullPathName();
    EXPECT_EQ (type, 1);
    EXPECT_EQ (midi.getTimeFormat(), 960);
    EXPECT_EQ (midi.getNumTracks(), 1);
    std::vector<MidiEvent> events;
    if (midi.getNumTracks() != 1)
        return events;

    for (const auto* holder : *midi.getTrack (0))
    {
        const auto& m = holder->message;
        juce::String what;
        if (m.isTempoMetaEvent())
            what = "tempo " + juce::String (juce::roundToInt (m.getTempoSecondsPerQuarterNote() * 1.0e6));
        else if (m.isTextMetaEvent() && m.getMetaEventType() == 3)
            what = "name " + m.getTextFromTextMetaEvent();
        else if (m.isEndOfTrackMetaEvent())
            what = "end";
        else if (m.isNoteOn())
            what = "on " + juce::String (m.getNoteNumber()) + " " + juce::String (m.getVelocity());
        else if (m.isNoteOff())
            what = "off " + juce::String (m.getNoteNumber());
        else
            what = m.getDescription();
        events.push_back ({ m.getTimeStamp(), what });
    }
    return events;
}

juce::String firstEvent (const std::vector<MidiEvent>& events)
{
    return events.empty() ? juce::String ("no event") : events.front().what;
}

juce::String describe (const std::vector<MidiEvent>& events)
{
    juce::StringArray lines;
    for (const auto& e : events)
        lines.add (juce::String (e.tick) + " " + e.what);
    return lines.joinIntoString (", ");
}

struct MidiClips : testing::Test
{
    TemporaryUserFolder user;
    SequencerHarness h;
    juce::File exported = user.folder.getChildFile ("Export").getChildFile ("pattern.mid");

    // Three steps at 1/16 from C4: a hit, a double hit a fifth up, and a rest.
    void threeSteps (int swing)
    {
        h.set ("seqTempo", 120.0f);
        h.set ("seqRoot", 60.0f);
        h.setPattern (3, 2, swing, { { 0, 100, 50, 1, 0 }, { 7, 80, 50, 2, 0 }, rest });
    }
};

TEST_F (MidiClips, ExportHasTempoNameNotesAndEndAtExactTicks)
{
    threeSteps (0);
    ASSERT_TRUE (h.sequence.writeMidiFile (exported));
    EXPECT_EQ (describe (readBack (exported)),
               "0 tempo 500000, 0 name Tessary, 0 on 60 100, 120 off 60, 240 on 67 80, 300 off 67, "
               "360 on 67 80, 420 off 67, 720 end");
}

TEST_F (MidiClips, SwungOddLengthExportsTwoPassesSoTheSwingComesRound)
{
    // Swing 20 at 240 ticks a step: odd steps start 48 ticks late.
    threeSteps (20);
    ASSERT_TRUE (h.sequence.writeMidiFile (exported));
    EXPECT_EQ (describe (readBack (exported)),
               "0 tempo 500000, 0 name Tessary, 0 on 60 100, 144 off 60, 288 on 67 80, 336 off 67, "
               "384 on 67 80, 432 off 67, 768 on 60 100, 864 off 60, 960 on 67 80, 1032 off 67, "
               "1104 on 67 80, 1176 off 67, 1440 end");
}

TEST_F (MidiClips, HostClockExportsTheTempoLastTakenFromTheHost)
{
    h.set ("seqClock", 2.0f);
    juce::AudioPlayHead::PositionInfo position;
    position.setBpm (150.0);
    juce::MidiBuffer out;
    h.sequence.process (out, 64, 48000.0, &position);

    ASSERT_TRUE (h.sequence.writeMidiFile (exported));
    EXPECT_EQ (firstEvent (readBack (exported)), "tempo 400000");

    h.set ("seqClock", 1.0f);
    h.set ("seqTempo", 97.0f);
    ASSERT_TRUE (h.sequence.writeMidiFile (exported));
    EXPECT_EQ (firstEvent (readBack (exported)), "tempo 618557") << "60000000 / 97, rounded";
}

// The export must hold exactly the notes playback plays; at 120 BPM and 48 kHz a tick is 25 samples.
TEST_F (MidiClips, EveryFactoryPatternExportsWhatPlaybackPlays)
{
    h.set ("seqTempo", 120.0f);
    for (int index = 0; index < (int) tessary::factoryPatterns().size(); ++index)
    {
        const auto& record = tessary::factoryPatterns()[(size_t) index];
        SCOPED_TRACE (record.name);
        h.sequence.loadFactoryPattern (index);
        ASSERT_TRUE (h.sequence.writeMidiFile (exported));
        auto file = readBack (exported);
        ASSERT_GE (file.size(), 3u) << "tempo, name and end at least";
        ASSERT_EQ (file.back().what, "end");
        const double endTick = file.back().tick;
        file.erase (file.begin(), file.begin() + 2);
        file.pop_back();

        h.sequence.reset();
        h.set ("seqClock", 1.0f);
        juce::MidiBuffer out;
        out.ensureSize (32768);
        std::vector<MidiEvent> played;
        const auto total = (juce::int64) std::llround (endTick * 25.0);
        for (juce::int64 start = 0; start < total; start += 512)
        {
            h.sequence.process (out, (int) std::min<juce::int64> (512, total - start), 48000.0, nullptr);
            for (const auto& e : eventsOf (out, start))
                played.push_back ({ (double) e.sample / 25.0, e.on ? "on " + juce::String (e.note) + " " + juce::String (e.velocity)
                                                                    : "off " + juce::String (e.note) });
        }
        h.set ("seqClock", 0.0f);

        ASSERT_EQ (file.size(), played.size()) << describe (file) << "\n" << describe (played);
        for (size_t i = 0; i < file.size(); ++i)
        {
            EXPECT_EQ (file[i].what, played[i].what) << i;
            EXPECT_LE (std::abs (file[i].tick - played[i].tick), 0.52) << i << " " << file[i].what;
        }
    }
}

TEST_F (MidiClips, DraggingTheSamePatternTwiceReusesOneClipNamedAfterIt)
{
    const auto folder = tessary::midiClipsFolder();
    const auto clip = h.sequence.writeMidiClip (folder);
    ASSERT_TRUE (clip.existsAsFile());

    // 64-bit FNV-1a over the bytes, each sign-extended.
    juce::MemoryBlock bytes;
    ASSERT_TRUE (clip.loadFileAsData (bytes));
    uint64_t hash = 0xcbf29ce484222325ull;
    for (size_t i = 0; i < bytes.getSize(); ++i)
        hash = (hash ^ (uint64_t) (int64_t) (signed char) bytes[i]) * uint64_t { 0x100000001b3 };
    EXPECT_EQ (clip.getFileName(), "Telemetry " + juce::String::toHexString ((juce::int64) hash) + ".mid");
    EXPECT_EQ (readBack (clip).size(), 2u + 2u * 8u + 1u) << "pattern 0 has eight hits";

    EXPECT_EQ (h.sequence.writeMidiClip (folder), clip);
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1) << "no temporary clip is left";

    h.set ("step2velocity", 50.0f);
    const auto changed = h.sequence.writeMidiClip (folder);
    EXPECT_TRUE (changed.getFileName().startsWith ("Tessary Pattern ")) << changed.getFileName();
    EXPECT_NE (changed, clip);
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 2);
}

TEST_F (MidiClips, AnotherFileUnderTheClipNameGetsANumberedSibling)
{
    const auto folder = tessary::midiClipsFolder();
    const auto clip = h.sequence.writeMidiClip (folder);
    ASSERT_TRUE (clip.replaceWithText ("not this clip"));

    const auto second = h.sequence.writeMidiClip (folder);
    EXPECT_EQ (second.getFileName(), clip.getFileNameWithoutExtension() + "(2).mid");
    EXPECT_EQ (clip.loadFileAsString(), "not this clip");
    const auto secondEvents = readBack (second);
    ASSERT_FALSE (secondEvents.empty());
    EXPECT_EQ (secondEvents.back().what, "end");
}

TEST_F (MidiClips, UnwritableFoldersFailWithoutLeavingFiles)
{
    const auto blocker = user.folder.getChildFile ("plain file");
    ASSERT_TRUE (blocker.replaceWithText ("x"));
    EXPECT_EQ (h.sequence.writeMidiClip (blocker), juce::File());
    EXPECT_EQ (h.sequence.writeMidiClip (blocker.getChildFile ("clips")), juce::File());
    EXPECT_FALSE (h.sequence.writeMidiFile (blocker.getChildFile ("a.mid")));

    ASSERT_TRUE (h.sequence.writeMidiFile (exported));
    const auto good = exported.loadFileAsString();
    const auto inTheWay = exported.getSiblingFile ("in the way.mid");
    ASSERT_TRUE (inTheWay.createDirectory() && inTheWay.getChildFile ("x").replaceWithText ("x"));
    EXPECT_FALSE (h.sequence.writeMidiFile (inTheWay));
    EXPECT_EQ (exported.getParentDirectory().getNumberOfChildFiles (juce::File::findFiles), 1);
    EXPECT_EQ (exported.loadFileAsString(), good);
}
} // namespace
