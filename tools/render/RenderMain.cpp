// tessary-render: drives the real processor offline and writes a WAV file.
#include "plugin/TessaryProcessor.h"
#include "render/RenderMidi.h"
#include "render/RenderOptions.h"
#include "sequencer/PlayedClip.h"
#include "sequencer/SequencerParameters.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <iostream>

namespace
{
int fail (const juce::String& message)
{
    std::cerr << "tessary-render: " << message << std::endl;
    return 1;
}

// A short phrase in D minor: a bass line, a held chord and a small melody.
juce::MidiMessageSequence demoPhrase()
{
    juce::MidiMessageSequence seq;
    auto note = [&seq] (double start, double length, int key, int velocity) {
        seq.addEvent (juce::MidiMessage::noteOn (1, key, (juce::uint8) velocity), start);
        seq.addEvent (juce::MidiMessage::noteOff (1, key), start + length);
    };
    const int bass[] = { 38, 38, 46, 45 };
    for (int bar = 0; bar < 4; ++bar)
    {
        const double t = bar * 2.0;
        note (t, 0.35, bass[bar], 112);
        note (t + 0.75, 0.2, bass[bar] + 12, 84);
        note (t + 1.0, 0.35, bass[bar], 100);
        note (t + 1.5, 0.2, bass[bar] + 7, 76);
    }
    for (int key : { 62, 65, 69 })
        note (0.0, 3.8, key, 70);
    for (int key : { 58, 62, 65 })
        note (4.0, 3.8, key, 70);
    const int melody[] = { 74, 76, 77, 76, 74, 72, 74, 69 };
    for (int i = 0; i < 8; ++i)
        note (i * 0.5 + (i >= 4 ? 2.0 : 0.0), 0.4, melody[i], 96);
    seq.sort();
    return seq;
}

// One pass of the current pattern; an odd length with swing takes two passes to come round.
double patternSeconds (TessaryProcessor& processor)
{
    auto raw = [&processor] (const char* id) { return processor.getParameters().getRawParameterValue (id)->load(); };
    const int length = juce::jlimit (1, tessary::numSequencerSteps, (int) raw ("seqLength"));
    const int division = juce::jlimit (0, tessary::numDivisions - 1, (int) raw ("seqDivision"));
    const bool swung = (int) raw ("seqSwing") > 0;
    const int steps = (length % 2 == 1 && swung) ? 2 * length : length;
    return steps * tessary::divisionQuarterNotes[division] * 60.0 / (double) raw ("seqTempo");
}

bool applyParameters (TessaryProcessor& processor, const RenderOptions& options, juce::String& error)
{
    for (const auto& setting : options.params)
    {
        auto* param = processor.getParameters().getParameter (setting.id);
        if (param == nullptr)
        {
            error = "Unknown parameter ID: " + setting.id;
            return false;
        }
        const auto& range = param->getNormalisableRange();
        if (setting.value < range.start || setting.value > range.end)
        {
            error = "Value " + juce::String (setting.value) + " is outside the range of " + setting.id + " ("
                  + juce::String (range.start) + " to " + juce::String (range.end) + ")";
            return false;
        }
        param->setValueNotifyingHost (param->convertTo0to1 (setting.value));
    }
    return true;
}
} // namespace

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;

    juce::StringArray args;
    for (int i = 1; i < argc; ++i)
        args.add (juce::String::fromUTF8 (argv[i]));

    RenderOptions options;
    juce::String error;
    if (! parseRenderOptions (args, options, error))
    {
        if (error.isEmpty())
        {
            std::cout << renderUsage();
            return 0;
        }
        std::cerr << renderUsage();
        return fail (error);
    }

    std::vector<juce::MidiMessage> events;
    if (options.midiFile == juce::File())
    {
        if (options.pattern < 0)
            for (auto* event : demoPhrase())
                events.push_back (event->message);
    }
    else if (! readMidiFile (options.midiFile, events, error))
    {
        return fail (error);
    }

    TessaryProcessor processor;
    // Controllers bound in the player's saved defaults are handed on by a message loop this tool
    // does not run: a render plays every controller as the file has it.
    processor.getMidiLearn().setTable ({});
    const int channels = options.mono ? 1 : 2;
    if (options.mono)
    {
        auto layout = processor.getBusesLayout();
        layout.outputBuses.getReference (0) = juce::AudioChannelSet::mono();
        if (! processor.setBusesLayout (layout))
            return fail ("Mono output is not available");
    }
    // The sound first: a sound file also carries a pattern and chord settings, which the
    // options below may then change.
    if (options.sound >= 0 && options.soundFile != juce::File())
        return fail ("Give either --sound or --sound-file, not both");
    if (options.sound >= 0)
        processor.applyFactorySound (options.sound);
    if (options.soundFile != juce::File() && ! processor.loadSoundFile (options.soundFile))
        return fail ("Not a readable Tessary sound file: " + options.soundFile.getFullPathName());

    auto& sequence = processor.getSequence();
    if (options.pattern >= 0)
    {
        sequence.loadFactoryPattern (options.pattern);
        sequence.setParameter ("seqClock", (float) tessary::clockInternal);
    }
    if (options.tempo > 0.0)
        sequence.setParameter ("seqTempo", (float) options.tempo);
    if (! applyParameters (processor, options, error))
        return fail (error);
    auto& tuning = processor.getTuning();
    if (options.tuningFile != juce::File() && ! tuning.loadScaleFile (options.tuningFile))
        return fail ("Not a readable Scala scale: " + options.tuningFile.getFullPathName());
    if (options.keymapFile != juce::File() && ! tuning.loadMappingFile (options.keymapFile))
        return fail ("Not a readable Scala keyboard mapping: " + options.keymapFile.getFullPathName());

    // Clips instead of audio, written by the same code as the window's "MIDI..." and "Export chords…".
    if (options.midiExportFile != juce::File() || options.chordsExportFile != juce::File())
    {
        if (options.midiExportFile != juce::File() && options.pattern < 0 && options.soundFile == juce::File())
            return fail ("--export-midi needs --pattern or --sound-file");
        for (const auto& clip : { options.midiExportFile, options.chordsExportFile })
        {
            if (clip == juce::File())
                continue;
            if (clip.isDirectory())
                return fail ("Output path is a folder: " + clip.getFullPathName());
            if (! clip.getParentDirectory().isDirectory())
                return fail ("Cannot write to " + clip.getFullPathName());
        }
        const HarmonyParams* played = options.asPlayed ? &processor.getHarmonyParams() : nullptr;
        if (options.midiExportFile != juce::File())
        {
            if (! sequence.writeMidiFile (options.midiExportFile, played))
                return fail ("Could not write " + options.midiExportFile.getFullPathName());
            std::cout << "Wrote " << options.midiExportFile.getFullPathName() << std::endl;
        }
        if (options.chordsExportFile != juce::File())
        {
            const auto chords = tessary::padProgressionClip (processor.getHarmonyParams(), sequence.exportTempo());
            if (! tessary::writeClipFile (options.chordsExportFile, chords))
                return fail ("Could not write " + options.chordsExportFile.getFullPathName());
            std::cout << "Wrote " << options.chordsExportFile.getFullPathName() << std::endl;
        }
        return 0;
    }

    // Without a length the pattern plays twice, then its last note rings out for the tail.
    const double patternEnd = options.pattern >= 0 ? 2.0 * patternSeconds (processor) : 0.0;
    const auto patternEndSample = (juce::int64) std::ceil (patternEnd * options.sampleRate);
    const bool stopPattern = options.pattern >= 0 && options.lengthSeconds <= 0.0;

    const double lastEvent = std::max (patternEnd, ! events.empty() ? events.back().getTimeStamp() : 0.0);
    const double seconds = options.lengthSeconds > 0.0 ? options.lengthSeconds : lastEvent + options.tailSeconds;
    const auto totalSamples = (juce::int64) std::ceil (seconds * options.sampleRate);

    // Write next to the target and replace it only once everything is written.
    const auto target = options.outputFile;
    if (target.isDirectory())
        return fail ("Output path is a folder: " + target.getFullPathName());
    juce::TemporaryFile temp (target);
    auto stream = std::make_unique<juce::FileOutputStream> (temp.getFile());
    if (! stream->openedOk())
        return fail ("Cannot write to " + target.getFullPathName());
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (
        wav.createWriterFor (stream.get(), options.sampleRate, (unsigned int) channels, options.bitsPerSample, {}, 0));
    if (writer == nullptr)
        return fail ("Cannot create a WAV writer for " + target.getFullPathName());
    stream.release(); // owned by the writer now

    processor.setRateAndBufferSizeDetails (options.sampleRate, options.blockSize);
    processor.prepareToPlay (options.sampleRate, options.blockSize);

    juce::AudioBuffer<float> buffer (channels, options.blockSize);
    juce::MidiBuffer midi;
    size_t nextEvent = 0;
    float peak = 0.0f;
    bool ok = true;
    for (juce::int64 start = 0; start < totalSamples && ok; start += options.blockSize)
    {
        const int n = (int) std::min<juce::int64> (options.blockSize, totalSamples - start);
        if (stopPattern && start >= patternEndSample && (int) sequence.getClockRaw() != tessary::clockOff)
            sequence.setParameter ("seqClock", (float) tessary::clockOff);
        midi.clear();
        nextEvent = addBlockEvents (events, nextEvent, start, n, options.sampleRate, midi);
        buffer.setSize (channels, n, false, false, true);
        processor.processBlock (buffer, midi);
        for (int c = 0; c < channels; ++c)
            peak = std::max (peak, buffer.getMagnitude (c, 0, n));
        ok = writer->writeFromAudioSampleBuffer (buffer, 0, n);
    }
    writer.reset(); // finishes the header

    if (! ok || temp.getFile().getSize() <= 44 || ! temp.overwriteTargetFileWithTemporary())
        return fail ("Could not write " + target.getFullPathName());

    std::cout << "Wrote " << target.getFullPathName() << " (" << juce::String (seconds, 2) << " s, "
              << (int) options.sampleRate << " Hz, " << channels << (channels == 1 ? " channel" : " channels")
              << ", peak " << juce::String (juce::Decibels::gainToDecibels (peak, -120.0f), 1) << " dBFS)" << std::endl;
    return 0;
}
