#include "sequencer/PlayedClip.h"

#include "engine/SoundEngine.h"
#include "harmony/ChordTiming.h"
#include "harmony/HarmonyParams.h"
#include "harmony/NoteRouter.h"
#include "harmony/RouterTarget.h"
#include "sequencer/MidiClipExport.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace tessary
{
namespace
{
constexpr int ticksPerBar = 4 * midiClipTicksPerQuarter;
constexpr int padVelocity = 100;

struct Tone
{
    int note = 0;
    int velocity = 0;
    int32_t tagKey = 0;
    uint64_t tagSerial = 0;
    double onTick = 0.0;
    double offTick = -1.0; // still sounding
};

struct KeyStrike
{
    int32_t slot;
    uint64_t generation;
    int velocity;
};

// The router's world, copied: an engine nobody renders, its own key table and delayed-tone queue,
// and the harmony values taken once. The clock counts ticks, so the chord gaps come out in ticks.
class RouterCopy
{
public:
    RouterCopy (const HarmonyParams& harmony, double ticksPerSecond)
        : params (harmony), rate (ticksPerSecond)
    {
        for (int i = 0; i < HarmonyParams::numValues; ++i)
        {
            values[(size_t) i].store (harmony.values[i] != nullptr ? harmony.values[i]->load() : 0.0f);
            params.values[i] = &values[(size_t) i];
        }
        for (int v = 0; v < SoundEngine::numVoices; ++v)
            seen[(size_t) v] = identityOf (engine->voice (v));
    }

    // Starts the waiting tones due before the tick, as the processor does while it renders up to it.
    void advanceTo (uint64_t tick)
    {
        for (;;)
        {
            uint64_t earliest = tick;
            for (int e = 0; e < queue->count; ++e)
            {
                const PendingChord& entry = queue->entries[e];
                earliest = std::min (earliest, (uint64_t) entry.due[entry.next]);
            }
            if (earliest >= tick)
                break;
            clock = earliest;
            startDueTones();
        }
        clock = tick;
    }

    void route (const juce::MidiMessage& message, int source)
    {
        NoteRouter::routeEvent (target, message, source);
        collectStarts();

        if (! message.isNoteOnOrOff())
            return;
        const int channel = engine->internalNoteChannel (message.getChannel() - 1);
        const int32_t slot = (source == NoteRouter::pads ? NoteRouter::padSlotBase
                              : source == NoteRouter::sequencer ? NoteRouter::sequencerSlotBase : 0)
                           + message.getNoteNumber();
        if (slot >= NoteRouterTable::numSlots)
            return;
        const auto& counts = table->counts[channel][slot];
        if (message.isNoteOn())
        {
            strikes.push_back ({ slot, counts.onCount, message.getVelocity() });
            for (auto& tone : tones)
                if (tone.tagKey == slot && tone.tagSerial == counts.onCount && tone.velocity == 0)
                    tone.velocity = message.getVelocity();
            return;
        }
        for (auto& tone : tones)
            if (tone.offTick < 0.0 && tone.tagKey == slot && tone.tagSerial == counts.offCount)
                tone.offTick = (double) clock;
    }

    const std::vector<Tone>& played() const { return tones; }

private:
    struct Identity
    {
        bool held;
        int channel, note;
        int32_t tagKey;
        uint64_t tagSerial;

        bool operator== (const Identity& o) const
        {
            return held == o.held && channel == o.channel && note == o.note && tagKey == o.tagKey
                && tagSerial == o.tagSerial;
        }
    };

    static Identity identityOf (const Voice& v)
    {
        return { v.active && v.held, v.channel, v.note, v.tagKey, v.tagSerial };
    }

    // The processor's loop over its queue, on the copy.
    void startDueTones()
    {
        for (int e = 0; e < queue->count;)
        {
            PendingChord& entry = queue->entries[e];
            while (entry.next < entry.count && (uint64_t) entry.due[entry.next] <= clock)
            {
                engine->noteOn (entry.channel, entry.note[entry.next], entry.velocity, entry.tagKey, entry.tagSerial);
                collectStarts();
                ++entry.next;
            }
            if (entry.next >= entry.count)
                entry = queue->entries[--queue->count];
            else
                ++e;
        }
    }

    // A voice that holds a note it did not hold before has just been started.
    void collectStarts()
    {
        for (int v = 0; v < SoundEngine::numVoices; ++v)
        {
            const Identity now = identityOf (engine->voice (v));
            if (now == seen[(size_t) v])
                continue;
            seen[(size_t) v] = now;
            if (! now.held)
                continue;
            Tone tone { now.note, 0, now.tagKey, now.tagSerial, (double) clock, -1.0 };
            for (const auto& strike : strikes)
                if (strike.slot == now.tagKey && strike.generation == now.tagSerial)
                    tone.velocity = strike.velocity;
            tones.push_back (tone);
        }
    }

    std::array<std::atomic<float>, HarmonyParams::numValues> values {};
    HarmonyParams params;
    // Large: kept off the stack.
    std::unique_ptr<SoundEngine> engine = std::make_unique<SoundEngine>();
    std::unique_ptr<NoteRouterTable> table = std::make_unique<NoteRouterTable>();
    std::unique_ptr<PendingToneQueue> queue = std::make_unique<PendingToneQueue>();
    uint64_t clock = 0;
    double rate;
    RouterTarget target { *engine, *table, *queue, clock, rate, params };
    std::array<Identity, SoundEngine::numVoices> seen {};
    std::vector<KeyStrike> strikes;
    std::vector<Tone> tones;
};

juce::MidiFile clipOf (const std::vector<Tone>& tones, double microsecondsPerQuarter, const juce::String& trackName,
                       double endTick)
{
    struct Event
    {
        double tick;
        bool on;
        int note, velocity;
        size_t order;
    };
    std::vector<Event> events;
    for (size_t i = 0; i < tones.size(); ++i)
    {
        const Tone& t = tones[i];
        const double off = t.offTick >= 0.0 ? t.offTick : std::max (endTick, t.onTick);
        events.push_back ({ t.onTick, true, t.note, juce::jlimit (1, 127, t.velocity), i });
        events.push_back ({ off, false, t.note, 0, i });
        endTick = std::max (endTick, off);
    }
    // Ends before starts at one tick, so a repeated key sounds again.
    std::stable_sort (events.begin(), events.end(), [] (const Event& a, const Event& b) {
        if (a.tick != b.tick)
            return a.tick < b.tick;
        return ! a.on && b.on;
    });

    juce::MidiMessageSequence track;
    track.addEvent (juce::MidiMessage::tempoMetaEvent ((int) microsecondsPerQuarter), 0.0);
    track.addEvent (juce::MidiMessage::textMetaEvent (3, trackName), 0.0);
    for (const auto& e : events)
        track.addEvent (e.on ? juce::MidiMessage::noteOn (1, e.note, (juce::uint8) e.velocity)
                             : juce::MidiMessage::noteOff (1, e.note, (juce::uint8) 0),
                        e.tick);
    track.addEvent (juce::MidiMessage::endOfTrack(), endTick);
    track.updateMatchedPairs();

    juce::MidiFile midi;
    midi.setTicksPerQuarterNote (midiClipTicksPerQuarter);
    midi.addTrack (track);
    return midi;
}

double ticksPerSecondAt (double microsecondsPerQuarter) noexcept
{
    return midiClipTicksPerQuarter * 1.0e6 / microsecondsPerQuarter;
}

int microsecondsAt (double bpm) noexcept
{
    if (! std::isfinite (bpm))
        bpm = 96.0;
    return (int) std::round (60000000.0 / juce::jlimit (1.0, 999.0, bpm));
}
} // namespace

juce::MidiFile clipAsPlayed (const juce::MidiFile& keys, int source, const HarmonyParams& harmony,
                             const juce::String& trackName)
{
    double microseconds = 625000.0; // 96 BPM, for a clip without a tempo
    double endTick = 0.0;
    std::vector<juce::MidiMessage> notes;
    if (const auto* track = keys.getTrack (0))
        for (const auto* holder : *track)
        {
            const auto& m = holder->message;
            endTick = std::max (endTick, m.getTimeStamp());
            if (m.isTempoMetaEvent())
                microseconds = m.getTempoSecondsPerQuarterNote() * 1.0e6;
            else if (m.isNoteOnOrOff())
                notes.push_back (m);
        }
    if (! (microseconds >= 1.0))
        microseconds = 625000.0;

    RouterCopy router (harmony, ticksPerSecondAt (microseconds));
    for (const auto& m : notes)
    {
        router.advanceTo ((uint64_t) std::max (0.0, m.getTimeStamp()));
        router.route (m, source);
    }
    router.advanceTo (std::numeric_limits<uint64_t>::max());
    return clipOf (router.played(), std::round (microseconds), trackName, endTick);
}

juce::MidiFile padProgressionClip (const HarmonyParams& harmony, double bpm)
{
    const int microseconds = microsecondsAt (bpm);
    RouterCopy router (harmony, ticksPerSecondAt (microseconds));
    for (int pad = 0; pad < numPads; ++pad)
    {
        router.advanceTo ((uint64_t) (pad * ticksPerBar));
        router.route (juce::MidiMessage::noteOn (1, pad, (juce::uint8) padVelocity), NoteRouter::pads);
        router.advanceTo ((uint64_t) ((pad + 1) * ticksPerBar));
        router.route (juce::MidiMessage::noteOff (1, pad, (juce::uint8) 0), NoteRouter::pads);
    }
    return clipOf (router.played(), microseconds, chordsClipTrackName, (double) (numPads * ticksPerBar));
}
} // namespace tessary
