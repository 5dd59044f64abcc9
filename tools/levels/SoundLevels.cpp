#include "levels/SoundLevels.h"

#include "plugin/SoundParameterTable.h"
#include "plugin/TessaryProcessor.h"

#include <ebur128.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <memory>
#include <vector>

namespace
{
// Two bars at 120 BPM in D minor, each written the way a player would use the family.

// Eighth-note figure, short notes, accents on the beat.
constexpr PhraseNote pluckNotes[] = {
    { 0.0f, 0.3f, 62, 90 }, { 0.5f, 0.3f, 69, 66 }, { 1.0f, 0.3f, 74, 90 }, { 1.5f, 0.3f, 69, 66 },
    { 2.0f, 0.3f, 65, 90 }, { 2.5f, 0.3f, 72, 66 }, { 3.0f, 0.3f, 77, 90 },  { 3.5f, 0.3f, 72, 66 },
    { 4.0f, 0.3f, 60, 90 }, { 4.5f, 0.3f, 67, 66 }, { 5.0f, 0.3f, 72, 90 }, { 5.5f, 0.3f, 67, 66 },
    { 6.0f, 0.3f, 64, 90 }, { 6.5f, 0.3f, 69, 66 }, { 7.0f, 0.3f, 76, 90 },  { 7.5f, 0.3f, 69, 66 },
};

// Low, held bass line.
constexpr PhraseNote subNotes[] = {
    { 0.0f, 1.5f, 45, 104 }, { 2.0f, 0.75f, 45, 92 }, { 3.0f, 0.9f, 48, 98 },
    { 4.0f, 1.5f, 41, 104 }, { 6.0f, 0.75f, 43, 92 }, { 7.0f, 0.9f, 40, 98 },
};

// Sixteenth-note bass with rests and octave jumps.
constexpr PhraseNote sequenceNotes[] = {
    { 0.0f, 0.18f, 38, 112 }, { 0.25f, 0.18f, 38, 76 }, { 0.5f, 0.18f, 50, 94 },  { 1.0f, 0.18f, 38, 108 },
    { 1.25f, 0.18f, 45, 80 }, { 1.75f, 0.18f, 48, 90 }, { 2.0f, 0.18f, 38, 110 }, { 2.5f, 0.18f, 50, 92 },
    { 2.75f, 0.18f, 38, 74 }, { 3.0f, 0.18f, 41, 104 }, { 3.5f, 0.18f, 43, 96 },  { 3.75f, 0.18f, 45, 82 },
    { 4.0f, 0.18f, 34, 112 }, { 4.25f, 0.18f, 34, 76 }, { 4.5f, 0.18f, 46, 94 },  { 5.0f, 0.18f, 34, 108 },
    { 5.25f, 0.18f, 41, 80 }, { 5.75f, 0.18f, 46, 90 }, { 6.0f, 0.18f, 36, 110 }, { 6.5f, 0.18f, 48, 92 },
    { 6.75f, 0.18f, 36, 74 }, { 7.0f, 0.18f, 43, 104 }, { 7.5f, 0.18f, 45, 96 },  { 7.75f, 0.18f, 48, 82 },
};

// Three-note chords in the upper middle, held for two beats.
constexpr PhraseNote glassNotes[] = {
    { 0.0f, 1.8f, 69, 92 }, { 0.0f, 1.8f, 72, 88 }, { 0.0f, 1.8f, 77, 88 },
    { 2.0f, 1.8f, 70, 92 }, { 2.0f, 1.8f, 74, 88 }, { 2.0f, 1.8f, 77, 88 },
    { 4.0f, 1.8f, 67, 92 }, { 4.0f, 1.8f, 70, 88 }, { 4.0f, 1.8f, 74, 88 },
    { 6.0f, 1.8f, 69, 92 }, { 6.0f, 1.8f, 73, 88 }, { 6.0f, 1.8f, 76, 88 },
};

// Eighth-note melody, struck and let go.
constexpr PhraseNote malletNotes[] = {
    { 0.0f, 0.3f, 62, 100 }, { 0.5f, 0.3f, 65, 82 }, { 1.0f, 0.3f, 69, 96 },  { 1.5f, 0.3f, 72, 80 },
    { 2.0f, 0.3f, 74, 100 }, { 2.5f, 0.3f, 72, 80 }, { 3.0f, 0.3f, 69, 94 },  { 3.5f, 0.3f, 65, 78 },
    { 4.0f, 0.3f, 60, 100 }, { 4.5f, 0.3f, 64, 82 }, { 5.0f, 0.3f, 67, 96 },  { 5.5f, 0.3f, 72, 80 },
    { 6.0f, 0.3f, 74, 100 }, { 6.5f, 0.3f, 72, 80 }, { 7.0f, 0.3f, 67, 94 },  { 7.5f, 0.3f, 64, 84 },
};

// A sung line, one note at a time.
constexpr PhraseNote leadNotes[] = {
    { 0.0f, 1.45f, 74, 100 }, { 1.5f, 0.45f, 76, 92 }, { 2.0f, 1.95f, 77, 104 },
    { 4.0f, 0.95f, 76, 96 },  { 5.0f, 0.95f, 74, 96 }, { 6.0f, 1.9f, 72, 100 },
};

// Four-note chords in the middle register.
constexpr PhraseNote keysNotes[] = {
    { 0.0f, 1.9f, 50, 90 }, { 0.0f, 1.9f, 57, 84 }, { 0.0f, 1.9f, 62, 86 }, { 0.0f, 1.9f, 65, 86 },
    { 2.0f, 1.9f, 46, 90 }, { 2.0f, 1.9f, 53, 84 }, { 2.0f, 1.9f, 58, 86 }, { 2.0f, 1.9f, 62, 86 },
    { 4.0f, 1.9f, 48, 90 }, { 4.0f, 1.9f, 55, 84 }, { 4.0f, 1.9f, 60, 86 }, { 4.0f, 1.9f, 64, 86 },
    { 6.0f, 1.9f, 45, 90 }, { 6.0f, 1.9f, 52, 84 }, { 6.0f, 1.9f, 57, 86 }, { 6.0f, 1.9f, 61, 86 },
};

// Repeated sixteenths on a few notes.
constexpr PhraseNote pulseNotes[] = {
    { 0.0f, 0.12f, 50, 110 },  { 0.25f, 0.12f, 50, 78 }, { 0.5f, 0.12f, 57, 92 },  { 0.75f, 0.12f, 50, 78 },
    { 1.0f, 0.12f, 62, 106 },  { 1.25f, 0.12f, 50, 78 }, { 1.5f, 0.12f, 57, 92 },  { 1.75f, 0.12f, 50, 78 },
    { 2.0f, 0.12f, 50, 110 },  { 2.25f, 0.12f, 50, 78 }, { 2.5f, 0.12f, 57, 92 },  { 2.75f, 0.12f, 50, 78 },
    { 3.0f, 0.12f, 60, 106 },  { 3.25f, 0.12f, 50, 78 }, { 3.5f, 0.12f, 57, 92 },  { 3.75f, 0.12f, 55, 82 },
    { 4.0f, 0.12f, 46, 110 },  { 4.25f, 0.12f, 46, 78 }, { 4.5f, 0.12f, 53, 92 },  { 4.75f, 0.12f, 46, 78 },
    { 5.0f, 0.12f, 58, 106 },  { 5.25f, 0.12f, 46, 78 }, { 5.5f, 0.12f, 53, 92 },  { 5.75f, 0.12f, 46, 78 },
    { 6.0f, 0.12f, 48, 110 },  { 6.25f, 0.12f, 48, 78 }, { 6.5f, 0.12f, 55, 92 },  { 6.75f, 0.12f, 48, 78 },
    { 7.0f, 0.12f, 60, 106 },  { 7.25f, 0.12f, 48, 78 }, { 7.5f, 0.12f, 55, 92 },  { 7.75f, 0.12f, 57, 82 },
};

// Four on the floor with a pickup.
constexpr PhraseNote kickNotes[] = {
    { 0.0f, 0.9f, 47, 116 }, { 1.0f, 0.9f, 47, 104 }, { 2.0f, 0.9f, 47, 112 }, { 3.0f, 0.45f, 47, 104 },
    { 3.5f, 0.4f, 47, 84 },  { 4.0f, 0.9f, 47, 116 }, { 5.0f, 0.9f, 47, 104 }, { 6.0f, 0.9f, 47, 112 },
    { 7.0f, 0.9f, 47, 104 },
};

// A fill across low, middle and high drums.
constexpr PhraseNote tomNotes[] = {
    { 0.0f, 0.3f, 55, 112 }, { 0.5f, 0.3f, 55, 84 },  { 1.0f, 0.3f, 52, 106 }, { 1.75f, 0.3f, 52, 80 },
    { 2.0f, 0.3f, 48, 110 }, { 2.5f, 0.3f, 48, 84 },  { 3.0f, 0.3f, 45, 108 }, { 3.5f, 0.3f, 45, 86 },
    { 4.0f, 0.3f, 57, 112 }, { 4.5f, 0.3f, 52, 84 },  { 5.0f, 0.3f, 55, 104 }, { 5.25f, 0.3f, 52, 80 },
    { 6.0f, 0.3f, 48, 110 }, { 6.5f, 0.3f, 45, 96 },  { 7.0f, 0.3f, 45, 112 }, { 7.5f, 0.3f, 48, 90 },
};

// Backbeat with ghost notes.
constexpr PhraseNote backbeatNotes[] = {
    { 1.0f, 0.3f, 60, 116 }, { 2.75f, 0.2f, 60, 56 }, { 3.0f, 0.3f, 60, 112 }, { 3.5f, 0.2f, 60, 50 },
    { 5.0f, 0.3f, 60, 116 }, { 6.75f, 0.2f, 60, 56 }, { 7.0f, 0.3f, 60, 112 }, { 7.75f, 0.2f, 60, 64 },
};

// Sixteenths, accented on the eighths.
constexpr PhraseNote hatNotes[] = {
    { 0.0f, 0.1f, 78, 104 },  { 0.25f, 0.1f, 78, 70 }, { 0.5f, 0.1f, 78, 92 },  { 0.75f, 0.1f, 78, 70 },
    { 1.0f, 0.1f, 78, 104 },  { 1.25f, 0.1f, 78, 70 }, { 1.5f, 0.1f, 78, 92 },  { 1.75f, 0.1f, 78, 74 },
    { 2.0f, 0.1f, 78, 104 },  { 2.25f, 0.1f, 78, 70 }, { 2.5f, 0.1f, 78, 92 },  { 2.75f, 0.1f, 78, 70 },
    { 3.0f, 0.1f, 78, 104 },  { 3.25f, 0.1f, 78, 70 }, { 3.5f, 0.1f, 78, 92 },  { 3.75f, 0.1f, 78, 80 },
    { 4.0f, 0.1f, 78, 104 },  { 4.25f, 0.1f, 78, 70 }, { 4.5f, 0.1f, 78, 92 },  { 4.75f, 0.1f, 78, 70 },
    { 5.0f, 0.1f, 78, 104 },  { 5.25f, 0.1f, 78, 70 }, { 5.5f, 0.1f, 78, 92 },  { 5.75f, 0.1f, 78, 74 },
    { 6.0f, 0.1f, 78, 104 },  { 6.25f, 0.1f, 78, 70 }, { 6.5f, 0.1f, 78, 92 },  { 6.75f, 0.1f, 78, 70 },
    { 7.0f, 0.1f, 78, 104 },  { 7.25f, 0.1f, 78, 70 }, { 7.5f, 0.1f, 78, 92 },  { 7.75f, 0.1f, 78, 80 },
};

// Sixteenth arpeggio over two chords, then room for the repeats.
constexpr PhraseNote arpeggioNotes[] = {
    { 0.0f, 0.2f, 62, 100 }, { 0.25f, 0.2f, 65, 84 }, { 0.5f, 0.2f, 69, 92 },  { 0.75f, 0.2f, 74, 84 },
    { 1.0f, 0.2f, 77, 98 },  { 1.25f, 0.2f, 74, 84 }, { 1.5f, 0.2f, 69, 92 },  { 1.75f, 0.2f, 65, 84 },
    { 2.0f, 0.2f, 58, 100 }, { 2.25f, 0.2f, 62, 84 }, { 2.5f, 0.2f, 65, 92 },  { 2.75f, 0.2f, 70, 84 },
    { 3.0f, 0.2f, 74, 98 },  { 3.25f, 0.2f, 70, 84 }, { 3.5f, 0.2f, 65, 92 },  { 3.75f, 0.2f, 62, 84 },
    { 4.0f, 0.2f, 60, 100 }, { 4.25f, 0.2f, 64, 84 }, { 4.5f, 0.2f, 67, 92 },  { 4.75f, 0.2f, 72, 84 },
    { 5.0f, 0.2f, 76, 98 },  { 5.25f, 0.2f, 72, 84 }, { 5.5f, 0.2f, 67, 92 },  { 5.75f, 0.2f, 64, 84 },
};

// A motif of short and held notes, long enough to hear the orbit turn.
constexpr PhraseNote orbitNotes[] = {
    { 0.0f, 0.4f, 62, 104 }, { 0.5f, 0.4f, 69, 84 },  { 1.0f, 0.4f, 74, 100 }, { 1.5f, 1.2f, 72, 92 },
    { 3.0f, 0.4f, 65, 100 }, { 3.5f, 0.4f, 69, 84 },  { 4.0f, 1.8f, 70, 100 }, { 4.0f, 1.8f, 62, 88 },
    { 6.0f, 0.4f, 67, 96 },  { 6.5f, 1.2f, 69, 96 },
};

template <std::size_t N>
constexpr Phrase phrase (const char* name, const PhraseNote (&notes)[N], float lengthBeats)
{
    return Phrase { name, notes, (int) N, lengthBeats };
}

struct FamilyPhrase
{
    const char* family;
    Phrase phrase;
};

constexpr FamilyPhrase familyPhrases[] = {
    { "Signal plucks", phrase ("pluck figure", pluckNotes, 8.0f) },
    { "Sub engines", phrase ("sub line", subNotes, 8.0f) },
    { "Sequence bass", phrase ("sixteenth bass", sequenceNotes, 8.0f) },
    { "Glass keys", phrase ("upper chords", glassNotes, 8.0f) },
    { "Soft mallets", phrase ("mallet melody", malletNotes, 8.0f) },
    { "Orbital leads", phrase ("lead line", leadNotes, 8.0f) },
    { "Polyphonic keys", phrase ("four-note chords", keysNotes, 8.0f) },
    { "Pulse trains", phrase ("pulse sixteenths", pulseNotes, 8.0f) },
    { "Deep kicks", phrase ("kick pattern", kickNotes, 8.0f) },
    { "Toms and rims", phrase ("tom fill", tomNotes, 8.0f) },
    { "Noise percussion", phrase ("backbeat", backbeatNotes, 8.0f) },
    { "Hats and ticks", phrase ("hat sixteenths", hatNotes, 8.0f) },
    { "Echo arpeggios", phrase ("arpeggio", arpeggioNotes, 8.0f) },
    { "Perijove", phrase ("orbit motif", orbitNotes, 8.0f) },
};

constexpr int renderBlock = 256;

struct TimedEvent
{
    juce::int64 sample;
    bool on;
    int key;
    int velocity;
};
} // namespace

bool findFamilyPhrase (const char* family, Phrase& result) noexcept
{
    if (family == nullptr)
        return false;
    for (const auto& entry : familyPhrases)
        if (std::strcmp (entry.family, family) == 0)
        {
            result = entry.phrase;
            return true;
        }
    return false;
}

bool renderPhrase (const FactorySound& sound, float trimDb, const Phrase& phrase, double sampleRate,
                   juce::AudioBuffer<float>& out)
{
    if (phrase.notes == nullptr || phrase.count <= 0 || ! (sampleRate >= 8000.0) || ! std::isfinite (trimDb))
        return false;

    auto processor = std::make_unique<TessaryProcessor>();
    auto& parameters = processor->getParameters();
    for (int i = 0; i < SoundParam::count; ++i)
    {
        if (i == SoundParam::master)
            continue;
        auto* param = parameters.getParameter (soundParameterTable[i].id);
        if (param == nullptr)
            return false;
        param->setValueNotifyingHost (param->convertTo0to1 (sound.values[i]));
    }
    processor->setCurrentSound (juce::String::fromUTF8 (sound.name), -1, trimDb);
    // Parameters and trim are set before preparing, so the render starts on them instead of gliding in.
    processor->setRateAndBufferSizeDetails (sampleRate, renderBlock);
    processor->prepareToPlay (sampleRate, renderBlock);

    const double samplesPerBeat = sampleRate * 60.0 / phraseTempo;
    std::vector<TimedEvent> events;
    events.reserve ((size_t) phrase.count * 2);
    for (int n = 0; n < phrase.count; ++n)
    {
        const PhraseNote& note = phrase.notes[n];
        const auto on = (juce::int64) std::llround (note.beat * samplesPerBeat);
        const auto off = (juce::int64) std::llround ((note.beat + note.beats) * samplesPerBeat);
        events.push_back ({ on, true, note.key, note.velocity });
        events.push_back ({ std::max (on + 1, off), false, note.key, 0 });
    }
    // Releases before starts at the same sample, so a repeated key is let go and struck again.
    std::stable_sort (events.begin(), events.end(), [] (const TimedEvent& a, const TimedEvent& b) {
        return a.sample < b.sample || (a.sample == b.sample && ! a.on && b.on);
    });

    const auto total = (juce::int64) std::ceil ((phrase.lengthBeats * samplesPerBeat) + phraseTailSeconds * sampleRate);
    out.setSize (2, (int) total, false, true, false);
    out.clear();

    juce::AudioBuffer<float> block (2, renderBlock);
    juce::MidiBuffer midi;
    size_t next = 0;
    for (juce::int64 start = 0; start < total; start += renderBlock)
    {
        const int n = (int) std::min<juce::int64> (renderBlock, total - start);
        midi.clear();
        while (next < events.size() && events[next].sample < start + n)
        {
            const TimedEvent& e = events[next++];
            const auto message = e.on ? juce::MidiMessage::noteOn (1, e.key, (juce::uint8) e.velocity)
                                      : juce::MidiMessage::noteOff (1, e.key);
            midi.addEvent (message, (int) (e.sample - start));
        }
        block.setSize (2, n, false, false, true);
        processor->processBlock (block, midi);
        for (int c = 0; c < 2; ++c)
            out.copyFrom (c, (int) start, block, c, 0, n);
    }
    processor->releaseResources();
    return true;
}

bool measureBuffer (const juce::AudioBuffer<float>& buffer, double sampleRate, SoundLevel& result)
{
    if (buffer.getNumChannels() != 2 || buffer.getNumSamples() <= 0)
        return false;

    std::unique_ptr<ebur128_state, void (*) (ebur128_state*)> state (
        ebur128_init (2, (unsigned long) std::lround (sampleRate), EBUR128_MODE_I),
        [] (ebur128_state* s) { ebur128_destroy (&s); });
    if (state == nullptr)
        return false;

    const int total = buffer.getNumSamples();
    constexpr int chunk = 4096;
    float interleaved[chunk * 2];
    float peak = 0.0f;
    for (int start = 0; start < total; start += chunk)
    {
        const int n = std::min (chunk, total - start);
        const float* left = buffer.getReadPointer (0, start);
        const float* right = buffer.getReadPointer (1, start);
        for (int i = 0; i < n; ++i)
        {
            interleaved[2 * i] = left[i];
            interleaved[2 * i + 1] = right[i];
            peak = std::max (peak, std::max (std::abs (left[i]), std::abs (right[i])));
        }
        if (ebur128_add_frames_float (state.get(), interleaved, (size_t) n) != EBUR128_SUCCESS)
            return false;
    }

    double loudness = 0.0;
    if (ebur128_loudness_global (state.get(), &loudness) != EBUR128_SUCCESS || ! std::isfinite (loudness))
        return false; // silent: every block fell below the absolute gate

    result.loudness = loudness;
    result.peak = peak;
    return true;
}

bool measureSound (const FactorySound& sound, float trimDb, double sampleRate, SoundLevel& result)
{
    Phrase phrase;
    if (! findFamilyPhrase (sound.family, phrase))
        return false;
    juce::AudioBuffer<float> buffer;
    return renderPhrase (sound, trimDb, phrase, sampleRate, buffer) && measureBuffer (buffer, sampleRate, result);
}

bool measureFactorySound (int index, double sampleRate, SoundLevel& result)
{
    const auto& sounds = getFactorySounds();
    if (index < 0 || index >= (int) sounds.size())
        return false;
    return measureSound (sounds[(size_t) index], sounds[(size_t) index].trimDb, sampleRate, result);
}

bool measureReference (double sampleRate, double& referenceLufs)
{
    double sum = 0.0;
    for (int index : referenceSounds)
    {
        SoundLevel level;
        if (! measureFactorySound (index, sampleRate, level))
            return false;
        sum += level.loudness;
    }
    referenceLufs = sum / numReferenceSounds;
    return true;
}
