#pragma once

#include "editor/EditorParts.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The editor's look and feel: the palette on the standard widgets, and the drawing of knobs,
// linear sliders, buttons with their icons and combo boxes.
class TessaryEditorParts::Skin : public juce::LookAndFeel_V4
{
public:
    Skin();

    // The arc every knob of the editor uses: 1.22 pi to 2.78 pi, stopping at the ends.
    static constexpr float rotaryStart = 3.8327432f;
    static constexpr float rotaryEnd = 8.733627f;
    static constexpr int numKnobTicks = 33;

    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float proportion,
                           float startAngle, float endAngle, juce::Slider&) override;
    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                           float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle, juce::Slider&) override;
    juce::Label* createSliderTextBox (juce::Slider&) override;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool highlighted, bool down) override;
    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool highlighted, bool down) override;

    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown, int buttonX, int buttonY,
                       int buttonW, int buttonH, juce::ComboBox&) override;
    juce::Font getComboBoxFont (juce::ComboBox&) override;
    void positionComboBoxText (juce::ComboBox&, juce::Label&) override;
    void drawComboBoxTextWhenNothingSelected (juce::Graphics&, juce::ComboBox&, juce::Label&) override;

    // Menus, labels and tooltips in the interface font.
    juce::Font getPopupMenuFont() override;
    juce::Font getLabelFont (juce::Label&) override;
    juce::Rectangle<int> getTooltipBounds (const juce::String& tipText, juce::Point<int> screenPos,
                                           juce::Rectangle<int> parentArea) override;
    void drawTooltip (juce::Graphics&, const juce::String& text, int width, int height) override;

    // The icons in their 18 x 18 box (open paths unless filled), placed at the box's origin.
    static juce::Path magnifierIcon();
    static juce::Path tabIcon (int page);
    // Parts of the tab icons drawn filled rather than stroked.
    static juce::Path tabIconFill (int page);
};
