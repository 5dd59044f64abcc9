/*
 * Turns a size choice and an octave choice into the span of notes to draw and the width of one
 * white key. forChoices works in a fixed order, key count, lowest note, then white keys, since
 * each step needs the one before.
 */
#pragma once

#include <juce_core/juce_core.h>

// Which notes the on-screen keyboard shows for the "Keyboard size" and "Keyboard octave" choices.
struct KeyboardRange
{
    static constexpr int keyCounts[8] = { 25, 37, 49, 61, 73, 76, 88, 128 };
    static constexpr float width = 718.0f; // design units the keys share

    int lowest = 0;
    int keys = 128;
    int whiteKeys = 75;
    bool octaveEnabled = false; // the full keyboard has no octave to choose

    int highest() const noexcept { return lowest + keys - 1; }
    float keyWidth() const noexcept { return width / (float) juce::jmax (1, whiteKeys); }

    static constexpr bool isBlack (int note) noexcept
    {
        const int pc = note % 12;
        return pc == 1 || pc == 3 || pc == 6 || pc == 8 || pc == 10;
    }

    static KeyboardRange forChoices (int sizeChoice, int octaveChoice) noexcept
    {
        KeyboardRange r;
        r.keys = keyCounts[juce::jlimit (0, 7, sizeChoice)];
        int base = 24;
        if (r.keys == 128)
            base = 0;
        else if (r.keys == 88)
            base = 21;
        else if (r.keys == 76)
            base = 28;
        else if (r.keys < 38)
            base = 48;
        else if (r.keys <= 60)
            base = 36;
        // Octave choice 2 leaves the base as it is and each step shifts by 12; the limit keeps the
        // span within notes 0 to 127. With 88 keys, choice 4 asks for 21 + 24 = 45 and gets 40.
        r.lowest = juce::jlimit (0, 128 - r.keys, base + 12 * (juce::jlimit (0, 4, octaveChoice) - 2));
        r.whiteKeys = 0;
        for (int n = r.lowest; n <= r.highest(); ++n)
            if (! isBlack (n))
                ++r.whiteKeys;
        r.octaveEnabled = r.keys != 128;
        return r;
    }
};
