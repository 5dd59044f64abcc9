#include "sequencer/MidiClipExport.h"

#include "sequencer/FactoryPatterns.h"
#include "files/UserFiles.h"
#include "harmony/NoteRouter.h"
#include "sequencer/PlayedClip.h"
#include "sequencer/Sequence.h"

#include <cmath>

namespace tessary
{
namespace
{
double roundHalfToEven (double x) noexcept
{
    const double whole = std::floor (x);
    const double rest = x - whole;
    if (rest > 0.5 || (rest == 0.5 && std::fmod (whole, 2.0) != 0.0))
        return whole + 1.0;
    return whole;
}

double ticksOf (double quarterNotes) noexcept
{
    return std::round (quarterNotes * midiClipTicksPerQuarter);
}

juce::String lowercaseHex (uint64_t value)
{
    juce::String text;
    do
    {
        text = juce::String::charToString ("0123456789abcdef"[value & 15]) + text;
        value >>= 4;
    } while (value != 0);
    return text;
}

bool sameContent (const juce::File& file, const juce::MemoryBlock& bytes)
{
    juce::MemoryBlock existing;
    return file.existsAsFile() && file.getSize() == (juce::int64) bytes.getSize() && file.loadFileAsData (existing)
        && existing == bytes;
}
} // namespace

uint64_t clipHash (const void* data, size_t size) noexcept
{
    uint64_t hash = 0xcbf29ce484222325ull;
    const auto* bytes = static_cast<const signed char*> (data);
    for (size_t i = 0; i < size; ++i)
    {
        hash ^= (uint64_t) (int64_t) bytes[i];
        hash *= 0x100000001b3ull;
    }
    return hash;
}

double Sequence::exportTempo() const noexcept
{
    const double bpm = global (SequencerGlobal::clock) == clockHost ? hostTempo.load() : (double) getTempoRaw();
    if (! std::isfinite (bpm))
        return 96.0;
    return juce::jlimit (1.0, 999.0, bpm);
}

juce::MidiFile Sequence::createMidiFile() const
{
    const int length = juce::jlimit (1, numSequencerSteps, global (SequencerGlobal::length));
    const int division = juce::jlimit (0, numDivisions - 1, global (SequencerGlobal::division));
    const int swing = global (SequencerGlobal::swing);
    const int root = global (SequencerGlobal::root);
    const double stepLen = divisionQuarterNotes[division];
    const double w = swing / 100.0;
    // An odd length with swing needs two passes before the swing alternation comes round again.
    const int count = (length % 2 == 1 && swing > 0) ? 2 * length : length;
    const uint32_t seed = chanceSeed.load();

    juce::MidiMessageSequence track;
    track.addEvent (juce::MidiMessage::tempoMetaEvent ((int) roundHalfToEven (60000000.0 / exportTempo())), 0.0);
    track.addEvent (juce::MidiMessage::textMetaEvent (3, midiClipTrackName), 0.0);

    for (int i = 0; i < count; ++i)
    {
        const StepValues step = getStep (i % length);
        if (step.velocity <= 0 || step.repeats <= 0 || ! stepPlays (i, i % length, step.chance, seed))
            continue;

        const bool odd = i % 2 == 1;
        const double t = (i + (odd ? w : 0.0)) * stepLen;
        const double next = (i + 1 + (odd ? 0.0 : w)) * stepLen;
        const int repeats = juce::jmin (4, step.repeats);
        const double u = (next - t) / repeats;
        const double g = step.gate * u / 100.0;
        const int note = juce::jlimit (0, 127, root + step.pitch + 12 * step.octave);
        const auto velocity = (juce::uint8) juce::jmin (127, step.velocity);

        for (int j = 0; j < repeats; ++j)
        {
            track.addEvent (juce::MidiMessage::noteOn (1, note, velocity), ticksOf (t + j * u));
            track.addEvent (juce::MidiMessage::noteOff (1, note, (juce::uint8) 0), ticksOf (t + j * u + g));
        }
    }

    track.addEvent (juce::MidiMessage::endOfTrack(), ticksOf ((count + (count % 2 == 1 ? w : 0.0)) * stepLen));
    track.updateMatchedPairs();

    juce::MidiFile midi;
    midi.setTicksPerQuarterNote (midiClipTicksPerQuarter);
    midi.addTrack (track);
    return midi;
}

bool writeClipFile (const juce::File& file, const juce::MidiFile& midi)
{
    if (! file.getParentDirectory().createDirectory())
        return false;
    return UserFiles::replaceThroughTemporary (file, [&midi] (juce::OutputStream& out) { return midi.writeTo (out, 1); },
                                               16384);
}

juce::File writeNamedClip (const juce::File& folder, const juce::MidiFile& midi, const juce::String& baseName)
{
    if (! folder.createDirectory())
        return {};

    // Removed on every way out of here.
    juce::TemporaryFile clip (folder.getChildFile ("Clip.mid"));
    juce::MemoryBlock bytes;
    {
        juce::FileOutputStream out (clip.getFile(), 16384);
        if (! out.openedOk() || ! midi.writeTo (out, 1))
            return {};
        out.flush();
        if (! out.getStatus().wasOk())
            return {};
    }
    if (! clip.getFile().loadFileAsData (bytes) || bytes.isEmpty())
        return {};

    auto target = folder.getChildFile (juce::File::createLegalFileName (baseName) + " "
                                       + lowercaseHex (clipHash (bytes.getData(), bytes.getSize())) + ".mid");

    if (sameContent (target, bytes))
        return target;
    if (target.exists())
        target = target.getNonexistentSibling (true);

    const bool copied = UserFiles::replaceThroughTemporary (target, [&bytes] (juce::OutputStream& out) {
        return out.write (bytes.getData(), bytes.getSize());
    });
    return copied ? target : juce::File();
}

juce::MidiFile Sequence::createMidiFile (const HarmonyParams* playedThrough) const
{
    const auto notes = createMidiFile();
    if (playedThrough == nullptr)
        return notes;
    return clipAsPlayed (notes, NoteRouter::sequencer, *playedThrough, midiClipTrackName);
}

bool Sequence::writeMidiFile (const juce::File& file, const HarmonyParams* playedThrough) const
{
    return writeClipFile (file, createMidiFile (playedThrough));
}

juce::File Sequence::writeMidiClip (const juce::File& folder, const HarmonyParams* playedThrough) const
{
    const int match = findMatchingFactoryPattern();
    const juce::String name = match >= 0 ? factoryPatterns()[(size_t) match].name : unnamedClipName;
    return writeNamedClip (folder, createMidiFile (playedThrough), playedThrough != nullptr ? name + asPlayedSuffix : name);
}
} // namespace tessary
