#include "harmony/HarmonyParams.h"

#include <cmath>

namespace
{
int readIndex (const std::atomic<float>* raw, int count) noexcept
{
    const float v = raw->load (std::memory_order_relaxed);
    // Compared as floats first so that a wild value never reaches the int conversion.
    if (! (v >= 0.0f))
        return 0;
    if (v >= (float) (count - 1))
        return count - 1;
    return (int) v;
}
} // namespace

int HarmonyParams::choice (int choiceNumber) const noexcept
{
    if (choiceNumber < 0 || choiceNumber >= HarmonyChoice::count)
        return 0;
    return readIndex (values[firstChoice + choiceNumber], harmonyChoiceCount (choiceNumber));
}

int HarmonyParams::padDegree (int pad) const noexcept
{
    return pad >= 0 && pad < numPads ? readIndex (values[firstPadDegree + pad], numPadDegrees) : 0;
}

int HarmonyParams::padShape (int pad) const noexcept
{
    return pad >= 0 && pad < numPads ? readIndex (values[firstPadShape + pad], numPadShapes) : 0;
}

double HarmonyParams::gap (int g) const noexcept
{
    if (g < 0 || g >= numChordGaps)
        return 0.0;
    const double v = values[firstGap + g]->load (std::memory_order_relaxed);
    if (! (v > 0.0))
        return 0.0;
    return v < maxChordGapSeconds ? v : maxChordGapSeconds;
}

juce::String HarmonyParams::idAt (int value)
{
    if (value >= firstGap && value < firstChoice)
        return chordGapId (value - firstGap);
    if (value >= firstChoice && value < firstPadDegree)
        return harmonyChoiceId (value - firstChoice);
    if (value >= firstPadDegree && value < firstPadShape)
        return padParameterId (PadParameter::degree, value - firstPadDegree);
    if (value >= firstPadShape && value < numValues)
        return padParameterId (PadParameter::shape, value - firstPadShape);
    return {};
}

HarmonyParams bindHarmonyParams (juce::AudioProcessorValueTreeState& parameters)
{
    HarmonyParams bound { parameters };
    for (int i = 0; i < HarmonyParams::numValues; ++i)
    {
        bound.values[i] = parameters.getRawParameterValue (HarmonyParams::idAt (i));
        jassert (bound.values[i] != nullptr);
    }
    return bound;
}

bool setParameterById (juce::AudioProcessorValueTreeState& parameters, const juce::String& id, float value)
{
    auto* p = parameters.getParameter (id);
    if (p == nullptr || ! std::isfinite (value))
        return false;
    const auto& range = p->getNormalisableRange();
    if (value < range.start || value > range.end)
        return false;

    p->beginChangeGesture();
    p->setValueNotifyingHost (p->convertTo0to1 (value));
    p->endChangeGesture();
    return true;
}

bool setHarmonyChoice (juce::AudioProcessorValueTreeState& parameters, int choice, int index)
{
    if (choice < 0 || choice >= HarmonyChoice::count || index < 0 || index >= harmonyChoiceCount (choice))
        return false;
    return setParameterById (parameters, harmonyChoiceId (choice), (float) index);
}

bool setPadParameter (juce::AudioProcessorValueTreeState& parameters, PadParameter which, int pad, int index)
{
    const int count = which == PadParameter::shape ? numPadShapes : numPadDegrees;
    if (pad < 0 || pad >= numPads || index < 0 || index >= count)
        return false;
    return setParameterById (parameters, padParameterId (which, pad), (float) index);
}
