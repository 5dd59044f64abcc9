#include "sequencer/ReplaceFile.h"

#include <memory>

namespace tessary
{
bool replaceFileThroughTemporary (const juce::File& target, const std::function<bool (juce::OutputStream&)>& write,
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
    if (temp.getFile().getSize() != written)
        return false;
    return temp.overwriteTargetFileWithTemporary();
}
} // namespace tessary
