#pragma once

#include <juce_core/juce_core.h>

#include <functional>

namespace tessary
{
// Writes a file through a temporary file beside it. The target is replaced only when the
// writer succeeded, the stream reported no error, it was closed and the temporary file holds
// every byte written; otherwise the old target stays as it was.
bool replaceFileThroughTemporary (const juce::File& target, const std::function<bool (juce::OutputStream&)>& write,
                                  size_t bufferSize = 16384);
} // namespace tessary
