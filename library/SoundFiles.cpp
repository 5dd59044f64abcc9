#include "library/SoundFiles.h"

#include "files/UserFolders.h"
#include "library/FactorySound.h"

namespace SoundFiles
{
juce::File legacySoundsFolder()
{
    return UserFolders::applicationDataFolder().getChildFile ("Talvek Audio/Quendry/Sounds");
}

juce::Array<juce::File> userSoundList()
{
    juce::Array<juce::File> files;
    for (const auto& folder : { UserFolders::soundsFolder(), legacySoundsFolder() })
        if (folder.isDirectory())
            files.addArray (folder.findChildFiles (juce::File::findFiles, false, "*.tsy"));

    struct ByPathIgnoringCase
    {
        static int compareElements (const juce::File& a, const juce::File& b)
        {
            return a.getFullPathName().compareIgnoreCase (b.getFullPathName());
        }
    } order;
    files.sort (order, true);
    return files;
}

int previousFactoryIndex (int current) noexcept
{
    return (numFactorySounds + std::max (current, 0) - 1) % numFactorySounds;
}

int nextFactoryIndex (int current) noexcept
{
    return (current + 1) % numFactorySounds;
}

juce::String soundFileName (const juce::String& soundName)
{
    auto name = juce::File::createLegalFileName (soundName.replaceCharacters ("/\\", "  ").trim());
    if (name.isEmpty())
        name = "User sound";
    return name + ".tsy";
}
} // namespace SoundFiles
