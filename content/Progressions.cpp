// The built-in chord progressions of the pad bank. Row order is the order of the panel's
// bank menu. Degrees count from 0 in the current scale, one per pad 1-8.

#include "harmony/PadBank.h"

const ProgressionPreset progressionPresets[numProgressions] = {
    { "Homeward signal", { 0, 5, 3, 4, 0, 2, 3, 4 } },
    { "Lydian horizon", { 0, 1, 0, 4, 1, 5, 3, 0 } },
    { "Descending orbit", { 0, 6, 5, 4, 3, 2, 1, 0 } },
    { "Outer moons", { 0, 3, 6, 2, 5, 1, 4, 0 } },
    { "Tidal mirror", { 0, 2, 5, 3, 3, 5, 2, 0 } },
    { "Polar night", { 0, 4, 5, 2, 3, 0, 3, 4 } },
    { "Slow conjunction", { 0, 0, 3, 3, 5, 5, 4, 4 } },
    { "Solar wind", { 0, 2, 4, 6, 1, 3, 5, 0 } },
    { "Distant beacon", { 0, 6, 3, 0, 2, 5, 6, 0 } },
    { "Quiet binary", { 0, 4, 1, 4, 2, 4, 3, 4 } },
    { "Long return", { 5, 3, 0, 4, 1, 5, 4, 0 } },
    { "Scale degrees", { 0, 1, 2, 3, 4, 5, 6, 7 } },
};
