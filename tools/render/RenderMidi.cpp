#include "render/RenderMidi.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace
{
// The tempo map just before a tempo or time signature change at `tick`: the seconds and tick of
// the previous change and the length of a tick since then.
struct TempoPoint
{
    double tick = 0.0;
    double seconds = 0.0;
    double lastTick = 0.0;
    double secondsPerTick = 0.0;
};

// Ticks become seconds as in MidiFile::convertTimestampTicksToSeconds, to the bit, but that walks
// the tempo map from its start for every event. The state at each change is kept here instead.
std::vector<TempoPoint> tempoMap (const juce::MidiFile& midi)
{
    // JUCE's order: all tempo changes in track order, then all time signatures, sorted stably.
    std::vector<const juce::MidiMessage*> changes;
    for (int pass = 0; pass < 2; ++pass)
        for (int t = 0; t < midi.getNumTracks(); ++t)
            for (auto* event : *midi.getTrack (t))
                if (pass == 0 ? event->message.isTempoMetaEvent() : event->message.isTimeSignatureMetaEvent())
                    changes.push_back (&event->message);
    std::stable_sort (changes.begin(), changes.end(), [] (const juce::MidiMessage* a, const juce::MidiMessage* b) {
        return a->getTimeStamp() < b->getTimeStamp();
    });

    const int timeFormat = midi.getTimeFormat();
    const double tickLength = 1.0 / (timeFormat & 0x7fff);
    TempoPoint state;
    state.secondsPerTick = 0.5 * tickLength;
    std::vector<TempoPoint> points;
    for (size_t i = 0; i < changes.size();)
    {
        const double tick = changes[i]->getTimeStamp();
        state.tick = tick;
        points.push_back (state);
        state.seconds += (tick - state.lastTick) * state.secondsPerTick;
        state.lastTick = tick;
        // Of several tempo changes at one tick the last one counts.
        for (; i < changes.size() && changes[i]->getTimeStamp() == tick; ++i)
            if (changes[i]->isTempoMetaEvent())
                state.secondsPerTick = tickLength * changes[i]->getTempoSecondsPerQuarterNote();
    }
    state.tick = std::numeric_limits<double>::infinity();
    points.push_back (state);
    return points;
}

double tickToSeconds (const std::vector<TempoPoint>& map, int timeFormat, double tick)
{
    if (timeFormat < 0)
        return tick / (-(timeFormat >> 8) * (timeFormat & 0xff));
    // JUCE stops at the first change at or after the tick.
    const auto point = std::lower_bound (map.begin(), map.end(), tick,
                                         [] (const TempoPoint& p, double t) { return p.tick < t; });
    return point->seconds + (tick - point->lastTick) * point->secondsPerTick;
}

// The number of events MidiFile::readFrom makes of a file, by its own walk over the chunks and
// messages, so that a file with too many is refused before they are all allocated.
size_t countEvents (const juce::uint8* data, size_t size)
{
    auto read = [&data, &size] (size_t bytes, juce::uint32& value) {
        if (size < bytes)
            return false;
        value = bytes == 4 ? juce::ByteOrder::bigEndianInt (data) : juce::ByteOrder::bigEndianShort (data);
        data += bytes;
        size -= bytes;
        return true;
    };
    const auto header = juce::ByteOrder::bigEndianInt ("MThd");
    juce::uint32 chunk = 0, length = 0, fileType = 0, tracks = 0, timeFormat = 0;
    if (! read (4, chunk))
        return 0;
    // A RIFF file carries the MIDI file a few words in.
    if (chunk == juce::ByteOrder::bigEndianInt ("RIFF"))
        for (int i = 0; i < 8 && chunk != header; ++i)
            if (! read (4, chunk))
                return 0;
    if (chunk != header || ! read (4, length) || length > size || ! read (2, fileType) || fileType > 2
        || ! read (2, tracks) || (fileType == 0 && tracks != 1) || ! read (2, timeFormat))
        return 0;

    size_t count = 0;
    for (int track = 0; track < (short) tracks; ++track)
    {
        if (! read (4, chunk) || ! read (4, length) || length > size)
            break;
        if (chunk == juce::ByteOrder::bigEndianInt ("MTrk"))
        {
            const juce::uint8* d = data;
            int left = (int) length;
            juce::uint8 lastStatusByte = 0;
            while (left > 0)
            {
                const auto delay = juce::MidiMessage::readVariableLengthValue (d, left);
                if (! delay.isValid())
                    break;
                d += delay.bytesUsed;
                left -= delay.bytesUsed;
                if (left <= 0)
                    break;
                int used = 0;
                const juce::MidiMessage message (d, left, used, lastStatusByte, 0.0);
                if (used <= 0)
                    break;
                d += used;
                left -= used;
                ++count;
                if ((*message.getRawData() & 0xf0) != 0xf0)
                    lastStatusByte = *message.getRawData();
            }
        }
        data += length;
        size -= length;
    }
    return count;
}

// MidiFile::readFrom with matching note-offs ends a note struck again before its note-off with a
// note-off just before the new note-on, and renders depend on it. JUCE searches forward from every
// note-on for that; keeping the open note-on per channel and key does the same in one pass.
void addTrack (const juce::MidiMessageSequence& track, const std::vector<TempoPoint>& map, int timeFormat,
               std::vector<juce::MidiMessage>& out)
{
    std::array<bool, 17 * 256> open {};
    auto add = [&] (const juce::MidiMessage& message) {
        if (message.isMetaEvent())
            return;
        const double seconds = tickToSeconds (map, timeFormat, message.getTimeStamp());
        if (std::isfinite (seconds))
            out.push_back (message.withTimeStamp (seconds));
    };
    for (auto* event : track)
    {
        const auto& message = event->message;
        const int channel = message.getChannel();
        if (channel > 0)
        {
            auto& isOpen = open[(size_t) (channel * 256 + message.getNoteNumber())];
            if (isOpen && message.isNoteOff())
                isOpen = false;
            else if (isOpen && message.isNoteOn())
            {
                // JUCE's note-off keeps only seven bits of the key: of a malformed key it ends the
                // open note of the key it names, as JUCE's later searches find it.
                const auto noteOff = juce::MidiMessage::noteOff (channel, message.getNoteNumber());
                open[(size_t) (channel * 256 + noteOff.getNoteNumber())] = false;
                add (noteOff.withTimeStamp (message.getTimeStamp()));
            }
            if (message.isNoteOn())
                isOpen = true;
        }
        add (message);
    }
}
} // namespace

bool readMidiFile (const juce::File& file, std::vector<juce::MidiMessage>& events, juce::String& error)
{
    if (! file.existsAsFile())
    {
        error = "MIDI file not found: " + file.getFullPathName();
        return false;
    }
    if (file.getSize() > maxMidiFileBytes)
    {
        error = "MIDI file is larger than 16 MB: " + file.getFullPathName();
        return false;
    }
    juce::MemoryBlock data;
    juce::FileInputStream stream (file);
    if (stream.openedOk())
        stream.readIntoMemoryBlock (data, (ssize_t) maxMidiFileBytes);
    const auto count = countEvents (static_cast<const juce::uint8*> (data.getData()), data.getSize());
    if (count > (size_t) maxMidiFileEvents)
    {
        error = "MIDI file has more than " + juce::String (maxMidiFileEvents) + " events: " + file.getFullPathName();
        return false;
    }
    juce::MemoryInputStream source (data, false);
    juce::MidiFile midi;
    // Without JUCE's matching note-offs, which cost a search from every note-on; addTrack adds them.
    if (! stream.openedOk() || ! midi.readFrom (source, false) || midi.getNumTracks() == 0 || midi.getTimeFormat() == 0)
    {
        error = "Not a readable standard MIDI file: " + file.getFullPathName();
        return false;
    }

    const int timeFormat = midi.getTimeFormat();
    const auto map = timeFormat > 0 ? tempoMap (midi) : std::vector<TempoPoint>();
    events.clear();
    events.reserve (count);
    for (int t = 0; t < midi.getNumTracks(); ++t)
        addTrack (*midi.getTrack (t), map, timeFormat, events);
    std::stable_sort (events.begin(), events.end(), [] (const juce::MidiMessage& a, const juce::MidiMessage& b) {
        return a.getTimeStamp() < b.getTimeStamp();
    });
    return true;
}

size_t addBlockEvents (const std::vector<juce::MidiMessage>& events, size_t next, juce::int64 start, int numSamples,
                       double sampleRate, juce::MidiBuffer& midi)
{
    // MidiBuffer::addEvent finds an event's place by a walk from the front of the buffer, so a
    // block of n events would cost n squared. In time order each event's bytes go on the end.
    juce::MidiBuffer single;
    int lastSample = 0;
    for (; next < events.size(); ++next)
    {
        const auto& message = events[next];
        const auto at = (juce::int64) std::llround (message.getTimeStamp() * sampleRate);
        if (at >= start + numSamples)
            break;
        const int sample = (int) std::max<juce::int64> (0, at - start);
        if (sample < lastSample)
        {
            midi.addEvent (message, sample);
            continue;
        }
        lastSample = sample;
        single.clear();
        single.addEvent (message, sample);
        midi.data.addArray (single.data.begin(), single.data.size());
    }
    return next;
}
