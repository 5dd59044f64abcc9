#include "plugin/EditHistory.h"

EditHistory::EditHistory (SoundTarget& owner) : target (owner) {}

EditHistory::~EditHistory()
{
    if (attached)
        for (auto* p : parameters())
            p->removeListener (this);
}

const juce::Array<juce::AudioProcessorParameter*>& EditHistory::parameters() const
{
    return target.getParameters().processor.getParameters();
}

void EditHistory::attach()
{
    if (std::exchange (attached, true))
        return;
    for (auto* p : parameters())
        p->addListener (this);
}

EditHistory::Snapshot EditHistory::capture() const
{
    Snapshot s;
    const auto& all = parameters();
    s.values.reserve ((size_t) all.size());
    for (auto* p : all)
        s.values.push_back (p->getValue());
    s.sound = target.getCurrentSoundName();
    s.factory = target.getCurrentFactoryIndex();
    s.trimDb = target.getCurrentTrimDb();
    return s;
}

void EditHistory::apply (const Snapshot& to, const Snapshot& from)
{
    // Only what the step changed goes back: the host's automation of other parameters and a
    // later "Save as" of the sound's name stay.
    const juce::ScopedValueSetter<bool> quiet (replaying, true);
    const auto& all = parameters();
    const int count = juce::jmin (all.size(), (int) to.values.size(), (int) from.values.size());
    for (int i = 0; i < count; ++i)
    {
        auto* p = all[i];
        const float value = to.values[(size_t) i];
        if (value == from.values[(size_t) i] || p->getValue() == value)
            continue;
        p->beginChangeGesture();
        p->setValueNotifyingHost (value);
        p->endChangeGesture();
    }
    if (to.sound != from.sound || to.factory != from.factory || to.trimDb != from.trimDb)
        target.setCurrentSound (to.sound, to.factory, to.trimDb);
}

void EditHistory::open (const juce::String& name)
{
    pending.name = name;
    pending.before = capture();
}

void EditHistory::close()
{
    pending.after = capture();
    if (pending.after == pending.before)
        return;
    steps.erase (steps.begin() + cursor, steps.end());
    steps.push_back (std::move (pending));
    pending = {};
    if ((int) steps.size() > capacity)
        steps.erase (steps.begin(), steps.begin() + ((int) steps.size() - capacity));
    cursor = (int) steps.size();
}

void EditHistory::beginStep (const juce::String& name)
{
    if (replaying)
        return;
    if (bracketDepth++ == 0 && gestureDepth == 0)
        open (name);
}

void EditHistory::endStep()
{
    if (replaying || bracketDepth == 0)
        return;
    if (--bracketDepth == 0 && gestureDepth == 0)
        close();
}

void EditHistory::parameterGestureChanged (int parameterIndex, bool gestureIsStarting)
{
    // The host's own changes come without gestures; a gesture on another thread is not the window's.
    if (replaying || ignoring || ! juce::MessageManager::existsAndIsCurrentThread())
        return;
    if (gestureIsStarting)
    {
        if (gestureDepth++ == 0 && bracketDepth == 0)
        {
            auto* p = parameters()[parameterIndex];
            open ((p != nullptr ? p->getName (64) : juce::String ("Value")) + " change");
        }
        return;
    }
    if (gestureDepth == 0)
        return;
    if (--gestureDepth == 0 && bracketDepth == 0)
        close();
}

juce::String EditHistory::getUndoName() const
{
    return canUndo() ? steps[(size_t) cursor - 1].name : juce::String();
}

juce::String EditHistory::getRedoName() const
{
    return canRedo() ? steps[(size_t) cursor].name : juce::String();
}

bool EditHistory::undo()
{
    if (! canUndo() || bracketDepth > 0 || gestureDepth > 0)
        return false;
    --cursor;
    apply (steps[(size_t) cursor].before, steps[(size_t) cursor].after);
    return true;
}

bool EditHistory::redo()
{
    if (! canRedo() || bracketDepth > 0 || gestureDepth > 0)
        return false;
    apply (steps[(size_t) cursor].after, steps[(size_t) cursor].before);
    ++cursor;
    return true;
}

void EditHistory::clear()
{
    steps.clear();
    cursor = 0;
}
