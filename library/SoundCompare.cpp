#include "library/SoundCompare.h"

#include "library/SoundVariation.h"

void SoundCompare::selectSlot (int slot)
{
    slot &= 1;
    if (slot == activeSlot)
        return;
    slots[activeSlot].reset();
    processor.getStateInformation (slots[activeSlot]);
    if (isSlotFilled (slot))
        SoundVariation::applySoundSnapshot (processor, slots[slot]);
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
    SoundVariation::inspire (processor);
    undoSoundCount = processor.getSoundChangeCount();
}

void SoundCompare::evolve()
{
    rememberForUndo();
    SoundVariation::evolve (processor);
    undoSoundCount = processor.getSoundChangeCount();
}

bool SoundCompare::canUndo() const noexcept
{
    return ! undoSnapshot.isEmpty() && processor.getSoundChangeCount() == undoSoundCount;
}

void SoundCompare::undo()
{
    if (canUndo())
        SoundVariation::applySoundSnapshot (processor, undoSnapshot);
}
