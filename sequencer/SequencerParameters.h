#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// Appends the sequencer's parameters to the layout, after the harmony group.
void addSequencerParameters (juce::AudioProcessorValueTreeState::ParameterLayout& layout);
