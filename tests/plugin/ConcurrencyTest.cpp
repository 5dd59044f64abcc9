#include "support/MessagePump.h"
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

// The audio thread renders while the message thread reads what the processor publishes and
// changes parameters and the current sound. Meant to run under ThreadSanitizer as well.
TEST (Concurrency, AudioAndMessageThreadsMeetOnlyThroughAtomics)
{
    ProcessorHarness h (2, 48000.0, 256);
    FakePlayHead head;
    head.info.setBpm (128.0);
    h.processor->setPlayHead (&head);

    const int soundChangesBefore = h.processor->getSoundChangeCount();
    std::atomic<bool> stop { false };
    std::atomic<int> blocks { 0 };
    std::thread audio ([&] {
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        midi.ensureSize (1024);
        int note = 40;
        while (! stop.load())
        {
            midi.clear();
            midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 90), 0);
            midi.addEvent (juce::MidiMessage::noteOff (1, note, (juce::uint8) 0), 200);
            note = note > 90 ? 40 : note + 3;
            h.processor->processBlock (buffer, midi);
            blocks.fetch_add (1);
        }
    });

    // The threads must overlap for this to test anything, and the scheduler promises nothing:
    // the message thread starts once the audio thread has rendered, and keeps working until
    // the audio thread has rendered many blocks meanwhile and a peak came through.
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::seconds (120);
    while (blocks.load() == 0 && Clock::now() < deadline)
        std::this_thread::sleep_for (std::chrono::milliseconds (1));
    const int blocksAtStart = blocks.load();

    float peaks = 0.0f;
    int changes = 0;
    for (int i = 0; (i < 400 || blocks.load() < blocksAtStart + 200 || peaks <= 0.0f) && Clock::now() < deadline; ++i)
    {
        h.setParameter ("cutoff", 200.0f + (float) (i % 50) * 100.0f);
        h.setParameter ("echoSync", (float) (i % 18));
        h.processor->getPerformanceKeyboardState().noteOn (1, 60 + i % 12, 0.7f);
        h.processor->getPerformanceKeyboardState().noteOff (1, 60 + i % 12, 0.0f);
        h.processor->setCurrentSound ("Sound " + juce::String (i), i % 138, (float) (i % 7) - 3.0f);
        ++changes;
        peaks += h.processor->takePeakLevel (i % 2);
        (void) h.processor->getSoundingNotes();
        (void) h.processor->getActiveVoiceCount();
        (void) h.processor->getTempo();
        (void) h.processor->getTailLengthSeconds();
        (void) h.processor->getEngine().getPublishedOrbitPhase();
        (void) h.processor->getCurrentSoundName();
        if (i % 50 == 0)
            std::this_thread::yield();
    }
    const int blocksMeanwhile = blocks.load() - blocksAtStart;
    stop.store (true);
    audio.join();

    EXPECT_GT (blocksAtStart, 0) << "the audio thread never rendered";
    EXPECT_GE (blocksMeanwhile, 200) << "the audio thread rendered while the message thread worked";
    EXPECT_GE (changes, 400);
    EXPECT_GT (peaks, 0.0f);
    EXPECT_EQ (h.processor->getSoundChangeCount(), soundChangesBefore + changes);
}

// A host may release the plug-in on its own thread while JUCE's message thread is inside a
// callback (on Linux, before an editor attaches, the parameter state's timer runs there): the
// teardown waits until the callback has returned and keeps the message thread out meanwhile.
TEST (Concurrency, TeardownOffTheMessageThreadNeverOverlapsAMessageCallback)
{
    auto processor = std::make_unique<TessaryProcessor>();
    juce::WaitableEvent callbackRunning { true }, destroyed { true };
    std::atomic<bool> destroyedDuringCallback { false };
    ASSERT_TRUE (juce::MessageManager::callAsync ([&] {
        callbackRunning.signal();
        destroyedDuringCallback = destroyed.wait (300);
    }));

    std::thread host ([&] {
        callbackRunning.wait (10000);
        processor.reset();
        destroyed.signal();
    });
    EXPECT_TRUE (MessagePump::until ([&] { return destroyed.wait (0); }));
    host.join();

    EXPECT_FALSE (destroyedDuringCallback.load());
}

// Where the releasing thread already holds the message thread (as JUCE's VST3 wrapper does for
// most releases), the teardown does not wait for it.
TEST (Concurrency, TeardownUnderAMessageManagerLockDoesNotWait)
{
    auto processor = std::make_unique<TessaryProcessor>();
    std::atomic<double> teardownMs { -1.0 };
    std::thread host ([&] {
        const juce::MessageManagerLock lock;
        const auto start = juce::Time::getMillisecondCounterHiRes();
        processor.reset();
        teardownMs = juce::Time::getMillisecondCounterHiRes() - start;
    });
    EXPECT_TRUE (MessagePump::until ([&] { return teardownMs.load() >= 0.0; }));
    host.join();

    EXPECT_LT (teardownMs.load(), 900.0);
}
