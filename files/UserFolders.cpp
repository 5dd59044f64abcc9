#include "files/UserFolders.h"

namespace UserFolders
{
namespace
{
juce::File& overriddenBase()
{
    static juce::File base;
    return base;
}
} // namespace

juce::File applicationDataFolder()
{
    const juce::File& base = overriddenBase();
    if (base != juce::File())
        return base;
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory);
}

void setApplicationDataFolder (const juce::File& folder)
{
    overriddenBase() = folder;
}

juce::File soundsFolder()
{
    return applicationDataFolder().getChildFile ("Talvek Audio/Tessary/Sounds");
}

juce::File chordBankFolder()
{
    return soundsFolder().getChildFile ("Chord Banks");
}

juce::File favouritesFolder()
{
    return applicationDataFolder().getChildFile ("Talvek Audio/Tessary/Favourites");
}

juce::File tuningsFolder()
{
    return applicationDataFolder().getChildFile ("Talvek Audio/Tessary/Tunings");
}
} // namespace UserFolders
