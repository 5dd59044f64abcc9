#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// Host order: sound rows 0-48, harmony group, sequencer group, "echoSync", "orbitDepth".
juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();
