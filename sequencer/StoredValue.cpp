#include "sequencer/StoredValue.h"

#include "files/StoredNumber.h"

#include <cmath>

namespace tessary
{
bool parseStoredValue (const juce::String& text, const juce::NormalisableRange<float>& range, double& value) noexcept
{
    double number = 0.0;
    if (! StoredNumber::parse (text, number))
        return false;
    if (number < (double) range.start || number > (double) range.end)
        return false;
    if (range.interval == 1.0f && number != std::floor (number))
        return false;

    value = number;
    return true;
}
} // namespace tessary
