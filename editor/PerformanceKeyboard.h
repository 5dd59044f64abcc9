#pragma once

#include <juce_audio_utils/juce_audio_utils.h>

class TessaryProcessor;

// The on-screen keyboard on the processor's performance keyboard state: scale strips, the tonic,
// and every note the engine is sounding lit, whatever its source.
class PerformanceKeyboard : public juce::MidiKeyboardComponent
{
public:
    explicit PerformanceKeyboard (TessaryProcessor& processor);

    // Called by the editor's timer; repaints only when the scale, tonic or sounding notes changed.
    void refresh();

private:
    TessaryProcessor& processor;
};
