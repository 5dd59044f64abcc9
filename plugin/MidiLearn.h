#pragma once

#include "plugin/EditHistory.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <cstdint>
#include <vector>

// Hardware controllers bound to parameters. The window starts and cancels learning and forgets
// bindings on the message thread; the audio thread makes the binding when the next controller
// arrives and leaves each bound controller's latest value in a mailbox of its own; the message
// thread (the timer here) hands those values to the host as gestures, so a DAW can record them.
// The sound follows that message-thread change: the processor reads the parameter tree's values,
// which only a notified change keeps in step with the saved state.
class MidiLearn : private juce::Timer
{
public:
    static constexpr int numControllers = 120; // 120-127 are channel mode messages
    static constexpr int none = -1;
    static constexpr int timerHz = 50;

    // The parameter index bound to each controller, none where unbound.
    struct Table
    {
        int parameter[numControllers];
        Table() noexcept
        {
            for (auto& p : parameter)
                p = none;
        }
        bool operator== (const Table& other) const noexcept;
    };

    // Reads the saved default bindings, if any.
    explicit MidiLearn (juce::AudioProcessor& processor);
    ~MidiLearn() override;

    // Controllers Tessary plays itself, which never bind and always reach the engine.
    static bool isPlayedController (int controller, bool mpeZoneActive) noexcept;

    // Message thread. A control learns until a controller arrives or learning is cancelled.
    void startLearning (const juce::String& parameterId);
    void cancelLearning() noexcept;
    bool isLearning (const juce::String& parameterId) const;
    // The controller bound to this parameter, or none.
    int controllerFor (const juce::String& parameterId) const;
    void forget (const juce::String& parameterId);

    Table getTable() const noexcept;
    void setTable (const Table& table);

    // "cc:paramId;cc:paramId", controllers in rising order; empty when nothing is bound.
    juce::String toText (const Table& table) const;
    juce::String toText() const { return toText (getTable()); }
    // Strict: known parameter IDs, controllers 0-119 that are not played, no controller or
    // parameter twice, nothing else. False leaves table as it was.
    bool parse (const juce::String& text, Table& table) const;

    // "Talvek Audio/Tessary/MIDI Bindings.xml" in the user folder.
    static juce::File defaultBindingsFile();
    bool saveAsDefault() const;
    bool loadDefault();

    // Hands the values that arrived since the last call to the host: the timer's step. Those
    // changes are played, not edited, so the edit history passes over them.
    void applyPendingValues();
    void setEditHistory (EditHistory* history) noexcept { editHistory = history; }

    // Audio thread: whether this message is a controller bound now (or bound by it), and so
    // belongs to its parameter rather than the engine.
    bool takesController (const uint8_t* data, int size, bool mpeZoneActive) noexcept;

private:
    void timerCallback() override { applyPendingValues(); }
    void updateTimer();
    int indexOf (const juce::String& parameterId) const;

    std::vector<juce::RangedAudioParameter*> parameters;
    EditHistory* editHistory = nullptr;
    std::atomic<int> learning { none };
    std::atomic<int> bound[numControllers];
    std::atomic<int> pending[numControllers]; // 0-127, none when nothing waits

    JUCE_DECLARE_NON_COPYABLE (MidiLearn)
};
