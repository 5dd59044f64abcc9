#pragma once

#include <juce_core/juce_core.h>

namespace tessary
{
// Pattern files: "TessaryPattern" XML documents with the extension ".tsyseq". Reading and
// writing are operations of Sequence; these are the format's fixed points.
constexpr const char* patternFileExtension = ".tsyseq";
constexpr const char* patternFileWildcard = "*.tsyseq";
constexpr int patternFileVersion = 3;
// A pattern whose steps all play every pass is written in this version, which earlier readers open.
constexpr int patternFileVersionWithoutChance = 2;
constexpr juce::int64 maxPatternFileBytes = 65536;
} // namespace tessary
