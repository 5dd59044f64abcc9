#include "harmony/ChordBankFile.h"

#include "files/StoredNumber.h"
#include "files/UntrustedXml.h"
#include "files/UserFiles.h"

#include "harmony/HarmonyParams.h"

#include <cmath>

namespace
{
const char* const rootTag = "MeridelChordBank";
const char* const padTag = "Pad";

// The seven bank settings: choices 1-7, "tonic" ... "outsideScale".
constexpr int firstSetting = HarmonyChoice::tonic;
constexpr int numSettings = 7;

struct BankValues
{
    double gaps[numChordGaps] {};
    int settings[numSettings] {};
    int degrees[numPads] {};
    int shapes[numPads] {};
};

bool validIndex (int value, int count) noexcept
{
    return value >= 0 && value < count;
}

// A missing attribute, or one that is not a whole number, reads as -1: outside every range.
int intAttribute (const juce::XmlElement& element, const char* name)
{
    int value = -1;
    return StoredNumber::parseInt (element.getStringAttribute (name), value) ? value : -1;
}

bool parseBank (const juce::XmlElement& root, BankValues& bank)
{
    if (! root.hasTagName (rootTag))
        return false;
    const int version = intAttribute (root, "version");
    if (version != 1 && version != 2)
        return false;
    if (root.getNumChildElements() != numPads)
        return false;

    for (int s = 0; s < numSettings; ++s)
    {
        const int choice = firstSetting + s;
        bank.settings[s] = intAttribute (root, harmonyChoiceId (choice));
        if (! validIndex (bank.settings[s], harmonyChoiceCount (choice)))
            return false;
    }

    for (int pad = 0; pad < numPads; ++pad)
    {
        const juce::XmlElement* child = root.getChildElement (pad);
        if (child == nullptr || ! child->hasTagName (padTag))
            return false;
        bank.degrees[pad] = intAttribute (*child, "degree");
        bank.shapes[pad] = intAttribute (*child, "shape");
        if (! validIndex (bank.degrees[pad], numPadDegrees) || ! validIndex (bank.shapes[pad], numPadShapes))
            return false;
    }

    for (int g = 0; g < numChordGaps; ++g)
    {
        if (version == 1)
        {
            bank.gaps[g] = 0.0;
            continue;
        }
        double gap = -1.0;
        if (! StoredNumber::parse (root.getStringAttribute (chordGapId (g)), gap) || gap < 0.0 || gap > maxChordGapSeconds)
            return false;
        bank.gaps[g] = gap;
    }
    return true;
}
} // namespace

bool saveBank (const HarmonyParams& params, const juce::File& file)
{
    juce::XmlElement root (rootTag);
    root.setAttribute ("version", ChordBankFile::writtenVersion);
    for (int g = 0; g < numChordGaps; ++g)
        root.setAttribute (chordGapId (g), params.gap (g));
    for (int s = 0; s < numSettings; ++s)
        root.setAttribute (harmonyChoiceId (firstSetting + s), params.choice (firstSetting + s));
    for (int pad = 0; pad < numPads; ++pad)
    {
        auto* child = root.createNewChildElement (padTag);
        child->setAttribute ("degree", params.padDegree (pad));
        child->setAttribute ("shape", params.padShape (pad));
    }

    if (! file.getParentDirectory().createDirectory().wasOk())
        return false;

    return UserFiles::replaceWithText (file, root.toString());
}

bool loadBank (HarmonyParams& params, const juce::File& file)
{
    std::unique_ptr<juce::XmlElement> root;
    if (! UntrustedXml::parseFile (file, { (size_t) ChordBankFile::maxBytes }, root))
        return false;

    BankValues bank;
    if (! parseBank (*root, bank))
        return false;

    auto& tree = params.parameters;
    for (int g = 0; g < numChordGaps; ++g)
        setParameterById (tree, chordGapId (g), (float) bank.gaps[g]);
    for (int s = 0; s < numSettings; ++s)
        setHarmonyChoice (tree, firstSetting + s, bank.settings[s]);
    for (int pad = 0; pad < numPads; ++pad)
    {
        setPadParameter (tree, PadParameter::degree, pad, bank.degrees[pad]);
        setPadParameter (tree, PadParameter::shape, pad, bank.shapes[pad]);
    }
    return true;
}
