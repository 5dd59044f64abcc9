#include "harmony/NoteRouter.h"

#include "engine/SoundEngine.h"
#include "harmony/ChordBuilder.h"
#include "harmony/ChordTiming.h"
#include "harmony/HarmonyParams.h"
#include "harmony/RouterTarget.h"
#include "harmony/ScaleLibrary.h"

namespace NoteRouter
{
namespace
{
int slotFor (int source, int key) noexcept
{
    switch (source)
    {
        case host: return key;
        case pads: return padSlotBase + key;
        case sequencer: return sequencerSlotBase + key;
        default: return -1;
    }
}

void noteOn (RouterTarget& target, int ch, int key, int velocity, int slot, int source) noexcept
{
    if (source == host && target.captureKey != nullptr)
        target.captureKey (target.captureContext, key, velocity);

    auto& counts = target.table.counts[ch][slot];
    counts.onCount += 1;
    const uint64_t generation = counts.onCount;

    const HarmonyParams& params = target.params;
    const NoteSet notes = notesForKey (params, key, source == pads ? key : -1);
    const float v = (float) velocity / 127.0f;
    if (notes.count() == 1)
        target.voices.noteOn (ch, notes.lowest(), v, slot, generation);
    else
        scheduleChord (target, notes, ch, slot, generation, v, ChordGaps::from (params), target.sampleRate);
}

bool noteOff (RouterTarget& target, int ch, int slot) noexcept
{
    auto& counts = target.table.counts[ch][slot];
    if (counts.offCount >= counts.onCount)
        return false; // nothing of this slot is down, e.g. after all-notes-off
    counts.offCount += 1;
    const uint64_t generation = counts.offCount;
    // Waiting tones first, so that a tone cannot start after its key went up.
    cancelPending (target, ch, slot, generation);
    target.voices.releaseTagged (ch, slot, generation);
    return true;
}
} // namespace

int padIndexForKey (int key) noexcept
{
    static constexpr int padKeys[8] = { 48, 50, 52, 53, 55, 57, 59, 60 };
    for (int pad = 0; pad < 8; ++pad)
        if (padKeys[pad] == key)
            return pad;
    return -1;
}

void routeEvent (RouterTarget& target, const juce::MidiMessage& message, int source) noexcept
{
    const int size = message.getRawDataSize();
    if (size < 1)
        return;
    const juce::uint8* data = message.getRawData();
    const int status = data[0] & 0xf0;
    int ch = data[0] & 0x0f;
    if (status < 0x80 || status == 0xf0)
        return; // running-status data or system messages: no channel

    SoundEngine& engine = target.voices;
    const int sourceChannel = ch;
    if (source != host)
        ch = engine.internalNoteChannel (ch); // pads and the sequencer follow an MPE zone's master

    if (status == 0x80 || status == 0x90)
    {
        if (size < 3)
            return;
        const int key = data[1] & 0x7f;
        const int velocity = data[2] & 0x7f;
        if (source == pads && key >= numPads)
            return; // the pad stream only carries pad indices
        const int slot = slotFor (source, key);
        if (slot < 0 || slot >= NoteRouterTable::numSlots)
            return;

        if (status == 0x90 && velocity > 0)
            noteOn (target, ch, key, velocity, slot, source);
        else if (! noteOff (target, ch, slot) && ch != sourceChannel)
            noteOff (target, sourceChannel, slot); // started before the zone moved
        return;
    }

    if (status == 0xb0)
    {
        if (size < 3)
            return;
        const int controller = data[1] & 0x7f;
        engine.controlChange (ch, controller, data[2] & 0x7f);
        if (controller == 120 || controller == 123)
        {
            int first = ch, last = ch;
            engine.controlSpan (ch, first, last);
            for (int c = first; c <= last; ++c)
            {
                target.table.clearChannel (c);
                cancelPending (target, c, -1, 0);
            }
        }
        return;
    }

    if (status == 0xe0)
    {
        if (size >= 3)
            engine.pitchWheel (ch, ((data[2] & 0x7f) << 7) | (data[1] & 0x7f));
        return;
    }

    if (status == 0xa0)
    {
        if (size >= 3)
        {
            const int slot = slotFor (source, data[1] & 0x7f);
            engine.polyPressure (ch, slot, (float) (data[2] & 0x7f) / 127.0f);
        }
        return;
    }

    if (status == 0xd0)
    {
        if (size >= 2)
            engine.channelPressure (ch, (float) (data[1] & 0x7f) / 127.0f);
        return;
    }
}
} // namespace NoteRouter

NoteSet notesForKey (const HarmonyParams& params, int key, int pad) noexcept
{
    NoteSet single;
    single.insert (key);

    const int mode = params.choice (HarmonyChoice::playMode);
    if (pad < 0)
    {
        if (mode == playPadBank)
        {
            pad = NoteRouter::padIndexForKey (key);
            if (pad < 0)
                return single;
        }
        else if (mode == playSingleNotes)
        {
            return single;
        }
    }
    else if (pad >= numPads)
    {
        return {};
    }

    const VoicingFlags flags = voicingFlagsForChoice (params.choice (HarmonyChoice::chordVoicing));
    const int scale = params.choice (HarmonyChoice::scale);
    const int tonic = params.choice (HarmonyChoice::tonic);
    const uint16_t mask = keyMask (scale, tonic);
    const int tones = toneCountForChoice (params.choice (HarmonyChoice::chordTones));
    const int outside = params.choice (HarmonyChoice::outsideScale);
    const int shape = params.choice (HarmonyChoice::chordShape);

    NoteSet notes;
    if (pad < 0)
    {
        if (mode == playScaleNotes)
        {
            NoteSet snapped;
            snapped.insert (snapToScale (key, mask, outside)); // -1 (muted) is not inserted
            return snapped;
        }
        if (mode == playScaleChords)
            notes = buildScaleChord (key, tonic, scale, shape, tones, outside, flags);
        else
            notes = applyVoicing (buildFixedChord (shape, key), mask, flags);
    }
    else
    {
        // Degree 0 of every bank lies in the octave from MIDI 48 + tonic.
        const int root = degreeOffset (scaleLibrary()[(size_t) scale], params.padDegree (pad)) + tonic + 48;
        const int padFormula = params.padShape (pad) - 1;
        if (padFormula < 0)
            notes = buildScaleChord (root, tonic, scale, -1, tones, outside, flags);
        else
            notes = applyVoicing (buildFixedChord (padFormula, root), mask, flags);
    }
    return applyInversion (notes, params.choice (HarmonyChoice::chordInversion));
}
