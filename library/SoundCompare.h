#pragma once

#include "library/SoundTarget.h"

// The two comparison slots and the one-step undo of Inspire and Evolve. The processor owns one
// for the life of the plug-in instance, so the slots and the undo memory survive closing the
// window; every editor works on that one. Nothing of it goes into the saved state. Each slot
// and the undo memory hold a complete state, but recalling one applies only the sound.
// Message thread only.
class SoundCompare
{
public:
    explicit SoundCompare (SoundTarget& owner) : processor (owner) {}

    int getActiveSlot() const noexcept { return activeSlot; }
    bool isSlotFilled (int slot) const noexcept { return ! slots[slot & 1].isEmpty(); }
    juce::String getCopyButtonText() const { return activeSlot == 0 ? "A > B" : "B > A"; }

    // Stores the current state in the active slot, then recalls the other one if it is filled.
    void selectSlot (int slot);

    // Replaces the other slot with the current state; returns the status text to show.
    juce::String copyToOtherSlot();

    void inspire();
    void evolve();
    bool canUndo() const noexcept;
    void undo();

private:
    void rememberForUndo();

    SoundTarget& processor;
    juce::MemoryBlock slots[2];
    int activeSlot = 0;
    juce::MemoryBlock undoSnapshot;
    int undoSoundCount = 0;
};
