#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

// The built plug-in, loaded the way a host loads it: JUCE's VST3 hosting, nothing of ours linked.
namespace HostedPlugin
{
// The built bundle, or the one named by TESSARY_VST3_BUNDLE (an installed copy).
inline juce::File bundle()
{
    const auto chosen = juce::SystemStats::getEnvironmentVariable ("TESSARY_VST3_BUNDLE", {});
    if (chosen.isNotEmpty())
        return juce::File (chosen);
    // .../Tessary.vst3/Contents/<arch>/Tessary.so
    return juce::File (TESSARY_VST3_BINARY).getParentDirectory().getParentDirectory().getParentDirectory();
}

inline juce::VST3PluginFormat& format()
{
    static juce::VST3PluginFormat f;
    return f;
}

// The bundle's one description; false when the bundle does not hold exactly one plug-in.
inline bool describe (juce::PluginDescription& description)
{
    juce::OwnedArray<juce::PluginDescription> found;
    format().findAllTypesForFile (found, bundle().getFullPathName());
    if (found.size() != 1)
        return false;
    description = *found[0];
    return true;
}

inline std::unique_ptr<juce::AudioPluginInstance> create (juce::String& error, double rate = 48000.0, int block = 512)
{
    juce::PluginDescription description;
    if (! describe (description))
    {
        error = "no single plug-in in " + bundle().getFullPathName();
        return nullptr;
    }
    return format().createInstanceFromDescription (description, rate, block, error);
}

// The plug-in's own parameters, without the MIDI-controller ones and the bypass the VST3
// wrapper adds.
inline juce::Array<juce::AudioProcessorParameter*> ownParameters (juce::AudioPluginInstance& instance)
{
    juce::Array<juce::AudioProcessorParameter*> result;
    for (auto* p : instance.getParameters())
    {
        const auto name = p->getName (128);
        if (! name.startsWith ("MIDI CC ") && name != "Bypass")
            result.add (p);
    }
    return result;
}
} // namespace HostedPlugin
