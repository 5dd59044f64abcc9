#include "plugin/SoundParameterTable.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace
{
juce::File bundle()
{
    // .../Tessary.vst3/Contents/<arch>/Tessary.so
    return juce::File (TESSARY_VST3_BINARY).getParentDirectory().getParentDirectory().getParentDirectory();
}

struct HostedPlugin : testing::Test
{
    static void SetUpTestSuite()
    {
        juce::OwnedArray<juce::PluginDescription> found;
        format().findAllTypesForFile (found, bundle().getFullPathName());
        ASSERT_EQ (found.size(), 1) << bundle().getFullPathName();
        description() = *found[0];
    }

    static juce::VST3PluginFormat& format()
    {
        static juce::VST3PluginFormat f;
        return f;
    }

    static juce::PluginDescription& description()
    {
        static juce::PluginDescription d;
        return d;
    }

    void SetUp() override
    {
        juce::String error;
        instance = format().createInstanceFromDescription (description(), 48000.0, 512, error);
        ASSERT_NE (instance, nullptr) << error;
    }

    // The plug-in's own parameters, without the MIDI-controller ones the VST3 wrapper adds.
    juce::Array<juce::AudioProcessorParameter*> ownParameters() const
    {
        juce::Array<juce::AudioProcessorParameter*> result;
        for (auto* p : instance->getParameters())
        {
            const auto name = p->getName (128);
            if (! name.startsWith ("MIDI CC ") && name != "Bypass")
                result.add (p);
        }
        return result;
    }

    std::unique_ptr<juce::AudioPluginInstance> instance;
};
} // namespace

TEST_F (HostedPlugin, DescribesItselfAsATalvekInstrument)
{
    const auto& d = description();
    EXPECT_EQ (d.name, "Tessary");
    EXPECT_EQ (d.manufacturerName, "Talvek Audio");
    EXPECT_EQ (d.category, "Instrument|Synth");
    EXPECT_TRUE (d.isInstrument);
    EXPECT_EQ (d.numInputChannels, 0);
    EXPECT_EQ (d.numOutputChannels, 2);
    EXPECT_EQ (instance->getName(), "Tessary");
    EXPECT_TRUE (instance->acceptsMidi());
    EXPECT_FALSE (instance->producesMidi());
}

TEST_F (HostedPlugin, AcceptsStereoOrMonoOutputOnly)
{
    juce::AudioProcessor::BusesLayout layout;
    layout.outputBuses.add (juce::AudioChannelSet::stereo());
    EXPECT_TRUE (instance->checkBusesLayoutSupported (layout));
    layout.outputBuses.getReference (0) = juce::AudioChannelSet::mono();
    EXPECT_TRUE (instance->checkBusesLayoutSupported (layout));
    layout.outputBuses.getReference (0) = juce::AudioChannelSet::quadraphonic();
    EXPECT_FALSE (instance->checkBusesLayoutSupported (layout));
    layout.outputBuses.getReference (0) = juce::AudioChannelSet::stereo();
    layout.inputBuses.add (juce::AudioChannelSet::stereo());
    EXPECT_FALSE (instance->checkBusesLayoutSupported (layout));
}

TEST_F (HostedPlugin, OneProgramCalledSession)
{
    EXPECT_LE (instance->getNumPrograms(), 1);
    if (instance->getNumPrograms() == 1)
        EXPECT_EQ (instance->getProgramName (0), "Session");
}

TEST_F (HostedPlugin, ListsSoundParametersInHostOrderWithDefaultsAndRanges)
{
    const auto params = ownParameters();
    ASSERT_GE (params.size(), SoundParam::count + 1);

    auto check = [] (juce::AudioProcessorParameter* p, int row) {
        const SoundParameterRow& r = soundParameterTable[row];
        SCOPED_TRACE (r.id);
        EXPECT_EQ (p->getName (128), juce::String (r.name));
        EXPECT_EQ (p->getLabel(), juce::String::fromUTF8 (r.unit));
        const juce::NormalisableRange<float> range (r.minimum, r.maximum, r.step, r.skew);
        EXPECT_NEAR (p->getDefaultValue(), range.convertTo0to1 (r.defaultValue), 1e-5);
        EXPECT_NEAR (p->getText (0.0f, 64).getFloatValue(), r.minimum, r.step);
        EXPECT_NEAR (p->getText (1.0f, 64).getFloatValue(), r.maximum, r.step);
    };

    for (int row = 0; row < SoundParam::orbitDepth; ++row)
        check (params[row], row);

    // The harmony and sequencer groups sit between the sound rows and these two.
    auto* echoSync = params[params.size() - 2];
    EXPECT_EQ (echoSync->getName (128), "Echo clock division");
    EXPECT_EQ (echoSync->getNumSteps(), 18);
    EXPECT_EQ (echoSync->getText (0.0f, 64), "Free");
    EXPECT_EQ (echoSync->getText (1.0f, 64), "1/1");
    EXPECT_EQ (echoSync->getDefaultValue(), 0.0f);
    check (params[params.size() - 1], SoundParam::orbitDepth);
}

TEST_F (HostedPlugin, RendersANoteWithinTheLimiterCeiling)
{
    instance->prepareToPlay (48000.0, 512);
    juce::AudioBuffer<float> buffer (2, 512);
    float peak = 0.0f;
    for (int b = 0; b < 40; ++b)
    {
        juce::MidiBuffer midi;
        if (b == 0)
        {
            midi.addEvent (juce::MidiMessage::noteOn (1, 48, (juce::uint8) 127), 0);
            midi.addEvent (juce::MidiMessage::noteOn (1, 55, (juce::uint8) 127), 0);
            midi.addEvent (juce::MidiMessage::noteOn (1, 64, (juce::uint8) 127), 0);
        }
        buffer.clear();
        instance->processBlock (buffer, midi);
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < 512; ++i)
            {
                const float s = buffer.getSample (c, i);
                ASSERT_TRUE (std::isfinite (s));
                ASSERT_LE (std::abs (s), 0.98f);
                peak = std::max (peak, std::abs (s));
            }
    }
    EXPECT_GT (peak, 0.01f);
    instance->releaseResources();
}
