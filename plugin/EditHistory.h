#pragma once

#include "library/SoundTarget.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

// The player's edits, for undo and redo. A step is what one gesture of the window changes (a drag,
// a choice, a typed value) or what one bracketed action changes (a sound loaded, a pattern
// loaded): every parameter's value and which sound is current, before and after. Changes that
// arrive without a gesture (the host's automation, a state restore) are no steps. Undo and redo
// set each parameter the step changed as one gesture, so the host records them as the player's.
// The processor owns one for the life of the instance; it is never saved. Message thread only:
// gestures on other threads are ignored.
class EditHistory : private juce::AudioProcessorParameter::Listener
{
public:
    static constexpr int capacity = 100;

    explicit EditHistory (SoundTarget& owner);
    ~EditHistory() override;

    // Listens to every parameter; called once the parameters exist.
    void attach();

    // Brackets an action of several changes as one step named `name`; brackets nest.
    void beginStep (const juce::String& name);
    void endStep();

    struct ScopedStep
    {
        ScopedStep (EditHistory& h, const juce::String& name) : history (h) { history.beginStep (name); }
        ~ScopedStep() { history.endStep(); }
        EditHistory& history;
        JUCE_DECLARE_NON_COPYABLE (ScopedStep)
    };

    // Gestures made while this is set are a performance, not edits: a hardware controller's sweep
    // would otherwise push every real edit out of the history.
    void setIgnoringGestures (bool ignore) noexcept { ignoring = ignore; }

    bool canUndo() const noexcept { return cursor > 0; }
    bool canRedo() const noexcept { return cursor < (int) steps.size(); }
    // What the step undo or redo would act on: "Cutoff change", "Load sound"; empty if none.
    juce::String getUndoName() const;
    juce::String getRedoName() const;
    bool undo();
    bool redo();
    void clear();
    int getNumSteps() const noexcept { return (int) steps.size(); }

private:
    struct Snapshot
    {
        std::vector<float> values;
        juce::String sound;
        int factory = -1;
        float trimDb = 0.0f;

        bool operator== (const Snapshot& other) const
        {
            return values == other.values && sound == other.sound && factory == other.factory && trimDb == other.trimDb;
        }
    };

    struct Step
    {
        juce::String name;
        Snapshot before, after;
    };

    void parameterValueChanged (int, float) override {}
    void parameterGestureChanged (int parameterIndex, bool gestureIsStarting) override;
    void open (const juce::String& name);
    void close();
    Snapshot capture() const;
    void apply (const Snapshot& to, const Snapshot& from);
    const juce::Array<juce::AudioProcessorParameter*>& parameters() const;

    SoundTarget& target;
    bool ignoring = false;
    std::vector<Step> steps;
    int cursor = 0; // steps before it are done, from it on undone
    Step pending;
    int bracketDepth = 0;
    int gestureDepth = 0;
    bool replaying = false;
    bool attached = false;
};
