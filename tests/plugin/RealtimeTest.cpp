/*
 * Runs processBlock between an allocation counter and a lock counter and requires both to stay at
 * 0: first on one thread with block sizes from 1 to 4096, then on an audio thread while another
 * thread plays keys and pads. What the tests need for themselves, such as buffers and MIDI events,
 * is built before the counters start. A test in between shows that the lock counter notices a lock
 * at all and ignores those of other threads.
 */
#include "support/AllocationCounter.h"
#include "support/LockCounter.h"
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

// After prepareToPlay the audio thread must not allocate or lock, whatever the block size or the MIDI.
TEST (Realtime, ProcessBlockNeverAllocatesAtAnyBlockSize)
{
    ProcessorHarness h (2, 48000.0, 4096);
    for (const char* id : { "satMix", "chorusMix", "flangerMix", "roomMix", "echo", "space" })
        h.setParameter (id, 50.0f);
    h.setParameter ("echoSync", 8.0f);
    FakePlayHead head;
    head.info.setBpm (132.0);
    h.processor->setPlayHead (&head);
    h.processor->prepareToPlay (48000.0, 4096);

    juce::AudioBuffer<float> storage (2, 4096);
    juce::MidiBuffer midi;
    midi.ensureSize (4096);
    const juce::uint8 sysex[] = { 0xf0, 0x43, 0x10, 0x4c, 0x00, 0x00, 0x7e, 0x00, 0xf7 };
    int64_t allocations = 0, locks = 0;
    int note = 36;

    for (int size = 1; size <= 4096; ++size)
    {
        midi.clear();
        midi.addEvent (juce::MidiMessage::noteOn (1 + size % 3, note, (juce::uint8) (40 + size % 80)), 0);
        // Uses the channel of the block before, as (size + 2) % 3 equals (size - 1) % 3. The shift
        // of 7 down, or 30 up near the bottom, keeps the note within 36 to 96: 46 gives 39, 36
        // gives 66.
        midi.addEvent (juce::MidiMessage::noteOff (1 + (size + 2) % 3, note - 7 < 36 ? note + 30 : note - 7), size / 2);
        midi.addEvent (juce::MidiMessage::controllerEvent (1, size % 2 == 0 ? 1 : 11, size % 128), size / 3);
        midi.addEvent (juce::MidiMessage::pitchWheel (1, (size * 37) % 16384), size - 1);
        midi.addEvent (juce::MidiMessage::channelPressureChange (2, size % 128), size / 4);
        midi.addEvent (sysex, (int) sizeof (sysex), size / 5);
        if (size % 97 == 0)
            midi.addEvent (juce::MidiMessage::controllerEvent (1, 64, size % 2 == 0 ? 127 : 0), 0);
        if (size % 501 == 0)
            midi.addEvent (juce::MidiMessage::allNotesOff (2), size - 1);
        note = note >= 96 ? 36 : note + 5;

        // Wraps the first samples of storage instead of owning memory, so one allocation serves
        // all sizes.
        juce::AudioBuffer<float> block (storage.getArrayOfWritePointers(), 2, size);
        {
            AllocationCounter counter;
            LockCounter lockCounter;
            h.processor->processBlock (block, midi);
            allocations += counter.count();
            locks += lockCounter.count();
        }
        ASSERT_EQ (allocations, 0) << "allocated in a block of " << size << " samples";
        ASSERT_EQ (locks, 0) << "locked in a block of " << size << " samples";
    }
    EXPECT_GT (h.processor->getActiveVoiceCount(), 0);
}

// The counter must see a lock taken through JUCE, or the tests below would prove nothing.
TEST (Realtime, TheLockCounterSeesALockOnItsOwnThreadOnly)
{
    if (! LockCounter::available())
        GTEST_SKIP() << "lock counting is off in this build";
    juce::CriticalSection section;
    std::atomic<int> step { 0 };
    std::thread other ([&] {
        // The threads signal through an atomic, because a mutex or condition variable could add
        // locks to the count.
        while (step.load() == 0)
            std::this_thread::yield();
        const juce::ScopedLock lock (section);
        step.store (2);
    });
    int64_t counted = 0;
    {
        LockCounter counter;
        {
            // The inner scope frees the section before step becomes 1. Held any longer, it would
            // block the other thread while this one waits for step 2.
            const juce::ScopedLock lock (section);
        }
        step.store (1);
        while (step.load() != 2)
            std::this_thread::yield();
        // Read after both threads have locked, so a result of 1 and not 2 shows that the other
        // thread's lock is left out.
        counted = counter.count();
    }
    other.join();
    EXPECT_EQ (counted, 1);
}

// The window's keys and pads played from another thread as fast as it can: the audio thread
// takes no lock and allocates nothing, and the notes still arrive.
TEST (Realtime, NoLockOrAllocationWhileOnScreenKeysAndPadsArePlayed)
{
    ProcessorHarness h (2, 48000.0, 1024);
    h.setParameter ("chordGap2", 0.004f); // pads also leave delayed tones
    h.processor->prepareToPlay (48000.0, 1024);

    std::atomic<bool> stop { false };
    std::atomic<int> blocks { 0 };
    std::atomic<int64_t> allocations { 0 }, locks { 0 };
    std::atomic<int> mostVoices { 0 };
    std::thread audio ([&] {
        juce::AudioBuffer<float> storage (2, 1024);
        juce::MidiBuffer midi;
        for (int n = 0; ! stop.load(); ++n)
        {
            // Varies from 16 to 1015 samples, within the 1024 prepared.
            const int size = 16 + (n * 37) % 1000;
            juce::AudioBuffer<float> block (storage.getArrayOfWritePointers(), 2, size);
            {
                AllocationCounter allocationCounter;
                LockCounter lockCounter;
                h.processor->processBlock (block, midi);
                allocations.fetch_add (allocationCounter.count());
                locks.fetch_add (lockCounter.count());
            }
            // Load and store need not be one step, since no other thread writes this value.
            mostVoices.store (std::max (mostVoices.load(), h.processor->getActiveVoiceCount()));
            blocks.fetch_add (1);
        }
    });

    auto& keys = h.processor->getPerformanceKeyboardState();
    auto& pads = h.processor->getPadKeyboardState();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (60);
    // Runs until both totals are reached, so a slow audio thread still gets its 300 blocks; the
    // deadline ends the loop if they are not.
    for (int i = 0; (i < 20000 || blocks.load() < 300) && std::chrono::steady_clock::now() < deadline; ++i)
    {
        keys.noteOn (1, 48 + i % 24, 0.7f);
        // (i + 18) % 24 is the key struck six steps earlier, so a handful of keys stay held at a
        // time.
        keys.noteOff (1, 48 + (i + 18) % 24, 0.0f);
        if (i % 3 == 0)
            pads.noteOn (1, i % 8, 0.8f);
        // Releases the pad struck eleven steps earlier: at i = 11, (11 + 5) % 8 is pad 0, pressed
        // at i = 0.
        if (i % 3 == 2)
            pads.noteOff (1, (i + 5) % 8, 0.0f);
    }
    stop.store (true);
    audio.join();

    EXPECT_GE (blocks.load(), 300);
    if (LockCounter::available()) // a ThreadSanitizer build still runs the threads against each other
    {
        EXPECT_EQ (locks.load(), 0);
    }
    EXPECT_EQ (allocations.load(), 0);
    EXPECT_GT (mostVoices.load(), 0) << "the keys and pads played";
}
