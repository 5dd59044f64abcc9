// tessary-bench: real-time factor (seconds of audio per second of thread CPU) of the real processor,
// driven through processBlock as a host drives it.
//
//   tessary-bench [seconds per cell] [passes] [portable|sse2|avx2|-] [only this scenario number, 48 kHz]
#include "engine/VoiceKernels.h"
#include "plugin/SoundParameterTable.h"
#include "plugin/TessaryProcessor.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace
{
double threadCpuSeconds()
{
    timespec ts {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &ts);
    return (double) ts.tv_sec + (double) ts.tv_nsec * 1e-9;
}

struct Scenario
{
    const char* name;
    int voices;
    bool factorySound0; // else the parameter table's defaults
    bool effectsAtHalf; // every effect mix at 50 %
};

void setParameter (TessaryProcessor& p, const char* id, float plain)
{
    auto* param = p.getParameters().getParameter (id);
    param->setValueNotifyingHost (param->convertTo0to1 (plain));
}

// CPU seconds per second of audio.
double measure (const Scenario& s, double rate, int blockSize, double audioSeconds)
{
    TessaryProcessor processor;
    if (s.factorySound0)
        processor.applyFactorySound (0);
    else
        for (const auto& row : soundParameterTable)
            setParameter (processor, row.id, row.defaultValue);
    if (s.effectsAtHalf)
        for (const char* id : { "satMix", "chorusMix", "flangerMix", "roomMix", "echo", "space" })
            setParameter (processor, id, 50.0f);
    processor.setRateAndBufferSizeDetails (rate, blockSize);
    processor.prepareToPlay (rate, blockSize);

    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    for (int v = 0; v < s.voices; ++v)
        midi.addEvent (juce::MidiMessage::noteOn (1, 36 + v * 2, (juce::uint8) 100), 0);

    // Warm up past the attack, then time held voices.
    for (int i = 0; i < 20; ++i)
        processor.processBlock (buffer, midi);

    const auto blocks = (int) (audioSeconds * rate / blockSize);
    const double start = threadCpuSeconds();
    for (int i = 0; i < blocks; ++i)
        processor.processBlock (buffer, midi);
    const double cpu = threadCpuSeconds() - start;
    if (processor.getActiveVoiceCount() != s.voices)
        std::fprintf (stderr, "warning: %d voices active, expected %d\n", processor.getActiveVoiceCount(), s.voices);
    return cpu / (blocks * (double) blockSize / rate);
}
} // namespace

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;
    const auto argument = [&] (int i) { return juce::String (argc > i ? argv[i] : ""); };
    const bool secondsOk = argc <= 1 || (argument (1).containsOnly ("0123456789.") && argument (1).getDoubleValue() > 0.0);
    const bool passesOk = argc <= 2 || (argument (2).containsOnly ("0123456789") && argument (2).getIntValue() > 0);
    if (! secondsOk || ! passesOk)
    {
        std::fprintf (stderr, "usage: tessary-bench [seconds > 0] [passes >= 1] [portable|sse2|avx2|-] [scenario]\n");
        return 2;
    }
    const double seconds = argc > 1 ? argument (1).getDoubleValue() : 3.0;
    const int passes = argc > 2 ? argument (2).getIntValue() : 5;
    if (argc > 3 && std::strcmp (argv[3], "-") != 0)
    {
        bool known = false;
        for (auto p : { VoiceKernels::Path::portable, VoiceKernels::Path::sse2, VoiceKernels::Path::avx2 })
            if (std::strcmp (argv[3], VoiceKernels::name (p)) == 0)
                known = VoiceKernels::forcePath (p);
        if (! known)
        {
            std::fprintf (stderr, "voice path \"%s\" is unknown or not supported here\n", argv[3]);
            return 1;
        }
    }

    const int blockSize = 256;
    const Scenario scenarios[] = { { "1 voice, defaults", 1, false, false },
                                   { "8 voices, defaults", 8, false, false },
                                   { "24 voices, defaults", 24, false, false },
                                   { "24 voices, every module on", 24, false, true },
                                   { "8 voices, sound 0", 8, true, false },
                                   { "24 voices, sound 0", 24, true, false },
                                   { "24 voices, sound 0, mixes 50%", 24, true, true },
                                   { "idle, sound 0", 0, true, false } };
    constexpr int numScenarios = (int) std::size (scenarios);
    const double rates[] = { 44100.0, 48000.0, 96000.0 };
    constexpr int idle = numScenarios - 1, sounding = numScenarios - 3;

    if (argc > 4)
    {
        // One cell, for profilers.
        const int s = std::atoi (argv[4]);
        if (s < 0 || s >= numScenarios)
            return 1;
        double cost = 1.0e9;
        for (int pass = 0; pass < passes; ++pass)
            cost = std::min (cost, measure (scenarios[s], 48000.0, blockSize, seconds));
        std::printf ("%s, 48 kHz, %s: %.1fx\n", scenarios[s].name, VoiceKernels::name (VoiceKernels::current()), 1.0 / cost);
        return 0;
    }

    // Whole passes over the table, best per cell: load from elsewhere on the machine comes and
    // goes over seconds, and it only ever makes a run slower.
    double best[numScenarios][3];
    for (auto& row : best)
        std::fill (std::begin (row), std::end (row), 1.0e9);
    for (int pass = 0; pass < passes; ++pass)
        for (int s = 0; s < numScenarios; ++s)
            for (int r = 0; r < 3; ++r)
                best[s][r] = std::min (best[s][r], measure (scenarios[s], rates[r], blockSize, seconds));

    std::printf ("Voice path: %s\n", VoiceKernels::name (VoiceKernels::current()));
    std::printf ("Real-time factor, one thread, block %d, best of %d passes of %.1f s of audio per cell\n\n", blockSize, passes, seconds);
    std::printf ("%-32s %10s %10s %10s\n", "scenario", "44.1 kHz", "48 kHz", "96 kHz");
    for (int s = 0; s < idle; ++s)
        std::printf ("%-32s %9.1fx %9.1fx %9.1fx\n", scenarios[s].name, 1.0 / best[s][0], 1.0 / best[s][1], 1.0 / best[s][2]);
    std::printf ("%-32s %8.3f%% %8.3f%% %8.3f%%   (cost of an idle block, share of \"%s\")\n", scenarios[idle].name,
                 100.0 * best[idle][0] / best[sounding][0], 100.0 * best[idle][1] / best[sounding][1],
                 100.0 * best[idle][2] / best[sounding][2], scenarios[sounding].name);
    return 0;
}
