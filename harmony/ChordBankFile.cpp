#include "harmony/ChordBankFile.h"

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
bool readBounded (const juce::File& file, juce::MemoryBlock& data)
{
    juce::FileInputStream in (file);
    if (! in.openedOk())
        return false;

    constexpr int limit = (int) ChordBankFile::maxBytes + 1;
    data.setSize ((size_t) limit);
    int total = 0;
    while (total < limit)
    {
        const int got = in.read (static_cast<char*> (data.getData()) + total, limit - total);
        if (got <= 0)
            break;
        total += got;
    }
    if (total > ChordBankFile::maxBytes)
        return false;
    data.setSize ((size_t) total);
    return true;
}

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

    const juce::String text = root.toString();
    const char* bytes = text.toRawUTF8();
    const size_t numBytes = text.getNumBytesAsUTF8();

    juce::TemporaryFile temp (file);
    {
        juce::FileOutputStream out (temp.getFile());
        if (! out.openedOk())
            return false;
        const bool written = out.write (bytes, numBytes);
        out.flush();
        if (! written || out.getStatus().failed())
            return false;
    }
    // The stream does not report a short write while flushing its buffer: check what arrived.
    if (temp.getFile().getSize() != (juce::int64) numBytes)
        return false;
    return temp.overwriteTargetFileWithTemporary();
}

bool loadBank (HarmonyParams& params, const juce::File& file)
{
    if (! file.existsAsFile() || file.getSize() > ChordBankFile::maxBytes)
        return false;

    juce::MemoryBlock data;
    if (! readBounded (file, data))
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
