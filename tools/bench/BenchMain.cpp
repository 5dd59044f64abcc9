// tessary-bench: real-time factor (seconds of audio per second of thread CPU) of the real processor.
#include "plugin/SoundParameterTable.h"
#include "plugin/TessaryProcessor.h"

#include <algorithm>
#include <cstdio>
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
    bool allModules;
};

void setParameter (TessaryProcessor& p, const char* id, float plain)
{
    auto* param = p.getParameters().getParameter (id);
    param->setValueNotifyingHost (param->convertTo0to1 (plain));
}

double measure (const Scenario& s, double rate, int blockSize, double audioSeconds)
{
    TessaryProcessor processor;
    // The table defaults, not factory sound 0, which the processor applies when it is built.
    for (const auto& row : soundParameterTable)
        setParameter (processor, row.id, row.defaultValue);
    if (s.allModules)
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
    return (blocks * (double) blockSize / rate) / cpu;
}
} // namespace

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;
    const double seconds = argc > 1 ? std::atof (argv[1]) : 3.0;
    const int passes = argc > 2 ? std::max (1, std::atoi (argv[2])) : 5;
    const int blockSize = 256;
    const Scenario scenarios[] = { { "1 voice, defaults", 1, false },
                                   { "8 voices, defaults", 8, false },
                                   { "24 voices, defaults", 24, false },
                                   { "24 voices, every module on", 24, true } };
    const double rates[] = { 44100.0, 48000.0, 96000.0 };

    // Whole passes over the table, best per cell: load from elsewhere on the machine comes and
    // goes over seconds, and it only ever makes a run slower.
    double best[4][3] = {};
    for (int pass = 0; pass < passes; ++pass)
        for (int s = 0; s < 4; ++s)
            for (int r = 0; r < 3; ++r)
                best[s][r] = std::max (best[s][r], measure (scenarios[s], rates[r], blockSize, seconds));

    std::printf ("Real-time factor, one thread, block %d, best of %d passes of %.1f s of audio per cell\n\n", blockSize, passes, seconds);
    std::printf ("%-30s %10s %10s %10s\n", "scenario", "44.1 kHz", "48 kHz", "96 kHz");
    for (int s = 0; s < 4; ++s)
        std::printf ("%-30s %9.1fx %9.1fx %9.1fx\n", scenarios[s].name, best[s][0], best[s][1], best[s][2]);
    return 0;
}
