#pragma once

#include "editor/EditorParts.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

class TessaryProcessor;

// The XY pad: spectrum across, drift upward, with the orbit the engine applies around the point.
class TessaryEditorParts::Flight : public juce::Component, public juce::SettableTooltipClient
{
public:
    explicit Flight (TessaryProcessor& processor);
    ~Flight() override;

    // Called by the editor's timer and after every change made here; repaints only on a change.
    void refresh();

    // Local rectangles: the plot area, and the strips where presses are ignored.
    static constexpr float plotLeft = 15.0f;
    static constexpr float plotTop = 36.0f;
    static constexpr float plotSideSpace = 30.0f;  // left + right margin
    static constexpr float plotHeightSpace = 66.0f; // top + bottom margin
    static constexpr float titleStripBottom = 30.0f;
    static constexpr float labelStripHeight = 24.0f;
    juce::Rectangle<float> getPlotArea() const noexcept;

    // Where the engine carries the point at an orbit phase (0..1), in local coordinates; the same
    // displacement the engine applies, so the drawn path is the one being heard.
    juce::Point<float> orbitPoint (float spectrum01, float drift01, float depth01, float phase) const noexcept;

    void paint (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    bool keyPressed (const juce::KeyPress&) override;
    void focusGained (FocusChangeType) override { repaint(); }
    void focusLost (FocusChangeType) override { repaint(); }

private:
    void endDrag();
    float orbitDepth() const noexcept;

    TessaryProcessor& processor;
    juce::RangedAudioParameter* spectrumParam = nullptr;
    juce::RangedAudioParameter* driftParam = nullptr;
    std::atomic<float>* orbitDepthValue = nullptr;
    bool dragging = false;
    float shownSpectrum = -1.0f, shownDrift = -1.0f, shownDepth = -1.0f, shownPhase = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Flight)
};
