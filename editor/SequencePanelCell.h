#pragma once

#include "editor/SequencePanelParts.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// One step of the pattern: shows its note, velocity and repeats, and sets its velocity with a
// vertical drag (one gesture from the drag's start to the mouse up).
class SequencePanelParts::Cell : public juce::Component, public juce::SettableTooltipClient
{
public:
    // What the cell shows; the panel hands it over on every refresh.
    struct Shown
    {
        int velocity = 0;
        int note = 0;
        int repeats = 1;
        int chance = 100; // shown in the corner when below 100
        bool selected = false;
        bool playing = false;
        bool active = false;

        bool operator== (const Shown& o) const noexcept
        {
            return velocity == o.velocity && note == o.note && repeats == o.repeats && chance == o.chance
                && selected == o.selected
                && playing == o.playing && active == o.active;
        }
        bool operator!= (const Shown& o) const noexcept { return ! (*this == o); }
    };

    Cell();
    ~Cell() override;

    // Binds the cell to its step (0-based) and to that step's velocity parameter.
    void setStep (int stepIndex, juce::RangedAudioParameter& velocityParameter);
    int getStepIndex() const noexcept { return index; }

    // Takes new values; repaints only when something changed. Returns whether it did.
    bool show (const Shown& values);
    const Shown& getShown() const noexcept { return shown; }

    // Ends a velocity drag still under way, closing its gesture.
    void endDrag();
    bool isDragging() const noexcept { return dragging; }

    std::function<void (int stepIndex)> onSelect;      // a click, or the start of a velocity drag
    std::function<void (int stepIndex)> onDoubleClick; // rest <-> note
    std::function<void()> onVelocityChanged;           // after each change made by the drag

    void paint (juce::Graphics& g) override;
    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;

    // A drag turns into a velocity change only past this vertical distance, so a click with a
    // shaky hand stays a click.
    static constexpr float dragThreshold = 3.0f;

private:
    bool isSounding() const noexcept { return shown.active && shown.velocity > 0; }

    int index = 0;
    juce::RangedAudioParameter* velocity = nullptr;
    Shown shown;
    bool hovered = false;
    bool dragging = false;
    bool dragMoved = false;
    int dragStartVelocity = 0;
    int lastSetVelocity = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Cell)
};
