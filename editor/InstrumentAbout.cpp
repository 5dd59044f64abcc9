/*
 * Draws a modal card centred over a dimmed canvas and handles the ways it opens and closes. Both
 * buttons, Escape and a click outside the card all lead to open() or close(), which keep
 * visibility, modal state and keyboard focus in step. Layout, painting and hit testing take the
 * card's place from getCardBounds(), and the fixed rectangles below are offsets from its corner.
 */
#include "editor/InstrumentAbout.h"

#include "editor/AboutSettings.h"
#include "editor/EditorFont.h"

namespace talvek
{
namespace
{
namespace Ink
{
const juce::Colour cardBase { 0xFF0A0D13 };
const juce::Colour glassBase { 0xFF0A0A11 };
const juce::Colour bright { 0xFFEEEEF5 };
const juce::Colour muted { 0xFFB5B1C2 };
const juce::Colour buttonText { 0xFFF0EFF5 };
} // namespace Ink

// Card-relative rectangles.
const juce::Rectangle<int> textColumn { 24, 18, 382, 239 };
// The text strips add up to 138 and start at 18, so they end at 156, just above this first link. A
// taller strip or an extra line has only 9 units to spare before it runs into the links.
const juce::Rectangle<int> webLinkBox { 24, 165, 382, 23 };
const juce::Rectangle<int> productLinkBox { 24, 188, 382, 23 };
const juce::Rectangle<int> closeBox { 165, 237, 100, 30 };
constexpr float cardCorner = 18.0f;
constexpr float shadowDrop = 8.0f;
constexpr float innerLineInset = 3.0f;
// The card's corner radius less the inset, 18 - 3, which keeps the inner line parallel to the
// card's edge around the corners.
constexpr float innerLineCorner = 15.0f;

// The text column, top to bottom: each line centred in a strip of its own height.
struct TextLine
{
    enum Text { title, byLine, gap, version, subtitle, closing } text;
    float strip;
    float fontHeight;
    bool bold;
};
// A gap entry takes up height but draws nothing, so spacing is changed here and not in paint().
constexpr TextLine textLines[] {
    { TextLine::title, 34.0f, 26.0f, true },     { TextLine::byLine, 22.0f, 15.0f, false },
    { TextLine::gap, 7.0f, 0.0f, false },        { TextLine::version, 24.0f, 15.0f, false },
    { TextLine::gap, 7.0f, 0.0f, false },        { TextLine::subtitle, 22.0f, 15.0f, false },
    { TextLine::closing, 22.0f, 14.0f, false },
};

void setUpLink (juce::HyperlinkButton& link, juce::Colour accent)
{
    link.setFont (EditorFont::make (14.0f), false, juce::Justification::centred);
    link.setColour (juce::HyperlinkButton::textColourId, accent);
    // HyperlinkButton puts its address into the tooltip when it is constructed; this clears it.
    link.setTooltip ({});
}
} // namespace

InstrumentAbout::GlassButton::GlassButton (const juce::String& buttonText, juce::Colour a) : juce::TextButton (buttonText), accent (a) {}

void InstrumentAbout::GlassButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    using namespace juce;
    // The inset leaves room for the outline, which is stroked half outside its rectangle and would
    // be clipped at the component's edge.
    const auto bounds = getLocalBounds().toFloat().reduced (1.5f);
    const bool hot = highlighted || isMouseOver (true);
    // Share of the accent in the middle of the glass: pressed wins over hovered, hovered over
    // idle. The colour stop further out takes 0.38 of it, so an idle button goes from 0.16 to
    // about 0.06 and then to the plain base at the corner.
    const float f = down ? 0.42f : (hot ? 0.28f : 0.16f);

    ColourGradient glass (Ink::glassBase.interpolatedWith (accent, f), bounds.getCentre(), Ink::glassBase,
                          bounds.getTopRight(), true);
    glass.addColour (0.62, Ink::glassBase.interpolatedWith (accent, f * 0.38f));
    g.setGradientFill (glass);
    g.fillRoundedRectangle (bounds, 5.0f);

    g.setColour (accent.withAlpha (hot ? 0.95f : 0.52f));
    g.drawRoundedRectangle (bounds, 5.0f, 1.0f);

    g.setColour (Ink::buttonText);
    g.setFont (EditorFont::make (14.0f).withExtraKerningFactor (0.11f));
    g.drawText (getButtonText(), getLocalBounds(), Justification::centred, false);
}

InstrumentAbout::InstrumentAbout (juce::Colour a, const juce::String& s)
    : accent (a), subtitle (s), openButton ("ABOUT", a), closeButton ("CLOSE", a)
{
    setComponentID ("instrument-about");
    setTitle (getOverlayTitle());
    setDescription (juce::String (AboutSettings::productName) + " by " + AboutSettings::maker + ". Version "
                    + AboutSettings::version + " / " + AboutSettings::editionNote + ". " + subtitle);
    setWantsKeyboardFocus (false);

    // Gets its title and handler here but is not made a child: it has to stay visible in the
    // header while this overlay is hidden.
    openButton.setComponentID ("open-about");
    openButton.setTitle (getOverlayTitle());
    openButton.onClick = [this] { open(); };

    closeButton.setComponentID ("close-about");
    closeButton.setTitle ("Close About");
    closeButton.onClick = [this] { close(); };
    addAndMakeVisible (closeButton);

    setUpLink (webLink, accent);
    setUpLink (productLink, accent);
    addAndMakeVisible (webLink);
    addAndMakeVisible (productLink);

    setVisible (false);
}

InstrumentAbout::~InstrumentAbout()
{
    // Passing false also finds the overlay when another modal component lies above it, so the
    // modal state ends in either case.
    if (isCurrentlyModal (false))
        exitModalState (0);
}

juce::String InstrumentAbout::getOverlayTitle()
{
    return juce::String ("About ") + AboutSettings::productName;
}

juce::String InstrumentAbout::getVersionLine() const
{
    return juce::String ("Version ") + AboutSettings::version + " / " + AboutSettings::editionNote;
}

juce::Rectangle<int> InstrumentAbout::getCardBounds() const noexcept
{
    // For example, a canvas of 900 by 600 puts the card at 235, 162, and the Close button then
    // lands at 400, 399.
    return getLocalBounds().withSizeKeepingCentre (cardWidth, cardHeight);
}

void InstrumentAbout::resized()
{
    const auto card = getCardBounds();
    webLink.setBounds (webLinkBox + card.getPosition());
    productLink.setBounds (productLinkBox + card.getPosition());
    closeButton.setBounds (closeBox + card.getPosition());
}

void InstrumentAbout::open()
{
    if (isVisible())
        return;
    // Forgets a press left over from an earlier showing, so that a lone release cannot dismiss the
    // card.
    pressedOutsideCard = false;
    // Visibility comes first, since a component that is not showing cannot take the keyboard
    // focus. Neither toFront nor enterModalState takes it here; the Close button does so
    // explicitly below.
    setVisible (true);
    toFront (false);
    enterModalState (false);
    if (closeButton.isShowing())
        closeButton.grabKeyboardFocus();
}

void InstrumentAbout::close()
{
    if (! isVisible())
        return;
    pressedOutsideCard = false;
    // The modal state ends before the focus moves, because the header button lies outside this
    // overlay and is blocked from input until then.
    if (isCurrentlyModal (false))
        exitModalState (0);
    setVisible (false);
    if (openButton.isShowing())
        openButton.grabKeyboardFocus();
}

bool InstrumentAbout::keyPressed (const juce::KeyPress& key)
{
    // The overlay itself does not want the focus; Escape arrives here from the focused child,
    // which passes on keys it does not use. Other keys are reported as unhandled.
    if (! isVisible() || key != juce::KeyPress::escapeKey)
        return false;
    close();
    return true;
}

void InstrumentAbout::mouseDown (const juce::MouseEvent& e)
{
    // Presses on the links and the Close button go to those children, so this sees only the card's
    // bare surface and the dimmed area around it.
    pressedOutsideCard = ! getCardBounds().contains (e.getPosition());
}

void InstrumentAbout::mouseUp (const juce::MouseEvent& e)
{
    // Only a click that both starts and ends outside the card dismisses it.
    const bool outside = pressedOutsideCard && ! getCardBounds().contains (e.getPosition());
    pressedOutsideCard = false;
    if (outside)
        close();
}

void InstrumentAbout::inputAttemptWhenModal()
{
    // A click elsewhere while the card is up keeps the card in front, without the alert sound.
    toFront (false);
}

void InstrumentAbout::paint (juce::Graphics& g)
{
    using namespace juce;
    g.fillAll (Colours::black.withAlpha (0.68f));

    const auto card = getCardBounds().toFloat();
    g.setColour (Colours::black.withAlpha (0.42f));
    g.fillRoundedRectangle (card.translated (0.0f, shadowDrop), cardCorner);

    // The tint fades down the card: 14% accent at the top, 7% just above the middle, none at the
    // bottom.
    ColourGradient fill (Ink::cardBase.interpolatedWith (accent, 0.14f), card.getTopLeft(), Ink::cardBase,
                         card.getBottomLeft(), false);
    fill.addColour (0.48, Ink::cardBase.interpolatedWith (accent, 0.07f));
    g.setGradientFill (fill);
    g.fillRoundedRectangle (card, cardCorner);
    g.setColour (accent.withAlpha (0.36f));
    g.drawRoundedRectangle (card, cardCorner, 1.5f);
    g.setColour (Colours::white.withAlpha (0.16f));
    g.drawRoundedRectangle (card.reduced (innerLineInset), innerLineCorner, 1.0f);

    auto column = (textColumn + getCardBounds().getPosition()).toFloat();
    for (const auto& line : textLines)
    {
        // The strip is cut off before the gap test, so that a gap still moves the following lines
        // down.
        const auto strip = column.removeFromTop (jmin (line.strip, column.getHeight()));
        if (line.text == TextLine::gap)
            continue;

        String text;
        Colour colour = Ink::bright;
        switch (line.text)
        {
            case TextLine::title: text = AboutSettings::productName; break;
            case TextLine::byLine: text = String ("by ") + AboutSettings::maker; colour = Ink::muted; break;
            case TextLine::version: text = getVersionLine(); colour = accent; break;
            case TextLine::subtitle: text = subtitle; break;
            case TextLine::closing: text = AboutSettings::closingLine; colour = Ink::muted; break;
            case TextLine::gap: break;
        }
        g.setColour (colour);
        g.setFont (EditorFont::make (line.fontHeight, line.bold));
        g.drawText (text, strip, Justification::centred, true);
    }
}
} // namespace talvek
