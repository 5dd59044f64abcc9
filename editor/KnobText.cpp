/*
 * Converts between knob values and the text shown or typed for them. Sound parameters take their
 * unit and range from the parameter table, and clock divisions take their names from EchoSync. The
 * parsers write to their output only when they return true.
 */
#include "editor/KnobText.h"

#include "files/StoredNumber.h"
#include "plugin/EchoSync.h"
#include "plugin/SoundParameterTable.h"

#include <cmath>
#include <cstring>

namespace
{
bool isOneOf (const char* id, std::initializer_list<const char*> ids)
{
    for (auto* candidate : ids)
        if (std::strcmp (id, candidate) == 0)
            return true;
    return false;
}

// The first matching rule wins, so a time below 0.1 s gets three decimals whatever its id. A
// percentage drops its decimals only when it is within 0.01 of a whole number: 35.004 shows as 35,
// 35.5 keeps one.
int decimalsFor (const SoundParameterRow& row, double value)
{
    const bool seconds = std::strcmp (row.unit, "s") == 0;
    if (seconds && value < 0.1)
        return 3;
    if (isOneOf (row.id, { "rise", "fall", "bloom", "bodyDecay", "chorusRate", "flangerRate" }))
        return 3;
    if (isOneOf (row.id, { "haloTune", "sweep", "bendDepth", "fmRatio", "filterStrike" }))
        return 2;
    if (isOneOf (row.id, { "cutoff", "echoTime", "satTone", "orbitDepth" }))
        return 0;
    if (std::strcmp (row.unit, "%") == 0 && std::abs (value - std::round (value)) <= 0.01)
        return 0;
    return 1;
}

juce::String number (double value, int decimals)
{
    const double scale = std::pow (10.0, decimals);
    double rounded = std::round (value * scale) / scale;
    // With one decimal, -0.04 rounds to negative zero, which compares equal to zero and is
    // replaced by the positive one.
    if (rounded == 0.0)
        rounded = 0.0; // no "-0"
    if (decimals == 0)
        return juce::String ((juce::int64) rounded);
    return juce::String (rounded, decimals);
}
} // namespace

namespace KnobText
{
juce::String forSoundParameter (int index, double value)
{
    if (index < 0 || index >= SoundParam::count)
        return {};
    const auto& row = soundParameterTable[index];
    return number (value, decimalsFor (row, value)) + " " + juce::String::fromUTF8 (row.unit);
}

juce::String forClockDivision (double value)
{
    const int division = juce::jlimit (0, EchoSync::numChoices - 1, (int) std::lround (value));
    return EchoSync::choiceNames[division];
}

bool parseSoundParameter (int index, const juce::String& text, double& value)
{
    if (index < 0 || index >= SoundParam::count)
        return false;
    const auto& row = soundParameterTable[index];
    auto number = text.trim();
    const auto unit = juce::String::fromUTF8 (row.unit);
    // The unit's length is counted in decoded characters, so a unit with non-ASCII letters is cut
    // off whole. "2700 Hz" leaves "2700" once the blank is trimmed.
    if (unit.isNotEmpty() && number.endsWithIgnoreCase (unit))
        number = number.dropLastCharacters (unit.length()).trimEnd();
    double parsed = 0.0;
    if (! StoredNumber::parse (number, parsed) || ! std::isfinite (parsed))
        return false;
    // A number outside the range is accepted and moved to the nearest limit, not refused.
    value = juce::jlimit ((double) row.minimum, (double) row.maximum, parsed);
    return true;
}

bool parseClockDivision (const juce::String& text, double& value)
{
    const auto typed = text.trim();
    for (int i = 0; i < EchoSync::numChoices; ++i)
        if (typed.equalsIgnoreCase (EchoSync::choiceNames[i]))
        {
            value = i;
            return true;
        }
    return false;
}
} // namespace KnobText
