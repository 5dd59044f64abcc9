#pragma once

// Evolve moves a normalised value and folds it back into 0..1 at either end.
inline float foldIntoUnit (float x) noexcept
{
    if (x < 0.0f)
        x = -x;
    if (x > 1.0f)
        x = 2.0f - x;
    return x;
}
