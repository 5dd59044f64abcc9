#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// Appends the harmony and chord-pad parameters to the layout, after the sound parameters.
void addHarmonyParameters (juce::AudioProcessorValueTreeState::ParameterLayout& layout);
