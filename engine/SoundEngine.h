#pragma once

#include "engine/EchoSpace.h"
#include "engine/MpeZone.h"
#include "engine/ModuleStage.h"
#include "engine/NoteSet.h"
#include "engine/SoundParams.h"
#include "engine/TuningTable.h"
#include "engine/Voice.h"

#include <atomic>
#include <cstdint>

// Engine-wide values of one sub-block, shared by every voice.
struct VoiceBlockSetup
{
    float relCoef, bodyCoef, strikeCoef, noiseCoef;
    float attackInc, bloomInc, dropRatio, strikeRatio, hold;
    float specPos, driftAmt;
};

// The 24-voice synthesizer. Audio thread only, except prepare/reset while audio is stopped.
// After prepare it allocates nothing.
class SoundEngine
{
public:
    static constexpr int numVoices = 24;
    static constexpr int numChannels = 16;
    static constexpr int maxSubBlock = 32;
    static constexpr double maxSampleRate = 768000.0;

    SoundEngine();

    void prepare (double sampleRate, const SoundParams& params, float trimDb);
    void reset() noexcept;
    void setParameters (const SoundParams& params, float trimDb) noexcept;

    void noteOn (int channel, int note, float velocity, int32_t tagKey, uint64_t tagSerial) noexcept;
    void noteOff (int channel, int note) noexcept;
    void releaseTagged (int channel, int32_t tagKey, uint64_t tagSerial) noexcept;
    void controlChange (int channel, int controller, int value) noexcept;
    void pitchWheel (int channel, int value) noexcept;
    void channelPressure (int channel, float value) noexcept;
    // Poly aftertouch: the pressure of the voices the key started on that channel.
    void polyPressure (int channel, int key, float value) noexcept;

    // MPE (engine/SoundEngineMpe.cpp). The zone changes by a configuration message (RPN 6) or by
    // setMpe; either resets the zone's bend ranges to 48 (members) and 2 (master) semitones.
    void setMpe (int kind, int members) noexcept;
    const MpeZone& mpeZone() const noexcept { return zone; }
    // Counts the zone changes that configuration messages made, for the processor to publish.
    uint32_t getMpeMessageChanges() const noexcept { return mpeMessageChanges; }
    // The channels a controller of this channel reaches: a master's, its whole zone.
    void controlSpan (int channel, int& first, int& last) const noexcept;
    // Where pads and the sequencer play their channel-1 notes: on the zone's master channel.
    int internalNoteChannel (int channel) const noexcept;
    // What each voice played with in its last sub-block: controls as the voice paths read them
    // (bend in semitones while in a zone) and the pitch ratio of the bend. Read-only, for tests.
    const ChannelState& voiceControl (int index) const noexcept { return voiceControls[index]; }
    float voiceBendRatio (int index) const noexcept { return voiceBendRatios[index]; }

    // Overwrites count samples at both pointers.
    void render (float* left, float* right, int count) noexcept;

    NoteSet soundingNotes() const noexcept;
    int activeVoiceCount() const noexcept;

    float getPublishedOrbitPhase() const noexcept { return publishedOrbitPhase.load (std::memory_order_relaxed); }
    float getSampleRate() const noexcept { return sampleRate; }
    bool isIdle() const noexcept;

    // Read-only views for tests and tools.
    const Voice& voice (int index) const noexcept { return voices[index]; }
    const SoundParams& currentParams() const noexcept { return current; }
    const ChannelState& targetChannel (int channel) const noexcept { return channelTarget[channel]; }
    const ChannelState& smoothedChannel (int channel) const noexcept { return channelSmoothed[channel]; }
    int64_t getTailSamples() const noexcept { return tailSamples; }
    double getEchoDelayLeft() const noexcept { return echoSpace.echoDelayLeft(); }
    float getSmoothingCoefficient (int n) const noexcept { return smoothing[n]; }
    float getTrimCurrent() const noexcept { return trimCurrent; }

    // Renders voices through the plain scalar loop; the vector loop must match it bit for bit.
    void setScalarVoiceLoop (bool scalar) noexcept { scalarVoiceLoop = scalar; }

    // The tuning new notes take their frequency from, or nullptr for equal temperament at
    // A = 440 Hz. Audio thread; the table must outlive its use.
    void setTuning (const TuningTable* table) noexcept { tuning = table; }

private:
    static bool validChannel (int channel) noexcept { return channel >= 0 && channel < numChannels; }
    static void freeVoice (Voice& v) noexcept;
    void releaseVoice (Voice& v) noexcept;
    int chooseVoice() const noexcept;
    void snapEchoTime() noexcept;
    void setTrim (float trimDb) noexcept;
    void renderSubBlock (float* left, float* right, int n) noexcept;
    VoiceBlockSetup makeBlockSetup() noexcept;
    void renderVoices (const VoiceBlockSetup& b, float* left, float* right, int n) noexcept;
    float bendRatio (int channel) noexcept;
    void channelControl (int channel, int controller, int value) noexcept;
    bool registeredParameter (int channel, int controller, int value) noexcept;
    void dataEntry (int channel, int controller, int value) noexcept;
    void freezeControls (Voice& v) noexcept;
    void controlsOf (Voice& v, ChannelState& out, float& ratio) noexcept;
    void updateVoiceControls (int n) noexcept;

    Voice voices[numVoices];
    ChannelState channelTarget[numChannels];
    ChannelState channelSmoothed[numChannels];
    SoundParams target;
    SoundParams current;

    float sampleRate = 48000.0f;
    uint64_t noteCounter = 0;
    float orbitPhase = 0.0f;
    float tidePhase = 0.0f;
    std::atomic<float> publishedOrbitPhase { 0.0f };
    float smoothing[maxSubBlock + 1] = {};
    float trimDbCached = 0.0f;
    float trimTarget = 1.0f;
    float trimCurrent = 1.0f;
    float residualDecay = 0.0f;
    int64_t tailSamples = 0;
    int64_t silentRun = 0;
    bool scalarVoiceLoop = false;
    const TuningTable* tuning = nullptr;
    float bendRatioOf[numChannels] = {}; // the bend whose ratio is cached
    float bendRatioValue[numChannels] = { 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f,
                                          1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f };

    MpeZone zone;
    RpnSelection rpn[numChannels];
    uint32_t mpeMessageChanges = 0;
    uint64_t renderedSamples = 0;
    ChannelState voiceControls[numVoices];
    float voiceBendRatios[numVoices] = {};

    ModuleStage moduleStage;
    EchoSpace echoSpace;
};
