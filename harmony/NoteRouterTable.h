#pragma once

#include <cstdint>
#include <cstring>

// Per channel and key slot: note-ons seen and note-offs matched. A note-on's generation tags its voices.
struct NoteRouterTable
{
    static constexpr int numChannels = 16;
    static constexpr int numSlots = 264;

    struct Counts
    {
        uint64_t onCount;
        uint64_t offCount;
    };

    NoteRouterTable() noexcept { clear(); }

    Counts counts[numChannels][numSlots];

    void clear() noexcept { std::memset (counts, 0, sizeof (counts)); }
    void clearChannel (int channel) noexcept { std::memset (counts[channel], 0, sizeof (counts[channel])); }
};
