#pragma once

#include "editor/AboutSettings.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace talvek
{
// The modal about card over the whole editor canvas. Its "ABOUT" button is owned here and
// added to the editor's header by the editor.
class InstrumentAbout : public juce::Component
{
public:
    // A text button drawn as glass tinted with the accent.
    class GlassButton : public juce::TextButton
    {
    public:
        GlassButton (const juce::String& buttonText, juce::Colour accent);
        void paintButton (juce::Graphics&, bool highlighted, bool down) override;

    private:
        juce::Colour accent;
    };

    InstrumentAbout (juce::Colour accent, const juce::String& subtitle);
    ~InstrumentAbout() override;

    juce::Button& getOpenButton() noexcept { return openButton; }
    void open();
    void close();

    // The card, centred in the overlay's bounds.
    static constexpr int cardWidth = 430;
    static constexpr int cardHeight = 275;
    juce::Rectangle<int> getCardBounds() const noexcept;

    // The texts the card shows.
    juce::String getVersionLine() const;
    static juce::String getOverlayTitle();

    void paint (juce::Graphics&) override;
    void resized() override;
    bool keyPressed (const juce::KeyPress&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void inputAttemptWhenModal() override;

private:
    juce::Colour accent;
    juce::String subtitle;
    GlassButton openButton;
    GlassButton closeButton;
    // The addresses are given at construction: this JUCE's URL assignment copies empty post data
    // from a null pointer.
    juce::HyperlinkButton webLink { AboutSettings::webAddress, juce::URL (AboutSettings::webAddress) };
    juce::HyperlinkButton productLink { AboutSettings::productAddress, juce::URL (AboutSettings::productAddress) };
    bool pressedOutsideCard = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InstrumentAbout)
};
} // namespace talvek
