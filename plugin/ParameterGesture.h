#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// A message-thread change as the host expects it: begin gesture, set and notify, end gesture.
inline void setPlainValueWithGesture (juce::RangedAudioParameter& parameter, float plainValue)
{
    parameter.beginChangeGesture();
    parameter.setValueNotifyingHost (parameter.convertTo0to1 (plainValue));
    parameter.endChangeGesture();
}

inline void setNormalisedValueWithGesture (juce::RangedAudioParameter& parameter, float normalisedValue)
{
    parameter.beginChangeGesture();
    parameter.setValueNotifyingHost (normalisedValue);
    parameter.endChangeGesture();
}
