/*
 * Turns a sound's key into a hashed file name, and reads or writes the one-character marker kept
 * under it. Callers choose the folder and must build the key the same way each time.
 */
#include "editor/FavouriteMarkers.h"

#include "files/UserFiles.h"

namespace FavouriteMarkers
{
namespace
{
// A marker is one character; anything much longer is not ours and is not read.
constexpr juce::int64 maxMarkerBytes = 16;
} // namespace

juce::String factoryKey (const juce::String& soundName)
{
    return "Factory/" + soundName;
}

juce::String userKey (const juce::File& soundFile)
{
    return soundFile.getFullPathName();
}

juce::uint64 hashKey (const juce::String& key) noexcept
{
    juce::uint64 hash = 0;
    // Code points, not bytes, feed the hash: "ab" gives 97, then 101 * 97 + 98 = 9895, so its file
    // is "26a7.star".
    for (auto p = key.getCharPointer(); ! p.isEmpty();)
        hash = 101u * hash + (juce::uint64) (juce::uint32) p.getAndAdvance();
    return hash;
}

juce::String markerFileName (const juce::String& key)
{
    return juce::String::toHexString ((juce::int64) hashKey (key)).toLowerCase() + ".star";
}

bool readMark (const juce::File& marker)
{
    juce::MemoryBlock contents;
    if (! UserFiles::readBounded (marker, maxMarkerBytes, contents))
        return false;
    // A marker with a trailing newline has two bytes and counts as not marked.
    return contents.getSize() == 1 && static_cast<const char*> (contents.getData())[0] == '1';
}

bool writeMark (const juce::File& marker, bool favourite)
{
    if (! marker.getParentDirectory().createDirectory().wasOk())
        return false;
    return UserFiles::replaceWithText (marker, favourite ? "1" : "0");
}
} // namespace FavouriteMarkers
