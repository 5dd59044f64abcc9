#pragma once

#include <juce_core/juce_core.h>

#include <cerrno>
#include <cstdint>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

// A folder of this test's own under the system's temporary folder, deleted with everything in
// it when the object goes. CTest runs many test processes at once: the name holds the process
// id and a random 64-bit suffix, and mkdir refuses a name that already exists, so no two
// processes ever share a folder and no process deletes one it did not make.
class TempFolder
{
public:
    explicit TempFolder (const char* prefix = "tessary-test")
    {
        const auto parent = juce::File::getSpecialLocation (juce::File::tempDirectory);
        std::random_device device;
        std::mt19937_64 random ((uint64_t (device()) << 32) ^ device() ^ (uint64_t) ::getpid());

        for (int attempt = 0; attempt < 100 && ! made; ++attempt)
        {
            const auto candidate = parent.getChildFile (juce::String (prefix) + "-" + juce::String ((int) ::getpid())
                                                        + "-" + juce::String::toHexString ((juce::int64) random()));
            if (::mkdir (candidate.getFullPathName().toRawUTF8(), 0700) == 0)
            {
                folder = candidate;
                made = true;
            }
            else if (errno != EEXIST)
            {
                break;
            }
        }
        // Without a folder of its own a test must write nowhere: below a device nothing can be made.
        if (! made)
            folder = juce::File ("/dev/null/tessary-no-folder");
    }

    ~TempFolder()
    {
        if (made)
            folder.deleteRecursively();
    }

    TempFolder (const TempFolder&) = delete;
    TempFolder& operator= (const TempFolder&) = delete;

    bool wasMade() const noexcept { return made; }

    // The folder; when none could be made, a path where every write fails, never a shared one.
    juce::File folder;

private:
    bool made = false;
};
