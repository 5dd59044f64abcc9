#include "host/HostedPlugin.h"
#include "plugin/SoundParameterTable.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace
{
// The built plug-in as a host sees it.
struct HostedHarmony : testing::Test
{
    void SetUp() override
    {
        juce::String error;
        instance = HostedPlugin::create (error);
        ASSERT_NE (instance, nullptr) << error;
        own = HostedPlugin::ownParameters (*instance);
    }

    std::unique_ptr<juce::AudioPluginInstance> instance;
    juce::Array<juce::AudioProcessorParameter*> own;
};

constexpr int firstHarmony = SoundParam::orbitDepth; // right after sound rows 0-48

struct Listed
{
    const char* name;
    int steps;               // choices, or 0 for a gap in seconds
    const char* defaultText; // choice text of the default
};

const Listed harmony[] = {
    { "Play mode", 5, "Single notes" },        { "Tonic", 12, "D" },
    { "Scale", 52, "Natural Minor / Aeolian" }, { "Chord formula", 77, "Major triad" },
    { "Chord tones", 7, "3 tones" },           { "Voicing", 6, "Close" },
    { "Inversion", 4, "Root position" },       { "Outside scale", 5, "Nearest" },
    { "Keyboard size", 8, "49 keys" },         { "Keyboard octave", 5, "Centre" },
    { "Gap before tone 2", 0, nullptr },       { "Gap before tone 3", 0, nullptr },
    { "Gap before tone 4", 0, nullptr },       { "Gap before tone 5", 0, nullptr },
    { "Gap before tone 6", 0, nullptr },       { "Gap before tone 7", 0, nullptr },
    { "Gap before tone 8", 0, nullptr },
    { "Pad 1 degree", 12, "Degree 1" }, { "Pad 1 chord", 78, "From scale" },
    { "Pad 2 degree", 12, "Degree 6" }, { "Pad 2 chord", 78, "From scale" },
    { "Pad 3 degree", 12, "Degree 4" }, { "Pad 3 chord", 78, "From scale" },
    { "Pad 4 degree", 12, "Degree 5" }, { "Pad 4 chord", 78, "From scale" },
    { "Pad 5 degree", 12, "Degree 1" }, { "Pad 5 chord", 78, "From scale" },
    { "Pad 6 degree", 12, "Degree 3" }, { "Pad 6 chord", 78, "From scale" },
    { "Pad 7 degree", 12, "Degree 4" }, { "Pad 7 chord", 78, "From scale" },
    { "Pad 8 degree", 12, "Degree 5" }, { "Pad 8 chord", 78, "From scale" },
};
} // namespace

TEST_F (HostedHarmony, ListsTheHarmonyParametersAfterTheSoundRowsWithNamesAndDefaults)
{
    ASSERT_GE (own.size(), firstHarmony + 33 + 2);
    for (int i = 0; i < 33; ++i)
    {
        const Listed& l = harmony[i];
        auto* p = own[firstHarmony + i];
        SCOPED_TRACE (l.name);
        EXPECT_EQ (p->getName (128), juce::String (l.name));
        if (l.steps > 0)
        {
            EXPECT_EQ (p->getNumSteps(), l.steps);
            EXPECT_EQ (p->getText (p->getDefaultValue(), 128), juce::String::fromUTF8 (l.defaultText));
        }
        else
        {
            EXPECT_EQ (p->getLabel(), "s");
            EXPECT_EQ (p->getDefaultValue(), 0.0f);
            EXPECT_NEAR (p->getText (0.5f, 64).getFloatValue(), 2.0f, 0.001f) << "2 s at the middle of the travel";
            EXPECT_NEAR (p->getText (1.0f, 64).getFloatValue(), 30.0f, 0.001f);
        }
    }
    EXPECT_EQ (own[firstHarmony - 1]->getName (128), juce::String (soundParameterTable[firstHarmony - 1].name));
}
