#include "sequencer/SequencerParameters.h"

#include "sequencer/FactoryPatterns.h"

namespace tessary
{
namespace
{
constexpr const char* fieldWords[numStepFields] = { "pitch", "velocity", "gate", "repeats", "octave", "chance" };

struct IntRange
{
    int minimum, maximum;
};

constexpr IntRange fieldRanges[numStepFields] = { { -24, 24 }, { 0, 127 }, { 5, 99 }, { 1, 4 }, { -9, 9 }, { 1, 100 } };

int fieldOf (const StepValues& step, StepField field) noexcept
{
    switch (field)
    {
        case StepField::pitch: return step.pitch;
        case StepField::velocity: return step.velocity;
        case StepField::gate: return step.gate;
        case StepField::repeats: return step.repeats;
        case StepField::octave: return 0; // octaves always default to 0, whatever the pattern holds
        case StepField::chance: break;
    }
    return alwaysChance;
}

std::unique_ptr<juce::AudioParameterInt> makeStepParameter (const FactoryPattern& defaults, int stepIndex,
                                                            StepField field)
{
    const auto f = static_cast<int> (field);
    return std::make_unique<juce::AudioParameterInt> (
        juce::ParameterID { stepParameterId (stepIndex, field), 1 },
        "Step " + juce::String (stepIndex + 1) + " " + fieldWords[f],
        fieldRanges[f].minimum, fieldRanges[f].maximum, fieldOf (defaults.steps[(size_t) stepIndex], field));
}
} // namespace

juce::String stepParameterId (int stepIndex, StepField field)
{
    return "step" + juce::String (stepIndex + 1) + fieldWords[static_cast<int> (field)];
}

bool stepPlays (int64_t stepCounter, int stepIndex, int chance, uint32_t seed) noexcept
{
    if (chance >= alwaysChance)
        return true;
    // splitmix64's finaliser over the three inputs; its low bits are as good as its high ones.
    uint64_t x = (uint64_t) stepCounter * 0x9e3779b97f4a7c15ull + ((uint64_t) seed << 32) + (uint64_t) (uint32_t) stepIndex;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
    x ^= x >> 31;
    return (int) (x % 100u) < chance;
}
} // namespace tessary

void addSequencerParameters (juce::AudioProcessorValueTreeState::ParameterLayout& layout)
{
    using namespace tessary;
    const FactoryPattern& defaults = factoryPatterns()[0];

    layout.add (std::make_unique<juce::AudioParameterChoice> (juce::ParameterID { "seqClock", 1 }, "Sequence clock",
                                                              juce::StringArray { "Off", "Internal", "Host" }, 0));
    layout.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { "seqTempo", 1 }, "Internal tempo",
                                                             juce::NormalisableRange<float> (30.0f, 240.0f, 0.1f, 1.0f),
                                                             96.0f));
    layout.add (std::make_unique<juce::AudioParameterChoice> (
        juce::ParameterID { "seqDivision", 1 }, "Step division",
        juce::StringArray { "1/4", "1/8", "1/16", "1/32", "1/8 triplet", "1/16 triplet", "Dotted 1/8", "Dotted 1/16" },
        2));
    layout.add (std::make_unique<juce::AudioParameterInt> (juce::ParameterID { "seqLength", 1 }, "Pattern length",
                                                           1, 32, defaults.length));
    layout.add (std::make_unique<juce::AudioParameterInt> (juce::ParameterID { "seqRoot", 1 }, "Pattern root",
                                                           0, 127, defaults.root));
    layout.add (std::make_unique<juce::AudioParameterInt> (juce::ParameterID { "seqSwing", 1 }, "Pattern swing",
                                                           0, 65, defaults.swing));

    for (int step = 0; step < numSequencerSteps; ++step)
        for (auto field : { StepField::pitch, StepField::velocity, StepField::gate, StepField::repeats })
            layout.add (makeStepParameter (defaults, step, field));

    for (int step = 0; step < numSequencerSteps; ++step)
        layout.add (makeStepParameter (defaults, step, StepField::octave));
}

void addStepChanceParameters (juce::AudioProcessorValueTreeState::ParameterLayout& layout)
{
    using namespace tessary;
    const FactoryPattern& defaults = factoryPatterns()[0];
    for (int step = 0; step < numSequencerSteps; ++step)
        layout.add (makeStepParameter (defaults, step, StepField::chance));
}
