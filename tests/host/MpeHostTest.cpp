#include "host/HostedLv2.h"
#include "host/HostedPlugin.h"
#include "support/PitchEstimate.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <memory>
#include <vector>

// MPE through the built plug-ins: a lower zone set up by its configuration message, then one
// note alone on a member channel, bent by +12 semitones at the default 48-semitone range before
// its note-on. Each render is measured by its fundamental.
namespace
{
using Maker = std::function<std::unique_ptr<juce::AudioPluginInstance> (juce::String&)>;

double renderNote (juce::AudioPluginInstance& instance, int channel, int note, int bendValue)
{
    constexpr double rate = 48000.0;
    constexpr int block = 512;
    instance.setPlayConfigDetails (0, 2, rate, block);
    instance.prepareToPlay (rate, block);
    juce::AudioBuffer<float> buffer (2, block);
    std::vector<float> out;
    for (int b = 0; b < 27; ++b)
    {
        juce::MidiBuffer midi;
        // The configuration message in one block, as a controller sends it: a VST3 host hands the
        // three controllers over as parameter values, which arrive in controller order.
        if (b == 0)
        {
            midi.addEvent (juce::MidiMessage::controllerEvent (1, 101, 0), 0);
            midi.addEvent (juce::MidiMessage::controllerEvent (1, 100, 6), 0);
            midi.addEvent (juce::MidiMessage::controllerEvent (1, 6, 15), 0);
        }
        if (b == 3)
        {
            midi.addEvent (juce::MidiMessage::pitchWheel (channel, bendValue), 1);
            midi.addEvent (juce::MidiMessage::noteOn (channel, note, (juce::uint8) 100), 2);
        }
        buffer.clear();
        instance.processBlock (buffer, midi);
        if (b >= 11)
            out.insert (out.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + block);
    }
    instance.releaseResources();
    return estimatePitch (out.data(), (int) out.size(), rate);
}

void expectOctaveApart (const Maker& make)
{
    juce::String error;
    auto instance = make (error);
    ASSERT_NE (instance, nullptr) << error;
    const double bent = renderNote (*instance, 2, 60, 8192 + 2048);
    const double plain = renderNote (*instance, 3, 60, 8192);
    const double octave = renderNote (*instance, 3, 72, 8192);
    ASSERT_GT (plain, 0.0);
    EXPECT_NEAR (bent / plain, 2.0, 0.03);
    EXPECT_NEAR (bent / octave, 1.0, 0.015);
}
} // namespace

TEST (HostedMpe, Vst3MemberBendOfTwelveSemitonesSoundsAnOctaveUp)
{
    expectOctaveApart ([] (juce::String& error) { return HostedPlugin::create (error); });
}

TEST (HostedMpe, Lv2MemberBendOfTwelveSemitonesSoundsAnOctaveUp)
{
    expectOctaveApart ([] (juce::String& error) { return HostedLv2::create (error); });
}
