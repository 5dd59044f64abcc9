#include "sequencer/Sequence.h"

#include <cmath>

namespace tessary
{
namespace
{
constexpr int channelOneNoteOn = 0x90;
constexpr int channelOneNoteOff = 0x80;
constexpr double largestPosition = 1.0e11;

double sanitisedTempo (double bpm) noexcept
{
    if (! std::isfinite (bpm))
        return 96.0;
    return bpm < 1.0 ? 1.0 : (bpm > 999.0 ? 999.0 : bpm);
}

// Sample offset of a position, halves rounded up. That equals rounding halves away from zero
// for every offset that can play; at exactly -0.5 it gives 0, so a hit that rounded to the
// previous block's length still plays at the start of this block instead of in neither.
double roundedOffset (double samples) noexcept
{
    return std::floor (samples + 0.5);
}

bool isOdd (int64_t counter) noexcept
{
    return (counter & 1) != 0;
}

int64_t floorToCounter (double value) noexcept
{
    return (int64_t) std::floor (value);
}
} // namespace

void Sequence::addNoteOff (juce::MidiBuffer& events, int sample) noexcept
{
    const juce::uint8 bytes[] = { (juce::uint8) channelOneNoteOff, (juce::uint8) soundingNote, 0 };
    events.addEvent (bytes, 3, sample);
    soundingNote = -1;
}

void Sequence::stopPlayback (juce::MidiBuffer& events) noexcept
{
    if (soundingNote >= 0)
        addNoteOff (events, 0);
    lastEndPpq = 0.0;
    noteOffPpq = 0.0;
    lastClock = 0;
    wasRunning = false;
    currentStep.exchange (-1);
}

void Sequence::process (juce::MidiBuffer& events, int numSamples, double sampleRate,
                        const juce::AudioPlayHead::PositionInfo* position) noexcept
{
    events.clear();
    if (numSamples <= 0)
        return;

    const int clock = global (SequencerGlobal::clock);
    const bool hostClock = clock == clockHost;
    const bool running = clock == clockInternal || (hostClock && position != nullptr && position->getIsPlaying());

    double tempo = getTempoRaw();
    if (hostClock && position != nullptr)
    {
        if (auto bpm = position->getBpm())
            tempo = *bpm;
        hostTempo.exchange (sanitisedTempo (tempo));
    }

    if (! running)
    {
        if (! wasRunning && soundingNote < 0)
            return;
        stopPlayback (events);
        return;
    }

    tempo = sanitisedTempo (tempo);
    double startPpq = wasRunning && lastClock == clock ? lastEndPpq : 0.0;
    // A host position that is there but not finite is invalid and stops playback below.
    if (hostClock && position != nullptr)
        if (auto ppq = position->getPpqPosition())
            startPpq = *ppq;

    // An absurd sample rate would make the block end absurd in the same way.
    const double ppqPerSample = tempo / (sampleRate * 60.0);
    const double endPpq = startPpq + numSamples * ppqPerSample;
    if (! std::isfinite (startPpq) || std::abs (startPpq) > largestPosition || ! (sampleRate > 0.0)
        || ! std::isfinite (endPpq) || std::abs (endPpq) > largestPosition)
    {
        stopPlayback (events);
        return;
    }

    // The host jumped, looped or restarted, or the clock mode changed.
    if (clock != lastClock || (wasRunning && std::abs (startPpq - lastEndPpq) > 2.1 * ppqPerSample))
        if (soundingNote >= 0)
            addNoteOff (events, 0);

    const int division = juce::jlimit (0, numDivisions - 1, global (SequencerGlobal::division));
    const double stepLen = divisionQuarterNotes[division];
    const double swingShift = stepLen * global (SequencerGlobal::swing) / 100.0;
    const int64_t length = juce::jlimit (1, numSequencerSteps, global (SequencerGlobal::length));
    const int root = global (SequencerGlobal::root);
    const double offTolerance = 0.01 * ppqPerSample;
    const uint32_t seed = chanceSeed.load();

    auto start = [stepLen, swingShift] (int64_t u) { return (double) u * stepLen + (isOdd (u) ? swingShift : 0.0); };
    auto patternStep = [length] (int64_t u) { return (int) (((u % length) + length) % length); };
    auto offsetOf = [startPpq, ppqPerSample] (double ppq) { return roundedOffset ((ppq - startPpq) / ppqPerSample); };

    // Ends the sounding note if its gate has run out by the given position and its end lies in this block.
    auto endNoteDueBy = [&] (double ppq) {
        if (soundingNote < 0 || noteOffPpq > ppq + offTolerance)
            return;
        const double off = offsetOf (noteOffPpq);
        if (off < (double) numSamples)
            addNoteOff (events, off > 0.0 ? (int) off : 0);
    };

    const int64_t last = floorToCounter (endPpq / stepLen) + 1;
    for (int64_t u = floorToCounter (startPpq / stepLen) - 1; u <= last; ++u)
    {
        const int s = patternStep (u);
        const int velocity = juce::jmin (127, field (s, StepField::velocity));
        const int repeats = juce::jmin (4, field (s, StepField::repeats));
        if (velocity <= 0 || repeats <= 0)
            continue;
        // One decision for the whole pass of the step: all its hits or none.
        if (! stepPlays (u, s, field (s, StepField::chance), seed))
            continue;

        const double stepStart = start (u);
        const double hitLen = (start (u + 1) - stepStart) / repeats;
        const int note = juce::jlimit (0, 127, root + field (s, StepField::pitch) + 12 * field (s, StepField::octave));
        const double gate = field (s, StepField::gate) / 100.0;

        for (int i = 0; i < repeats; ++i)
        {
            const double hitPpq = stepStart + i * hitLen;
            const double offset = offsetOf (hitPpq);
            if (offset < 0.0 || offset >= (double) numSamples)
                continue; // another block's hit

            const int sample = (int) offset;
            endNoteDueBy (hitPpq);
            if (soundingNote >= 0)
                addNoteOff (events, sample); // its gate reaches past this hit

            const juce::uint8 bytes[] = { (juce::uint8) channelOneNoteOn, (juce::uint8) note, (juce::uint8) velocity };
            events.addEvent (bytes, 3, sample);
            soundingNote = note;
            noteOffPpq = hitPpq + gate * hitLen;
        }
    }

    endNoteDueBy (endPpq);

    const double t = endPpq - 0.5 * ppqPerSample;
    int64_t shown = floorToCounter (t / stepLen);
    if (start (shown) > t)
        --shown; // an odd step whose swung start has not come yet
    currentStep.exchange (patternStep (shown));

    lastEndPpq = endPpq;
    lastClock = clock;
    wasRunning = true;
}
} // namespace tessary
