#include "harmony/ChordLibrary.h"
#include "harmony/HarmonyParams.h"
#include "harmony/ScaleLibrary.h"
#include "plugin/TessaryProcessor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
struct Expected
{
    const char* id;
    const char* name;
    float defaultValue;
    const char* defaultText;
};

// Host order, right after sound rows 0-48.
const Expected layoutOrder[] = {
    { "playMode", "Play mode", 0, "Single notes" },
    { "tonic", "Tonic", 2, "D" },
    { "scale", "Scale", 1, "Natural Minor / Aeolian" },
    { "chordShape", "Chord formula", 0, "Major triad" },
    { "chordTones", "Chord tones", 2, "3 tones" },
    { "chordVoicing", "Voicing", 0, "Close" },
    { "chordInversion", "Inversion", 0, "Root position" },
    { "outsideScale", "Outside scale", 2, "Nearest" },
    { "keyboardKeys", "Keyboard size", 2, "49 keys" },
    { "keyboardOctave", "Keyboard octave", 2, "Centre" },
    { "chordGap2", "Gap before tone 2", 0, nullptr },
    { "chordGap3", "Gap before tone 3", 0, nullptr },
    { "chordGap4", "Gap before tone 4", 0, nullptr },
    { "chordGap5", "Gap before tone 5", 0, nullptr },
    { "chordGap6", "Gap before tone 6", 0, nullptr },
    { "chordGap7", "Gap before tone 7", 0, nullptr },
    { "chordGap8", "Gap before tone 8", 0, nullptr },
    { "padDegree1", "Pad 1 degree", 0, "Degree 1" },   { "padShape1", "Pad 1 chord", 0, "From scale" },
    { "padDegree2", "Pad 2 degree", 5, "Degree 6" },   { "padShape2", "Pad 2 chord", 0, "From scale" },
    { "padDegree3", "Pad 3 degree", 3, "Degree 4" },   { "padShape3", "Pad 3 chord", 0, "From scale" },
    { "padDegree4", "Pad 4 degree", 4, "Degree 5" },   { "padShape4", "Pad 4 chord", 0, "From scale" },
    { "padDegree5", "Pad 5 degree", 0, "Degree 1" },   { "padShape5", "Pad 5 chord", 0, "From scale" },
    { "padDegree6", "Pad 6 degree", 2, "Degree 3" },   { "padShape6", "Pad 6 chord", 0, "From scale" },
    { "padDegree7", "Pad 7 degree", 3, "Degree 4" },   { "padShape7", "Pad 7 chord", 0, "From scale" },
    { "padDegree8", "Pad 8 degree", 4, "Degree 5" },   { "padShape8", "Pad 8 chord", 0, "From scale" },
};

juce::RangedAudioParameter* parameter (TessaryProcessor& p, const char* id)
{
    return p.getParameters().getParameter (id);
}

// Records what the host would see of parameter changes.
struct GestureLog : juce::AudioProcessorListener
{
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override { events.push_back ('v' + std::to_string (index)); }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override { events.push_back ('b' + std::to_string (index)); }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override { events.push_back ('e' + std::to_string (index)); }

    std::vector<std::string> events;
};
} // namespace

TEST (HarmonyParameters, FreshInstanceListsThemAfterTheSoundRowsWithTheirDefaults)
{
    TessaryProcessor p;
    const auto& all = p.getParameters().processor.getParameters();
    ASSERT_GE (all.size(), 49 + 33 + 2);

    for (int i = 0; i < 33; ++i)
    {
        const Expected& e = layoutOrder[i];
        SCOPED_TRACE (e.id);
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (all[49 + i]);
        ASSERT_NE (ranged, nullptr);
        EXPECT_EQ (ranged->getParameterID(), e.id);
        EXPECT_EQ (ranged->getName (64), e.name);
        EXPECT_EQ (ranged->getVersionHint(), 2);
        EXPECT_EQ (p.getParameters().getRawParameterValue (e.id)->load(), e.defaultValue);
        if (e.defaultText != nullptr)
            EXPECT_EQ (ranged->getCurrentValueAsText(), juce::String::fromUTF8 (e.defaultText));
        else
            EXPECT_EQ (ranged->getLabel(), "s");
    }
}

TEST (HarmonyParameters, BindingReadsTheRawValuesInItsOwnOrder)
{
    TessaryProcessor p;
    const HarmonyParams& h = p.getHarmonyParams();
    for (int i = 0; i < HarmonyParams::numValues; ++i)
        EXPECT_EQ (h.values[i], p.getParameters().getRawParameterValue (HarmonyParams::idAt (i))) << i;
    EXPECT_EQ (HarmonyParams::idAt (0), "chordGap2");
    EXPECT_EQ (HarmonyParams::idAt (7), "playMode");
    EXPECT_EQ (HarmonyParams::idAt (17), "padDegree1");
    EXPECT_EQ (HarmonyParams::idAt (32), "padShape8");

    EXPECT_EQ (h.choice (HarmonyChoice::tonic), 2);
    EXPECT_EQ (h.choice (HarmonyChoice::scale), 1);
    const int degrees[8] = { 0, 5, 3, 4, 0, 2, 3, 4 };
    for (int pad = 0; pad < 8; ++pad)
    {
        EXPECT_EQ (h.padDegree (pad), degrees[pad]);
        EXPECT_EQ (h.padShape (pad), 0);
    }

    // Readers truncate and never leave the choices, whatever the raw value holds.
    h.values[HarmonyParams::firstChoice + HarmonyChoice::chordTones]->store (3.9f);
    EXPECT_EQ (h.choice (HarmonyChoice::chordTones), 3);
    h.values[HarmonyParams::firstPadShape]->store (1.0e9f);
    EXPECT_EQ (h.padShape (0), 77);
    h.values[HarmonyParams::firstGap]->store (std::nanf (""));
    EXPECT_EQ (h.gap (0), 0.0);
}

TEST (HarmonyParameters, ChoiceLists)
{
    const struct { int list; int size; const char* first; const char* last; } lists[] = {
        { 0, 5, "Single notes", "Pad bank" },     { 1, 12, "C", "B" },
        { 2, 52, "Major / Ionian", nullptr },     { 3, 77, "Major triad", nullptr },
        { 4, 7, "Auto", "7 tones" },              { 5, 6, "Close", "Open + colour" },
        { 6, 4, "Root position", "Third" },       { 7, 5, "As played", "Down" },
        { 8, 8, "25 keys", "128 keys" },          { 9, 5, "-2 oct", "+2 oct" },
    };
    for (const auto& l : lists)
    {
        const juce::StringArray choices = harmonyChoices (l.list);
        SCOPED_TRACE (l.list);
        ASSERT_EQ (choices.size(), l.size);
        EXPECT_EQ (choices[0], juce::String::fromUTF8 (l.first));
        if (l.last != nullptr)
        {
            EXPECT_EQ (choices[l.size - 1], juce::String::fromUTF8 (l.last));
        }
        EXPECT_EQ (harmonyChoiceCount (l.list), l.size);
    }
    EXPECT_EQ (harmonyChoices (1)[10], "Bb");
    EXPECT_EQ (harmonyChoices (8)[5], "76 keys");
    EXPECT_EQ (harmonyChoices (2)[51], juce::String::fromUTF8 (scaleLibrary()[51].name.c_str()));
    EXPECT_EQ (harmonyChoices (3)[76], juce::String::fromUTF8 (chordLibrary()[76].name.c_str()));
    EXPECT_TRUE (harmonyChoices (-1).isEmpty());
    EXPECT_TRUE (harmonyChoices (10).isEmpty());
}

TEST (HarmonyParameters, GapTravelPutsTwoSecondsAtTheMiddleAndPadShapesAreFormulaPlusOne)
{
    TessaryProcessor p;
    auto* gap = parameter (p, "chordGap5");
    EXPECT_NEAR (gap->convertFrom0to1 (0.5f), 2.0f, 0.0005f);
    EXPECT_FLOAT_EQ (gap->convertFrom0to1 (1.0f), 30.0f);
    EXPECT_FLOAT_EQ (gap->convertFrom0to1 (0.0f), 0.0f);
    EXPECT_FLOAT_EQ (gap->getNormalisableRange().interval, 0.001f);

    auto* shape = parameter (p, "padShape3");
    shape->setValueNotifyingHost (shape->convertTo0to1 (10.0f));
    EXPECT_EQ (shape->getCurrentValueAsText(), "Major seventh");
    EXPECT_EQ (chordLibrary()[9].name, "Major seventh");
}

TEST (HarmonyParameters, SettersChangeValuesInsideOneGesture)
{
    TessaryProcessor p;
    auto& tree = p.getParameters();
    GestureLog log;
    p.addListener (&log);
    auto triple = [&] (const char* id) {
        const std::string index = std::to_string (parameter (p, id)->getParameterIndex());
        return std::vector<std::string> { 'b' + index, 'v' + index, 'e' + index };
    };

    EXPECT_TRUE (setHarmonyChoice (tree, HarmonyChoice::tonic, 5));
    EXPECT_EQ (log.events, triple ("tonic"));
    EXPECT_EQ (p.getHarmonyParams().choice (HarmonyChoice::tonic), 5);

    log.events.clear();
    EXPECT_TRUE (setPadParameter (tree, PadParameter::shape, 2, 10));
    EXPECT_EQ (log.events, triple ("padShape3"));
    EXPECT_EQ (p.getHarmonyParams().padShape (2), 10);

    log.events.clear();
    EXPECT_TRUE (setParameterById (tree, "chordGap4", 1.5f));
    EXPECT_EQ (log.events, triple ("chordGap4"));
    EXPECT_FLOAT_EQ (tree.getRawParameterValue ("chordGap4")->load(), 1.5f);

    log.events.clear();
    EXPECT_FALSE (setHarmonyChoice (tree, 10, 0));
    EXPECT_FALSE (setHarmonyChoice (tree, HarmonyChoice::tonic, 12));
    EXPECT_FALSE (setHarmonyChoice (tree, HarmonyChoice::scale, -1));
    EXPECT_FALSE (setPadParameter (tree, PadParameter::degree, 8, 0));
    EXPECT_FALSE (setPadParameter (tree, PadParameter::degree, 0, 12));
    EXPECT_FALSE (setPadParameter (tree, PadParameter::shape, 0, 78));
    EXPECT_FALSE (setParameterById (tree, "noSuchParameter", 0.0f));
    EXPECT_FALSE (setParameterById (tree, "chordGap4", 31.0f));
    EXPECT_FALSE (setParameterById (tree, "chordGap4", -0.5f));
    EXPECT_FALSE (setParameterById (tree, "chordGap4", std::nanf ("")));
    EXPECT_TRUE (log.events.empty()) << "a refused change makes no gesture";
    EXPECT_EQ (p.getHarmonyParams().choice (HarmonyChoice::tonic), 5);
    EXPECT_EQ (p.getHarmonyParams().padDegree (0), 0);
    EXPECT_FLOAT_EQ (tree.getRawParameterValue ("chordGap4")->load(), 1.5f);
    p.removeListener (&log);
}

TEST (HarmonyParameters, PadParameterIds)
{
    EXPECT_EQ (padParameterId (PadParameter::degree, 0), "padDegree1");
    EXPECT_EQ (padParameterId (PadParameter::shape, 7), "padShape8");
    EXPECT_TRUE (padParameterId (PadParameter::shape, 8).isEmpty());
    EXPECT_TRUE (padParameterId (PadParameter::degree, -1).isEmpty());
}
