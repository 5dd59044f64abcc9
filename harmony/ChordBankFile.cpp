#include "harmony/ChordBankFile.h"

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

// At most maxBytes + 1 bytes, so that an oversized (or endless) file is noticed without reading it.
bool validIndex (int value, int count) noexcept
{
    return value >= 0 && value < count;
}

bool parseBank (const juce::XmlElement& root, BankValues& bank)
{
    if (! root.hasTagName (rootTag))
        return false;
    const int version = root.getIntAttribute ("version", -1);
    if (version != 1 && version != 2)
        return false;
    if (root.getNumChildElements() != numPads)
        return false;

    for (int s = 0; s < numSettings; ++s)
    {
        const int choice = firstSetting + s;
        bank.settings[s] = root.getIntAttribute (harmonyChoiceId (choice), -1);
        if (! validIndex (bank.settings[s], harmonyChoiceCount (choice)))
            return false;
    }

    for (int pad = 0; pad < numPads; ++pad)
    {
        const juce::XmlElement* child = root.getChildElement (pad);
        if (child == nullptr || ! child->hasTagName (padTag))
            return false;
        bank.degrees[pad] = child->getIntAttribute ("degree", -1);
        bank.shapes[pad] = child->getIntAttribute ("shape", -1);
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
        const double gap = root.getDoubleAttribute (chordGapId (g), -1.0);
        if (! std::isfinite (gap) || gap < 0.0 || gap > maxChordGapSeconds)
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
    if (! file.existsAsFile() || file.getSize() > ChordBankFile::maxBytes)
        return false;

    juce::MemoryBlock data;
    if (! UserFiles::readBounded (file, ChordBankFile::maxBytes, data))
        return false;

    // Parsed from the text alone: a document read from a file could pull in other files
    // through a DOCTYPE, past the size check.
    const auto root = juce::parseXML (juce::String::createStringFromData (data.getData(), (int) data.getSize()));
    if (root == nullptr)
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
