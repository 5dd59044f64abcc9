#include "library/SoundCompare.h"

#include "plugin/TessaryProcessor.h"

void SoundCompare::selectSlot (int slot)
{
    slot &= 1;
    if (slot == activeSlot)
        return;
    slots[activeSlot].reset();
    processor.getStateInformation (slots[activeSlot]);
    if (isSlotFilled (slot))
        processor.applySoundSnapshot (slots[slot]);
    activeSlot = slot;
}

juce::String SoundCompare::copyToOtherSlot()
{
    auto& other = slots[1 - activeSlot];
    other.reset();
    processor.getStateInformation (other);
    return activeSlot == 0 ? "Sound A copied to B." : "Sound B copied to A.";
}

void SoundCompare::rememberForUndo()
{
    undoSnapshot.reset();
    processor.getStateInformation (undoSnapshot);
}

void SoundCompare::inspire()
{
    rememberForUndo();
    processor.inspire();
    undoSoundCount = processor.getSoundChangeCount();
}

void SoundCompare::evolve()
{
    rememberForUndo();
    processor.evolve();
    undoSoundCount = processor.getSoundChangeCount();
}

bool SoundCompare::canUndo() const noexcept
{
    return ! undoSnapshot.isEmpty() && processor.getSoundChangeCount() == undoSoundCount;
}

void SoundCompare::undo()
{
    if (canUndo())
        processor.applySoundSnapshot (undoSnapshot);
}
