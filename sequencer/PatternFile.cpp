#include "sequencer/PatternFile.h"

#include "files/StoredNumber.h"
#include "files/UntrustedXml.h"
#include "files/UserFiles.h"
#include "sequencer/Sequence.h"
#include "sequencer/StoredValue.h"

namespace tessary
{
namespace
{
constexpr const char* rootTag = "TessaryPattern";
constexpr const char* stepTag = "Step";
constexpr const char* stepAttributes[numStepFields] = { "pitch", "velocity", "gate", "repeats", "octave", "chance" };

// Valid files are two levels deep.
constexpr int maxNesting = 16;
} // namespace

bool Sequence::writePatternFile (const juce::File& file) const
{
    bool withChance = false;
    for (int s = 0; s < numSequencerSteps; ++s)
        withChance = withChance || field (s, StepField::chance) < alwaysChance;
    const int fieldsWritten = withChance ? numStepFields : numStepFields - 1;

    juce::XmlElement root (rootTag);
    root.setAttribute ("version", withChance ? patternFileVersion : patternFileVersionWithoutChance);
    // The tempo steps by 0.1: its shortest text that reads back as the same float.
    root.setAttribute ("seqTempo", juce::String (getTempoRaw()));
    root.setAttribute ("seqDivision", global (SequencerGlobal::division));
    root.setAttribute ("seqLength", global (SequencerGlobal::length));
    root.setAttribute ("seqRoot", global (SequencerGlobal::root));
    root.setAttribute ("seqSwing", global (SequencerGlobal::swing));

    for (int s = 0; s < numSequencerSteps; ++s)
    {
        auto* step = root.createNewChildElement (stepTag);
        for (int f = 0; f < fieldsWritten; ++f)
            step->setAttribute (stepAttributes[f], field (s, static_cast<StepField> (f)));
    }

    if (! file.getParentDirectory().createDirectory())
        return false;

    const auto text = root.toString();
    return UserFiles::replaceThroughTemporary (file, [&text] (juce::OutputStream& out) {
        return out.write (text.toRawUTF8(), text.getNumBytesAsUTF8());
    });
}

bool Sequence::readPatternFile (const juce::File& file)
{
    std::unique_ptr<juce::XmlElement> root;
    if (! UntrustedXml::parseFile (file, { (size_t) maxPatternFileBytes, maxNesting }, root) || root->getTagName() != rootTag)
        return false;
    int version = 0;
    if (! StoredNumber::parseInt (root->getStringAttribute ("version"), version) || version < 1
        || version > patternFileVersion || root->getNumChildElements() != numSequencerSteps)
        return false;

    // Everything is checked before anything changes; the numbers checked are the ones applied.
    constexpr SequencerGlobal stored[] = { SequencerGlobal::tempo, SequencerGlobal::division, SequencerGlobal::length,
                                           SequencerGlobal::root, SequencerGlobal::swing };
    double globalValues[std::size (stored)] {};
    double stepValues[numSequencerSteps][numStepFields] {};

    auto check = [] (const juce::XmlElement& element, const char* name, const Handle& h, double& value) {
        return h.parameter != nullptr
            && parseStoredValue (element.getStringAttribute (name), h.parameter->getNormalisableRange(), value);
    };

    for (size_t g = 0; g < std::size (stored); ++g)
        if (! check (*root, sequencerGlobalIds[static_cast<int> (stored[g])], handle (stored[g]), globalValues[g]))
            return false;

    // Version 1 had no octaves, version 2 no chances.
    const int fieldsStored = version == 1 ? numStepFields - 2 : (version == 2 ? numStepFields - 1 : numStepFields);
    for (int s = 0; s < numSequencerSteps; ++s)
    {
        stepValues[s][static_cast<int> (StepField::chance)] = alwaysChance;
        const auto* step = root->getChildElement (s);
        if (step == nullptr || step->getTagName() != stepTag)
            return false;
        for (int f = 0; f < fieldsStored; ++f)
            if (! check (*step, stepAttributes[f], handle (s, static_cast<StepField> (f)), stepValues[s][f]))
                return false;
    }

    clearCapturedKeys();
    for (size_t g = 0; g < std::size (stored); ++g)
    {
        const bool whole = stored[g] != SequencerGlobal::tempo;
        set (handle (stored[g]), whole ? std::trunc (globalValues[g]) : globalValues[g]);
    }
    for (int s = 0; s < numSequencerSteps; ++s)
        for (int f = 0; f < numStepFields; ++f)
            set (handle (s, static_cast<StepField> (f)), std::trunc (stepValues[s][f]));
    return true;
}
} // namespace tessary
