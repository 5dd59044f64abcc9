#pragma once

#include <juce_core/juce_core.h>

// The value texts under the editor's knobs.
namespace KnobText
{
// A sound parameter's value (plain units): the number with the decimals its kind needs, a blank
// and the unit.
juce::String forSoundParameter (int index, double value);

// The "Clock division" knob: the name of the echo division, index rounded and kept to 0..17.
juce::String forClockDivision (double value);
} // namespace KnobText
