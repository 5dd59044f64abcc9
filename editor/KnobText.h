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

// What a player types for a sound parameter: a number, optionally followed by the parameter's
// unit ("2700 Hz", "2700hz", "35 %"), kept to the range. Refuses anything else.
bool parseSoundParameter (int index, const juce::String& text, double& value);

// The name of an echo division ("1/16") or its position; refuses anything else.
bool parseClockDivision (const juce::String& text, double& value);
} // namespace KnobText
