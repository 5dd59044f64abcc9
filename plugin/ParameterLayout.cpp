#include "plugin/ParameterLayout.h"

#include "harmony/HarmonyParameters.h"
#include "plugin/EchoSync.h"
#include "plugin/SoundParameterTable.h"
#include "sequencer/SequencerParameters.h"

namespace
{
std::unique_ptr<juce::AudioParameterFloat> makeSoundParameter (int index)
{
    const SoundParameterRow& row = soundParameterTable[index];
    return std::make_unique<juce::AudioParameterFloat> (
        juce::ParameterID { row.id, soundParameterVersionHint (index) },
        row.name,
        juce::NormalisableRange<float> (row.minimum, row.maximum, row.step, row.skew, false),
        row.defaultValue,
        juce::AudioParameterFloatAttributes().withLabel (row.unit));
}
} // namespace

juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout()
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;

    for (int i = 0; i < SoundParam::orbitDepth; ++i)
        layout.add (makeSoundParameter (i));

    addHarmonyParameters (layout);
    addSequencerParameters (layout);

    juce::StringArray divisions;
    for (auto* name : EchoSync::choiceNames)
        divisions.add (name);
    layout.add (std::make_unique<juce::AudioParameterChoice> (juce::ParameterID { "echoSync", 1 },
                                                              "Echo clock division", divisions, 0));

    layout.add (makeSoundParameter (SoundParam::orbitDepth));
    addStepChanceParameters (layout);
    return layout;
}
