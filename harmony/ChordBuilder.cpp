#include "harmony/ChordBuilder.h"

#include "harmony/ChordLibrary.h"
#include "harmony/ScaleLibrary.h"

namespace
{
constexpr int maxStackedTones = 7;

// 128 notes plus the octave bass and the colour tone, with one to spare.
constexpr int maxVoicedValues = 131;

struct ValueList
{
    int values[maxVoicedValues] = {};
    int size = 0;

    bool contains (int v) const noexcept
    {
        for (int i = 0; i < size; ++i)
            if (values[i] == v)
                return true;
        return false;
    }

    void append (int v) noexcept
    {
        if (size < maxVoicedValues)
            values[size++] = v;
    }
};

NoteSet placeOffsets (int root, const int* offsets, int count) noexcept
{
    int top = 0;
    for (int i = 0; i < count; ++i)
        if (offsets[i] > top)
            top = offsets[i];

    int base = root;
    while (base + top >= 128)
        base -= 12;

    NoteSet set;
    for (int i = 0; i < count; ++i)
        set.insert (base + offsets[i]); // insert drops anything outside 0-127
    return set;
}

NoteSet placeFormula (const ChordFormula& f, int root) noexcept
{
    return placeOffsets (root, f.semitones.data(), f.toneCount());
}
} // namespace

VoicingFlags voicingFlagsForChoice (int choice) noexcept
{
    VoicingFlags v;
    switch (choice)
    {
        case 1: v.open = true; break;
        case 2: v.octaveBass = true; break;
        case 3: v.open = true; v.octaveBass = true; break;
        case 4: v.colourTone = true; break;
        case 5: v.open = true; v.colourTone = true; break;
        default: break;
    }
    return v;
}

int toneCountForChoice (int choice) noexcept
{
    return choice <= 0 ? 0 : choice + 1;
}

int snapToScale (int note, uint16_t keyMask, int mode) noexcept
{
    if (inKey (note, keyMask))
        return note;

    if (mode == outsideAsPlayed)
        return note;

    const bool searchUp = mode == outsideNearest || mode == outsideUp;
    const bool searchDown = mode == outsideNearest || mode == outsideDown;

    for (int i = 1; i <= 11; ++i)
    {
        if (searchUp && note + i <= 127 && inKey (note + i, keyMask))
            return note + i;
        if (searchDown && note - i >= 0 && inKey (note - i, keyMask))
            return note - i;
    }
    return -1;
}

int chooseFormula (int root, int tonic, int scale, int preferred, int toneCount) noexcept
{
    const auto& scales = scaleLibrary();
    if (scale < 0 || scale >= (int) scales.size())
        return -1;

    const uint16_t relative = pitchClassMask (scales[(size_t) scale]);
    const int degree = pitchClassOf (root - tonic);
    if (((relative >> degree) & 1u) == 0)
        return -1;

    const auto& formulas = chordLibrary();
    const int numFormulas = (int) formulas.size();

    auto fits = [&] (int f) noexcept {
        const ChordFormula& formula = formulas[(size_t) f];
        return (toneCount == 0 || formula.toneCount() == toneCount)
               && fitsMask (formula, degree, relative);
    };

    if (preferred >= 0 && preferred < numFormulas && fits (preferred))
        return preferred;

    for (int f = 0; f < numFormulas; ++f)
        if ((toneCount != 0 || formulas[(size_t) f].toneCount() >= 3) && fits (f))
            return f;

    return -1;
}

NoteSet buildScaleChord (int key, int tonic, int scale, int preferred, int toneCount,
                         int outsideMode, VoicingFlags flags) noexcept
{
    const uint16_t mask = keyMask (scale, tonic);

    int root = key;
    if (! inKey (key, mask))
    {
        if (outsideMode == outsideAsPlayed)
        {
            NoteSet single;
            single.insert (key);
            return single;
        }
        root = snapToScale (key, mask, outsideMode);
        if (root < 0)
            return {};
    }

    NoteSet chord;
    const int f = chooseFormula (root, tonic, scale, preferred, toneCount);
    if (f >= 0)
    {
        chord = placeFormula (chordLibrary()[(size_t) f], root);
    }
    else
    {
        // Stack every second scale tone: thirds in a seven-tone scale.
        int count = toneCount == 0 ? 3 : toneCount;
        if (count < 2)
            count = 2;
        if (count > maxStackedTones)
            count = maxStackedTones;

        int offsets[maxStackedTones] = { 0 };
        for (int j = 1; j < count; ++j)
        {
            int o = offsets[j - 1];
            // Bounded so that an empty mask cannot hang; root is in the key, so two
            // scale steps are always found within 24 semitones.
            for (int hits = 0, guard = 0; hits < 2 && guard < 24; ++guard)
            {
                ++o;
                if (inKey (root + o, mask))
                    ++hits;
            }
            offsets[j] = o;
        }
        chord = placeOffsets (root, offsets, count);
    }

    return applyVoicing (chord, mask, flags);
}

NoteSet buildFixedChord (int formula, int root) noexcept
{
    const auto& formulas = chordLibrary();
    if (formula < 0 || formula >= (int) formulas.size())
        return {};
    return placeFormula (formulas[(size_t) formula], root);
}

NoteSet applyVoicing (const NoteSet& chord, uint16_t keyMask, VoicingFlags flags) noexcept
{
    if (! (flags.open || flags.octaveBass || flags.colourTone))
        return chord;

    const int n = chord.count();
    if (n < 2)
        return chord;

    const int bass = chord.lowest();
    ValueList list;

    int position = 0;
    for (int note = bass; note >= 0; note = chord.nextAbove (note), ++position)
    {
        int v = (flags.open && (position & 1) != 0) ? note + 12 : note;
        while (list.contains (v))
            v += 12;
        list.append (v);
    }

    if (flags.octaveBass)
    {
        int v = bass - 12;
        while (list.contains (v))
            v -= 12;
        list.append (v);
    }

    if (flags.colourTone && (keyMask & 0xFFFu) != 0)
    {
        int c = bass;
        for (int steps = 2 * n + 2; steps > 0;)
        {
            ++c;
            if (inKey (c, keyMask))
                --steps;
        }
        while (list.contains (c))
            c += 12;
        list.append (c);
    }

    int highest = list.values[0];
    int lowest = list.values[0];
    for (int i = 1; i < list.size; ++i)
    {
        if (list.values[i] > highest)
            highest = list.values[i];
        if (list.values[i] < lowest)
            lowest = list.values[i];
    }

    int shift = 0;
    while (highest + shift > 127)
        shift -= 12;
    while (lowest + shift < 0)
        shift += 12;

    NoteSet voiced;
    for (int i = 0; i < list.size; ++i)
        voiced.insert (list.values[i] + shift);
    return voiced;
}

NoteSet applyInversion (const NoteSet& chord, int inversion) noexcept
{
    NoteSet result = chord;
    if (result.count() <= 1)
        return result;

    for (int k = 0; k < inversion; ++k)
    {
        const int low = result.lowest();
        int up = low + 12;
        while (up <= 127 && result.contains (up))
            up += 12;
        if (up > 127)
            break;
        result.erase (low);
        result.insert (up);
    }
    return result;
}

std::string noteName (int pitchClass, bool flats)
{
    static const char* const sharpNames[12] = { "C", "C♯", "D", "D♯", "E", "F", "F♯", "G", "G♯", "A", "A♯", "B" };
    static const char* const flatNames[12] = { "C", "D♭", "D", "E♭", "E", "F", "G♭", "G", "A♭", "A", "B♭", "B" };
    return (flats ? flatNames : sharpNames)[pitchClassOf (pitchClass)];
}

std::string chordLabel (int rootPitchClass, int formula, bool flats)
{
    std::string label = noteName (rootPitchClass, flats);
    const auto& formulas = chordLibrary();
    if (formula >= 0 && formula < (int) formulas.size())
        label += formulas[(size_t) formula].symbol;
    return label;
}
