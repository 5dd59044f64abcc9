#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "engine/SoundEngine.h"
#include "harmony/HarmonyParams.h"
#include "harmony/NoteRouterTable.h"
#include "harmony/PendingChord.h"
#include "harmony/RouterTarget.h"
#include "library/SoundCompare.h"
#include "library/SoundTarget.h"
#include "plugin/EditHistory.h"
#include "plugin/KeyEventQueue.h"
#include "plugin/MessageThreadPause.h"
#include "plugin/TuningState.h"
#include "plugin/MidiLearn.h"
#include "sequencer/Sequence.h"

#include <atomic>

class TessaryProcessor : public juce::AudioProcessor, public SoundTarget
{
public:
    TessaryProcessor();
    ~TessaryProcessor() override;

    const juce::String getName() const override { return "Tessary"; }
    void prepareToPlay (double sampleRate, int maximumBlockSize) override;
    void releaseResources() override {}
    void reset() override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlock;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;
    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return false; }
    bool supportsMPE() const override { return true; }
    bool hasEditor() const override { return true; }
    juce::AudioProcessorEditor* createEditor() override;

    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return "Session"; }
    void changeProgramName (int, const juce::String&) override {}

    void getStateInformation (juce::MemoryBlock& destination) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    // Message thread: what the editor and the sound library read and set.
    SoundParams getSoundParamSnapshot() const noexcept;
    juce::String getCurrentSoundName() const override;
    void setCurrentSound (const juce::String& name, int factoryIndex, float trimDb) override;
    int getCurrentFactoryIndex() const noexcept override { return currentFactoryIndex.load(); }
    float getCurrentTrimDb() const noexcept override { return currentTrimDb.load(); }
    int getSoundChangeCount() const noexcept override { return soundChangeCount.load(); }
    int getActiveVoiceCount() const noexcept { return activeVoiceCount.load(); }
    double getTempo() const noexcept { return tempo.load(); }
    int getEditorWidth() const noexcept { return editorWidth.load(); }
    void setEditorWidth (int width) noexcept { editorWidth.store (width); }
    NoteSet getSoundingNotes() const noexcept;
    // The MPE setting as MpeZone::encode gives it (kind * 16 + members): what the window shows and
    // the state saves. A configuration message changes it on the audio thread; a change here
    // reaches the engine at the start of the next block.
    int getMpeSetting() const noexcept { return mpeSetting.load(); }
    void setMpeSetting (int kind, int members) noexcept;
    float takePeakLevel (int channel) noexcept;

    // State: the tree the host saves, sound files and comparison slots all carry. A restore
    // checks the whole tree before it changes anything.
    juce::ValueTree makeStateTree() override;
    juce::ValueTree makeSoundTree() override;
    bool restoreStateTree (const juce::ValueTree& tree, bool full, const juce::String& name) override;

    // Sounds (message thread). Applying, loading and recalling a sound never change "master".
    void applyFactorySound (int index);
    bool saveSoundFile (const juce::File& file);
    bool loadSoundFile (const juce::File& file);
    static juce::File getUserSoundsFolder();
    bool applySoundSnapshot (const juce::MemoryBlock& stateBlob);
    void inspire();
    void evolve();

    // The comparison slots and the undo memory: they live as long as the plug-in instance, so
    // closing and reopening the window keeps them; they are not part of the saved state.
    SoundCompare& getSoundCompare() noexcept { return soundCompare; }

    // The window's undo and redo: as long-lived as the comparison slots, never saved, emptied
    // by a state restore.
    EditHistory& getEditHistory() noexcept { return editHistory; }

    // Hardware controllers bound to parameters; part of the host's state, never of sound files.
    MidiLearn& getMidiLearn() noexcept { return midiLearn; }

    juce::AudioProcessorValueTreeState& getParameters() noexcept override { return parameters; }
    HarmonyParams& getHarmonyParams() noexcept { return harmonyParams; }
    tessary::Sequence& getSequence() noexcept { return sequence; }
    // The window's keys and pads play into these states on the message thread; their events reach
    // the audio thread through a lock-free queue each, so the audio thread never touches them.
    juce::MidiKeyboardState& getPerformanceKeyboardState() noexcept { return performanceKeyboardState; }
    juce::MidiKeyboardState& getPadKeyboardState() noexcept { return padKeyboardState; }
    // Key and pad events lost to a full queue since the instance was made.
    int64_t getDroppedKeyEvents() const noexcept
    {
        return performanceKeyEvents.droppedCount() + padKeyEvents.droppedCount();
    }

    // Audio thread: what the note router and the chord timing act on.
    RouterTarget& getRouterTarget() noexcept { return routerTarget; }
    SoundEngine& getEngine() noexcept { return engine; }
    // The microtuning (message thread; the audio thread takes its table at each block's start).
    TuningState& getTuning() noexcept { return tuning; }
    NoteRouterTable& getRouterTable() noexcept { return routerTable; }
    PendingToneQueue& getPendingTones() noexcept { return pendingTones; }
    uint64_t getSampleClock() const noexcept { return sampleClock; }
    double getSampleRate() const noexcept { return sampleRate; }

private:
    struct RenderCursor
    {
        juce::AudioBuffer<float>& buffer;
        int position = 0;
    };

    SoundParams readSoundParams() const noexcept;
    void renderUpTo (RenderCursor& cursor, int target) noexcept;
    void renderSpan (RenderCursor& cursor, int count) noexcept;
    void startDueTones() noexcept;
    void clearRunState() noexcept;
    static void raisePeak (std::atomic<float>& peak, float value) noexcept;
    static void captureHostKey (void* processor, int key, int velocity) noexcept;
    // Whether an MPE zone is active, so that controller 74 is played rather than learnt.
    bool isMpeZoneActive() const noexcept { return engine.mpeZone().active(); }

    // First member, so that it is destroyed last: it holds the message thread while the rest goes.
    MessageThreadPause teardownPause;
    std::atomic<double> tempo { 96.0 };
    juce::AudioProcessorValueTreeState parameters;
    HarmonyParams harmonyParams;
    // The queues outlive the states they listen to.
    KeyEventQueue performanceKeyEvents;
    KeyEventQueue padKeyEvents;
    juce::MidiKeyboardState performanceKeyboardState;
    juce::MidiKeyboardState padKeyboardState;
    std::atomic<uint64_t> soundingNotes[2] {};
    std::atomic<int> editorWidth { 1120 };
    tessary::Sequence sequence;
    std::atomic<float> peakLevels[2] {};
    std::atomic<int> activeVoiceCount { 0 };
    std::atomic<int> soundChangeCount { 0 };
    NoteRouterTable routerTable;
    PendingToneQueue pendingTones;
    uint64_t sampleClock = 0;
    double sampleRate = 48000.0;
    juce::MidiBuffer keyboardEvents;
    juce::MidiBuffer padEvents;
    juce::MidiBuffer sequencerEvents;
    std::atomic<float>* echoSyncValue = nullptr;
    std::atomic<float>* soundParamValues[SoundParam::count] {};
    juce::CriticalSection currentSoundLock;
    juce::String currentSoundName;
    std::atomic<float> currentTrimDb { 0.0f };
    std::atomic<int> currentFactoryIndex { -1 };
    TuningState tuning; // before the engine, which plays its tables
    SoundEngine engine;
    std::atomic<int> mpeSetting { MpeZone::encode (MpeZone::off, MpeZone::defaultMembers) };
    std::atomic<int> mpeRequest { -1 };
    uint32_t mpeMessageChangesSeen = 0;
    float monoScratch[2][256] {};
    RouterTarget routerTarget;
    SoundCompare soundCompare { *this };
    EditHistory editHistory { *this };
    // Last, so that its timer stops before anything it moves goes.
    MidiLearn midiLearn { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TessaryProcessor)
};
