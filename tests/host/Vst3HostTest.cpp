#include "host/HostState.h"
#include "host/HostedPlugin.h"
#include "plugin/SoundParameterTable.h"
#include "support/LockCounter.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace
{
struct HostedPluginTest : testing::Test
{
    static void SetUpTestSuite() { ASSERT_TRUE (HostedPlugin::describe (description())) << HostedPlugin::bundle().getFullPathName(); }

    static juce::PluginDescription& description()
    {
        static juce::PluginDescription d;
        return d;
    }

    void SetUp() override
    {
        juce::String error;
        instance = HostedPlugin::create (error);
        ASSERT_NE (instance, nullptr) << error;
    }

    juce::Array<juce::AudioProcessorParameter*> ownParameters() const { return HostedPlugin::ownParameters (*instance); }

    std::unique_ptr<juce::AudioPluginInstance> instance;
};
} // namespace

TEST_F (HostedPluginTest, DescribesItselfAsATalvekInstrument)
{
    const auto& d = description();
    EXPECT_EQ (d.name, "Tessary");
    EXPECT_EQ (d.manufacturerName, "Talvek Audio");
    EXPECT_EQ (d.category, "Instrument|Synth");
    EXPECT_EQ (d.version, TESSARY_VERSION);
    EXPECT_TRUE (d.isInstrument);
    EXPECT_EQ (d.numInputChannels, 0);
    EXPECT_EQ (d.numOutputChannels, 2);
    EXPECT_EQ (instance->getName(), "Tessary");
    EXPECT_TRUE (instance->acceptsMidi());
    EXPECT_FALSE (instance->producesMidi());
}

TEST_F (HostedPluginTest, AcceptsStereoOrMonoOutputOnly)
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

TEST_F (HostedPluginTest, OneProgramCalledSession)
{
    EXPECT_LE (instance->getNumPrograms(), 1);
    if (instance->getNumPrograms() == 1)
        EXPECT_EQ (instance->getProgramName (0), "Session");
}

TEST_F (HostedPluginTest, ListsSoundParametersInHostOrderWithDefaultsAndRanges)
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

    // The harmony and sequencer groups sit between the sound rows and these two; the step
    // chances came later and follow them, so no earlier index moved.
    ASSERT_EQ (params.size(), 282);
    for (int i = 0; i < 32; ++i)
        EXPECT_EQ (params[250 + i]->getName (128), "Step " + juce::String (i + 1) + " chance");
    auto* echoSync = params[248];
    EXPECT_EQ (echoSync->getName (128), "Echo clock division");
    EXPECT_EQ (echoSync->getNumSteps(), 18);
    EXPECT_EQ (echoSync->getText (0.0f, 64), "Free");
    EXPECT_EQ (echoSync->getText (1.0f, 64), "1/1");
    EXPECT_EQ (echoSync->getDefaultValue(), 0.0f);
    check (params[249], SoundParam::orbitDepth);
}

TEST_F (HostedPluginTest, RendersANoteWithinTheLimiterCeiling)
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

// A host's audio thread must not wait on the plug-in: of the locks the plug-in's own binary takes
// in a process call, only JUCE's wrapper's one callback lock is left, idle or playing.
TEST_F (HostedPluginTest, TakesAtMostTheWrappersOneLockPerBlock)
{
    if (! LockCounter::available())
        GTEST_SKIP() << "lock counting is off in this build";
    const auto module = HostedPlugin::loadedModule();
    ASSERT_NE (module.begin, nullptr);
    instance->prepareToPlay (48000.0, 512);
    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    midi.ensureSize (1024);

    LockCounter::countCallersIn (module.begin, module.end);
    int64_t most = 0, total = 0;
    const int blocks = 200;
    for (int b = 0; b < blocks; ++b)
    {
        midi.clear();
        if (b >= 100 && b % 4 == 0) // the second half plays
            midi.addEvent (juce::MidiMessage::noteOn (1, 48 + b % 24, (juce::uint8) 100), b % 512);
        if (b >= 100 && b % 4 == 2)
            midi.addEvent (juce::MidiMessage::noteOff (1, 48 + (b - 2) % 24), 0);
        LockCounter counter;
        instance->processBlock (buffer, midi);
        most = std::max (most, counter.count());
        total += counter.count();
    }
    LockCounter::countCallersIn (nullptr, nullptr);
    instance->releaseResources();

    EXPECT_LE (most, 1);
    EXPECT_GE (total, 1) << "the counter saw the wrapper's lock, so it sees the module's calls";
}

// A binding saved in the session: the bound controller moves the hosted parameter once the
// plug-in's message thread has run, as a change the host hears.
TEST_F (HostedPluginTest, BoundControllerMovesTheHostedParameter)
{
    juce::MemoryBlock saved;
    instance->getStateInformation (saved);
    HostState::Vst3 state;
    ASSERT_TRUE (state.read (saved));
    auto tree = state.own();
    tree.setProperty ("midiBindings", "20:cutoff", nullptr);
    state.replaceOwn (tree);
    const auto edited = state.write();
    instance->setStateInformation (edited.getData(), (int) edited.getSize());

    auto* cutoff = ownParameters()[SoundParam::cutoff];
    ASSERT_EQ (cutoff->getName (128), juce::String (soundParameterTable[SoundParam::cutoff].name));
    instance->prepareToPlay (48000.0, 512);
    juce::AudioBuffer<float> buffer (2, 512);
    for (int value : { 127, 0 })
    {
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::controllerEvent (4, 20, value), 10);
        instance->processBlock (buffer, midi);
        const float expected = (float) value / 127.0f;
        EXPECT_TRUE (MessagePump::until ([&] {
            juce::MidiBuffer none;
            instance->processBlock (buffer, none); // the wrapper hands the host's view on per block
            return std::abs (cutoff->getValue() - expected) < 1e-4f;
        })) << value << ": " << cutoff->getValue();
    }
    instance->releaseResources();
}
