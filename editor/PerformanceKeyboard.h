#pragma once

#include <juce_audio_utils/juce_audio_utils.h>

#include <atomic>
#include <cstdint>

class TessaryProcessor;

// The on-screen keyboard on the processor's performance keyboard state: scale strips, the tonic,
// and every note the engine is sounding lit, whatever its source.
class PerformanceKeyboard : public juce::MidiKeyboardComponent
{
public:
    explicit PerformanceKeyboard (TessaryProcessor& processor);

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
    void drawScaleStripAndDot (juce::Graphics&, juce::Rectangle<float> area, juce::Colour scaleColour, bool lit);

    TessaryProcessor& processor;
    std::atomic<float>* tonicValue = nullptr;
    std::atomic<float>* scaleValue = nullptr;
    uint16_t scaleMask = 0;
    int shownTonic = -1, shownScale = -1;
    uint64_t soundingMask[2] {};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PerformanceKeyboard)
};
