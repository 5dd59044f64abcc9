#include "sequencer/SequencerFolders.h"

namespace tessary
{
namespace
{
juce::File& baseOverride()
{
    static juce::File base;
    return base;
}

juce::File userFilesFolder()
{
    const auto& base = baseOverride();
    const auto root = base != juce::File() ? base
                                           : juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory);
    return root.getChildFile ("Talvek Audio").getChildFile ("Tessary");
}
} // namespace

juce::File patternsFolder()
{
    return userFilesFolder().getChildFile ("Patterns");
}

juce::File midiClipsFolder()
{
    return userFilesFolder().getChildFile ("MIDI Clips");
}

void setUserDataFolder (const juce::File& base)
{
    baseOverride() = base;
}

juce::File newPatternFileName (const juce::String& extension)
{
    return patternsFolder().getChildFile ("Tessary pattern").withFileExtension (extension).getNonexistentSibling (true);
}
} // namespace tessary
