#pragma once

#include <juce_core/juce_core.h>

#include <functional>

// Reading and writing the user's files (sounds, chord banks, patterns, MIDI clips). Message thread.
namespace UserFiles
{
// Reads the whole file once, refusing it when it holds more than maxBytes: at most
// maxBytes + 1 bytes are ever read, so the text that is checked is the text that gets parsed.
// Only a regular file is read: a named pipe, a device or a folder is refused without waiting.
bool readBounded (const juce::File& file, juce::int64 maxBytes, juce::MemoryBlock& contents);

// Writes a file through a temporary file beside it. The target is replaced only when the
// writer succeeded, the stream reported no error, it was closed and the temporary file holds
// every byte written; otherwise the old target stays as it was.
bool replaceThroughTemporary (const juce::File& target, const std::function<bool (juce::OutputStream&)>& write,
                              size_t bufferSize = 16384);

// The same for text, written as UTF-8 without a byte-order mark.
bool replaceWithText (const juce::File& target, const juce::String& text);
} // namespace UserFiles
