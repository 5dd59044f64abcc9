#pragma once

#include <juce_events/juce_events.h>

#include <memory>

// Hosts may release the plug-in on a thread other than JUCE's message thread: on Linux, until an
// editor has attached the host's run loop, JUCE services its messages on a thread of its own, and
// the parameter state's timer runs there. JUCE's VST3 wrapper locks the message thread for most
// releases, not for all (the edit controller may drop the last reference). Holding the message
// thread in a parked callback while the processor's members go keeps the timer from reading them
// half destroyed.
class MessageThreadPause
{
public:
    MessageThreadPause() = default;
    ~MessageThreadPause();

    // From a thread that has not locked the message thread: returns once the message thread is
    // parked, or after waitMs if it does not get there (a thread that dispatches nothing); the
    // pause ends when this object is destroyed. Otherwise, or without a message thread, nothing.
    void hold (int waitMs);

private:
    struct Gate
    {
        juce::WaitableEvent parked { true }, released { true };
    };

    std::shared_ptr<Gate> gate;

    JUCE_DECLARE_NON_COPYABLE (MessageThreadPause)
};
