#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "sequencer/SequencerParameters.h"
#include "sequencer/StepValues.h"

#include <atomic>
#include <cstdint>

struct HarmonyParams;

namespace tessary
{
// Pattern model and step sequencer, bound to the parameter tree. All pattern data lives in the
// parameters; this holds their handles, the values shared with the editor and the playback state.
class Sequence
{
public:
    explicit Sequence (juce::AudioProcessorValueTreeState& state);

    // Audio thread: clears events and fills them with this block's notes.
    void process (juce::MidiBuffer& events, int numSamples, double sampleRate,
                  const juce::AudioPlayHead::PositionInfo* position) noexcept;
    // Audio thread (prepare and reset): stops without sending a note-off.
    void reset() noexcept;

    // Audio thread: a host note-on offered to key capture.
    void captureKey (int note, int velocity) noexcept;

    float getClockRaw() const noexcept;
    float getTempoRaw() const noexcept;

    // Any thread.
    int getCurrentStep() const noexcept { return currentStep.load(); }
    double getHostTempo() const noexcept { return hostTempo.load(); }
    int getEditStep() const noexcept { return editStep.load(); }
    // Editor: the step the next played key sets, or -1 to switch key capture off.
    void setEditStep (int stepIndex) noexcept { editStep.exchange (stepIndex); }
    // The seed of the steps' chance decisions, saved with the session.
    uint32_t getChanceSeed() const noexcept { return chanceSeed.load(); }
    void setChanceSeed (uint32_t seed) noexcept { chanceSeed.exchange (seed); }

    // Message thread. Every parameter change is a gesture that notifies the host.
    StepValues getStep (int stepIndex) const noexcept;
    bool setParameter (const juce::String& parameterId, float plainValue);
    void loadFactoryPattern (int index);
    int findMatchingFactoryPattern() const noexcept;
    void applyCapturedKeys();
    void writeCapturedKeysToState (juce::ValueTree& stateTree) const;
    void clearCapturedKeys() noexcept;
    bool isStoredStateValid (const juce::ValueTree& stateTree) const;

    // Message thread: pattern files (".tsyseq") and MIDI clips.
    bool writePatternFile (const juce::File& file) const;
    bool readPatternFile (const juce::File& file);
    juce::MidiFile createMidiFile() const;
    // With harmony values: the notes as played through the router and the chord timing; without,
    // the pattern's own notes.
    juce::MidiFile createMidiFile (const HarmonyParams* playedThrough) const;
    bool writeMidiFile (const juce::File& file, const HarmonyParams* playedThrough = nullptr) const;
    juce::File writeMidiClip (const juce::File& folder, const HarmonyParams* playedThrough = nullptr) const; // empty when it fails
    // The clips' tempo: the host's when the clock follows it, else "seqTempo".
    double exportTempo() const noexcept;

private:
    struct Handle
    {
        std::atomic<float>* value = nullptr;
        juce::RangedAudioParameter* parameter = nullptr;
    };

    int global (SequencerGlobal which) const noexcept;
    int field (int stepIndex, StepField which) const noexcept;
    const Handle& handle (SequencerGlobal which) const noexcept { return globals[static_cast<int> (which)]; }
    const Handle& handle (int stepIndex, StepField which) const noexcept
    {
        return steps[stepIndex][static_cast<int> (which)];
    }
    static void set (const Handle& h, double plainValue);

    // Playback helpers (audio thread).
    void stopPlayback (juce::MidiBuffer& events) noexcept;
    void addNoteOff (juce::MidiBuffer& events, int sample) noexcept;

    std::atomic<int32_t> currentStep { -1 };
    std::atomic<int32_t> editStep { -1 };
    std::atomic<int32_t> capturedKeys[numSequencerSteps] {};
    juce::AudioProcessorValueTreeState& parameters;
    Handle globals[numSequencerGlobals];
    Handle steps[numSequencerSteps][numStepFields];
    std::atomic<double> hostTempo { 96.0 };
    std::atomic<uint32_t> chanceSeed { 0 };

    // Playback bookkeeping, audio thread only.
    double lastEndPpq = 0.0;
    double noteOffPpq = 0.0;
    int32_t soundingNote = -1;
    int32_t lastClock = 0;
    bool wasRunning = false;

    // Stands in for a parameter the tree lacks, so a handle is never null.
    std::atomic<float> absentValue { 0.0f };

    JUCE_DECLARE_NON_COPYABLE (Sequence)
};
} // namespace tessary
