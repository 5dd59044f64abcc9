#include "host/HostedPlugin.h"
#include "support/TolerantX11.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

// The plug-in's window as a VST3 host opens it: JUCE's hosting of the built bundle, on a display.
namespace
{
struct HostedEditor : testing::Test
{
    void SetUp() override
    {
        juce::String error;
        instance = HostedPlugin::create (error);
        ASSERT_NE (instance, nullptr) << error;
        instance->prepareToPlay (48000.0, 512);
    }

    void TearDown() override
    {
        if (instance != nullptr)
            instance->releaseResources();
    }

    // Lets the window system and the plug-in's timers run for a while.
    static void pump (int ms)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (ms);
    }

    std::unique_ptr<juce::AudioProcessorEditor> openEditor (bool onScreen)
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (instance->createEditorIfNeeded());
        if (editor != nullptr && onScreen)
        {
            TolerantX11::install();
            editor->addToDesktop (0);
            editor->setVisible (true);
            pump (50);
        }
        return editor;
    }

    std::unique_ptr<juce::AudioPluginInstance> instance;
};

double aspectOf (const juce::Component& c) { return (double) c.getWidth() / (double) c.getHeight(); }

} // namespace

TEST_F (HostedEditor, OpensAtTheStoredWidthAndResizesWithinTheLimitsAtTheFixedAspect)
{
    auto editor = openEditor (true);
    ASSERT_NE (editor, nullptr);
    EXPECT_EQ (editor->getWidth(), 1120); // the stored width of a fresh instance
    EXPECT_EQ (editor->getHeight(), 754);

    struct Attempt
    {
        int width, height;
        int minWidth, maxWidth;
    };
    // The wrapper keeps the aspect in whole pixels, so a limit may land one pixel inside.
    const Attempt attempts[] = { { 600, 300, 840, 841 }, { 3000, 2000, 1763, 1764 }, { 1300, 700, 840, 1764 } };
    for (const auto& a : attempts)
    {
        editor->setSize (a.width, a.height);
        pump (30);
        SCOPED_TRACE (juce::String (a.width) + " x " + juce::String (a.height));
        EXPECT_GE (editor->getWidth(), a.minWidth);
        EXPECT_LE (editor->getWidth(), a.maxWidth);
        EXPECT_GE (editor->getHeight(), 566);
        EXPECT_LE (editor->getHeight(), 1188);
        EXPECT_NEAR (aspectOf (*editor), 980.0 / 660.0, 0.01);
    }

    // The width of the last layout is what the next window opens with.
    editor->setSize (1300, 876);
    pump (30);
    const int width = editor->getWidth();
    EXPECT_NEAR (width, 1300, 2);
    // JUCE's window embedding answers late X events through callbacks to itself: let them run
    // before the window goes.
    pump (200);
    editor.reset();
    auto next = openEditor (false);
    ASSERT_NE (next, nullptr);
    EXPECT_EQ (next->getWidth(), width);
}

TEST_F (HostedEditor, OpensAndClosesWhileTheAudioThreadRuns)
{
    std::atomic<bool> stop { false };
    std::atomic<int> blocks { 0 };
    std::atomic<float> loudest { 0.0f };
    std::thread audio ([&] {
        juce::AudioBuffer<float> buffer (2, 512);
        juce::MidiBuffer midi;
        int n = 0;
        while (! stop.load())
        {
            midi.clear();
            if (n % 40 == 0)
                midi.addEvent (juce::MidiMessage::noteOn (1, 48 + (n / 40) % 24, (juce::uint8) 100), 0);
            if (n % 40 == 20)
                midi.addEvent (juce::MidiMessage::allNotesOff (1), 0);
            instance->processBlock (buffer, midi);
            loudest.store (juce::jmax (loudest.load(), buffer.getMagnitude (0, buffer.getNumSamples())));
            ++n;
            blocks.fetch_add (1);
        }
    });

    // Wait until audio runs, so that every window below overlaps it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (20);
    while (blocks.load() < 4 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for (std::chrono::milliseconds (1));

    // Each round opens the window on screen, resizes it within the limits and closes it again.
    const int before = blocks.load();
    for (int i = 0; i < 50; ++i)
    {
        auto editor = openEditor (true);
        ASSERT_NE (editor, nullptr) << "window " << i;
        const int width = 840 + (i * 97) % 925;
        editor->setSize (width, juce::roundToInt (width * 660.0 / 980.0));
        pump (30);
        EXPECT_NEAR (editor->getWidth(), width, 2) << "window " << i;
        // The hosting side's window embedding answers late X events through callbacks to itself,
        // which must run before it goes (a fault of the test host, not of the plug-in).
        pump (100);
        editor.reset();
        EXPECT_EQ (instance->getActiveEditor(), nullptr);
    }
    while (blocks.load() < before + 4 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for (std::chrono::milliseconds (1));

    stop.store (true);
    audio.join();
    EXPECT_GE (blocks.load(), before + 4);
    EXPECT_GT (loudest.load(), 0.001f);
}
