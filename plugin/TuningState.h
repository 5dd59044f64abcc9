#pragma once

#include "engine/TuningTable.h"

#include <juce_data_structures/juce_data_structures.h>

#include <atomic>

// The plug-in's tuning: the Scala texts it came from (what the state stores, so a session
// carries its tuning to another machine), its name, and the table the audio thread plays.
// Loading and the state are message-thread work; acquireForAudio is the audio thread's only call.
class TuningState
{
public:
    struct Texts
    {
        juce::String scale, mapping, name; // both texts empty: standard tuning
    };

    // Standard tuning, or the texts' tuning; false, with nothing changed, when a text is malformed.
    bool apply (const Texts& texts);
    void setStandard();

    // A ".scl" replaces the scale and keeps the mapping; a ".kbm" applies to the current scale.
    bool loadScaleFile (const juce::File& file);
    bool loadMappingFile (const juce::File& file);

    Texts getTexts() const;
    juce::String getName() const;
    bool isStandard() const;
    // Counts every change, for the window to compare.
    int getChangeCount() const noexcept { return changeCount.load(); }

    // The state's properties: written when tuned; read() checks them without applying.
    void write (juce::ValueTree& tree) const;
    static void removeFrom (juce::ValueTree& tree); // sound files carry no tuning
    static bool read (const juce::ValueTree& tree, Texts& texts);

    const TuningTable* acquireForAudio() noexcept { return exchange.acquire(); }

private:
    bool publish (const Texts& texts);

    juce::CriticalSection lock; // writers only: hosts may save the state from any thread
    Texts current;
    juce::String scaleFileName, mappingFileName;
    TuningExchange exchange;
    std::atomic<int> changeCount { 0 };
};
