#include "sequencer/Sequence.h"

namespace tessary
{
Sequence::Sequence (juce::AudioProcessorValueTreeState& state) : parameters (state) {}

void Sequence::process (juce::MidiBuffer& events, int, double, const juce::AudioPlayHead::PositionInfo*) noexcept
{
    events.clear();
}

void Sequence::reset() noexcept {}

void Sequence::captureKey (int, int) noexcept {}

float Sequence::getClockRaw() const noexcept { return 0.0f; }

float Sequence::getTempoRaw() const noexcept { return 96.0f; }
} // namespace tessary
