/*
 * Turns note and controller events into voices and renders them to stereo in sub-blocks. Events
 * change only voices and the target state; renderSubBlock moves the smoothed copies towards those
 * targets, renders the voices, then runs the module stage and the echo space. tailSamples counts
 * how long the effects may still ring after the last voice, and at zero with no voice active
 * rendering stops at silence. prepare() has to run before render(), as it fills the smoothing
 * table and sets up both effect stages.
 */
#include "engine/SoundEngine.h"

#include "engine/VoiceKernels.h"
#include "engine/WaveTableBank.h"

#include <algorithm>
#include <cmath>
#include <cstring>

SoundEngine::SoundEngine()
{
    for (auto& v : voices)
        freeVoice (v);
}

void SoundEngine::prepare (double rate, const SoundParams& params, float trimDb)
{
    // Below 8 kHz counts as 8 kHz; an absurd rate from a host is capped so the delay lines
    // stay a sane size instead of exhausting memory.
    sampleRate = (float) std::min (std::max (8000.0, rate), maxSampleRate);
    WaveTableBank::bank();
    // The processor check reads system files: done here, never first on the audio thread.
    VoiceKernels::current();

    moduleStage.prepare (sampleRate);
    echoSpace.prepare (sampleRate);

    // One step with smoothing[n] moves a value as far as n single-sample steps would, so glides
    // with an 18 ms time constant keep their speed whatever the sub-block length.
    for (int n = 1; n <= maxSubBlock; ++n)
        smoothing[n] = 1.0f - std::exp (-(float) n / (0.018f * sampleRate));
    residualDecay = std::exp (-1.0f / (0.002f * sampleRate));

    target = params;
    if (tailSamples == 0)
        current[SoundParam::echoTime] = target[SoundParam::echoTime];
    setTrim (trimDb);

    // Current values jump to their targets before reset(), because echoSpace.reset() is given
    // current.
    current = target;
    trimCurrent = trimTarget;
    reset();
}

void SoundEngine::reset() noexcept
{
    for (auto& v : voices)
        freeVoice (v);
    for (int c = 0; c < numChannels; ++c)
    {
        channelTarget[c] = ChannelState {};
        channelSmoothed[c] = ChannelState {};
        rpn[c] = RpnSelection {};
    }
    publishedOrbitPhase.store (0.0f, std::memory_order_relaxed);
    tailSamples = 0;
    silentRun = 0;
    noteCounter = 0;
    orbitPhase = 0.0f;
    tidePhase = 0.0f;
    moduleStage.reset();
    echoSpace.reset (current);
}

void SoundEngine::setTrim (float trimDb) noexcept
{
    if (trimDb != trimDbCached || std::isnan (trimDb) || std::isnan (trimDbCached))
    {
        // The exponential is computed only when the trim changes; 6.0206 dB gives a gain of 2.
        trimDbCached = trimDb;
        trimTarget = std::exp2 (trimDb / 6.0206f);
    }
}

void SoundEngine::snapEchoTime() noexcept
{
    current[SoundParam::echoTime] = target[SoundParam::echoTime];
    echoSpace.snapEchoTime (current[SoundParam::echoTime]);
}

void SoundEngine::setParameters (const SoundParams& params, float trimDb) noexcept
{
    target = params;
    // With no tail the echo time jumps to its new value; otherwise renderSubBlock glides to it.
    if (tailSamples == 0)
        snapEchoTime();
    setTrim (trimDb);
}

void SoundEngine::freeVoice (Voice& v) noexcept
{
    v = Voice {};
}

void SoundEngine::releaseVoice (Voice& v) noexcept
{
    if (zone.isMember (v.channel))
        freezeControls (v);
    // A key let go while the pedal is down becomes sustained instead of releasing; pedalUp in
    // channelControl releases it later.
    v.held = false;
    v.sustained = channelTarget[v.channel].sustain;
    v.releasing = ! v.sustained;
}

int SoundEngine::chooseVoice() const noexcept
{
    for (int i = 0; i < numVoices; ++i)
        if (! voices[i].active)
            return i;

    // Steal: a releasing voice with the least remaining level, else the oldest held one.
    int candidate = 0;
    for (int i = 1; i < numVoices; ++i)
    {
        const Voice& c = voices[i];
        const Voice& best = voices[candidate];
        bool replace = false;
        // A releasing voice is preferred over one that is not. Between two releasing ones env *
        // velocity decides: 0.2 * 0.9 = 0.18 is taken before 0.5 * 0.4 = 0.20. Sustained voices
        // count as held here and go by age.
        if (c.releasing && ! best.releasing)
            replace = true;
        else if (c.releasing && best.releasing)
            replace = c.env * c.velocity < best.env * best.velocity;
        else if (! c.releasing && ! best.releasing)
            replace = c.age < best.age;
        if (replace)
            candidate = i;
    }
    return candidate;
}

void SoundEngine::noteOn (int channel, int note, float velocity, int32_t tagKey, uint64_t tagSerial) noexcept
{
    if (! validChannel (channel))
        return;
    // Written as a negation so that a NaN velocity also ends up as a note off, along with zero and
    // negative ones.
    if (! (velocity > 0.0f))
    {
        noteOff (channel, note);
        return;
    }
    // A keyboard mapping may leave keys silent.
    if (tuning != nullptr && (note < 0 || note >= TuningTable::numKeys || ! tuning->mapped[note]))
        return;

    Voice& v = voices[chooseVoice()];
    // The stolen voice's last output has to be saved before the voice is wiped. It goes on as the
    // new note's residual, so the steal need not cut the signal off in one step.
    const float carryL = v.lastOut[0];
    const float carryR = v.lastOut[1];

    v = Voice {};
    v.residual[0] = carryL;
    v.residual[1] = carryR;
    v.active = true;
    v.held = true;
    v.channel = channel;
    v.note = note;
    v.tagKey = tagKey;
    v.tagSerial = tagSerial;
    ++noteCounter;
    v.age = noteCounter;
    // Without a tuning table note 69 is 440 Hz and every 12 notes double it, so 81 is 880 Hz.
    v.frequency = tuning != nullptr ? tuning->frequency[note] : 440.0f * std::exp2 ((float) (note - 69) / 12.0f);
    // Maps 0..1 to 0.16..1, so the softest note still sounds; 0.5 becomes 0.58.
    v.velocity = velocity * 0.84f + 0.16f;
    // Spreads the starting phases by note and by order of arrival. The first note after a reset,
    // if it is note 60, gets 0.167 + 8.22 = 8.387, of which 0.387 remains.
    v.lfoOffset = std::fmod ((float) (noteCounter % 97u) * 0.167f + (float) note * 0.137f, 1.0f);
    v.carrierPhase1 = v.lfoOffset;
    v.carrierPhase2 = v.lfoOffset * 0.73f;
    v.haloPhase = 0.39f;
    v.haloUpperPhase = 0.17f;
    // Unsigned arithmetic, because the product is meant to wrap and signed overflow would be
    // undefined.
    v.noiseSeed = (int32_t) ((uint32_t) note - (uint32_t) noteCounter * 1640531527u);
}

void SoundEngine::noteOff (int channel, int note) noexcept
{
    if (! validChannel (channel))
        return;
    Voice* oldest = nullptr;
    // If the same key was struck twice, each note off releases one voice, the oldest first.
    for (auto& v : voices)
        if (v.active && v.held && v.channel == channel && v.note == note && (oldest == nullptr || v.age < oldest->age))
            oldest = &v;
    if (oldest != nullptr)
        releaseVoice (*oldest);
}

void SoundEngine::releaseTagged (int channel, int32_t tagKey, uint64_t tagSerial) noexcept
{
    if (! validChannel (channel))
        return;
    for (auto& v : voices)
        if (v.active && v.held && v.channel == channel && v.tagKey == tagKey && v.tagSerial == tagSerial)
            releaseVoice (v);
}

void SoundEngine::controlChange (int channel, int controller, int value) noexcept
{
    if (! validChannel (channel) || registeredParameter (channel, controller, value))
        return;
    // A master channel's pedal and resets reach every channel of its zone.
    int first = channel, last = channel;
    if (controller == 64 || controller == 120 || controller == 121 || controller == 123)
        controlSpan (channel, first, last);
    for (int c = first; c <= last; ++c)
        channelControl (c, controller, value);
}

void SoundEngine::channelControl (int channel, int controller, int value) noexcept
{
    ChannelState& ch = channelTarget[channel];

    auto pedalUp = [&] {
        ch.sustain = false;
        // Voices whose keys are still down are not marked sustained, so they keep sounding when
        // the pedal comes up.
        for (auto& v : voices)
            if (v.active && v.channel == channel && v.sustained)
            {
                v.sustained = false;
                v.releasing = true;
            }
    };

    switch (controller)
    {
        case 1: ch.modWheel = (float) value / 127.0f; break;
        case 11: ch.expression = (float) value / 127.0f; break;
        case 74: ch.slide = (float) value / 127.0f; break;
        case 64:
            if (value > 63)
                ch.sustain = true;
            else
                pedalUp();
            break;
        case 121:
            pedalUp();
            ch.bend = 0.0f;
            ch.modWheel = 0.0f;
            ch.pressure = 0.0f;
            ch.expression = 1.0f;
            ch.slide = 0.0f;
            break;
        case 123:
            for (auto& v : voices)
            {
                // A voice already in release stays there; reviving it would jump it back to full level.
                if (! v.active || v.channel != channel || v.releasing)
                    continue;
                if (v.held && zone.isMember (channel))
                    freezeControls (v);
                v.held = false;
                v.sustained = ch.sustain;
                v.releasing = ! ch.sustain;
            }
            break;
        case 120:
            for (auto& v : voices)
                if (v.active && v.channel == channel)
                    freeVoice (v); // stops at once and leaves no residual for the next note
            break;
        default: break;
    }
}

void SoundEngine::pitchWheel (int channel, int value) noexcept
{
    // Centre 8192 gives 0 and 0 gives -1, while the top value 16383 stops just short of 1.
    if (validChannel (channel))
        channelTarget[channel].bend = (float) (value - 8192) * (1.0f / 8192.0f);
}

void SoundEngine::channelPressure (int channel, float value) noexcept
{
    if (validChannel (channel))
        channelTarget[channel].pressure = value;
}

NoteSet SoundEngine::soundingNotes() const noexcept
{
    NoteSet set;
    // Releasing voices are left out, and two voices on one note count once.
    for (const auto& v : voices)
        if (v.active && (v.held || v.sustained))
            set.insert (v.note);
    return set;
}

int SoundEngine::activeVoiceCount() const noexcept
{
    int count = 0;
    for (const auto& v : voices)
        count += v.active ? 1 : 0;
    return count;
}

bool SoundEngine::isIdle() const noexcept
{
    return tailSamples == 0 && activeVoiceCount() == 0;
}

void SoundEngine::render (float* left, float* right, int count) noexcept
{
    for (int done = 0; done < count;)
    {
        const int n = std::min (maxSubBlock, count - done);
        renderSubBlock (left + done, right + done, n);
        done += n;
    }
    // Advances only after the whole buffer is rendered, so it stays at the count from before the
    // call while the sub-blocks run.
    renderedSamples += (uint64_t) count;
}

void SoundEngine::renderSubBlock (float* left, float* right, int n) noexcept
{
    std::memset (left, 0, sizeof (float) * (size_t) n);
    std::memset (right, 0, sizeof (float) * (size_t) n);

    // Smoothing and maintain() come before the idle return below, so parameters and controllers go
    // on gliding while nothing sounds.
    const float a = smoothing[n];
    for (int i = 0; i < SoundParam::count; ++i)
        current[i] += (target[i] - current[i]) * a;
    trimCurrent += (trimTarget - trimCurrent) * a;
    for (int c = 0; c < numChannels; ++c)
    {
        ChannelState& s = channelSmoothed[c];
        const ChannelState& t = channelTarget[c];
        s.bend += (t.bend - s.bend) * a;
        s.modWheel += (t.modWheel - s.modWheel) * a;
        s.pressure += (t.pressure - s.pressure) * a;
        s.expression += (t.expression - s.expression) * a;
        s.slide += (t.slide - s.slide) * a;
    }

    echoSpace.maintain();

    bool anyActive = false;
    for (const auto& v : voices)
        anyActive = anyActive || v.active;
    if (tailSamples == 0 && ! anyActive)
        return;

    if (anyActive)
        renderVoices (makeBlockSetup(), left, right, n);

    const float period = current[SoundParam::period];
    orbitPhase += (float) n / (period * sampleRate);
    orbitPhase -= std::floor (orbitPhase);
    // A second, slower cycle: a period of 10 s gives 10 * 1.637 + 1.3 = 17.67 s. Subtracting the
    // floor keeps both phases in 0..1.
    tidePhase += (float) n / ((period * 1.637f + 1.3f) * sampleRate);
    tidePhase -= std::floor (tidePhase);

    moduleStage.process (left, right, n, current);
    echoSpace.process (left, right, n, current, tidePhase, trimCurrent);

    const float echoTimeTarget = target[SoundParam::echoTime];
    if (anyActive)
    {
        // Every sub-block with a voice renews the full tail: 0.075 s per millisecond of echo time,
        // and at least 94 s. An echo time of 2000 ms gives 150 s.
        tailSamples = (int64_t) (std::max ((double) echoTimeTarget * 0.075, 94.0) * (double) sampleRate);
        silentRun = 0;
        return;
    }

    tailSamples = std::max<int64_t> (0, tailSamples - n);
    float peak = 0.0f;
    for (int i = 0; i < n; ++i)
        peak = std::max (peak, std::max (std::abs (left[i]), std::abs (right[i])));
    if (peak < 1.0e-7f)
        silentRun += n;
    else
        silentRun = 0;

    const double sr = sampleRate;
    // Silence ends the tail early only if it outlasts the gap between two echoes, or a late repeat
    // would be cut off. At 48 kHz a 2000 ms echo needs at least 96000 + 9600 samples, 2.2 s; with
    // 500 ms and no longer delay left, the 1.6 s minimum applies.
    const double needed = std::max (std::max (sr * (double) echoTimeTarget * 0.001, echoSpace.echoDelayLeft()) + 0.2 * sr, 1.6 * sr);
    if ((double) silentRun > needed)
        tailSamples = 0;

    // Reached once per tail, since later sub-blocks return early until a voice starts again.
    if (tailSamples == 0)
        echoSpace.onEngineIdle();
}
