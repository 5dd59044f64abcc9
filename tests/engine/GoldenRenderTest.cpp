// Every sample the processor renders, compared with stored renders of the engine as it was
// before the vector and effect optimisations. Any change to an operation, its order or its
// rounding shows up here.
//
// Regenerating the hashes is a deliberate act: only when the sound is meant to change. Then run
// the suite, copy each "actual" hash from the failure messages into the table, and say in the
// commit message why the output changed.
#include "engine/VoiceKernels.h"
#include "plugin/SoundParameterTable.h"
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace
{
// Which module mixes a case sets; the rest keep the factory sound's own values.
enum Modules : unsigned
{
    asIs = 0,
    sat = 1u << 0,
    chorus = 1u << 1,
    flanger = 1u << 2,
    hall = 1u << 3,
    echo = 1u << 4,
    space = 1u << 5,
    every = sat | chorus | flanger | hall | echo | space,
    none = 1u << 6, // every mix at 0
    toggled = 1u << 7, // the chosen modules switch off and on again mid-render
};

struct GoldenCase
{
    const char* name;
    int sound;
    unsigned modules;
    double rate;
    int blockSize;
    int channels;
    double seconds;
    uint64_t hash;
};

// Events of one render, at times in seconds so that every rate plays the same music.
struct ScriptEvent
{
    double time;
    enum Kind { on, off, bend, cc, pressure } kind;
    int channel, a, b;
};

const ScriptEvent script[] = {
    { 0.0, ScriptEvent::on, 1, 48, 100 },
    { 0.0, ScriptEvent::on, 1, 55, 90 },
    { 0.0013, ScriptEvent::on, 1, 60, 110 },
    { 0.0021, ScriptEvent::on, 2, 64, 70 },
    { 0.05, ScriptEvent::bend, 1, 12000, 0 },
    { 0.08, ScriptEvent::cc, 1, 64, 127 },
    { 0.1, ScriptEvent::off, 1, 55, 0 },
    { 0.1, ScriptEvent::off, 1, 60, 0 },
    // Twenty-two more notes: two more than the pool holds, so the oldest are stolen.
    { 0.12, ScriptEvent::on, 1, 62, 100 }, { 0.1203, ScriptEvent::on, 1, 63, 96 }, { 0.121, ScriptEvent::on, 1, 65, 92 },
    { 0.1217, ScriptEvent::on, 1, 66, 88 }, { 0.123, ScriptEvent::on, 1, 67, 84 }, { 0.124, ScriptEvent::on, 1, 69, 80 },
    { 0.125, ScriptEvent::on, 2, 70, 76 }, { 0.126, ScriptEvent::on, 2, 71, 72 }, { 0.127, ScriptEvent::on, 2, 72, 68 },
    { 0.128, ScriptEvent::on, 2, 74, 64 }, { 0.129, ScriptEvent::on, 2, 75, 60 }, { 0.13, ScriptEvent::on, 1, 76, 100 },
    { 0.131, ScriptEvent::on, 1, 77, 104 }, { 0.132, ScriptEvent::on, 1, 79, 108 }, { 0.133, ScriptEvent::on, 1, 81, 112 },
    { 0.134, ScriptEvent::on, 1, 83, 116 }, { 0.135, ScriptEvent::on, 1, 36, 120 }, { 0.136, ScriptEvent::on, 1, 40, 124 },
    { 0.137, ScriptEvent::on, 1, 24, 127 }, { 0.138, ScriptEvent::on, 1, 96, 100 }, { 0.139, ScriptEvent::on, 1, 103, 90 },
    { 0.14, ScriptEvent::on, 1, 108, 80 },
    { 0.2, ScriptEvent::bend, 1, 3000, 0 },
    { 0.21, ScriptEvent::cc, 1, 1, 90 },
    { 0.22, ScriptEvent::pressure, 1, 70, 0 },
    { 0.23, ScriptEvent::cc, 2, 11, 60 },
    { 0.3, ScriptEvent::cc, 1, 64, 0 },
    { 0.33, ScriptEvent::off, 1, 62, 0 }, { 0.331, ScriptEvent::off, 1, 65, 0 }, { 0.332, ScriptEvent::off, 1, 67, 0 },
    { 0.333, ScriptEvent::off, 2, 70, 0 }, { 0.334, ScriptEvent::off, 2, 72, 0 }, { 0.335, ScriptEvent::off, 1, 76, 0 },
    { 0.336, ScriptEvent::off, 1, 79, 0 }, { 0.337, ScriptEvent::off, 1, 83, 0 },
    // New notes now take the quietest releasing voices.
    { 0.4, ScriptEvent::on, 1, 50, 100 }, { 0.401, ScriptEvent::on, 1, 57, 100 }, { 0.402, ScriptEvent::on, 1, 86, 100 },
    { 0.45, ScriptEvent::bend, 1, 8192, 0 },
    { 0.6, ScriptEvent::cc, 1, 123, 0 },
    { 0.6, ScriptEvent::cc, 2, 123, 0 },
    // After the tail has died away, when the render is long enough: one more note from idle.
    { 3.2, ScriptEvent::on, 1, 57, 100 },
    { 3.3, ScriptEvent::off, 1, 57, 0 },
};

const char* mixIds[] = { "satMix", "chorusMix", "flangerMix", "roomMix", "echo", "space" };

void setMixes (ProcessorHarness& h, unsigned modules, bool on)
{
    for (int m = 0; m < 6; ++m)
    {
        if ((modules & none) != 0)
            h.setParameter (mixIds[m], 0.0f);
        else if ((modules & (1u << m)) != 0)
            h.setParameter (mixIds[m], on ? 50.0f : 0.0f);
    }
}

void addEvent (juce::MidiBuffer& midi, const ScriptEvent& e, int offset)
{
    switch (e.kind)
    {
        case ScriptEvent::on: midi.addEvent (juce::MidiMessage::noteOn (e.channel, e.a, (juce::uint8) e.b), offset); break;
        case ScriptEvent::off: midi.addEvent (juce::MidiMessage::noteOff (e.channel, e.a), offset); break;
        case ScriptEvent::bend: midi.addEvent (juce::MidiMessage::pitchWheel (e.channel, e.a), offset); break;
        case ScriptEvent::cc: midi.addEvent (juce::MidiMessage::controllerEvent (e.channel, e.a, e.b), offset); break;
        case ScriptEvent::pressure: midi.addEvent (juce::MidiMessage::channelPressureChange (e.channel, e.a), offset); break;
    }
}

struct Rendered
{
    uint64_t hash = 14695981039346656037ull; // FNV-1a over the bits of every sample, channels interleaved
    float peak = 0.0f;
};

// The renders guard the engine, not the sound design: a factory record redesigned after its hash
// was taken is played here with the values it had then.
struct PinnedSound
{
    int index;
    float values[SoundParam::count];
    float trimDb;
};

const PinnedSound pinnedSounds[] = {
    { 80,
      { 0, 0, 0, 40, 10, 9000, 1.5f, 100, 0.012f, 0.2f, 60, 0, 0, 0, 0.001f, 40, 0, 375, 20, 80,
        14, 1.2f, 50, 10, -6, 10, 35, 45, 75, 0, 0.2f, 2, 90, 15, 8, 5000, 0, 0, 0.1f, 1.5f,
        0, 0.4f, 0, 20, 6, 10, 1, 300, 1, 0 },
      21.6041f },
    { 8,
      { 95, 40, 0, 35, 3, 220, 2, 0, 0.006f, 0.25f, 40, 4, 0, 0, 0.002f, 0, 0, 375, 20, 20,
        0, 1.5f, 70, 10, -6, 0, 45, 45, 75, 0, 0.2f, 2, 90, 20, 8, 900, 0, 0, 0.1f, 1.5f,
        0, 1.2f, 100, 30, 0, 0, 1, 10, 0.5f, 0 },
      1.8701f },
    { 16,
      { 55, 80, 10, 45, 6, 520, 2, 4, 0.002f, 0.09f, 30, 6, 0, 0, 0.002f, 8, 4, 250, 15, 50,
        4, 1.2f, 60, 10, -6, 0, 45, 45, 75, 0, 0.2f, 2, 90, 20, 8, 3000, 10, 0, 0.1f, 1.5f,
        0, 0.22f, 30, 55, 0, 15, 1, 12, 3, 0 },
      8.9810f },
    { 64,
      { 100, 18, 4, 10, 0, 300, 2, 10, 0.001f, 0.35f, 80, 0, 0, 0, 0.001f, 0, 0, 375, 20, 10,
        0, 1.5f, 70, 5, -6, 0, 45, 45, 75, 0, 0.2f, 2, 90, 30, 10, 2500, 15, 0, 0.1f, 1.5f,
        0, 0.4f, 0, 40, 24, 5, 1, 6, 3, 0 },
      7.6541f },
    { 72,
      { 75, 40, 20, 20, 3, 900, 2, 18, 0.001f, 0.3f, 60, 0, 0, 0, 0.001f, 15, 0, 300, 20, 70,
        10, 1.4f, 60, 8, -6, 12, 35, 50, 70, 0, 0.2f, 2, 90, 20, 8, 4000, 10, 0, 0.1f, 1.5f,
        0, 0.45f, 0, 40, 8, 20, 1.5f, 20, 2.5f, 0 },
      8.5418f },
};

void applySound (ProcessorHarness& h, int index)
{
    for (const auto& pinned : pinnedSounds)
        if (pinned.index == index)
        {
            for (int i = 0; i < SoundParam::count; ++i)
                if (i != SoundParam::master)
                    h.setParameter (soundParameterTable[i].id, pinned.values[i]);
            h.processor->setCurrentSound ("pinned", index, pinned.trimDb);
            return;
        }
    h.processor->applyFactorySound (index);
}

Rendered render (const GoldenCase& c)
{
    ProcessorHarness h (c.channels, c.rate, c.blockSize);
    applySound (h, c.sound);
    setMixes (h, c.modules, true);
    // Prepared again so the sound starts settled instead of gliding from the defaults.
    h.processor->prepareToPlay (c.rate, c.blockSize);

    const auto total = (int64_t) std::llround (c.seconds * c.rate);
    const auto toggleOff = (int64_t) std::llround (0.25 * c.rate), toggleOn = (int64_t) std::llround (0.5 * c.rate);
    Rendered r;
    size_t next = 0;
    for (int64_t start = 0; start < total; start += c.blockSize)
    {
        const int n = (int) std::min<int64_t> (c.blockSize, total - start);
        if ((c.modules & toggled) != 0 && start <= toggleOff && toggleOff < start + n)
            setMixes (h, c.modules, false);
        if ((c.modules & toggled) != 0 && start <= toggleOn && toggleOn < start + n)
            setMixes (h, c.modules, true);

        juce::MidiBuffer midi;
        for (; next < std::size (script); ++next)
        {
            const auto at = (int64_t) std::llround (script[next].time * c.rate);
            if (at >= start + n)
                break;
            addEvent (midi, script[next], (int) (at - start));
        }
        const auto& out = h.block (n, midi);
        for (int i = 0; i < n; ++i)
            for (int ch = 0; ch < out.getNumChannels(); ++ch)
            {
                const float v = out.getSample (ch, i);
                uint32_t bits;
                std::memcpy (&bits, &v, sizeof bits);
                r.hash = (r.hash ^ bits) * 1099511628211ull;
                r.peak = std::max (r.peak, std::abs (v));
            }
    }
    return r;
}

// Families from across the factory table, each module alone and together, every rate, block
// sizes from a single sample to more than the engine's sub-block loop holds, mono and stereo.
const GoldenCase goldenCases[] = {
    { "plucksAsIs48", 0, asIs, 48000.0, 256, 2, 0.9, 0xb5639f9e1dd569caull },
    { "plucksEvery48", 0, every, 48000.0, 256, 2, 0.9, 0x4b5bd27bdb8afe2ull },
    { "plucksNone44", 0, none, 44100.0, 37, 2, 0.9, 0x511721964cd0ea8bull },
    { "subEvery96", 8, every, 96000.0, 2048, 2, 0.9, 0x6929dd350eae2fdfull },
    { "bassAsIs44Mono", 16, asIs, 44100.0, 1, 1, 0.9, 0x5d2f0b22d1c49031ull },
    { "glassSat48Mono", 24, sat, 48000.0, 37, 1, 0.9, 0x319577f3287a13e1ull },
    { "malletsChorus44", 32, chorus, 44100.0, 37, 2, 0.9, 0xb389f40757855af7ull },
    { "leadsAsIs96", 40, asIs, 96000.0, 256, 2, 0.9, 0xc82f3b6ab9eea4a7ull },
    { "keysNone96", 48, none, 96000.0, 1, 2, 0.9, 0x8315be5db0168862ull },
    { "pulseSatChorus48", 56, sat | chorus, 48000.0, 1, 2, 0.9, 0xe94e89c7c6edf6b9ull },
    { "kicksEvery44Mono", 64, every, 44100.0, 2048, 1, 0.9, 0x9013171548372f8cull },
    { "tomsFlanger48Mono", 72, flanger, 48000.0, 256, 1, 0.9, 0xfd382c563c81ddf2ull },
    { "noiseSatFlanger96", 80, sat | flanger, 96000.0, 256, 2, 0.9, 0x4bb632508ad33d35ull },
    { "hatsChorusFlangerHall48", 88, chorus | flanger | hall, 48000.0, 2048, 2, 0.9, 0xa7ddbe3e4bc8f5b4ull },
    { "arpsEvery96", 96, every, 96000.0, 37, 2, 0.9, 0xa5b71a221aa1de10ull },
    { "arpsEchoSpace44", 100, echo | space, 44100.0, 256, 2, 0.9, 0xb9b55ebb523b35ceull },
    { "lastFamilyAsIsToIdle44", 130, asIs, 44100.0, 256, 2, 3.5, 0x892a0383bcd1cc03ull },
    { "plucksEveryToIdle48", 3, every, 48000.0, 2048, 2, 3.5, 0x67135f32e9bd2c48ull },
    { "keysEveryToggled48", 50, every | toggled, 48000.0, 37, 2, 0.9, 0x672229ff9a1ac17bull },
    { "leadsHallToggled96Mono", 44, hall | sat | toggled, 96000.0, 256, 1, 0.9, 0x8f7cb9d9e9c6df4aull },
};

struct GoldenParam
{
    VoiceKernels::Path path;
    const GoldenCase* golden;
};

std::vector<GoldenParam> goldenParams()
{
    std::vector<GoldenParam> params;
    for (auto path : { VoiceKernels::Path::portable, VoiceKernels::Path::sse2, VoiceKernels::Path::avx2 })
        for (const auto& c : goldenCases)
            params.push_back ({ path, &c });
    return params;
}

void PrintTo (const GoldenParam& p, std::ostream* os)
{
    *os << VoiceKernels::name (p.path) << " " << p.golden->name;
}

class GoldenRender : public ::testing::TestWithParam<GoldenParam>
{
};
} // namespace

TEST_P (GoldenRender, EverySampleMatchesTheStoredRender)
{
    const auto& param = GetParam();
    if (! VoiceKernels::isSupported (param.path))
        GTEST_SKIP() << VoiceKernels::name (param.path) << " is not available on this machine";

    VoiceKernels::forcePath (param.path);
    const Rendered r = render (*param.golden);
    VoiceKernels::forcePath (VoiceKernels::bestPath());

    EXPECT_GT (r.peak, 1.0e-3f) << "the render is silent, so the comparison would prove nothing";
    EXPECT_EQ (r.hash, param.golden->hash) << param.golden->name << " on " << VoiceKernels::name (param.path)
                                           << ": actual 0x" << std::hex << r.hash << "ull";
}

INSTANTIATE_TEST_SUITE_P (Cases, GoldenRender, ::testing::ValuesIn (goldenParams()),
                          [] (const ::testing::TestParamInfo<GoldenParam>& p) {
                              return std::string (VoiceKernels::name (p.param.path)) + "_" + p.param.golden->name;
                          });
