#include "harmony/ChordTiming.h"

#include "engine/SoundEngine.h"
#include "harmony/HarmonyParams.h"
#include "harmony/RouterTarget.h"

#include <algorithm>
#include <cmath>

namespace
{
uint64_t gapSamples (double seconds, double sampleRate) noexcept
{
    const double samples = seconds * sampleRate;
    if (! (samples > 0.0))
        return 0;
    // Far beyond any gap the parameters allow; keeps the conversion defined for a wild rate.
    return (uint64_t) std::llround (std::min (samples, 1.0e15));
}
} // namespace

ChordGaps ChordGaps::from (const HarmonyParams& params) noexcept
{
    ChordGaps gaps;
    for (int g = 0; g < numChordGaps; ++g)
        gaps.seconds[g] = params.gap (g);
    return gaps;
}

void scheduleChord (RouterTarget& target, const NoteSet& notes, int channel, int32_t tagKey,
                    uint64_t tagSerial, float velocity, const ChordGaps& gaps, double sampleRate) noexcept
{
    if (notes.empty())
        return;

    const uint64_t now = target.sampleClock;
    PendingChord entry;
    entry.channel = channel;
    entry.tagKey = tagKey;
    entry.tagSerial = tagSerial;
    entry.velocity = velocity;

    uint64_t due = now;
    int tone = 0;
    for (int note = notes.lowest(); note >= 0; note = notes.nextAbove (note), ++tone)
    {
        if (tone >= 1)
            due += gapSamples (gaps.seconds[std::min (tone, numChordGaps) - 1], sampleRate);

        if (due == now)
        {
            target.voices.noteOn (channel, note, velocity, tagKey, tagSerial);
        }
        else if (entry.count < PendingChord::maxTones)
        {
            entry.due[entry.count] = (int64_t) due;
            entry.note[entry.count] = note;
            ++entry.count;
        }
    }

    if (entry.count == 0)
        return;

    PendingToneQueue& queue = target.pendingTones;
    entry.sequence = ++queue.sequenceCounter;
    if (queue.count < PendingToneQueue::capacity)
    {
        queue.entries[queue.count++] = entry;
        return;
    }

    int oldest = 0;
    for (int e = 1; e < queue.count; ++e)
        if (queue.entries[e].sequence < queue.entries[oldest].sequence)
            oldest = e;
    queue.entries[oldest] = entry;
}

void cancelPending (RouterTarget& target, int channel, int32_t tagKey, uint64_t tagSerial) noexcept
{
    PendingToneQueue& queue = target.pendingTones;
    for (int e = 0; e < queue.count;)
    {
        const PendingChord& entry = queue.entries[e];
        const bool matches = entry.channel == channel
                             && (tagKey < 0 || (entry.tagKey == tagKey && entry.tagSerial == tagSerial));
        if (matches)
            queue.entries[e] = queue.entries[--queue.count]; // the moved entry is examined next
        else
            ++e;
    }
}
