#include "host/HostedPlugin.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>
#include <memory>
#include <vector>

namespace
{
struct HostedSequencer : testing::Test
{
    void SetUp() override
    {
        juce::String error;
        instance = HostedPlugin::create (error);
        ASSERT_NE (instance, nullptr) << error;
    }

    // Parameters are reached the way a host reaches them: by their names.
    void set (const juce::String& name, float normalised)
    {
        for (auto* p : instance->getParameters())
            if (p->getName (128) == name)
            {
                p->setValueNotifyingHost (normalised);
                return;
            }
        FAIL() << "no parameter " << name;
    }

    std::unique_ptr<juce::AudioPluginInstance> instance;
};

// Where sound starts after at least minimumGap silent samples (or at the very start).
std::vector<int> onsets (const std::vector<float>& level, int minimumGap)
{
    constexpr float silent = 1.0e-6f;
    std::vector<int> found;
    int quiet = minimumGap;
    for (int i = 0; i < (int) level.size(); ++i)
    {
        if (level[(size_t) i] < silent)
        {
            ++quiet;
            continue;
        }
        if (quiet >= minimumGap)
            found.push_back (i);
        quiet = 0;
    }
    return found;
}

TEST_F (HostedSequencer, InternalClockPlaysThePatternFromSampleZero)
{
    // Dry and short, so that every hit of the default pattern starts out of silence.
    for (const char* name : { "Echo send", "Diffuse send", "Reverb mix", "Chorus mix", "Flanger mix", "Attack", "Release" })
        set (name, 0.0f);
    set ("Sequence clock", 0.5f); // "Internal"
    instance->prepareToPlay (48000.0, 512);

    juce::AudioBuffer<float> buffer (2, 512);
    std::vector<float> level;
    for (int b = 0; b < 250; ++b)
    {
        juce::MidiBuffer midi;
        buffer.clear();
        instance->processBlock (buffer, midi);
        for (int i = 0; i < 512; ++i)
        {
            ASSERT_TRUE (std::isfinite (buffer.getSample (0, i)));
            level.push_back (std::abs (buffer.getSample (0, i)) + std::abs (buffer.getSample (1, i)));
        }
    }
    instance->releaseResources();

    EXPECT_GT (level[0], 0.0f) << "the first block sounds from its first sample";

    // Pattern 0 at 96 BPM, 1/16 with swing 4: steps of 7500 samples, odd steps 300 late.
    // It plays steps 1, 3, 5, 8, 9, 11, 13 and 15, then starts again.
    const int expected[] = { 0, 15000, 30000, 52800, 60000, 75000, 90000, 105000, 120000 };
    const auto found = onsets (level, 1000);
    ASSERT_EQ (found.size(), std::size (expected)) << ::testing::PrintToString (found);
    for (size_t i = 0; i < found.size(); ++i)
    {
        EXPECT_GE (found[i], expected[i]) << "hit " << i;
        EXPECT_LE (found[i], expected[i] + 8) << "hit " << i;
    }
}
} // namespace
