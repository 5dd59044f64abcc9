#pragma once

#include "editor/EditorParts.h"

#include <juce_audio_processors/juce_audio_processors.h>

class TessaryProcessor;

// The XY pad: spectrum across, drift upward, with the orbit the engine applies around the point.
class TessaryEditorParts::Flight : public juce::Component, public juce::SettableTooltipClient
{
public:
    explicit Flight (TessaryProcessor& processor);

    // Called by the editor's timer and after every change made here; repaints only on a change.
    void refresh();

private:
    TessaryProcessor& processor;
};
