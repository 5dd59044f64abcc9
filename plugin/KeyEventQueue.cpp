#include "plugin/KeyEventQueue.h"

void KeyEventQueue::handleNoteOn (juce::MidiKeyboardState*, int channel, int note, float velocity)
{
    push (juce::MidiMessage::noteOn (channel, note, velocity));
}

void KeyEventQueue::handleNoteOff (juce::MidiKeyboardState*, int channel, int note, float)
{
    // A keyboard state's own note-offs carry velocity 0.
    push (juce::MidiMessage::noteOff (channel, note));
}

void KeyEventQueue::push (const juce::MidiMessage& message) noexcept
{
    if (message.getRawDataSize() != 3)
        return;
    const auto scope = fifo.write (1);
    if (scope.blockSize1 + scope.blockSize2 != 1)
    {
        dropped.fetch_add (1, std::memory_order_relaxed);
        return;
    }
    Event& slot = slots[(size_t) (scope.blockSize1 == 1 ? scope.startIndex1 : scope.startIndex2)];
    std::copy (message.getRawData(), message.getRawData() + 3, slot.bytes);
}

void KeyEventQueue::drainInto (juce::MidiBuffer& events) noexcept
{
    events.clear();
    const auto scope = fifo.read (fifo.getNumReady());
    scope.forEach ([&] (int index) { events.addEvent (slots[(size_t) index].bytes, 3, 0); });
}

void KeyEventQueue::discard() noexcept
{
    fifo.read (fifo.getNumReady());
}
