#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

#include <cstdlib>
#include <unistd.h>
#include <memory>
#include <string>

// The built LV2 bundle, loaded the way an LV2 host loads it: JUCE's LV2 hosting (lilv), nothing
// of ours linked.
namespace HostedLv2
{
inline const juce::String uri { TESSARY_LV2_URI };

// The built bundle, or the one named by TESSARY_LV2_BUNDLE (an installed copy).
inline juce::File bundle()
{
    const auto chosen = juce::SystemStats::getEnvironmentVariable ("TESSARY_LV2_BUNDLE", {});
    return juce::File (chosen.isNotEmpty() ? chosen : juce::String (TESSARY_LV2_BUNDLE_DIR));
}

// JUCE's LV2 format scans ~/.lv2 and the system folders when it is made. A copy installed in the
// user's folder would take the URI before the bundle under test, so that scan sees a home without
// one (a unique path that is never created).
struct HomeAside
{
    HomeAside()
    {
        if (const auto* home = std::getenv ("HOME"))
        {
            had = true;
            saved = home;
        }
        const auto noHome = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                .getChildFile ("tessary-no-home-" + juce::String ((int) getpid())
                                               + "-" + juce::String::toHexString (juce::Random().nextInt64()));
        setenv ("HOME", noHome.getFullPathName().toRawUTF8(), 1);
    }

    bool restore()
    {
        if (had)
            setenv ("HOME", saved.c_str(), 1);
        else
            unsetenv ("HOME");
        return true;
    }

    bool had = false;
    std::string saved;
};

struct World
{
    HomeAside home;
    juce::LV2PluginFormat format;
    bool homeBack = home.restore();
    bool foundElsewhere = false; // the URI was already known before our bundle was searched
    bool found = false;
};

inline World& world()
{
    static World w;
    static const bool searched = [] {
        juce::OwnedArray<juce::PluginDescription> before;
        w.format.findAllTypesForFile (before, uri);
        w.foundElsewhere = ! before.isEmpty();
        const auto uris = w.format.searchPathsForPlugins (juce::FileSearchPath (bundle().getParentDirectory().getFullPathName()), false, false);
        w.found = uris.contains (uri);
        return true;
    }();
    juce::ignoreUnused (searched);
    return w;
}

// The bundle's one description; false, with the reason, when it cannot be had from the bundle.
inline bool describe (juce::PluginDescription& description, juce::String& error)
{
    auto& w = world();
    if (w.foundElsewhere)
    {
        error = "another Tessary.lv2 is installed in a system LV2 folder and hides " + bundle().getFullPathName();
        return false;
    }
    juce::OwnedArray<juce::PluginDescription> found;
    w.format.findAllTypesForFile (found, uri);
    if (! w.found || found.size() != 1)
    {
        error = "no plug-in <" + uri + "> in " + bundle().getFullPathName();
        return false;
    }
    description = *found[0];
    return true;
}

inline std::unique_ptr<juce::AudioPluginInstance> create (juce::String& error, double rate = 48000.0, int block = 512)
{
    juce::PluginDescription description;
    if (! describe (description, error))
        return nullptr;
    return world().format.createInstanceFromDescription (description, rate, block, error);
}

// The plug-in's own parameters: all but the bypass the host makes of the "enabled" port.
inline juce::Array<juce::AudioProcessorParameter*> ownParameters (juce::AudioPluginInstance& instance)
{
    juce::Array<juce::AudioProcessorParameter*> result;
    for (auto* p : instance.getParameters())
        if (p != instance.getBypassParameter())
            result.add (p);
    return result;
}

// The host names a parameter by its URI; the plug-in's parameter ID is the part after "<uri>:".
inline juce::String parameterId (juce::AudioProcessorParameter& p)
{
    auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*> (&p);
    return hosted != nullptr ? hosted->getParameterID().fromLastOccurrenceOf (uri + ":", false, false) : juce::String();
}

// The parameter IDs in the order the bundle's description declares them (lilv, and with it
// JUCE's host, sorts them by URI).
inline juce::StringArray declaredParameterIds()
{
    const auto turtle = bundle().getChildFile ("dsp.ttl").loadFileAsString();
    const auto list = turtle.fromFirstOccurrenceOf ("patch:writable", false, false).upToFirstOccurrenceOf (";", false, false);
    juce::StringArray ids;
    ids.addTokens (list, ", \t\r\n", {});
    ids.removeEmptyStrings();
    for (auto& id : ids)
        id = id.fromFirstOccurrenceOf ("plug:", false, false);
    return ids;
}

// A parameter's choices as the bundle's description lists them (its scale points): label and
// plain value, in order. Empty for a parameter without a list.
struct DeclaredChoice
{
    juce::String label;
    double value;
};

inline std::vector<DeclaredChoice> declaredChoices (const juce::String& id)
{
    const auto turtle = bundle().getChildFile ("dsp.ttl").loadFileAsString();
    const auto statement = turtle.fromFirstOccurrenceOf ("\nplug:" + id + "\n", false, false).upToFirstOccurrenceOf ("\n\n", false, false);
    std::vector<DeclaredChoice> choices;
    auto rest = statement.fromFirstOccurrenceOf ("lv2:scalePoint", false, false);
    while (rest.contains ("rdfs:label \""))
    {
        rest = rest.fromFirstOccurrenceOf ("rdfs:label \"", false, false);
        const auto label = rest.upToFirstOccurrenceOf ("\" ;", false, false);
        rest = rest.fromFirstOccurrenceOf ("rdf:value ", false, false);
        choices.push_back ({ label, rest.upToFirstOccurrenceOf (" ;", false, false).getDoubleValue() });
    }
    return choices;
}
} // namespace HostedLv2
