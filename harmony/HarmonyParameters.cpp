#include "harmony/HarmonyParameters.h"

void addHarmonyParameters (juce::AudioProcessorValueTreeState::ParameterLayout&) {}
