/*
 * Drives the pad directly with mouse and key events and checks the two parameters it controls, the
 * gestures reported for them, and what it draws and repaints. Mouse positions are mostly given as
 * fractions of the plot area, so they follow its real bounds. The listener log collects whatever
 * reaches the parameters, including changes made by the test's own setup, so it is cleared where
 * only the next action should count.
 */
#include "editor/Flight.h"
#include "support/ProcessorHarness.h"
#include "tests/editor/EditorTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace
{
using Flight = TessaryEditorParts::Flight;
using EditorTest::mouseEvent;

// Counts, per parameter, gesture starts and ends and value changes.
struct GestureLog : juce::AudioProcessorParameter::Listener
{
    void parameterValueChanged (int index, float) override { ++changes[index]; }
    void parameterGestureChanged (int index, bool starting) override { ++(starting ? begins : ends)[index]; }

    // Keyed by parameter index. Reading a missing key through operator[] adds it with 0, so checks
    // with empty() must come before gestures() or changes(), or after a reset of the log.
    std::map<int, int> begins, ends, changes;
};

struct FlightFixture : testing::Test
{
    FlightFixture()
    {
        spectrum = h.processor->getParameters().getParameter ("spectrum");
        drift = h.processor->getParameters().getParameter ("drift");
        spectrum->addListener (&log);
        drift->addListener (&log);
        flight.setBounds (0, 0, 288, 154); // as the editor places it
        // A hidden component ignores repaint(), so the repaint counts below would stay at zero
        // without this.
        flight.setVisible (true);
    }

    // The log is destroyed before the processor in the harness, so the parameters must let go of
    // it here.
    ~FlightFixture() override
    {
        spectrum->removeListener (&log);
        drift->removeListener (&log);
    }

    void setNormalised (juce::RangedAudioParameter* p, float v) { p->setValueNotifyingHost (v); }

    int gestures (juce::RangedAudioParameter* p, bool begin) { return (begin ? log.begins : log.ends)[p->getParameterIndex()]; }
    int changes (juce::RangedAudioParameter* p) { return log.changes[p->getParameterIndex()]; }

    // A point in the plot area at fractions of its width and height from its top-left.
    juce::Point<float> inPlot (float fx, float fy) const
    {
        const auto a = flight.getPlotArea();
        return { a.getX() + fx * a.getWidth(), a.getY() + fy * a.getHeight() };
    }

    // Order matters: the pad is built on the harness's processor and must be destroyed before it.
    ProcessorHarness h;
    Flight flight { *h.processor };
    juce::RangedAudioParameter* spectrum = nullptr;
    juce::RangedAudioParameter* drift = nullptr;
    GestureLog log;
};

TEST_F (FlightFixture, DragMovesBothAxesClampsOutsideThePadAndIsOneGesture)
{
    struct Step
    {
        juce::Point<float> at;
        float spectrum, drift;
    };
    const Step steps[] {
        { inPlot (0.25f, 0.5f), 0.25f, 0.5f },
        { { -80.0f, 400.0f }, 0.0f, 0.0f },   // left of and below the pad
        { { 900.0f, -300.0f }, 1.0f, 1.0f },  // right of and above it
        { inPlot (0.75f, 0.1f), 0.75f, 0.9f }, // back inside
    };

    const auto down = inPlot (0.5f, 0.5f);
    // Press and all moves form one drag. Leaving the pad must clamp the values without ending the
    // gesture, so coming back inside carries on with it.
    flight.mouseDown (mouseEvent (flight, down, down));
    for (const auto& s : steps)
    {
        flight.mouseDrag (mouseEvent (flight, s.at, down, true));
        EXPECT_NEAR (spectrum->getValue(), s.spectrum, 0.001f) << s.at.toString();
        EXPECT_NEAR (drift->getValue(), s.drift, 0.001f) << s.at.toString();
    }
    flight.mouseUp (mouseEvent (flight, steps[3].at, down, true));

    // One begin and one end per parameter, however many moves there were, so that a host sees a
    // single edit.
    for (auto* p : { spectrum, drift })
    {
        EXPECT_EQ (gestures (p, true), 1) << p->paramID;
        EXPECT_EQ (gestures (p, false), 1) << p->paramID;
    }

    // Once released, moving the mouse changes nothing.
    const float before = spectrum->getValue();
    flight.mouseDrag (mouseEvent (flight, inPlot (0.1f, 0.1f), down, true));
    EXPECT_EQ (spectrum->getValue(), before);
}

TEST_F (FlightFixture, APadClosedInMidDragStillEndsTheGesture)
{
    // A separate pad on the heap, so it can be deleted while the button is down. It has the same
    // bounds as the fixture's pad, which makes inPlot() valid for it too.
    auto pad = std::make_unique<Flight> (*h.processor);
    pad->setBounds (flight.getBounds());
    const auto down = inPlot (0.5f, 0.5f);
    pad->mouseDown (mouseEvent (*pad, down, down));
    ASSERT_EQ (gestures (spectrum, true), 1);
    // No mouseUp arrives, so the destructor has to end both gestures; otherwise the host would
    // keep waiting for the end of the edit.
    pad.reset();
    EXPECT_EQ (gestures (spectrum, false), 1);
    EXPECT_EQ (gestures (drift, false), 1);
}

TEST_F (FlightFixture, PressesOnTheTitleOrLabelStripStartNothing)
{
    const float height = (float) flight.getHeight();
    const float sx = spectrum->getValue(), dy = drift->getValue();
    // With a height of 154 the lower rows are 130.5, 144 and 153. The rows 29.5 and 130.5 are
    // meant to lie just outside the plot, and the press at 31 further down just inside.
    for (const float y : { 0.0f, 12.0f, 29.5f, height - 23.5f, height - 10.0f, height - 1.0f })
    {
        const juce::Point<float> down (100.0f, y);
        flight.mouseDown (mouseEvent (flight, down, down));
        // Moving into the plot must not start a drag either: the place of the press decides.
        flight.mouseDrag (mouseEvent (flight, inPlot (0.9f, 0.9f), down, true));
        flight.mouseUp (mouseEvent (flight, inPlot (0.9f, 0.9f), down, true));
        EXPECT_EQ (spectrum->getValue(), sx) << "press at y " << y;
        EXPECT_EQ (drift->getValue(), dy) << "press at y " << y;
    }
    EXPECT_TRUE (log.begins.empty());
    EXPECT_TRUE (log.changes.empty());

    // The first row of the plot area does start a drag.
    const juce::Point<float> down (100.0f, 31.0f);
    flight.mouseDown (mouseEvent (flight, down, down));
    flight.mouseUp (mouseEvent (flight, down, down));
    EXPECT_EQ (gestures (spectrum, true), 1);
}

TEST_F (FlightFixture, ArrowKeysStepOnePercentClampAtTheEndsAndAlwaysMakeAGesture)
{
    struct Case
    {
        int key;
        bool spectrumAxis;
        float start, expected;
    };
    // The first four push against an end and must stay there; the last two move by 0.01, far more
    // than the tolerance of 0.0005.
    const Case cases[] {
        { juce::KeyPress::leftKey, true, 0.0f, 0.0f },   { juce::KeyPress::rightKey, true, 1.0f, 1.0f },
        { juce::KeyPress::downKey, false, 0.0f, 0.0f },  { juce::KeyPress::upKey, false, 1.0f, 1.0f },
        { juce::KeyPress::rightKey, true, 0.5f, 0.51f }, { juce::KeyPress::downKey, false, 0.5f, 0.49f },
    };
    for (const auto& c : cases)
    {
        auto* moved = c.spectrumAxis ? spectrum : drift;
        auto* other = c.spectrumAxis ? drift : spectrum;
        setNormalised (moved, c.start);
        const float otherBefore = other->getValue();
        // Setting the start value has already been logged as a change, so the log is emptied
        // before the key is pressed. The listener stays registered, as the object itself is the
        // same.
        log = {};

        EXPECT_TRUE (flight.keyPressed (juce::KeyPress (c.key)));
        EXPECT_NEAR (moved->getValue(), c.expected, 0.0005f) << moved->paramID << " from " << c.start;
        EXPECT_EQ (other->getValue(), otherBefore);
        // A press at the end of the range changes no value, yet still has to report one complete
        // gesture.
        EXPECT_EQ (gestures (moved, true), 1) << moved->paramID << " from " << c.start;
        EXPECT_EQ (gestures (moved, false), 1) << moved->paramID << " from " << c.start;
        EXPECT_EQ (gestures (other, true), 0);
    }

    log = {};
    // Keys the pad does not use must return false, so that its parents can still handle them.
    for (const auto& key : { juce::KeyPress ('a'), juce::KeyPress (juce::KeyPress::escapeKey), juce::KeyPress (juce::KeyPress::returnKey) })
        EXPECT_FALSE (flight.keyPressed (key)) << key.getTextDescription();
    EXPECT_TRUE (log.begins.empty());
}

TEST_F (FlightFixture, TheOrbitIsDrawnOnlyWithDepthAndStaysInsideThePlot)
{
    h.setParameter ("spectrum", 30.0f);
    h.setParameter ("drift", 40.0f);
    // The parameters were set in plain units, while orbitPoint() works with the normalised values
    // read here.
    const float sx = spectrum->getValue(), dy = drift->getValue();
    // An orbit point clear of the crosshair and the set point.
    const auto onOrbit = flight.orbitPoint (sx, dy, 0.5f, 0.375f);
    const juce::Colour orbitInk = juce::Colour (0xff79dbd6);

    struct Case
    {
        float depth;
        bool drawn;
    };
    for (const auto& c : { Case { 50.0f, true }, Case { 0.0f, false } })
    {
        h.setParameter ("orbitDepth", c.depth);
        flight.refresh();
        const auto image = EditorTest::render (flight, 1.0f);
        // The 1.45-wide stroke spans the pixel and one of its neighbours; take the brighter.
        int best = 255;
        // Searches the 3 by 3 pixels around the point for the one closest to the orbit's colour;
        // 255 is the largest distance possible. The gap between the limits 90 and 120 leaves room
        // for antialiasing.
        for (int dx = -1; dx <= 1; ++dx)
            for (int dyy = -1; dyy <= 1; ++dyy)
                best = juce::jmin (best, EditorTest::colourDistance (
                                             EditorTest::pixelAt (image, onOrbit.translated ((float) dx, (float) dyy)), orbitInk));
        if (c.drawn)
            EXPECT_LT (best, 90) << "orbit at depth " << c.depth;
        else
            EXPECT_GT (best, 120) << "orbit at depth " << c.depth;
    }

    // Every orbit point lies in the plot; at spectrum 0 the left half lies on the left edge.
    const auto area = flight.getPlotArea();
    for (const float s : { 0.0f, 0.3f, 1.0f })
        for (int k = 0; k <= 96; ++k)
        {
            const float phase = (float) k / 96.0f;
            const auto p = flight.orbitPoint (s, 0.7f, 1.0f, phase);
            // The small margin allows for rounding and for points clamped to the right or bottom
            // edge, which contains() treats as outside.
            EXPECT_TRUE (area.expanded (0.01f).contains (p)) << "spectrum " << s << " phase " << phase;
            // At spectrum 0 this half of the orbit would reach below the range, so it is flattened
            // onto the edge.
            if (s == 0.0f && phase > 0.5f)
            {
                EXPECT_NEAR (p.x, area.getX(), 0.01f) << "phase " << phase;
            }
        }
}

TEST_F (FlightFixture, RepaintsForEngineMotionOnlyWhileAnOrbitIsShown)
{
    // The engine moves its orbit while a note sounds.
    h.setParameter ("period", 1.0f);
    h.setParameter ("orbitDepth", 60.0f);
    juce::MidiBuffer note;
    note.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
    h.block (512, note);
    for (int i = 0; i < 20; ++i)
        h.block (512);
    // Takes in everything set so far, so the counts below start from an up-to-date pad.
    flight.refresh();

    // The component takes ownership of the counter, hence the plain new; clearing the cached image
    // at the end deletes it.
    auto* counter = new EditorTest::RepaintCounter (flight);
    flight.setCachedComponentImage (counter);
    // Installing the cached image asks for a repaint itself, which must not be counted.
    counter->count = 0;

    // With depth, each new published phase repaints, and an unchanged one does not.
    h.block (512);
    flight.refresh();
    EXPECT_EQ (counter->count, 1);
    flight.refresh();
    EXPECT_EQ (counter->count, 1);

    // Depth to zero: one repaint for the change itself. The engine's smoothed depth still moves
    // its orbit for a while, which the pad must not follow.
    h.setParameter ("orbitDepth", 0.0f);
    flight.refresh();
    EXPECT_EQ (counter->count, 2);
    const float phaseBefore = h.processor->getEngine().getPublishedOrbitPhase();
    h.block (512);
    h.block (512);
    // Without this, an unchanged count below would prove nothing, as the engine might simply have
    // stood still.
    ASSERT_NE (h.processor->getEngine().getPublishedOrbitPhase(), phaseBefore) << "the engine kept moving";
    flight.refresh();
    EXPECT_EQ (counter->count, 2);

    // A change of a shown value still repaints.
    h.setParameter ("drift", 10.0f);
    flight.refresh();
    EXPECT_EQ (counter->count, 3);
    flight.setCachedComponentImage (nullptr);
}
} // namespace
