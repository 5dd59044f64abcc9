/*
 * Plays audio on a second thread while the test thread opens, uses and closes fifty editors, and
 * adds up the allocations and locks counted around each processBlock call. The two threads share
 * the processor and a few atomics. The block counter paces the windows, so audio really runs while
 * each one is open.
 */
#include "editor/EditorShellSupport.h"
#include "support/AllocationCounter.h"
#include "support/LockCounter.h"

#include <atomic>
#include <chrono>
#include <thread>

// The window opening, closing and being played with must not make the audio thread allocate or lock.
TEST_F (EditorShellFixture, TheAudioThreadNeverAllocatesWhileWindowsOpenCloseAndAreUsed)
{
    std::atomic<bool> stop { false };
    std::atomic<int> blocks { 0 };
    std::atomic<int64_t> allocations { 0 }, locks { 0 };
    std::thread audio ([&] {
        juce::AudioBuffer<float> buffer (2, 512);
        juce::MidiBuffer midi;
        // Space is reserved up front, and the events are added before the counters exist, so only
        // the processor's own work is counted.
        midi.ensureSize (256);
        int n = 0;
        while (! stop.load())
        {
            midi.clear();
            // A note starts every 16 blocks and all notes end 8 blocks later: block 32 starts note
            // 50, block 40 stops it.
            if (n % 16 == 0)
                midi.addEvent (juce::MidiMessage::noteOn (1, 48 + (n / 16) % 24, (juce::uint8) 100), 0);
            if (n % 16 == 8)
                midi.addEvent (juce::MidiMessage::allNotesOff (1), 0);
            {
                AllocationCounter counter;
                LockCounter lockCounter;
                processor->processBlock (buffer, midi);
                allocations.fetch_add (counter.count());
                locks.fetch_add (lockCounter.count());
            }
            ++n;
            blocks.fetch_add (1);
        }
    });

    // One limit for the whole test, so a stalled audio thread leads to a failed check instead of a
    // hang.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (30);
    auto waitForBlocks = [&] (int count) {
        while (blocks.load() < count && std::chrono::steady_clock::now() < deadline)
            std::this_thread::yield();
    };
    waitForBlocks (4);

    for (int i = 0; i < 50; ++i)
    {
        const int before = blocks.load();
        auto& e = open();
        e.setPage (i % 6);
        for (int t = 0; t < 3; ++t)
            e.tick();
        if (auto* knob = find ("spectrum"))
            if (knob->isVisible())
                drag (*knob, 10.0f);
        if (i % 10 == 0)
            clickNamed ("Inspire");
        if (auto* keys = find ("Performance keyboard"))
            click (*keys);
        // Two, because the first block to finish may have begun before the window opened.
        waitForBlocks (before + 2); // the audio thread has run while this window was open
        close();
    }

    stop.store (true);
    audio.join();
    EXPECT_GE (blocks.load(), 100);
    EXPECT_EQ (allocations.load(), 0);
    EXPECT_EQ (locks.load(), 0);
}
