#include "files/UserFiles.h"

#include <memory>

#if ! JUCE_WINDOWS
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace UserFiles
{
bool readBounded (const juce::File& file, juce::int64 maxBytes, juce::MemoryBlock& contents)
{
    if (maxBytes < 0 || ! file.existsAsFile() || file.getSize() > maxBytes)
        return false;

    // One byte more than allowed tells a file that grew since its size was taken.
    const auto limit = (size_t) maxBytes + 1;
    juce::MemoryBlock block (limit);
    size_t total = 0;
#if JUCE_WINDOWS
    juce::FileInputStream in (file);
    if (! in.openedOk())
        return false;
    while (total < limit)
    {
        const int got = in.read (static_cast<char*> (block.getData()) + total, (int) std::min<size_t> (limit - total, 1 << 20));
        if (got <= 0)
            break;
        total += (size_t) got;
    }
    if (in.getStatus().failed())
        return false;
#else
    // Opened without waiting, and read only when it is a regular file: a named pipe, a device or
    // a folder under a file's name would otherwise block the thread or never end.
    const int fd = ::open (file.getFullPathName().toRawUTF8(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return false;
    struct stat info {};
    bool ok = ::fstat (fd, &info) == 0 && S_ISREG (info.st_mode);
    while (ok && total < limit)
    {
        const auto got = ::read (fd, static_cast<char*> (block.getData()) + total, std::min<size_t> (limit - total, 1 << 20));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            ok = false;
        if (got <= 0)
            break;
        total += (size_t) got;
    }
    ::close (fd);
    if (! ok)
        return false;
#endif
    if (total > (size_t) maxBytes)
        return false;

    block.setSize (total);
    contents = std::move (block);
    return true;
}

bool replaceThroughTemporary (const juce::File& target, const std::function<bool (juce::OutputStream&)>& write,
                              size_t bufferSize)
{
    juce::TemporaryFile temp (target);
    juce::int64 written = 0;
    {
        auto stream = std::make_unique<juce::FileOutputStream> (temp.getFile(), bufferSize);
        if (! stream->openedOk())
            return false;
        bool ok = write (*stream);
        stream->flush();
        ok = ok && stream->getStatus().wasOk();
        written = stream->getPosition();
        // Closed before the replace: an open stream makes the replace fail on some systems.
        stream.reset();
        if (! ok)
            return false;
    }
    // The stream does not report a short write while flushing its buffer: check what arrived.
    if (temp.getFile().getSize() != written)
        return false;
    return temp.overwriteTargetFileWithTemporary();
}

bool replaceWithText (const juce::File& target, const juce::String& text)
{
    return replaceThroughTemporary (target, [&text] (juce::OutputStream& out) {
        return out.write (text.toRawUTF8(), text.getNumBytesAsUTF8());
    });
}
} // namespace UserFiles
