#include "files/UserFiles.h"

#include <memory>

namespace UserFiles
{
bool readBounded (const juce::File& file, juce::int64 maxBytes, juce::MemoryBlock& contents)
{
    if (! file.existsAsFile() || file.getSize() > maxBytes)
        return false;
    juce::FileInputStream in (file);
    if (! in.openedOk())
        return false;

    // One byte more than allowed tells a file that grew since its size was taken.
    const auto limit = (size_t) maxBytes + 1;
    juce::MemoryBlock block (limit);
    size_t total = 0;
    while (total < limit)
    {
        const int got = in.read (static_cast<char*> (block.getData()) + total, (int) std::min<size_t> (limit - total, 1 << 20));
        if (got <= 0)
            break;
        total += (size_t) got;
    }
    if (total > (size_t) maxBytes || in.getStatus().failed())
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
