#pragma once

#include <atomic>

// The pitch of every MIDI key under a loaded tuning: its frequency in Hz, and whether the key
// plays at all (a keyboard mapping can leave keys silent). Without a tuning the engine keeps
// its own equal-tempered formula, so `tuned` is false for standard tuning.
struct TuningTable
{
    static constexpr int numKeys = 128;

    bool tuned = false;
    float frequency[numKeys] {};
    bool mapped[numKeys] {};
};

// Hands tables from the message thread to the audio thread without a lock or an allocation:
// three tables, one the writer fills, one the reader plays and one waiting in between. Both
// sides only ever swap their own table with the waiting one, so a second publish before the
// reader has looked replaces the waiting table, never the one being played.
class TuningExchange
{
public:
    // Writer: the table to fill before publish().
    TuningTable& writable() noexcept { return tables[writeIndex]; }

    void publish() noexcept { writeIndex = waiting.exchange (writeIndex | freshBit, std::memory_order_acq_rel) & indexMask; }

    // Reader (audio thread): the newest published table, or nullptr for standard tuning.
    const TuningTable* acquire() noexcept
    {
        if ((waiting.load (std::memory_order_relaxed) & freshBit) != 0)
            readIndex = waiting.exchange (readIndex, std::memory_order_acq_rel) & indexMask;
        const TuningTable& table = tables[readIndex];
        return table.tuned ? &table : nullptr;
    }

private:
    static constexpr int freshBit = 4, indexMask = 3;

    TuningTable tables[3];
    std::atomic<int> waiting { 1 };
    int writeIndex = 0; // writer's own
    int readIndex = 2;  // reader's own
};
