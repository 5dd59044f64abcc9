#include "host/HostState.h"
#include "host/HostedLv2.h"
#include "host/HostedPlugin.h"
#include "plugin/SoundParameterTable.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>
#include <cstring>
#include <map>
#include <memory>

// The LV2 build against the VST3 build, both loaded through JUCE's hosting: the same
// instrument, the same parameters, the same sound to the sample and the same saved state.
namespace
{
std::unique_ptr<juce::AudioPluginInstance> createLv2()
{
    juce::String error;
    auto instance = HostedLv2::create (error);
    EXPECT_NE (instance, nullptr) << error;
    return instance;
}

std::unique_ptr<juce::AudioPluginInstance> createVst3()
{
    juce::String error;
    auto instance = HostedPlugin::create (error);
    EXPECT_NE (instance, nullptr) << error;
    return instance;
}

std::map<juce::String, juce::AudioProcessorParameter*> byId (const juce::Array<juce::AudioProcessorParameter*>& params)
{
    std::map<juce::String, juce::AudioProcessorParameter*> result;
    for (auto* p : params)
        result[HostedLv2::parameterId (*p)] = p;
    return result;
}

// JUCE's LV2 host reads the description's labels as Latin-1; the file holds UTF-8.
juce::String asUtf8 (const juce::String& readAsLatin1)
{
    juce::MemoryOutputStream bytes;
    for (auto c : readAsLatin1)
        bytes.writeByte ((char) (juce::uint8) c);
    return juce::String::fromUTF8 ((const char*) bytes.getData(), (int) bytes.getDataSize());
}

// Both hosts read a plain value back from the parameter's text.
float plainAt (juce::AudioProcessorParameter& p, float normalised) { return p.getText (normalised, 64).getFloatValue(); }

// One render of a chord with events inside blocks (on at sample 100 of block 1, off at sample
// 300 halfway), then the release and the echo's tail. The saved state goes to the running
// instance: JUCE's LV2 host activates the plug-in when it makes it, its VST3 host only in
// prepareToPlay, so a state given before would be prepared into the VST3 but glided into by the
// LV2 (the trim and the parameters smooth towards new values).
std::vector<float> renderChord (juce::AudioPluginInstance& instance, double rate, int block, const juce::MemoryBlock& state)
{
    instance.setPlayConfigDetails (0, 2, rate, block);
    instance.prepareToPlay (rate, block);
    instance.setStateInformation (state.getData(), (int) state.getSize());
    std::vector<float> out;
    juce::AudioBuffer<float> buffer (2, block);
    const int notes[] = { 48, 55, 64, 71 };
    const int blocks = (int) (1.6 * rate) / block;
    for (int b = 0; b < blocks; ++b)
    {
        juce::MidiBuffer midi;
        for (int n : notes)
        {
            if (b == 1)
                midi.addEvent (juce::MidiMessage::noteOn (1, n, (juce::uint8) (90 + n % 30)), std::min (100, block - 1));
            if (b == blocks / 2)
                midi.addEvent (juce::MidiMessage::noteOff (1, n), std::min (300, block - 1));
        }
        buffer.clear();
        instance.processBlock (buffer, midi);
        for (int c = 0; c < 2; ++c)
            out.insert (out.end(), buffer.getReadPointer (c), buffer.getReadPointer (c) + block);
    }
    instance.releaseResources();
    return out;
}
} // namespace

TEST (HostedLv2, OneInstrumentWithTheVst3sParametersInTheSameOrder)
{
    juce::PluginDescription d;
    juce::String error;
    ASSERT_TRUE (HostedLv2::describe (d, error)) << error;
    EXPECT_EQ (d.name, "Tessary");
    EXPECT_EQ (d.manufacturerName, "Talvek Audio");
    EXPECT_EQ (d.fileOrIdentifier, HostedLv2::uri);
    EXPECT_TRUE (d.isInstrument) << d.category;
    EXPECT_EQ (d.numInputChannels, 0);
    EXPECT_EQ (d.numOutputChannels, 2);

    auto lv2 = createLv2();
    auto vst3 = createVst3();
    ASSERT_TRUE (lv2 != nullptr && vst3 != nullptr);
    EXPECT_EQ (lv2->getName(), "Tessary");
    EXPECT_TRUE (lv2->acceptsMidi());
    EXPECT_FALSE (lv2->producesMidi());
    EXPECT_TRUE (lv2->hasEditor());
    EXPECT_EQ (lv2->getTotalNumInputChannels(), 0);
    EXPECT_EQ (lv2->getTotalNumOutputChannels(), 2);

    const auto vstParams = HostedPlugin::ownParameters (*vst3);
    const auto lv2Params = HostedLv2::ownParameters (*lv2);
    const auto declared = HostedLv2::declaredParameterIds();
    ASSERT_GT (vstParams.size(), SoundParam::count);
    ASSERT_EQ (lv2Params.size(), vstParams.size());
    ASSERT_EQ (declared.size(), vstParams.size());

    // The sound rows lead, "orbitDepth" keeps its place and the step chances (added last) close the list.
    for (int row = 0; row < SoundParam::orbitDepth; ++row)
        EXPECT_EQ (declared[row], juce::String (soundParameterTable[row].id)) << row;
    ASSERT_EQ (declared.size(), 282);
    EXPECT_EQ (declared[249], "orbitDepth");
    for (int s = 0; s < 32; ++s)
        EXPECT_EQ (declared[250 + s], "step" + juce::String (s + 1) + "chance");

    const auto lv2ById = byId (lv2Params);
    ASSERT_EQ ((int) lv2ById.size(), lv2Params.size()) << "parameter IDs repeat";
    for (int i = 0; i < vstParams.size(); ++i)
    {
        auto& v = *vstParams[i];
        SCOPED_TRACE (declared[i] + " at " + juce::String (i));
        const auto found = lv2ById.find (declared[i]);
        ASSERT_NE (found, lv2ById.end());
        auto& l = *found->second;
        EXPECT_EQ (l.getName (128), v.getName (128));
        const auto choices = HostedLv2::declaredChoices (declared[i]);
        if (! choices.empty())
        {
            // A choice: the description lists the VST3's entries as scale points of the plain
            // values 0 ... n - 1, and the host's range and default are those plain values.
            const int steps = v.getNumSteps();
            ASSERT_EQ ((int) choices.size(), steps);
            juce::StringArray labels;
            for (int k = 0; k < steps; ++k)
            {
                labels.add (choices[(size_t) k].label);
                EXPECT_EQ (choices[(size_t) k].label, v.getText ((float) k / (float) (steps - 1), 64)) << k;
                EXPECT_EQ (choices[(size_t) k].value, (double) k) << k;
            }
            EXPECT_EQ (plainAt (l, 0.0f), 0.0f);
            EXPECT_EQ (plainAt (l, 1.0f), (float) (steps - 1));
            EXPECT_EQ (plainAt (l, l.getDefaultValue()), (float) labels.indexOf (v.getText (v.getDefaultValue(), 64)));
        }
        else if (l.isDiscrete())
        {
            // Whole numbers are offered as lists: the same entries, labels and default.
            const int steps = l.getNumSteps();
            ASSERT_EQ (steps, v.getNumSteps());
            for (int k = 0; k < steps; ++k)
                EXPECT_EQ (asUtf8 (l.getText ((float) k / (float) (steps - 1), 64)), v.getText ((float) k / (float) (steps - 1), 64)) << k;
            EXPECT_EQ (asUtf8 (l.getText (l.getDefaultValue(), 64)), v.getText (v.getDefaultValue(), 64));
        }
        else
        {
            const float low = plainAt (v, 0.0f), high = plainAt (v, 1.0f);
            const float tolerance = std::max (1.0e-3f * (high - low), 1.0e-4f);
            EXPECT_NEAR (plainAt (l, 0.0f), low, tolerance);
            EXPECT_NEAR (plainAt (l, 1.0f), high, tolerance);
            EXPECT_NEAR (plainAt (l, l.getDefaultValue()), plainAt (v, v.getDefaultValue()), tolerance);
        }
    }
}

TEST (HostedLv2, RendersAChordSampleForSampleAsTheVst3Does)
{
    struct Setting
    {
        double rate;
        int block;
    };
    for (const auto setting : { Setting { 48000.0, 512 }, Setting { 44100.0, 64 } })
    {
        SCOPED_TRACE (juce::String (setting.rate) + " Hz, block " + juce::String (setting.block));
        auto vst3 = createVst3();
        auto lv2 = createLv2();
        ASSERT_TRUE (lv2 != nullptr && vst3 != nullptr);

        // The same settings in both: a sound of our own, given to each as its saved state.
        juce::MemoryBlock saved;
        vst3->getStateInformation (saved);
        HostState::Vst3 vstState;
        ASSERT_TRUE (vstState.read (saved));
        auto tree = vstState.own();
        ASSERT_TRUE (tree.isValid());
        for (int row = 0; row < SoundParam::count; row += 3)
        {
            const auto& r = soundParameterTable[row];
            auto param = tree.getChildWithProperty ("id", juce::String (r.id));
            ASSERT_TRUE (param.isValid()) << r.id;
            const float fraction = 0.15f + 0.7f * (float) ((row * 37) % 50) / 50.0f;
            param.setProperty ("value", r.minimum + (r.maximum - r.minimum) * fraction, nullptr);
        }
        tree.setProperty ("trimDb", -2.5, nullptr);
        vstState.replaceOwn (tree);
        const auto vstBlob = vstState.write();

        juce::MemoryBlock lv2Saved;
        lv2->getStateInformation (lv2Saved);
        HostState::Lv2 lv2State;
        ASSERT_TRUE (lv2State.read (lv2Saved)) << lv2Saved.toString();
        lv2State.replaceOwn (tree);
        const auto lv2Blob = lv2State.write();

        const auto fromVst3 = renderChord (*vst3, setting.rate, setting.block, vstBlob);
        const auto fromLv2 = renderChord (*lv2, setting.rate, setting.block, lv2Blob);
        ASSERT_EQ (fromLv2.size(), fromVst3.size());

        float peak = 0.0f;
        size_t differing = 0, first = fromVst3.size();
        for (size_t i = 0; i < fromVst3.size(); ++i)
        {
            peak = std::max (peak, std::abs (fromVst3[i]));
            if (std::memcmp (&fromVst3[i], &fromLv2[i], sizeof (float)) != 0)
            {
                first = std::min (first, i);
                ++differing;
            }
        }
        EXPECT_GT (peak, 0.01f);
        EXPECT_EQ (differing, 0u) << "first difference at sample " << first % (size_t) setting.block
                                  << " of block " << first / (size_t) setting.block / 2;
    }
}

TEST (HostedLv2, SecondInstanceRestoresEveryParameterTheSoundAndTheWidth)
{
    auto first = createLv2();
    ASSERT_NE (first, nullptr);
    const auto params = HostedLv2::ownParameters (*first);
    for (int i = 0; i < params.size(); i += 7)
        params[i]->setValueNotifyingHost (0.2f + 0.6f * (float) ((i * 13) % 31) / 31.0f);
    // The host hands parameter changes to the plug-in with the next block.
    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    first->prepareToPlay (48000.0, 256);
    first->processBlock (buffer, midi);

    juce::MemoryBlock saved;
    first->getStateInformation (saved);
    HostState::Lv2 state;
    ASSERT_TRUE (state.read (saved)) << saved.toString();
    auto tree = state.own();
    HostState::editSession (tree);
    state.replaceOwn (tree);

    auto second = createLv2();
    ASSERT_NE (second, nullptr);
    const auto edited = state.write();
    second->setStateInformation (edited.getData(), (int) edited.getSize());
    second->prepareToPlay (48000.0, 256);
    second->processBlock (buffer, midi);

    juce::MemoryBlock again;
    second->getStateInformation (again);
    HostState::Lv2 restored;
    ASSERT_TRUE (restored.read (again));
    const auto back = restored.own();
    HostState::expectRestored (back, tree);
    // JUCE 7.0.5's LV2 host keeps the description's defaults as its view of patch parameters
    // after a restore (it never asks the plug-in for them), so what counts is the plug-in's own
    // state above: every parameter, the sound, the trim and the width came back.
}
