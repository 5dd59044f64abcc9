#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// What the sound library acts on, implemented by the processor: the parameters, the current
// sound's name, factory index and trim with their change counter, and the state tree that sound
// files, the comparison slots and undo carry. Message thread only.
class SoundTarget
{
public:
    virtual juce::AudioProcessorValueTreeState& getParameters() noexcept = 0;

    virtual juce::String getCurrentSoundName() const = 0;
    virtual int getCurrentFactoryIndex() const noexcept = 0;
    virtual float getCurrentTrimDb() const noexcept = 0;
    virtual int getSoundChangeCount() const noexcept = 0;
    // Stores the name, index and trim together and counts the change.
    virtual void setCurrentSound (const juce::String& name, int factoryIndex, float trimDb) = 0;

    virtual void getStateInformation (juce::MemoryBlock& destination) = 0;
    virtual juce::ValueTree makeStateTree() = 0;
    // The state tree without what belongs to the session rather than the sound (the tuning, the
    // MPE zone, controller bindings, the chance seed): what a sound file holds.
    virtual juce::ValueTree makeSoundTree() = 0;
    // Checks the whole tree before it changes anything.
    virtual bool restoreStateTree (const juce::ValueTree& tree, bool full, const juce::String& name) = 0;

protected:
    ~SoundTarget() = default;
};
