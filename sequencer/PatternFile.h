#pragma once

#include <juce_core/juce_core.h>

namespace tessary
{
// Pattern files: "TessaryPattern" XML documents with the extension ".tsyseq". Reading and
// writing are operations of Sequence; these are the format's fixed points.
constexpr const char* patternFileExtension = ".tsyseq";
constexpr const char* patternFileWildcard = "*.tsyseq";
constexpr int patternFileVersion = 2;
constexpr juce::int64 maxPatternFileBytes = 65536;

// Reads at most maxBytes + 1 bytes of a file; false when it cannot be read or is longer than
// maxBytes. The text is never handed to a parser as a file, so nothing can make it read more.
bool readBoundedFile (const juce::File& file, juce::int64 maxBytes, juce::MemoryBlock& contents);
} // namespace tessary
