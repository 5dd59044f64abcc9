#include "library/SoundFiles.h"

#include "harmony/UserFolders.h"
#include "library/FactorySound.h"

namespace SoundFiles
{
bool readBounded (const juce::File& file, juce::int64 limit, juce::String& text)
{
    if (! file.existsAsFile() || file.getSize() > limit)
        return false;
    juce::FileInputStream stream (file);
    if (! stream.openedOk())
        return false;
    juce::MemoryBlock data;
    const auto read = stream.readIntoMemoryBlock (data, (ssize_t) (limit + 1));
    if ((juce::int64) read > limit)
        return false;
    text = juce::String::fromUTF8 (static_cast<const char*> (data.getData()), (int) data.getSize());
    return true;
}

bool writeReplacing (const juce::File& target, const juce::String& text)
{
    juce::TemporaryFile temp (target);
    {
        juce::FileOutputStream out (temp.getFile());
        if (! out.openedOk() || ! out.writeText (text, false, false, nullptr))
            return false;
        out.flush();
        if (! out.getStatus().wasOk())
            return false;
    }
    return temp.overwriteTargetFileWithTemporary();
}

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
