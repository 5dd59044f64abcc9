#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace tessary
{
// Pattern model and step sequencer, bound to the parameter tree.
class Sequence
{
public:
    explicit Sequence (juce::AudioProcessorValueTreeState& state);

    // Audio thread: clears events and fills them with this block's notes.
    void process (juce::MidiBuffer& events, int numSamples, double sampleRate,
                  const juce::AudioPlayHead::PositionInfo* position) noexcept;
    void reset() noexcept;

    // Audio thread: a host note-on offered to key capture.
    void captureKey (int note, int velocity) noexcept;

    float getClockRaw() const noexcept;
    float getTempoRaw() const noexcept;

private:
    juce::AudioProcessorValueTreeState& parameters;
};
} // namespace tessary
