#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <atomic>
#include <cstdint>

// Note events of the window's keys and pads on their way to the audio thread, without a lock.
// It listens to a keyboard state: JUCE calls the listener inside that state's own lock, so the
// writes come one at a time whichever thread plays; the one reader is processBlock. When the
// queue is full the newest event is dropped and counted, so a writer never waits.
class KeyEventQueue : public juce::MidiKeyboardState::Listener
{
public:
    static constexpr int capacity = 1024;
    // What a MidiBuffer needs to hold a full queue's events without growing.
    static constexpr int bufferBytes = capacity * 16;

    void handleNoteOn (juce::MidiKeyboardState*, int channel, int note, float velocity) override;
    void handleNoteOff (juce::MidiKeyboardState*, int channel, int note, float velocity) override;

    // Audio thread: clears `events` and fills it with every waiting event at sample 0, in the
    // order they were played. `events` must have `bufferBytes` reserved.
    void drainInto (juce::MidiBuffer& events) noexcept;
    // The reader's side: forgets what is waiting (a restart of the audio).
    void discard() noexcept;

    int64_t droppedCount() const noexcept { return dropped.load (std::memory_order_relaxed); }

private:
    struct Event
    {
        juce::uint8 bytes[3];
    };

    void push (const juce::MidiMessage& message) noexcept;

    juce::AbstractFifo fifo { capacity };
    std::array<Event, capacity> slots {};
    std::atomic<int64_t> dropped { 0 };
};
