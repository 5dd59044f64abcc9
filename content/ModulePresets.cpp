#include "content/ModulePresets.h"

#include "plugin/SoundParameterTable.h"

#include <cmath>

namespace ModulePresets
{
const Module modules[numModules] = {
    { "Stereo echo", SoundParam::echo, 3,
      { { "Hull slap", { 19, 83, 9 } },
        { "Double beacon", { 27, 180, 17 } },
        { "Telemetry eighths", { 33, 312, 34 } },
        { "Dotted relay", { 39, 469, 43 } },
        { "Slow flyby", { 24, 710, 49 } },
        { "Crossing signals", { 42, 375, 60 } },
        { "Distant reply", { 21, 1120, 29 } },
        { "Long-range ping", { 32, 1320, 72 } } } },
    { "Diffuse space", SoundParam::space, 4,
      { { "Cabin lining", { 13, 0.78f, 81, 2 } },
        { "Dust chamber", { 25, 2.4f, 73, 9 } },
        { "Silver wake", { 29, 4.1f, 26, 22 } },
        { "Terminator haze", { 34, 6.8f, 82, 44 } },
        { "Auroral veil", { 45, 9.5f, 39, 66 } },
        { "Ice cavern", { 37, 12.4f, 20, 102 } },
        { "Dark matter", { 50, 19, 90, 37 } },
        { "Beyond the heliopause", { 54, 25, 58, 145 } } } },
    { "Reverb", SoundParam::roomMix, 4,
      { { "Probe cabin", { 11, 16, 68, 34 } },
        { "Landing bay", { 19, 36, 54, 65 } },
        { "Copper plate", { 23, 48, 23, 86 } },
        { "Shadow hall", { 29, 67, 82, 76 } },
        { "Glass observatory", { 34, 72, 32, 98 } },
        { "Lunar cathedral", { 42, 88, 52, 100 } },
        { "Narrow shaft", { 31, 78, 71, 16 } },
        { "Event horizon", { 51, 97, 88, 94 } } } },
    { "Chorus", SoundParam::chorusMix, 4,
      { { "Fine double", { 15, 0.31f, 0.72f, 68 } },
        { "Slow parallax", { 24, 0.085f, 2.4f, 145 } },
        { "Twin carriers", { 28, 0.42f, 1.8f, 180 } },
        { "Mercury ensemble", { 37, 0.63f, 3.4f, 112 } },
        { "Worn transmission", { 32, 0.82f, 4.1f, 18 } },
        { "Ice ribbons", { 36, 0.19f, 5.2f, 156 } },
        { "Liquid orbit", { 44, 0.12f, 7.5f, 100 } },
        { "Beacon tremble", { 22, 1.65f, 1.3f, 80 } } } },
    { "Saturation", SoundParam::satMix, 4,
      { { "Console warmth", { 27, 4.5f, 12400, 3 } },
        { "Copper winding", { 43, 9, 7100, 22 } },
        { "Sub ballast", { 55, 12, 1250, 0 } },
        { "Soft telemetry", { 49, 13, 4200, -26 } },
        { "Crater punch", { 62, 18, 3200, 10 } },
        { "Broken antenna", { 71, 23, 8600, -46 } },
        { "Magnetic core", { 83, 19, 1850, 34 } },
        { "Redline parallel", { 42, 29, 5600, 0 } } } },
    { "Flanger", SoundParam::flangerMix, 4,
      { { "Hull shimmer", { 14, 0.09f, 0.85f, 13 } },
        { "Solar foil", { 25, 0.16f, 2.15f, 36 } },
        { "Retrograde comb", { 29, 0.13f, 2.9f, -43 } },
        { "Gravity well", { 34, 0.042f, 5.2f, 57 } },
        { "Ring crossing", { 31, 0.48f, 2.4f, -36 } },
        { "Plasma arc", { 40, 0.31f, 4.6f, 66 } },
        { "Slow eclipse", { 36, 0.025f, 7.8f, -60 } },
        { "Ion flutter", { 20, 1.14f, 1.7f, 28 } } } },
};

const char* const pairNames[numPairs] = { "Echo / Diffuse space", "Reverb / Chorus", "Saturation / Flanger" };

int findMatchingPreset (int module, const float* current, int echoSync) noexcept
{
    if (module < 0 || module >= numModules || current == nullptr)
        return -1;
    if (module == echoModule && echoSync != 0)
        return -1;

    const Module& m = modules[module];
    for (int p = 0; p < presetsPerModule; ++p)
    {
        bool all = true;
        for (int v = 0; v < m.count && all; ++v)
        {
            const int index = m.firstParameter + v;
            const double tolerance = (double) soundParameterTable[index].step * 0.51 + 0.00001;
            all = std::abs ((double) current[index] - (double) m.presets[p].values[v]) <= tolerance;
        }
        if (all)
            return p;
    }
    return -1;
}
} // namespace ModulePresets
