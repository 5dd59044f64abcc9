#pragma once

#include <juce_events/juce_events.h>

namespace juce
{
// JUCE's own one-step message dispatch on Linux (what its plug-in message thread runs).
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

// Tests step the message loop themselves: the plug-in build has no modal loops to run.
namespace MessagePump
{
// Delivers the messages already posted, such as a dialog's result; bounded, so that a message
// that keeps posting itself cannot hold the test.
inline void deliverPosted()
{
    for (int i = 0; i < 1000 && juce::dispatchNextMessageOnSystemQueue (true); ++i)
    {
    }
}

// Runs the loop until done() holds or the generous bound passes; false on timeout.
template <typename Done>
bool until (Done done, int boundMs = 10000)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) boundMs;
    while (! done())
    {
        if (juce::Time::getMillisecondCounter() > end)
            return false;
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
    }
    return true;
}

inline void runFor (int ms)
{
    until ([] { return false; }, ms);
}
} // namespace MessagePump
