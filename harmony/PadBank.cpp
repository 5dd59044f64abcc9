#include "harmony/PadBank.h"

#include "harmony/ChordBuilder.h"
#include "harmony/HarmonyParams.h"
#include "harmony/KeySpelling.h"
#include "harmony/NoteRouter.h"
#include "harmony/ScaleLibrary.h"

juce::String padLabel (const HarmonyParams& params, int pad)
{
    if (pad < 0 || pad >= numPads)
        return {};

    const int scale = params.choice (HarmonyChoice::scale);
    const int tonic = params.choice (HarmonyChoice::tonic);
    const ScaleDefinition& definition = scaleLibrary()[(size_t) scale];
    // The label names the pitch class only: the degree's octave is dropped.
    const int root = tonic + definition.intervals[(size_t) (params.padDegree (pad) % definition.size())];
    // Roots are spelt as the key is: "B♭" in D minor, "A♯" in B major.
    const bool flats = KeySpelling::prefersFlats (tonic, definition.intervals);

    const int shape = params.padShape (pad);
    if (shape > 0)
        return juce::String::fromUTF8 (chordLabel (root, shape - 1, flats).c_str());

    const int tones = toneCountForChoice (params.choice (HarmonyChoice::chordTones));
    const int formula = chooseFormula (root, tonic, scale, -1, tones);
    if (formula >= 0)
        return juce::String::fromUTF8 (chordLabel (root, formula, flats).c_str());

    return juce::String::fromUTF8 (noteName (root, flats).c_str()) + " (" + juce::String (notesForKey (params, 0, pad).count())
           + ")";
}

bool applyProgression (juce::AudioProcessorValueTreeState& parameters, int preset)
{
    if (preset < 0 || preset >= numProgressions)
        return false;
    for (int pad = 0; pad < numPads; ++pad)
    {
        setPadParameter (parameters, PadParameter::degree, pad, progressionPresets[preset].degrees[pad]);
        setPadParameter (parameters, PadParameter::shape, pad, 0);
    }
    return true;
}

int findProgression (const HarmonyParams& params) noexcept
{
    for (int pad = 0; pad < numPads; ++pad)
        if (params.padShape (pad) != 0)
            return -1;

    for (int preset = 0; preset < numProgressions; ++preset)
    {
        bool same = true;
        for (int pad = 0; pad < numPads && same; ++pad)
            same = params.padDegree (pad) == progressionPresets[preset].degrees[pad];
        if (same)
            return preset;
    }
    return -1;
}
