/*
 * Keeps a set of notes as 128 bits in two words, with membership, insertion and ordered search
 * done by shifts and masks. lowest() followed by repeated nextAbove() walks the set in ascending
 * order until -1.
 */
#pragma once

#include <cstdint>

// A set of MIDI notes 0-127: bit n of word n / 64. Notes outside 0-127 are ignored.
struct NoteSet
{
    uint64_t words[2] = { 0, 0 };

    static constexpr bool inRange (int n) noexcept { return n >= 0 && n < 128; }

    constexpr bool contains (int n) const noexcept
    {
        return inRange (n) && ((words[n >> 6] >> (n & 63)) & 1u) != 0;
    }

    constexpr void insert (int n) noexcept
    {
        if (inRange (n))
            words[n >> 6] |= uint64_t { 1 } << (n & 63);
    }

    constexpr void erase (int n) noexcept
    {
        if (inRange (n))
            words[n >> 6] &= ~(uint64_t { 1 } << (n & 63));
    }

    int count() const noexcept { return bitCount (words[0]) + bitCount (words[1]); }

    bool empty() const noexcept { return (words[0] | words[1]) == 0; }

    int lowest() const noexcept { return nextAbove (-1); }

    // Smallest note greater than n, or -1.
    int nextAbove (int n) const noexcept
    {
        // For n = 65 the search starts at bit 2 of word 1. For n = 127 start is 128, w begins at 2
        // and the loop is skipped, giving -1.
        int start = n + 1;
        if (start < 0)
            start = 0;
        for (int w = start >> 6; w < 2; ++w)
        {
            const int bit = (w == (start >> 6)) ? (start & 63) : 0;
            // Clears the bits below the starting one; words after the first are searched whole.
            const uint64_t masked = bit == 0 ? words[w] : (words[w] & (~uint64_t { 0 } << bit));
            if (masked != 0)
                return (w << 6) + lowestBit (masked);
        }
        return -1;
    }

    static int bitCount (uint64_t x) noexcept
    {
        int c = 0;
        // x & (x - 1) removes the lowest set bit, so the loop runs once per note.
        for (; x != 0; x &= x - 1)
            ++c;
        return c;
    }

    static int lowestBit (uint64_t x) noexcept // x != 0
    {
        int b = 0;
        // Would never end for x = 0; nextAbove tests the word first.
        while ((x & 1u) == 0)
        {
            x >>= 1;
            ++b;
        }
        return b;
    }

    friend constexpr bool operator== (const NoteSet& a, const NoteSet& b) noexcept
    {
        return a.words[0] == b.words[0] && a.words[1] == b.words[1];
    }
    friend constexpr bool operator!= (const NoteSet& a, const NoteSet& b) noexcept { return ! (a == b); }
};
