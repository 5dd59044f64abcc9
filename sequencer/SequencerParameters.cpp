#include "sequencer/SequencerParameters.h"

void addSequencerParameters (juce::AudioProcessorValueTreeState::ParameterLayout&) {}
