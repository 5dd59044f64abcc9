#include "harmony/ScaleLibrary.h"

const std::vector<ScaleDefinition>& scaleLibrary()
{
    static const std::vector<ScaleDefinition> table = makeScaleTable();
    return table;
}

uint16_t pitchClassMask (const ScaleDefinition& scale) noexcept
{
    unsigned mask = 0;
    for (int i : scale.intervals)
        mask |= 1u << pitchClassOf (i);
    return (uint16_t) mask;
}

uint16_t keyMask (const ScaleDefinition& scale, int tonic) noexcept
{
    return rotateMask (pitchClassMask (scale), tonic);
}

uint16_t keyMask (int scaleIndex, int tonic) noexcept
{
    const auto& table = scaleLibrary();
    if (scaleIndex < 0 || scaleIndex >= (int) table.size())
        return 0;
    return keyMask (table[(size_t) scaleIndex], tonic);
}

int degreeOffset (const ScaleDefinition& scale, int degree) noexcept
{
    const int size = scale.size();
    if (size == 0)
        return 0;
    // Floor division so that degree -1 is the top scale tone an octave down.
    int octave = degree / size;
    int index = degree % size;
    if (index < 0)
    {
        index += size;
        --octave;
    }
    return scale.intervals[(size_t) index] + 12 * octave;
}
