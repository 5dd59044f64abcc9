/*
 * Puts the about card in a real window and checks how it opens and closes, where the keyboard
 * focus goes and what names it gives to accessibility tools. The tests open the card through its
 * ABOUT button or by calling open, send it keys or clicks, then read back visibility, modality and
 * focus. A click made with triggerClick arrives through the message queue, so the tests pump
 * messages until the card's visibility has changed.
 */
#include "editor/AboutSettings.h"
#include "editor/InstrumentAbout.h"
#include "support/MessagePump.h"
#include "tests/editor/EditorTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using talvek::InstrumentAbout;

// The about card as the editor sets it up: its button in the header, the overlay over the canvas.
struct AboutFixture : testing::Test
{
    AboutFixture()
    {
        // Another header control ahead of "ABOUT", where focus would fall by default.
        window.addAndMakeVisible (browse);
        browse.setBounds (177, 10, 89, 32);
        window.addAndMakeVisible (openButton);
        openButton.setBounds (893, 10, 76, 32);
        // Unlike addAndMakeVisible, this leaves the card hidden, so a test starts with it closed.
        window.addChildComponent (about);
        about.setBounds (0, 0, 980, 660);
    }

    ~AboutFixture() override
    {
        // Members are destroyed in reverse order of declaration, the window last; detaching its
        // children here means it holds none of them while they go.
        window.removeChildComponent (&about);
        window.removeChildComponent (&openButton);
        window.removeChildComponent (&browse);
    }

    juce::Component& closeButton() { return *about.findChildWithID ("close-about"); }

    // The key enters at the window's peer, as one from the system would, and JUCE passes it on to
    // the component in charge. The result tells whether anything consumed it.
    bool pressEscape() { return window.getPeer()->handleKeyPress (juce::KeyPress (juce::KeyPress::escapeKey)); }

    void openWithTheButton()
    {
        openButton.triggerClick();
        ASSERT_TRUE (MessagePump::until ([this] { return about.isVisible(); }));
    }

    EditorTest::DesktopWindow window { 980, 660 };
    juce::TextButton browse { "Browse" };
    InstrumentAbout about { juce::Colour (0xFF79DBD6), "Rhythm and Melody Synthesizer" };
    // The card hands out this button, but the fixture places it in the window's header. The
    // reference must stay declared after about, because members are initialised in declaration
    // order.
    juce::Button& openButton = about.getOpenButton();
};

TEST_F (AboutFixture, EscapeClosesTheOpenCardAndHandsTheFocusBack)
{
    // Every process on the display shares one keyboard focus. A run during which another test
    // took it from this window says nothing about the card, so such a run is repeated.
    struct Run
    {
        // The two focus results are stored instead of asserted inside the loop, since they count
        // only for a run that ends undisturbed.
        bool closeFocused = false, aboutFocused = false, undisturbed = false;
    };
    auto* peer = window.getPeer();
    ASSERT_NE (peer, nullptr);
    Run run;
    for (int attempt = 0; attempt < 50 && ! run.undisturbed; ++attempt)
    {
        about.close();
        ASSERT_TRUE (window.focus (openButton));
        openWithTheButton();
        EXPECT_TRUE (about.isCurrentlyModal (false));
        run.closeFocused = closeButton().hasKeyboardFocus (false);
        run.undisturbed = peer->isFocused();

        // Other keys pass through, and the card stays.
        EXPECT_FALSE (peer->handleKeyPress (juce::KeyPress ('a')));
        EXPECT_TRUE (about.isVisible());

        EXPECT_TRUE (pressEscape());
        EXPECT_FALSE (about.isVisible());
        EXPECT_FALSE (about.isCurrentlyModal (false));
        run.aboutFocused = openButton.hasKeyboardFocus (false);
        // The window must hold the focus at both samples, once with the card open and once after
        // Escape; losing it at either one repeats the run.
        run.undisturbed = run.undisturbed && peer->isFocused();
    }
    ASSERT_TRUE (run.undisturbed) << "other processes kept taking the keyboard focus";
    EXPECT_TRUE (run.closeFocused) << "focus goes to CLOSE";
    EXPECT_TRUE (run.aboutFocused) << "focus back on ABOUT";

    // Closed, the card leaves Escape to others.
    EXPECT_FALSE (about.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    // With the card closed nothing in this window takes Escape, so the peer reports the key as
    // unused.
    EXPECT_FALSE (pressEscape());
}

TEST_F (AboutFixture, OnlyAClickThatStartsAndEndsOutsideTheCardClosesIt)
{
    const auto card = about.getCardBounds().toFloat();
    const juce::Point<float> inside = card.getCentre().translated (0.0f, -60.0f); // on the card's texts
    const juce::Point<float> outside (40.0f, 600.0f);

    struct Case
    {
        const char* name;
        juce::Point<float> down, up;
        bool closes;
    };
    // Both ends of the click matter. The last row releases at (240, 100), that is 40 + 200 and 600
    // - 500, far from the press but still off the card.
    const Case cases[] {
        { "press inside, release outside", inside, outside, false },
        { "press inside, release inside", inside, inside.translated (30.0f, 0.0f), false },
        { "press outside, release inside", outside, inside, false },
        { "press and release outside", outside, outside.translated (200.0f, -500.0f), true },
    };
    for (const auto& c : cases)
    {
        about.open();
        ASSERT_TRUE (about.isVisible());
        EditorTest::click (about, c.down, c.up);
        EXPECT_EQ (about.isVisible(), ! c.closes) << c.name;
        EXPECT_EQ (about.isCurrentlyModal (false), ! c.closes) << c.name;
        // Three of the rows leave the card open, so it is closed here to give the next row a fresh
        // start.
        about.close();
    }

    // CLOSE itself closes.
    openWithTheButton();
    static_cast<juce::Button&> (closeButton()).triggerClick();
    EXPECT_TRUE (MessagePump::until ([this] { return ! about.isVisible(); }));
    EXPECT_FALSE (about.isCurrentlyModal (false));
}

TEST_F (AboutFixture, NamesItselfAndItsButtonsForAccessibility)
{
    EXPECT_EQ (about.getComponentID(), "instrument-about");
    EXPECT_EQ (about.getTitle(), "About Tessary");
    EXPECT_EQ (about.getDescription(), juce::String ("Tessary by Talvek Audio. Version ") + JucePlugin_VersionString + " / "
                                           + talvek::AboutSettings::editionNote + ". Rhythm and Melody Synthesizer");
    EXPECT_EQ (about.getVersionLine(),
               juce::String ("Version ") + JucePlugin_VersionString + " / " + talvek::AboutSettings::editionNote);

    EXPECT_EQ (openButton.getButtonText(), "ABOUT");
    EXPECT_EQ (openButton.getComponentID(), "open-about");
    EXPECT_EQ (openButton.getTitle(), "About Tessary");
    EXPECT_EQ (closeButton().getTitle(), "Close About");
    EXPECT_EQ (static_cast<juce::Button&> (closeButton()).getButtonText(), "CLOSE");

    // The two links, each opening the address it shows, inside the card.
    juce::StringArray shown;
    // Links are collected in child order, so the comparison below also fixes which address comes
    // first and rules out a third link.
    for (auto* child : about.getChildren())
        if (auto* link = dynamic_cast<juce::HyperlinkButton*> (child))
        {
            EXPECT_EQ (link->getURL().toString (false), link->getButtonText());
            EXPECT_TRUE (about.getCardBounds().contains (link->getBounds()));
            shown.add (link->getButtonText());
        }
    EXPECT_EQ (shown, juce::StringArray ({ talvek::AboutSettings::webAddress, talvek::AboutSettings::productAddress }));
}
} // namespace
