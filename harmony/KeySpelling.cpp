#include "harmony/KeySpelling.h"

namespace
{
// Letter (0 = C ... 6 = B) of each pitch class, spelt with sharps and with flats.
constexpr int sharpLetters[12] = { 0, 0, 1, 1, 2, 3, 3, 4, 4, 5, 5, 6 };
constexpr int flatLetters[12] = { 0, 1, 1, 2, 2, 3, 4, 4, 5, 5, 6, 6 };

int pitchClassOf (int n) noexcept { return ((n % 12) + 12) % 12; }

// How many notes of the scale share a letter with an earlier one.
int sharedLetters (int tonic, const std::vector<int>& intervals, const int (&letters)[12]) noexcept
{
    bool used[7] {};
    int shared = 0;
    for (int interval : intervals)
    {
        const int letter = letters[pitchClassOf (tonic + interval)];
        if (used[letter])
            ++shared;
        used[letter] = true;
    }
    return shared;
}
} // namespace

namespace KeySpelling
{
bool prefersFlats (int tonicPitchClass, const std::vector<int>& intervals) noexcept
{
    const int tonic = pitchClassOf (tonicPitchClass);
    const int withSharps = sharedLetters (tonic, intervals, sharpLetters);
    const int withFlats = sharedLetters (tonic, intervals, flatLetters);
    if (withSharps != withFlats)
        return withFlats < withSharps;
    return tonic == 1 || tonic == 3 || tonic == 5 || tonic == 6 || tonic == 8 || tonic == 10;
}
} // namespace KeySpelling
