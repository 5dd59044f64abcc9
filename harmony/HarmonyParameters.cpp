#include "harmony/HarmonyParameters.h"

#include "harmony/ChordLibrary.h"
#include "harmony/PadBank.h"
#include "harmony/ScaleLibrary.h"

#include <cmath>

namespace
{
struct ChoiceParameter
{
    const char* id;
    const char* name;
    int defaultIndex;
};

// Layout order; the defaults give D natural minor, three-tone chords, close voicing.
constexpr ChoiceParameter choiceParameters[HarmonyChoice::count] = {
    { "playMode", "Play mode", 0 },
    { "tonic", "Tonic", 2 },
    { "scale", "Scale", 1 },
    { "chordShape", "Chord formula", 0 },
    { "chordTones", "Chord tones", 2 },
    { "chordVoicing", "Voicing", 0 },
    { "chordInversion", "Inversion", 0 },
    { "outsideScale", "Outside scale", 2 },
    { "keyboardKeys", "Keyboard size", 2 },
    { "keyboardOctave", "Keyboard octave", 2 },
};

juce::StringArray fromList (std::initializer_list<const char*> texts)
{
    juce::StringArray list;
    for (const char* t : texts)
        list.add (juce::String::fromUTF8 (t));
    return list;
}

juce::StringArray chordNameList()
{
    juce::StringArray list;
    for (const auto& name : chordNames())
        list.add (juce::String::fromUTF8 (name.c_str()));
    return list;
}

juce::StringArray padDegreeChoices()
{
    juce::StringArray list;
    for (int d = 1; d <= numPadDegrees; ++d)
        list.add ("Degree " + juce::String (d));
    return list;
}

juce::StringArray padShapeChoices()
{
    juce::StringArray list { "From scale" };
    list.addArray (chordNameList());
    return list;
}

juce::ParameterID idOf (const juce::String& id)
{
    return juce::ParameterID { id, harmonyParameterVersionHint };
}
} // namespace

const char* harmonyChoiceId (int choice) noexcept
{
    return choice >= 0 && choice < HarmonyChoice::count ? choiceParameters[choice].id : nullptr;
}

int harmonyChoiceCount (int choice) noexcept
{
    static constexpr int counts[HarmonyChoice::count] = { 5, 12, numScales, numChordFormulas, 7, 6, 4, 5, 8, 5 };
    return choice >= 0 && choice < HarmonyChoice::count ? counts[choice] : 0;
}

juce::StringArray harmonyChoices (int list)
{
    switch (list)
    {
        case HarmonyChoice::playMode:
            return fromList ({ "Single notes", "Scale notes", "Fixed chord", "Scale chords", "Pad bank" });
        case HarmonyChoice::tonic:
            return fromList ({ "C", "Db", "D", "Eb", "E", "F", "Gb", "G", "Ab", "A", "Bb", "B" });
        case HarmonyChoice::scale:
        {
            juce::StringArray names;
            for (const auto& s : scaleLibrary())
                names.add (juce::String::fromUTF8 (s.name.c_str()));
            return names;
        }
        case HarmonyChoice::chordShape:
            return chordNameList();
        case HarmonyChoice::chordTones:
            return fromList ({ "Auto", "2 tones", "3 tones", "4 tones", "5 tones", "6 tones", "7 tones" });
        case HarmonyChoice::chordVoicing:
            return fromList ({ "Close", "Open", "Octave bass", "Open + bass", "Colour tone", "Open + colour" });
        case HarmonyChoice::chordInversion:
            return fromList ({ "Root position", "First", "Second", "Third" });
        case HarmonyChoice::outsideScale:
            return fromList ({ "As played", "Mute", "Nearest", "Up", "Down" });
        case HarmonyChoice::keyboardKeys:
        {
            juce::StringArray sizes;
            for (int keys : { 25, 37, 49, 61, 73, 76, 88, 128 })
                sizes.add (juce::String (keys) + " keys");
            return sizes;
        }
        case HarmonyChoice::keyboardOctave:
            return fromList ({ "-2 oct", "-1 oct", "Centre", "+1 oct", "+2 oct" });
        default:
            return {};
    }
}

juce::String padParameterId (PadParameter which, int pad)
{
    if (pad < 0 || pad >= numPads)
        return {};
    return juce::String (which == PadParameter::shape ? "padShape" : "padDegree") + juce::String (pad + 1);
}

juce::String chordGapId (int gap)
{
    if (gap < 0 || gap >= numChordGaps)
        return {};
    return "chordGap" + juce::String (gap + 2);
}

void addHarmonyParameters (juce::AudioProcessorValueTreeState::ParameterLayout& layout)
{
    for (int c = 0; c < HarmonyChoice::count; ++c)
    {
        const ChoiceParameter& p = choiceParameters[c];
        layout.add (std::make_unique<juce::AudioParameterChoice> (idOf (p.id), p.name, harmonyChoices (c),
                                                                  p.defaultIndex));
    }

    // Skewed so that 2 seconds sits at the middle of the control's travel.
    const float skew = (float) (std::log (0.5) / std::log (2.0 / 30.0));
    for (int g = 0; g < numChordGaps; ++g)
        layout.add (std::make_unique<juce::AudioParameterFloat> (
            idOf (chordGapId (g)),
            "Gap before tone " + juce::String (g + 2),
            juce::NormalisableRange<float> (0.0f, maxChordGapSeconds, 0.001f, skew),
            0.0f,
            juce::AudioParameterFloatAttributes().withLabel ("s")));

    // A fresh instance starts on the first progression.
    const int* const firstPresetDegrees = progressionPresets[0].degrees;
    const juce::StringArray degrees = padDegreeChoices();
    const juce::StringArray shapes = padShapeChoices();
    for (int pad = 0; pad < numPads; ++pad)
    {
        const juce::String number (pad + 1);
        layout.add (std::make_unique<juce::AudioParameterChoice> (idOf (padParameterId (PadParameter::degree, pad)),
                                                                  "Pad " + number + " degree", degrees,
                                                                  firstPresetDegrees[pad]));
        layout.add (std::make_unique<juce::AudioParameterChoice> (idOf (padParameterId (PadParameter::shape, pad)),
                                                                  "Pad " + number + " chord", shapes, 0));
    }
}
