#include "plugin/TuningState.h"

#include "harmony/ScalaTuning.h"

#include <memory>

namespace
{
const juce::Identifier scaleProperty ("tuningScale");
const juce::Identifier mappingProperty ("tuningMapping");
const juce::Identifier nameProperty ("tuningName");
constexpr int maxNameLength = 120;
} // namespace

bool TuningState::publish (const Texts& texts)
{
    const juce::ScopedLock sl (lock);
    if (texts.scale.isEmpty() && texts.mapping.isEmpty())
        exchange.writable().tuned = false;
    else if (! ScalaTuning::makeTable (texts.scale, texts.mapping, exchange.writable()))
        return false;
    exchange.publish();
    current = texts;
    changeCount.fetch_add (1);
    return true;
}

bool TuningState::apply (const Texts& texts)
{
    const juce::ScopedLock sl (lock);
    if (! publish (texts))
        return false;
    scaleFileName.clear();
    mappingFileName.clear();
    return true;
}

void TuningState::setStandard() { apply ({}); }

bool TuningState::loadScaleFile (const juce::File& file)
{
    juce::String text;
    if (! ScalaTuning::readText (file, text))
        return false;
    const juce::ScopedLock sl (lock);
    Texts texts { text, current.mapping, {} };
    texts.name = ScalaTuning::tuningName (text, file.getFileNameWithoutExtension(), mappingFileName);
    if (! publish (texts))
        return false;
    scaleFileName = file.getFileNameWithoutExtension();
    return true;
}

bool TuningState::loadMappingFile (const juce::File& file)
{
    juce::String text;
    if (! ScalaTuning::readText (file, text))
        return false;
    const juce::ScopedLock sl (lock);
    const auto name = file.getFileNameWithoutExtension();
    Texts texts { current.scale, text, {} };
    // A scale restored from a state has no file name here: its description stands in.
    texts.name = ScalaTuning::tuningName (current.scale, scaleFileName.isNotEmpty() ? scaleFileName : current.name, name);
    if (! publish (texts))
        return false;
    mappingFileName = name;
    return true;
}

TuningState::Texts TuningState::getTexts() const
{
    const juce::ScopedLock sl (lock);
    return current;
}

juce::String TuningState::getName() const
{
    const juce::ScopedLock sl (lock);
    if (current.scale.isEmpty() && current.mapping.isEmpty())
        return "Standard tuning";
    return current.name.isNotEmpty() ? current.name : ScalaTuning::tuningName (current.scale, "Scale", {});
}

bool TuningState::isStandard() const
{
    const juce::ScopedLock sl (lock);
    return current.scale.isEmpty() && current.mapping.isEmpty();
}

void TuningState::write (juce::ValueTree& tree) const
{
    const juce::ScopedLock sl (lock);
    if (current.scale.isEmpty() && current.mapping.isEmpty())
        return;
    if (current.scale.isNotEmpty())
        tree.setProperty (scaleProperty, current.scale, nullptr);
    if (current.mapping.isNotEmpty())
        tree.setProperty (mappingProperty, current.mapping, nullptr);
    tree.setProperty (nameProperty, current.name, nullptr);
}

void TuningState::removeFrom (juce::ValueTree& tree)
{
    for (const auto& name : { scaleProperty, mappingProperty, nameProperty })
        tree.removeProperty (name, nullptr);
}

bool TuningState::read (const juce::ValueTree& tree, Texts& texts)
{
    Texts stored;
    stored.scale = tree.getProperty (scaleProperty).toString();
    stored.mapping = tree.getProperty (mappingProperty).toString();
    stored.name = tree.getProperty (nameProperty).toString().substring (0, maxNameLength);
    if (stored.scale.isNotEmpty() || stored.mapping.isNotEmpty())
    {
        // The texts must make a table now, so that applying them later cannot fail.
        auto table = std::make_unique<TuningTable>();
        if (! ScalaTuning::makeTable (stored.scale, stored.mapping, *table))
            return false;
    }
    else
        stored.name.clear();
    texts = stored;
    return true;
}
