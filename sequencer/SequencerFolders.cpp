#include "sequencer/SequencerFolders.h"

#include "files/UserFolders.h"

namespace tessary
{
namespace
{
juce::File userFilesFolder()
{
    return UserFolders::applicationDataFolder().getChildFile ("Talvek Audio").getChildFile ("Tessary");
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

juce::File newPatternFileName (const juce::String& extension)
{
    return patternsFolder().getChildFile ("Tessary pattern").withFileExtension (extension).getNonexistentSibling (true);
}
} // namespace tessary
