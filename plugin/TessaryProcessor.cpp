/*
 * Turns host MIDI, on-screen keys, pads and sequencer steps into audio, and holds the values the
 * editor and sound library read and set. processBlock hands the engine its settings once per
 * block, then merges the four event streams by position, rendering up to each event before routing
 * it. Chord tones with a later due time wait in pendingTones, timed on sampleClock, and renderUpTo
 * splits the audio where they fall due. The message thread and the audio thread exchange values
 * through atomics and key queues; the sound's name sits behind a lock that processBlock itself
 * does not take. prepareToPlay has to come before the first block, as it gives the engine its
 * sample rate.
 */
#include "plugin/TessaryProcessor.h"

#include "editor/TessaryEditor.h"
#include "files/UserFolders.h"
#include "harmony/NoteRouter.h"
#include "library/SoundApplication.h"
#include "library/SoundVariation.h"
#include "plugin/EchoSync.h"
#include "plugin/ParameterLayout.h"
#include "plugin/SoundParameterTable.h"

#include <cmath>
#include <limits>

TessaryProcessor::TessaryProcessor()
    : AudioProcessor (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      parameters (*this, nullptr, "Tessary10", createParameterLayout()),
      harmonyParams (bindHarmonyParams (parameters)),
      sequence (parameters),
      routerTarget { engine, routerTable, pendingTones, sampleClock, sampleRate, harmonyParams, &captureHostKey, this }
{
    performanceKeyboardState.addListener (&performanceKeyEvents);
    padKeyboardState.addListener (&padKeyEvents);
    routerTable.clear();
    // Cached once so that the audio thread needs no lookup by id. An id absent from the parameter
    // layout gives a null pointer, and the readers dereference these unchecked, so table and
    // layout must agree.
    for (int i = 0; i < SoundParam::count; ++i)
        soundParamValues[i] = parameters.getRawParameterValue (soundParameterTable[i].id);
    echoSyncValue = parameters.getRawParameterValue ("echoSync");
    applyFactorySound (0);
    editHistory.attach(); // the first sound is where the history starts
    midiLearn.setEditHistory (&editHistory);
}

TessaryProcessor::~TessaryProcessor()
{
    teardownPause.hold (1000);
    performanceKeyboardState.removeListener (&performanceKeyEvents);
    padKeyboardState.removeListener (&padKeyEvents);
}

SoundParams TessaryProcessor::readSoundParams() const noexcept
{
    // Values come from the host: keep them finite and in range whatever it sends.
    SoundParams p;
    for (int i = 0; i < SoundParam::count; ++i)
    {
        const SoundParameterRow& row = soundParameterTable[i];
        const float v = soundParamValues[i]->load (std::memory_order_relaxed);
        // The finite test has to come before the clamp: NaN fails both of jlimit's comparisons and
        // would pass straight through. Infinities also become the default, not the nearer limit.
        p[i] = std::isfinite (v) ? juce::jlimit (row.minimum, row.maximum, v) : row.defaultValue;
    }
    return p;
}

// The stored parameter values, without the clamping of readSoundParams. A tempo-synced echo time
// never shows up here, because processBlock writes it only into its own copy.
SoundParams TessaryProcessor::getSoundParamSnapshot() const noexcept
{
    SoundParams p;
    for (int i = 0; i < SoundParam::count; ++i)
        p[i] = soundParamValues[i]->load();
    return p;
}

// The queue and the clock go together, since due times are clock values: a tone due at 48000 that
// survived the clock's return to 0 would wait another 48000 samples.
void TessaryProcessor::clearRunState() noexcept
{
    pendingTones.count = 0;
    sampleClock = 0;
    sequence.reset();
}

void TessaryProcessor::prepareToPlay (double newSampleRate, int)
{
    sampleRate = newSampleRate;
    clearRunState();
    engine.prepare (sampleRate, readSoundParams(), currentTrimDb.load());
    // Withdraw the request first, then read the setting. setMpeSetting writes them in the opposite
    // order, so a change made meanwhile is either read on the next line or still waiting as a
    // request for the next block.
    mpeRequest.store (-1);
    const int mpe = mpeSetting.load();
    engine.setMpe (MpeZone::kindOf (mpe), MpeZone::membersOf (mpe));
    mpeMessageChangesSeen = engine.getMpeMessageChanges();
    performanceKeyEvents.discard();
    padKeyEvents.discard();
    routerTable.clear();
    soundingNotes[0].store (0);
    soundingNotes[1].store (0);
    // Reserved here so that filling the buffers in processBlock need not allocate while the events
    // fit.
    keyboardEvents.ensureSize (KeyEventQueue::bufferBytes);
    padEvents.ensureSize (KeyEventQueue::bufferBytes);
    sequencerEvents.ensureSize (32768);
    peakLevels[0].store (0.0f);
    peakLevels[1].store (0.0f);
    activeVoiceCount.store (0);
}

// Silences and forgets notes as prepareToPlay does, but keeps the sample rate and the MPE setting;
// an MPE request still waiting is applied by the next block.
void TessaryProcessor::reset()
{
    engine.reset();
    clearRunState();
    performanceKeyEvents.discard();
    padKeyEvents.discard();
    routerTable.clear();
    soundingNotes[0].store (0);
    soundingNotes[1].store (0);
    peakLevels[0].store (0.0f);
    peakLevels[1].store (0.0f);
    activeVoiceCount.store (0);
}

bool TessaryProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    if (! layouts.getMainInputChannelSet().isDisabled())
        return false;
    const auto out = layouts.getMainOutputChannelSet();
    return out == juce::AudioChannelSet::stereo() || out == juce::AudioChannelSet::mono();
}

// The factor 0.075 turns milliseconds into seconds and allows 75 echo times, so the tail grows
// only beyond 2000 ms: 4000 ms gives 300 seconds. The tempo is the one processBlock last used with
// sync on, or the initial 96.
double TessaryProcessor::getTailLengthSeconds() const
{
    const int division = (int) echoSyncValue->load();
    if (division == 0)
        return 150.0;
    return std::max (150.0, 0.075 * EchoSync::syncedEchoTimeMs (division, tempo.load()));
}

void TessaryProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    juce::ScopedNoDenormals noDenormals;

    buffer.clear();
    const int numSamples = buffer.getNumSamples();
    // An empty block leaves before the queues are drained, so window keys and a waiting MPE
    // request are kept for the next block.
    if (buffer.getNumChannels() <= 0 || numSamples <= 0)
        return;

    // On-screen keys join the host's stream at the start of the block, pads are a stream of their own.
    performanceKeyEvents.drainInto (keyboardEvents);
    padKeyEvents.drainInto (padEvents);

    const int clock = (int) sequence.getClockRaw();
    const int division = (int) echoSyncValue->load (std::memory_order_relaxed);
    juce::Optional<juce::AudioPlayHead::PositionInfo> position;
    // The host's position is fetched only where it is used: for clock 2, and for clock 0 when the
    // echo is synced. Otherwise it stays empty, and a synced echo follows the sequence's own
    // tempo.
    if (clock == 2 || (division != 0 && clock == 0))
        if (auto* head = getPlayHead())
            position = head->getPosition();

    sequence.process (sequencerEvents, numSamples, sampleRate, position.hasValue() ? &*position : nullptr);

    SoundParams snapshot = readSoundParams();
    if (division != 0)
    {
        double bpm = sequence.getTempoRaw();
        if (position.hasValue())
            if (auto hostBpm = position->getBpm())
                if (std::isfinite (*hostBpm) && *hostBpm > 0.0)
                    bpm = *hostBpm;
        tempo.store (bpm, std::memory_order_relaxed);
        // Only the local copy is overwritten, so the echo time parameter keeps its value for when
        // sync is switched off.
        snapshot[SoundParam::echoTime] = (float) EchoSync::syncedEchoTimeMs (division, bpm);
    }
    engine.setParameters (snapshot, currentTrimDb.load (std::memory_order_relaxed));
    // Reading and clearing in one step means that a request stored just afterwards survives for
    // the next block. -1 means none is waiting.
    const int mpe = mpeRequest.exchange (-1);
    if (mpe >= 0)
        engine.setMpe (MpeZone::kindOf (mpe), MpeZone::membersOf (mpe));
    engine.setTuning (tuning.acquireForAudio());

    RenderCursor cursor { buffer, 0 };
    auto hostIt = midi.cbegin(), hostEnd = midi.cend();
    auto keyIt = keyboardEvents.cbegin(), keyEnd = keyboardEvents.cend();
    auto padIt = padEvents.cbegin(), padEnd = padEvents.cend();
    auto seqIt = sequencerEvents.cbegin(), seqEnd = sequencerEvents.cend();
    constexpr int usedUp = std::numeric_limits<int>::max();

    for (;;)
    {
        const int hostPos = hostIt != hostEnd ? (*hostIt).samplePosition : usedUp;
        // Position 0 puts the window's keys after host events at 0 and before anything later. With
        // host events at 0 and 30, a key and a pad at 10, the order is host, key, pad, host.
        const int keyPos = keyIt != keyEnd ? 0 : usedUp;
        const int padPos = padIt != padEnd ? (*padIt).samplePosition : usedUp;
        const int seqPos = seqIt != seqEnd ? (*seqIt).samplePosition : usedUp;
        if (hostIt == hostEnd && keyIt == keyEnd && padIt == padEnd && seqIt == seqEnd)
            break;

        // Ties: the host, the on-screen keys (same source), the pads, the sequencer.
        juce::MidiMessageMetadata event;
        int source;
        // The end checks are needed beside the positions, because two finished streams tie at
        // usedUp and the comparison alone would let a finished one through.
        if (hostIt != hostEnd && hostPos <= keyPos && hostPos <= padPos && hostPos <= seqPos)
        {
            event = *hostIt++;
            source = NoteRouter::host;
        }
        else if (keyIt != keyEnd && keyPos <= padPos && keyPos <= seqPos)
        {
            event = *keyIt++;
            source = NoteRouter::host;
        }
        else if (padIt != padEnd && padPos <= seqPos)
        {
            event = *padIt++;
            source = NoteRouter::pads;
        }
        else
        {
            event = *seqIt++;
            source = NoteRouter::sequencer;
        }

        if (event.numBytes > 3 || event.numBytes <= 0)
            continue; // system exclusive is not ours
        // A controller bound to a control moves that control's parameter, not the engine.
        if (source == NoteRouter::host && midiLearn.takesController (event.data, event.numBytes, isMpeZoneActive()))
            continue;

        // Audio before the event must be rendered with the notes as they were. In a block of 512
        // with one event at 100, samples 0 to 99 come first, then the event, then the rest. A
        // position behind the cursor renders nothing, and the event acts at the cursor.
        renderUpTo (cursor, event.samplePosition);
        const juce::MidiMessage message (event.data, event.numBytes, (double) event.samplePosition);
        NoteRouter::routeEvent (routerTarget, message, source);
    }
    renderUpTo (cursor, numSamples);

    // Only a configuration message publishes, so that a change from the window is never undone.
    if (engine.getMpeMessageChanges() != mpeMessageChangesSeen)
    {
        mpeMessageChangesSeen = engine.getMpeMessageChanges();
        mpeSetting.store (engine.mpeZone().code());
    }

    const NoteSet notes = engine.soundingNotes();
    soundingNotes[0].exchange (notes.words[0]);
    soundingNotes[1].exchange (notes.words[1]);

    // The plug-in produces no MIDI, so the input must not pass through. This has to wait until the
    // loop is done, as its iterators and event data point into this buffer.
    midi.clear();
    activeVoiceCount.store (engine.activeVoiceCount());

    const int lastChannel = buffer.getNumChannels() - 1;
    for (int c = 0; c < 2; ++c)
    {
        // With a mono output both meters read channel 0.
        const int source = std::min (c, lastChannel);
        const float magnitude = buffer.hasBeenCleared() ? 0.0f : buffer.getMagnitude (source, 0, numSamples);
        raisePeak (peakLevels[c], magnitude);
    }
}

void TessaryProcessor::captureHostKey (void* processor, int key, int velocity) noexcept
{
    static_cast<TessaryProcessor*> (processor)->sequence.captureKey (key, velocity);
}

// Keeps the highest value since takePeakLevel last emptied the meter. A failed exchange reloads
// seen: if 0.3 is stored, 0.5 arrives and the window resets to 0 in between, the loop compares
// again and still stores 0.5.
void TessaryProcessor::raisePeak (std::atomic<float>& peak, float value) noexcept
{
    float seen = peak.load (std::memory_order_relaxed);
    while (value > seen && ! peak.compare_exchange_weak (seen, value, std::memory_order_relaxed))
    {
    }
}

// Renders in pieces that end where a chord tone is due. With the clock at 1000, 64 samples to go
// and a tone due at 1020, it renders 20, starts the tone, then renders 44. A tone due exactly at
// the target starts on the next call, after the event at that position has been routed.
void TessaryProcessor::renderUpTo (RenderCursor& cursor, int target) noexcept
{
    target = std::min (target, cursor.buffer.getNumSamples());
    while (cursor.position < target)
    {
        int n = target - cursor.position;
        if (pendingTones.count > 0)
        {
            uint64_t earliest = sampleClock + (uint64_t) n;
            for (int e = 0; e < pendingTones.count; ++e)
            {
                const PendingChord& entry = pendingTones.entries[e];
                // Only the next tone of each chord counts, so due times within a chord must not
                // decrease, and each queued chord must have a tone left.
                earliest = std::min (earliest, (uint64_t) entry.due[entry.next]);
            }
            n = earliest > sampleClock ? (int) (earliest - sampleClock) : 0;
        }

        if (n > 0)
        {
            renderSpan (cursor, n);
            sampleClock += (uint64_t) n;
        }
        else
        {
            // This starts every tone already due, so the next pass finds n above 0 and the loop
            // moves on.
            startDueTones();
        }
    }
}

void TessaryProcessor::startDueTones() noexcept
{
    for (int e = 0; e < pendingTones.count;)
    {
        PendingChord& entry = pendingTones.entries[e];
        while (entry.next < entry.count && (uint64_t) entry.due[entry.next] <= sampleClock)
        {
            engine.noteOn (entry.channel, entry.note[entry.next], entry.velocity, entry.tagKey, entry.tagSerial);
            ++entry.next;
        }
        // Removal fills the gap with the last chord, so the queue's order is not kept. With three
        // chords and slot 0 finished, slot 2 is copied into slot 0, the count drops to 2 and e
        // stays 0.
        if (entry.next >= entry.count)
            entry = pendingTones.entries[--pendingTones.count]; // the moved entry is examined next
        else
            ++e;
    }
}

void TessaryProcessor::renderSpan (RenderCursor& cursor, int count) noexcept
{
    auto& buffer = cursor.buffer;
    const int start = cursor.position;
    if (buffer.getNumChannels() >= 2)
    {
        engine.render (buffer.getWritePointer (0, start), buffer.getWritePointer (1, start), count);
    }
    else
    {
        float* out = buffer.getWritePointer (0, start);
        for (int done = 0; done < count;)
        {
            // The scratch holds 256 samples per channel, so a mono span of 600 goes through as
            // 256, 256 and 88. Halving the sum keeps two full-scale channels within full scale.
            const int n = std::min (256, count - done);
            engine.render (monoScratch[0], monoScratch[1], n);
            for (int i = 0; i < n; ++i)
                out[done + i] = (monoScratch[0][i] + monoScratch[1][i]) * 0.5f;
            done += n;
        }
    }
    // Only the cursor moves here; renderUpTo advances sampleClock by the same count, and the two
    // must stay in step for due times to hold.
    cursor.position += count;
}

juce::String TessaryProcessor::getCurrentSoundName() const
{
    const juce::ScopedLock lock (currentSoundLock);
    return currentSoundName;
}

void TessaryProcessor::setCurrentSound (const juce::String& name, int factoryIndex, float trimDb)
{
    const juce::ScopedLock lock (currentSoundLock);
    currentSoundName = name;
    currentFactoryIndex.store (factoryIndex);
    currentTrimDb.store (trimDb);
    // Raised last, so that a reader who sees the new count also finds the new index and trim.
    soundChangeCount.fetch_add (1);
}

// An invalid pair changes nothing. The setting is stored before the request, an order
// prepareToPlay relies on.
void TessaryProcessor::setMpeSetting (int kind, int members) noexcept
{
    if (! MpeZone::isValid (kind, members))
        return;
    const int code = MpeZone::encode (kind, members);
    mpeSetting.store (code);
    mpeRequest.store (code);
}

NoteSet TessaryProcessor::getSoundingNotes() const noexcept
{
    NoteSet set;
    set.words[0] = soundingNotes[0].load();
    set.words[1] = soundingNotes[1].load();
    return set;
}

// Reading empties the meter, so a second reader of the same channel would take peaks from the
// first. Channels outside 0 and 1 are clamped.
float TessaryProcessor::takePeakLevel (int channel) noexcept
{
    return peakLevels[juce::jlimit (0, 1, channel)].exchange (0.0f);
}

void TessaryProcessor::applyFactorySound (int index) { SoundApplication::applyFactorySound (*this, index); }
bool TessaryProcessor::saveSoundFile (const juce::File& file) { return SoundApplication::saveSoundFile (*this, file); }
bool TessaryProcessor::loadSoundFile (const juce::File& file) { return SoundApplication::loadSoundFile (*this, file); }
juce::File TessaryProcessor::getUserSoundsFolder() { return UserFolders::soundsFolder(); }
bool TessaryProcessor::applySoundSnapshot (const juce::MemoryBlock& blob) { return SoundVariation::applySoundSnapshot (*this, blob); }
void TessaryProcessor::inspire() { SoundVariation::inspire (*this); }
void TessaryProcessor::evolve() { SoundVariation::evolve (*this); }

juce::AudioProcessorEditor* TessaryProcessor::createEditor()
{
    return new TessaryEditor (*this);
}


// JUCE's plug-in wrapper calls this for each new instance and takes ownership of the result.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new TessaryProcessor();
}
