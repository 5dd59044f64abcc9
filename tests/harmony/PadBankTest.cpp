#include "harmony/PadBank.h"

#include "harmony/HarmonyParams.h"
#include "plugin/TessaryProcessor.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace
{
struct Bank : testing::Test
{
    void set (const char* id, float value) { ASSERT_TRUE (setParameterById (processor.getParameters(), id, value)) << id; }
    juce::String label (int pad) const { return padLabel (params, pad); }

    TessaryProcessor processor;
    HarmonyParams& params = processor.getHarmonyParams();
};

struct Gestures : juce::AudioProcessorListener
{
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int) override { ++begun; }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int) override { ++ended; }
    int begun = 0, ended = 0;
};
} // namespace

TEST_F (Bank, LabelsFollowTheKeyAndTheFormula)
{
    // Defaults: D natural minor, three tones, pads on degrees 1 6 4 5 1 3 4 5.
    EXPECT_EQ (label (0), "Dm");
    EXPECT_EQ (label (1), juce::String::fromUTF8 ("B♭")) << "B♭ major, spelt as D minor's key is";
    EXPECT_EQ (label (2), "Gm");
    EXPECT_EQ (label (5), "F");

    set ("padDegree1", 7);
    EXPECT_EQ (label (0), "Dm") << "the octave of the degree is dropped";
    set ("padShape1", 10);
    EXPECT_EQ (label (0), "Dmaj7");

    set ("tonic", 7);
    EXPECT_EQ (label (2), "Cm");

    // No seven-tone formula fits the pentatonic: the label counts the stacked tones.
    set ("scale", 28);
    set ("tonic", 0);
    set ("chordTones", 6);
    EXPECT_EQ (label (1), "C (7)") << "pad 2 sits on degree 6, an octave above the tonic";

    EXPECT_TRUE (label (8).isEmpty());
}

TEST_F (Bank, RootsAreSpeltAsTheKeyIs)
{
    // Degree 6 of natural minor: a flat in D minor, a sharp in F♯ minor; only the text changes.
    const float degreeBefore = params.padDegree (1);
    set ("tonic", 6);
    EXPECT_EQ (label (1), "D");
    set ("tonic", 9);
    EXPECT_EQ (label (1), "F");
    set ("tonic", 1); // C♯ minor, written D♭ in the tonic box: its key spells A major's A as A
    EXPECT_EQ (label (1), "A");
    set ("tonic", 5); // F minor: D♭ major
    EXPECT_EQ (label (1), juce::String::fromUTF8 ("D♭"));
    set ("tonic", 11); // B minor: G major
    EXPECT_EQ (label (1), "G");
    set ("tonic", 8); // G♯ / A♭ minor: its sixth is E, a white key
    EXPECT_EQ (label (1), "E");
    EXPECT_EQ (params.padDegree (1), degreeBefore);
}

TEST_F (Bank, AutoToneCountLabelsTheFittingTriad)
{
    set ("chordTones", 0);
    EXPECT_EQ (label (1), juce::String::fromUTF8 ("B♭"));
}

TEST_F (Bank, EveryPresetIsFoundAgainAfterItIsApplied)
{
    for (int pad = 0; pad < numPads; ++pad)
        set (padParameterId (PadParameter::shape, pad).toRawUTF8(), 5);

    for (int preset = 0; preset < numProgressions; ++preset)
    {
        SCOPED_TRACE (progressionPresets[preset].name);
        Gestures gestures;
        processor.addListener (&gestures);
        ASSERT_TRUE (applyProgression (processor.getParameters(), preset));
        processor.removeListener (&gestures);
        EXPECT_EQ (gestures.begun, 16);
        EXPECT_EQ (gestures.ended, 16);
        for (int pad = 0; pad < numPads; ++pad)
        {
            EXPECT_EQ (params.padDegree (pad), progressionPresets[preset].degrees[pad]);
            EXPECT_EQ (params.padShape (pad), 0);
        }
        EXPECT_EQ (findProgression (params), preset);
    }
    EXPECT_STREQ (progressionPresets[0].name, "Homeward signal");
    EXPECT_STREQ (progressionPresets[11].name, "Scale degrees");
}

TEST_F (Bank, FindProgressionNeedsEqualDegreesAndOnlyScaleChords)
{
    EXPECT_EQ (findProgression (params), 0) << "a fresh instance starts on the first preset";

    set ("padShape8", 1);
    EXPECT_EQ (findProgression (params), -1) << "one fixed shape makes a custom bank";
    set ("padShape8", 0);
    set ("padDegree3", 11);
    EXPECT_EQ (findProgression (params), -1);

    EXPECT_FALSE (applyProgression (processor.getParameters(), -1));
    EXPECT_FALSE (applyProgression (processor.getParameters(), 12));
    EXPECT_EQ (params.padDegree (2), 11) << "a preset outside the table changes nothing";
}
