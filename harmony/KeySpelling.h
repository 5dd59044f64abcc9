#pragma once

#include <vector>

// Whether a key writes its black keys as flats or as sharps, the way a key signature does: the
// spelling that gives each note of the scale a letter of its own (D minor has B♭, not A♯; D
// major has F♯, not G♭). Where both do as well, the tonic's own name decides: flats from
// D♭, E♭, G♭, A♭, B♭ and F, sharps otherwise.
namespace KeySpelling
{
// `intervals`: semitones above the tonic, 0-11, ascending.
bool prefersFlats (int tonicPitchClass, const std::vector<int>& intervals) noexcept;
} // namespace KeySpelling
