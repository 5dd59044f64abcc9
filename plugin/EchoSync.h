#pragma once

// Echo clock divisions of "echoSync": choice names and their length in quarter-note beats.
namespace EchoSync
{
constexpr int numChoices = 18;

constexpr const char* choiceNames[numChoices] = {
    "Free", "1/32 T", "1/32", "1/16 T", "1/32 D", "1/16", "1/8 T", "1/16 D", "1/8",
    "1/4 T", "1/8 D", "1/4", "1/2 T", "1/4 D", "1/2", "1/1 T", "1/2 D", "1/1"
};

constexpr double beats[numChoices] = {
    0.0, 1.0 / 12.0, 1.0 / 8.0, 1.0 / 6.0, 3.0 / 16.0, 1.0 / 4.0, 1.0 / 3.0, 3.0 / 8.0, 1.0 / 2.0,
    2.0 / 3.0, 3.0 / 4.0, 1.0, 4.0 / 3.0, 3.0 / 2.0, 2.0, 8.0 / 3.0, 3.0, 4.0
};

// Echo time in ms for a division at a tempo, limited to what the echo lines hold.
inline double syncedEchoTimeMs (int division, double bpm) noexcept
{
    division = division < 0 ? 0 : (division > numChoices - 1 ? numChoices - 1 : division);
    double ms = beats[division] * 60000.0 / bpm;
    if (! (ms >= 1.0)) // also catches NaN
        ms = 1.0;
    if (ms > 12000.0)
        ms = 12000.0;
    return ms;
}
} // namespace EchoSync
