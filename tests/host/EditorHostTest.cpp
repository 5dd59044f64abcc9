#include "host/HostedPlugin.h"
#include "support/LockCounter.h"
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

    // A point of the 980 x 660 design canvas on the screen, for the window as it is now.
    static juce::Point<int> designPointOnScreen (const juce::Component& editor, float x, float y)
    {
        const float scale = (float) editor.getWidth() / 980.0f;
        return editor.getScreenPosition() + juce::Point<int> (juce::roundToInt (x * scale), juce::roundToInt (y * scale));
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

// Real pointer input through the X server's test extension, as a player's mouse gives it: the
// plug-in's own window gets it, whichever toolkit copy drives it.
struct FakePointer
{
    FakePointer()
    {
        x11 = dlopen ("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
        xtst = dlopen ("libXtst.so.6", RTLD_NOW | RTLD_LOCAL);
        if (x11 == nullptr || xtst == nullptr)
            return;
        openDisplay = reinterpret_cast<void* (*) (const char*)> (dlsym (x11, "XOpenDisplay"));
        closeDisplay = reinterpret_cast<int (*) (void*)> (dlsym (x11, "XCloseDisplay"));
        flush = reinterpret_cast<int (*) (void*)> (dlsym (x11, "XFlush"));
        motion = reinterpret_cast<int (*) (void*, int, int, int, unsigned long)> (dlsym (xtst, "XTestFakeMotionEvent"));
        button = reinterpret_cast<int (*) (void*, unsigned, int, unsigned long)> (dlsym (xtst, "XTestFakeButtonEvent"));
        key = reinterpret_cast<int (*) (void*, unsigned, int, unsigned long)> (dlsym (xtst, "XTestFakeKeyEvent"));
        keycodeOf = reinterpret_cast<unsigned char (*) (void*, unsigned long)> (dlsym (x11, "XKeysymToKeycode"));
        if (openDisplay != nullptr && closeDisplay != nullptr && flush != nullptr && motion != nullptr && button != nullptr)
            display = openDisplay (nullptr);
    }

    ~FakePointer()
    {
        if (display != nullptr)
            closeDisplay (display);
    }

    bool ready() const noexcept { return display != nullptr; }

    void moveTo (juce::Point<int> at)
    {
        motion (display, -1, at.x, at.y, 0);
        flush (display);
    }

    void press (bool down, unsigned which = 1)
    {
        button (display, which, down ? 1 : 0, 0);
        flush (display);
    }

    // One press and release of the key with this X key symbol.
    bool type (unsigned long keysym)
    {
        if (keycodeOf == nullptr || key == nullptr)
            return false;
        const unsigned code = keycodeOf (display, keysym);
        key (display, code, 1, 0);
        key (display, code, 0, 0);
        flush (display);
        return true;
    }

    void* x11 = nullptr;
    void* xtst = nullptr;
    void* display = nullptr;
    void* (*openDisplay) (const char*) = nullptr;
    int (*closeDisplay) (void*) = nullptr;
    int (*flush) (void*) = nullptr;
    int (*motion) (void*, int, int, int, unsigned long) = nullptr;
    int (*button) (void*, unsigned, int, unsigned long) = nullptr;
    int (*key) (void*, unsigned, int, unsigned long) = nullptr;
    unsigned char (*keycodeOf) (void*, unsigned long) = nullptr;
};

// Counts the gestures the host sees on one parameter.
struct HostGestures : juce::AudioProcessorParameter::Listener
{
    explicit HostGestures (juce::AudioProcessorParameter& p) : parameter (p) { parameter.addListener (this); }
    ~HostGestures() override { parameter.removeListener (this); }
    void parameterValueChanged (int, float) override {}
    void parameterGestureChanged (int, bool starting) override { ++(starting ? begins : ends); }
    juce::AudioProcessorParameter& parameter;
    std::atomic<int> begins { 0 }, ends { 0 };
};

// An audio thread like a host's: blocks without MIDI, the most locks the plug-in's binary took in
// one of them, and the loudest output.
struct CountingAudio
{
    explicit CountingAudio (juce::AudioPluginInstance& instance)
        : thread ([this, &instance] {
              juce::AudioBuffer<float> buffer (2, 512);
              juce::MidiBuffer midi;
              while (! stop.load())
              {
                  {
                      LockCounter counter;
                      instance.processBlock (buffer, midi);
                      mostLocks.store (std::max (mostLocks.load(), counter.count()));
                  }
                  loudest.store (juce::jmax (loudest.load(), buffer.getMagnitude (0, buffer.getNumSamples())));
                  blocks.fetch_add (1);
              }
          })
    {
    }

    ~CountingAudio()
    {
        stop.store (true);
        thread.join();
    }

    std::atomic<bool> stop { false };
    std::atomic<int> blocks { 0 };
    std::atomic<int64_t> mostLocks { 0 };
    std::atomic<float> loudest { 0.0f };
    std::thread thread;
};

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

// The window's keys and pads clicked with the pointer while the host's audio thread runs: they
// sound, and the plug-in's binary takes no lock on that thread beyond JUCE's wrapper's one.
TEST_F (HostedEditor, OnScreenKeysAndPadsPlayWithoutALockOnTheAudioThread)
{
    if (! LockCounter::available())
        GTEST_SKIP() << "lock counting is off in this build";
    FakePointer pointer;
    ASSERT_TRUE (pointer.ready()) << "no X test extension";
    const auto module = HostedPlugin::loadedModule();
    ASSERT_NE (module.begin, nullptr);
    LockCounter::countCallersIn (module.begin, module.end);

    auto editor = openEditor (true);
    ASSERT_NE (editor, nullptr);
    pump (300);
    auto onScreen = [&] (float x, float y) { return designPointOnScreen (*editor, x, y); };
    auto clickAt = [&] (juce::Point<int> at) {
        pointer.moveTo (at);
        pump (40);
        pointer.press (true);
        pump (120);
        pointer.press (false);
        pump (60);
    };

    struct Phase
    {
        int64_t mostLocks;
        float loudest;
        int blocks;
    };
    auto play = [&] (auto&& clicks) {
        CountingAudio audio (*instance);
        clicks();
        pump (200);
        return Phase { audio.mostLocks.load(), audio.loudest.load(), audio.blocks.load() };
    };

    // Keys: white keys across the keyboard's lower half (its design area is 20, 584, 718 x 62).
    const Phase keys = play ([&] {
        for (int i = 0; i < 6; ++i)
            clickAt (onScreen (40.0f + 120.0f * (float) i, 636.0f));
    });
    instance->reset(); // silence the keys' tails before the pads
    // Pads: the "Chords" tab, then each pad (pad p at 84 + 115 p, 484 on the page).
    const Phase pads = play ([&] {
        clickAt (onScreen (345.0f + 54.0f, 258.0f));
        pump (200);
        for (int p = 0; p < 8; ++p)
            clickAt (onScreen (84.0f + 115.0f * (float) p, 484.0f));
    });
    LockCounter::countCallersIn (nullptr, nullptr);
    pump (200);
    editor.reset();

    EXPECT_GT (keys.blocks, 10);
    EXPECT_GT (pads.blocks, 10);
    EXPECT_GT (keys.loudest, 0.001f) << "the clicked keys sounded";
    EXPECT_GT (pads.loudest, 0.001f) << "the clicked pads sounded";
    EXPECT_LE (keys.mostLocks, 1);
    EXPECT_LE (pads.mostLocks, 1);
}

TEST_F (HostedEditor, RightClickOnAKnobOffersValueEntryAndResetsToTheDefaultAsOneGesture)
{
    FakePointer pointer;
    ASSERT_TRUE (pointer.ready()) << "no X test extension";
    juce::AudioProcessorParameter* foundation = nullptr;
    for (auto* p : instance->getParameters())
        if (p->getName (64) == "Foundation")
            foundation = p;
    ASSERT_NE (foundation, nullptr);
    foundation->setValueNotifyingHost (0.9f); // away from the default, as automation would
    pump (100);

    auto editor = openEditor (true);
    ASSERT_NE (editor, nullptr);
    pump (300);
    auto onScreen = [&] (float x, float y) { return designPointOnScreen (*editor, x, y); };
    auto clickAt = [&] (juce::Point<int> at, unsigned which) {
        pointer.moveTo (at);
        pump (40);
        pointer.press (true, which);
        pump (120);
        pointer.press (false, which);
        pump (200);
    };

    clickAt (onScreen (63.0f, 258.0f), 1); // the "Layers" tab
    HostGestures gestures (*foundation);
    clickAt (onScreen (79.0f, 430.0f), 3); // the first knob, "Foundation"
    EXPECT_FLOAT_EQ (foundation->getValue(), 0.9f) << "the right-click moved the knob";

    // Undo and redo are greyed with nothing done: the first item is "Type a value…", the second
    // "Reset to default".
    ASSERT_TRUE (pointer.type (0xff54)); // Down
    pump (80);
    pointer.type (0xff54);
    pump (80);
    pointer.type (0xff0d); // Return
    pump (400);

    EXPECT_FLOAT_EQ (foundation->getValue(), foundation->getDefaultValue());
    EXPECT_EQ (gestures.begins.load(), 1);
    EXPECT_EQ (gestures.ends.load(), 1);
    pump (200);
    editor.reset();
}
