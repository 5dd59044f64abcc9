// Saving and restoring the whole plug-in state: the host path and user sound files share it.
#include "plugin/TessaryProcessor.h"

#include "files/StoredNumber.h"
#include "files/UntrustedXml.h"
#include "library/FactorySound.h"
#include "library/SoundFiles.h"
#include "plugin/SoundParameterTable.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
const juce::Identifier idProperty ("id");
const juce::Identifier valueProperty ("value");
const juce::Identifier versionProperty ("version");
const juce::Identifier editorWidthProperty ("editorWidth");
const juce::Identifier soundProperty ("sound");
const juce::Identifier factoryProperty ("factory");
const juce::Identifier trimProperty ("trimDb");
const juce::Identifier mpeZoneProperty ("mpeZone");
const juce::Identifier mpeMembersProperty ("mpeMembers");
const juce::Identifier midiBindingsProperty ("midiBindings");
const juce::Identifier chanceSeedProperty ("chanceSeed");

constexpr int currentVersion = 4;
constexpr int maxNameLength = 120;

bool hasChild (const juce::ValueTree& tree, const juce::String& id)
{
    return tree.getChildWithProperty (idProperty, id).isValid();
}

void appendParam (juce::ValueTree& tree, const juce::String& id, double value)
{
    juce::ValueTree child ("PARAM");
    child.setProperty (idProperty, id, nullptr);
    child.setProperty (valueProperty, value, nullptr);
    tree.appendChild (child, nullptr);
}

// Every child carrying this ID must pass; a later duplicate would otherwise slip through.
template <typename Check>
bool everyChildWithId (const juce::ValueTree& tree, const juce::String& id, bool mustExist, Check&& check)
{
    bool found = false;
    for (const auto& child : tree)
    {
        if (child.getProperty (idProperty).toString() != id)
            continue;
        found = true;
        if (! check (child))
            return false;
    }
    return found || ! mustExist;
}

double valueOf (const juce::ValueTree& child, double whenAbsent)
{
    return child.hasProperty (valueProperty) ? (double) child.getProperty (valueProperty) : whenAbsent;
}

bool isNumber (const juce::var& value)
{
    double number = 0.0;
    return StoredNumber::parse (value.toString(), number);
}

bool isWholeNumber (const juce::var& value)
{
    int number = 0;
    return StoredNumber::parseInt (value.toString(), number);
}

// What a state of ours holds, and nothing else: the root's own properties, a number where one is
// meant, and one PARAM for each parameter of ours whose value is a number. Children of other IDs
// or kinds are dropped, so they are never saved again; a repeated ID or a value that is not a
// number refuses the state. The work is one pass over the children.
bool keepOwnState (const juce::ValueTree& source, const std::vector<juce::String>& sortedIds, juce::ValueTree& kept)
{
    const juce::Identifier wholeNumbers[] = { versionProperty, editorWidthProperty, factoryProperty, mpeZoneProperty,
                                              mpeMembersProperty };
    for (const auto& name : wholeNumbers)
        if (source.hasProperty (name) && ! isWholeNumber (source.getProperty (name)))
            return false;
    if (source.hasProperty (trimProperty) && ! isNumber (source.getProperty (trimProperty)))
        return false;
    // The chance seed is a whole number from 0 to 2147483647.
    int seed = 0;
    if (source.hasProperty (chanceSeedProperty)
        && (! StoredNumber::parseInt (source.getProperty (chanceSeedProperty).toString(), seed) || seed < 0))
        return false;

    juce::ValueTree tree (source.getType());
    for (const auto& name : { versionProperty, editorWidthProperty, soundProperty, factoryProperty, trimProperty,
                              midiBindingsProperty, mpeZoneProperty, mpeMembersProperty, chanceSeedProperty })
        if (source.hasProperty (name))
            tree.setProperty (name, source.getProperty (name), nullptr);

    std::vector<bool> seen (sortedIds.size(), false);
    for (const auto& child : source)
    {
        if (! child.hasType ("PARAM"))
            continue;
        const auto id = child.getProperty (idProperty).toString();
        const auto at = std::lower_bound (sortedIds.begin(), sortedIds.end(), id);
        if (at == sortedIds.end() || *at != id)
            continue;
        const auto index = (size_t) (at - sortedIds.begin());
        if (seen[index] || ! child.hasProperty (valueProperty) || ! isNumber (child.getProperty (valueProperty)))
            return false;
        seen[index] = true;

        juce::ValueTree param ("PARAM");
        param.setProperty (idProperty, id, nullptr);
        param.setProperty (valueProperty, child.getProperty (valueProperty), nullptr);
        tree.appendChild (param, nullptr);
    }
    kept = tree;
    return true;
}
} // namespace

juce::ValueTree TessaryProcessor::makeStateTree()
{
    // The sound's record is read in one hold of its lock, and the lock is let go before the
    // parameter tree's own lock is taken: an edit's listeners read the record while JUCE holds a
    // parameter's lock, so holding both here would order them the other way round.
    juce::String name;
    int factory = -1;
    float trimDb = 0.0f;
    {
        const juce::ScopedLock lock (currentSoundLock);
        name = currentSoundName;
        factory = currentFactoryIndex.load();
        trimDb = currentTrimDb.load();
    }
    auto tree = parameters.copyState();
    sequence.writeCapturedKeysToState (tree);
    tree.setProperty (versionProperty, currentVersion, nullptr);
    tree.setProperty (editorWidthProperty, editorWidth.load(), nullptr);
    tree.setProperty (soundProperty, name, nullptr);
    tree.setProperty (factoryProperty, factory, nullptr);
    tree.setProperty (trimProperty, (double) trimDb, nullptr);
    const int mpe = mpeSetting.load();
    tree.setProperty (mpeZoneProperty, MpeZone::kindOf (mpe), nullptr);
    tree.setProperty (mpeMembersProperty, MpeZone::membersOf (mpe), nullptr);
    tree.setProperty (midiBindingsProperty, midiLearn.toText(), nullptr);
    tree.setProperty (chanceSeedProperty, (int) (sequence.getChanceSeed() & 0x7fffffffu), nullptr);
    tuning.write (tree);
    return tree;
}

juce::ValueTree TessaryProcessor::makeSoundTree()
{
    auto tree = makeStateTree();
    TuningState::removeFrom (tree);
    for (const auto& name : { mpeZoneProperty, mpeMembersProperty, midiBindingsProperty, chanceSeedProperty })
        tree.removeProperty (name, nullptr);
    return tree;
}

void TessaryProcessor::getStateInformation (juce::MemoryBlock& destination)
{
    if (auto xml = makeStateTree().createXml())
        copyXmlToBinary (*xml, destination);
}

void TessaryProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= 0)
        return;
    std::unique_ptr<juce::XmlElement> xml;
    if (UntrustedXml::parseStateBlob (data, (size_t) sizeInBytes, { SoundFiles::maxStateBytes }, xml))
        if (restoreStateTree (juce::ValueTree::fromXml (*xml), true, {}))
            editHistory.clear(); // the edits were made on another state
}

bool TessaryProcessor::restoreStateTree (const juce::ValueTree& source, bool full, const juce::String& name)
{
    // 1. Type and version; what is ours is taken out, and migrations work on that copy, never
    // on stored data.
    if (! source.hasType ("Tessary10"))
        return false;
    std::vector<juce::String> ids;
    for (auto* p : AudioProcessor::getParameters())
        if (auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (p))
            ids.push_back (withId->getParameterID());
    std::sort (ids.begin(), ids.end());
    juce::ValueTree tree;
    if (! keepOwnState (source, ids, tree))
        return false;
    // The tuning's texts stay out of the kept tree (the parameters never hold them); read from the
    // source, they must make a table. It belongs to the session: a sound keeps the one in use.
    TuningState::Texts tuningTexts;
    if (full && ! TuningState::read (source, tuningTexts))
        return false;
    const int version = tree.getProperty (versionProperty, 0);
    if (version < 2 || version > currentVersion)
        return false;

    // 2-3. Parameters that joined later enter with their old behaviour.
    if (version == 2)
    {
        for (int step = 1; step <= 32; ++step)
        {
            const juce::String id = "step" + juce::String (step) + "octave";
            if (! hasChild (tree, id))
                appendParam (tree, id, 0.0);
        }
        if (! hasChild (tree, "echoSync"))
            appendParam (tree, "echoSync", 0.0);
    }
    if (version <= 3 && ! hasChild (tree, "orbitDepth"))
        appendParam (tree, "orbitDepth", 0.0);
    // States from before step chances play every step on every pass.
    for (int step = 1; step <= 32; ++step)
    {
        const juce::String id = "step" + juce::String (step) + "chance";
        if (! hasChild (tree, id))
            appendParam (tree, id, 100.0);
    }

    // 3b. Controller bindings, checked strictly; a state without them has none.
    MidiLearn::Table bindings;
    if (! midiLearn.parse (tree.getProperty (midiBindingsProperty).toString(), bindings))
        return false;

    // 3c. The MPE zone; a state without it plays without MPE.
    const int mpeKind = tree.getProperty (mpeZoneProperty, (int) MpeZone::off);
    const int mpeMembers = tree.getProperty (mpeMembersProperty, MpeZone::defaultMembers);
    if (! MpeZone::isValid (mpeKind, mpeMembers))
        return false;

    // 4. The pattern.
    if (! sequence.isStoredStateValid (tree))
        return false;

    // 5. Trim.
    const double trimDb = tree.getProperty (trimProperty, 0.0);
    if (! std::isfinite (trimDb) || trimDb < -30.0 || trimDb > 30.0)
        return false;

    // 6. Sound parameters; a loaded sound keeps the session's output level.
    for (int i = 0; i < SoundParam::count; ++i)
    {
        const SoundParameterRow& row = soundParameterTable[i];
        const bool ok = everyChildWithId (tree, row.id, true, [&row] (const juce::ValueTree& child) {
            if (! child.hasProperty (valueProperty))
                return false;
            const double v = child.getProperty (valueProperty);
            return std::isfinite (v) && v >= (double) row.minimum - 0.0001 && v <= (double) row.maximum + 0.0001;
        });
        if (! ok)
            return false;
    }
    if (! full)
    {
        const float master = soundParamValues[SoundParam::master]->load();
        for (auto child : tree)
            if (child.getProperty (idProperty).toString() == soundParameterTable[SoundParam::master].id)
                child.setProperty (valueProperty, (double) master, nullptr);
    }

    // 7. Chord gaps.
    for (int gap = 2; gap <= 8; ++gap)
    {
        // An absent gap reads as -1, outside the range.
        const bool ok = everyChildWithId (tree, "chordGap" + juce::String (gap), true, [] (const juce::ValueTree& child) {
            const double v = valueOf (child, -1.0);
            return std::isfinite (v) && v >= 0.0 && v <= 30.0;
        });
        if (! ok)
            return false;
    }

    // 8-9. Which sound this is.
    int factory = -1;
    if (full)
    {
        factory = tree.getProperty (factoryProperty, -1);
        if (factory < 0 || factory >= numFactorySounds)
            factory = -1;
    }
    const juce::String soundName = full ? tree.getProperty (soundProperty, "User sound").toString() : name;

    // 10. Every choice holds one of its choices.
    for (auto* p : AudioProcessor::getParameters())
    {
        auto* choice = dynamic_cast<juce::AudioParameterChoice*> (p);
        if (choice == nullptr)
            continue;
        const int numChoices = choice->choices.size();
        const bool ok = everyChildWithId (tree, choice->getParameterID(), true, [numChoices] (const juce::ValueTree& child) {
            const double v = valueOf (child, -1.0);
            return std::isfinite (v) && v >= 0.0 && v < (double) numChoices && v == std::floor (v);
        });
        if (! ok)
            return false;
    }

    // 12-15. Everything passed: apply.
    if (full)
        editorWidth.store (juce::jlimit (840, 1764, (int) tree.getProperty (editorWidthProperty, 980)));
    sequence.clearCapturedKeys();
    parameters.replaceState (tree);
    setCurrentSound (soundName.substring (0, maxNameLength), factory, (float) trimDb);
    // Bindings belong to the session: a sound keeps the ones in use.
    if (full)
        midiLearn.setTable (bindings);
    if (full)
        tuning.apply (tuningTexts);
    if (full)
        setMpeSetting (mpeKind, mpeMembers);
    // The seed belongs to the session; a state without one decides as a new instance does.
    if (full)
    {
        int seed = 0; // checked by keepOwnState
        StoredNumber::parseInt (tree.getProperty (chanceSeedProperty, 0).toString(), seed);
        sequence.setChanceSeed ((uint32_t) seed);
    }
    return true;
}
