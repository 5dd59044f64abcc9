#pragma once

#include <cstddef>
#include <cstdint>

namespace tessary
{
// Pattern export as a standard MIDI file (type 1, one track) and drag clips named after the
// pattern and a hash of the file. Writing is an operation of Sequence; these are its fixed points.
constexpr int midiClipTicksPerQuarter = 960;
constexpr const char* midiClipTrackName = "Tessary";
constexpr const char* unnamedClipName = "Tessary Pattern";

// 64-bit FNV-1a over a clip's bytes, each byte sign-extended before it is mixed in: the part of
// a clip's name that tells two different clips of one pattern apart.
uint64_t clipHash (const void* data, size_t size) noexcept;
} // namespace tessary
