#pragma once

#include <juce_audio_utils/juce_audio_utils.h>

#include <atomic>
#include <cstdint>

class TessaryProcessor;

// Keys played on screen first reach a keyboard state of the window's own, which passes them on to
// the processor's: the audio thread, which drains the processor's state while it plays, then
// never calls back into a component that may be in the middle of being built or destroyed.
struct PerformanceKeyboardOwnState
{
    juce::MidiKeyboardState onScreen;
};

// The on-screen keyboard playing into the processor's performance keyboard state: scale strips,
// the tonic, and every note the engine is sounding lit, whatever its source.
class PerformanceKeyboard : private PerformanceKeyboardOwnState, public juce::MidiKeyboardComponent
{
public:
    explicit PerformanceKeyboard (TessaryProcessor& processor);
    // Keys still held by the mouse are released, so closing the window leaves no note hanging.
    ~PerformanceKeyboard() override;

    // Called by the editor's timer; repaints only when the scale, tonic or sounding notes changed.
    void refresh();

    // The strip colour of a key in the shown scale: amber on the tonic, teal on the other scale
    // tones, transparent outside the scale.
    juce::Colour scaleColourOf (int midiNote) const noexcept;
    bool isLit (int midiNote, bool isDown) const noexcept;

    void drawWhiteNote (int midiNoteNumber, juce::Graphics&, juce::Rectangle<float> area, bool isDown, bool isOver,
                        juce::Colour lineColour, juce::Colour textColour) override;
    void drawBlackNote (int midiNoteNumber, juce::Graphics&, juce::Rectangle<float> area, bool isDown, bool isOver,
                        juce::Colour noteFillColour) override;

    // C labels need more room than this.
    static constexpr float minLabelledKeyWidth = 15.0f;

private:
    struct Forwarder : juce::MidiKeyboardState::Listener
    {
        explicit Forwarder (juce::MidiKeyboardState& t) : target (t) {}
        void handleNoteOn (juce::MidiKeyboardState*, int channel, int note, float velocity) override
        {
            target.noteOn (channel, note, velocity);
        }
        void handleNoteOff (juce::MidiKeyboardState*, int channel, int note, float velocity) override
        {
            target.noteOff (channel, note, velocity);
        }
        juce::MidiKeyboardState& target;
    };

    void drawScaleStripAndDot (juce::Graphics&, juce::Rectangle<float> area, juce::Colour scaleColour, bool lit);

    TessaryProcessor& processor;
    Forwarder forwarder;
    std::atomic<float>* tonicValue = nullptr;
    std::atomic<float>* scaleValue = nullptr;
    uint16_t scaleMask = 0;
    int shownTonic = -1, shownScale = -1;
    uint64_t soundingMask[2] {};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PerformanceKeyboard)
};
