#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <link.h>

#include <cstring>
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

// Where the loaded plug-in binary lies in memory (its loadable segments), or nulls when it is not loaded.
struct ModuleRange
{
    const void* begin = nullptr;
    const void* end = nullptr;
};

inline ModuleRange loadedModule (const char* fileName = "Tessary.so")
{
    struct Search
    {
        const char* name;
        ModuleRange range;
    } search { fileName, {} };
    dl_iterate_phdr (
        [] (dl_phdr_info* info, size_t, void* data) -> int {
            auto& s = *static_cast<Search*> (data);
            const char* path = info->dlpi_name;
            const size_t n = std::strlen (path), m = std::strlen (s.name);
            if (n < m || std::strcmp (path + n - m, s.name) != 0)
                return 0;
            uintptr_t low = UINTPTR_MAX, high = 0;
            for (int i = 0; i < info->dlpi_phnum; ++i)
                if (info->dlpi_phdr[i].p_type == PT_LOAD)
                {
                    const uintptr_t start = info->dlpi_addr + info->dlpi_phdr[i].p_vaddr;
                    low = std::min (low, start);
                    high = std::max (high, (uintptr_t) (start + info->dlpi_phdr[i].p_memsz));
                }
            s.range = { reinterpret_cast<const void*> (low), reinterpret_cast<const void*> (high) };
            return 1;
        },
        &search);
    return search.range;
}
} // namespace HostedPlugin
