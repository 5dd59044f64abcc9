#pragma once

#include "plugin/TessaryProcessor.h"

#include <map>

// Everything a restore may change, for before/after comparisons.
struct ProcessorStateSnapshot
{
    std::map<juce::String, float> values;
    juce::String sound;
    int factory = 0;
    float trim = 0.0f;
    int width = 0;

    static ProcessorStateSnapshot of (TessaryProcessor& p)
    {
        ProcessorStateSnapshot s;
        for (auto* param : p.juce::AudioProcessor::getParameters())
            if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (param))
                s.values[ranged->getParameterID()] = ranged->convertFrom0to1 (ranged->getValue());
        s.sound = p.getCurrentSoundName();
        s.factory = p.getCurrentFactoryIndex();
        s.trim = p.getCurrentTrimDb();
        s.width = p.getEditorWidth();
        return s;
    }

    bool operator== (const ProcessorStateSnapshot& o) const
    {
        return values == o.values && sound == o.sound && factory == o.factory && trim == o.trim && width == o.width;
    }
};

// The first child carrying this parameter ID.
inline juce::ValueTree paramChild (const juce::ValueTree& tree, const juce::String& id)
{
    return tree.getChildWithProperty ("id", id);
}

inline void setParamValue (juce::ValueTree& tree, const juce::String& id, const juce::var& value)
{
    paramChild (tree, id).setProperty ("value", value, nullptr);
}

inline void removeParam (juce::ValueTree& tree, const juce::String& id)
{
    tree.removeChild (paramChild (tree, id), nullptr);
}
