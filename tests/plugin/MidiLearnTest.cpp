/*
 * Checks how MIDI controllers are bound to parameters and then move them. Learning is armed for a
 * parameter id, the next free controller inside a processed block takes the binding, and later
 * values wait until applyPendingValues() passes them to the parameter and the host. Tests compare
 * bindings as text such as "20:cutoff;30:echo", ordered by controller number. They also follow the
 * bindings through saved state, sound files and the defaults file, and count allocations and locks
 * while blocks are processed.
 */
#include "files/UserFiles.h"
#include "support/AllocationCounter.h"
#include "support/LockCounter.h"
#include "support/StateHelpers.h"
#include "support/TemporaryUserFolder.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace
{
// What the host hears from the processor: value changes and gesture ends, by parameter index.
struct HostListener : juce::AudioProcessorListener
{
    // Keeps the last value per parameter, so the size of the map is the number of different
    // parameters that moved, not of calls.
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override { changes[index] = value; }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override { ++begins[index]; }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override { ++ends[index]; }

    std::map<int, float> changes;
    std::map<int, int> begins, ends;
};

struct MidiLearnFixture : testing::Test
{
    std::unique_ptr<TessaryProcessor> makeProcessor()
    {
        auto p = std::make_unique<TessaryProcessor>();
        p->setRateAndBufferSizeDetails (48000.0, 512);
        p->prepareToPlay (48000.0, 512);
        return p;
    }

    // One block with these controllers (channel, number, value) spread over it.
    static void send (TessaryProcessor& p, std::initializer_list<std::array<int, 3>> controllers)
    {
        juce::AudioBuffer<float> buffer (2, 512);
        juce::MidiBuffer midi;
        int at = 0;
        // Each event gets its own sample position, so the block sees them in the order listed.
        for (const auto& c : controllers)
            midi.addEvent (juce::MidiMessage::controllerEvent (c[0], c[1], c[2]), at++);
        p.processBlock (buffer, midi);
    }

    static int indexOf (TessaryProcessor& p, const juce::String& id)
    {
        return p.getParameters().getParameter (id)->getParameterIndex();
    }

    static float normalised (TessaryProcessor& p, const juce::String& id)
    {
        return p.getParameters().getParameter (id)->getValue();
    }

    static juce::MemoryBlock stateOf (TessaryProcessor& p)
    {
        juce::MemoryBlock block;
        p.getStateInformation (block);
        return block;
    }

    // Declared before the processor, because member initialisers run in order: the temporary
    // folder is in place when the first processor is built and outlives it.
    TemporaryUserFolder user { "tessary-learn" };
    std::unique_ptr<TessaryProcessor> processor = makeProcessor();
};
} // namespace

TEST_F (MidiLearnFixture, LearntControllerMovesItsParameterAsTheHostHearsAndSurvivesTheState)
{
    auto& learn = processor->getMidiLearn();
    learn.startLearning ("cutoff");
    EXPECT_TRUE (learn.isLearning ("cutoff"));
    send (*processor, { { 3, 20, 64 } });
    EXPECT_EQ (learn.controllerFor ("cutoff"), 20);
    EXPECT_FALSE (learn.isLearning ("cutoff"));

    HostListener host;
    processor->addListener (&host);
    const int steps = processor->getEditHistory().getNumSteps();
    send (*processor, { { 1, 20, 10 }, { 5, 20, 127 } }); // any channel; the latest value wins
    // Nothing reaches the parameter until the message thread hands it on.
    EXPECT_NE (normalised (*processor, "cutoff"), 1.0f);
    learn.applyPendingValues();
    const int cutoff = indexOf (*processor, "cutoff");
    EXPECT_FLOAT_EQ (normalised (*processor, "cutoff"), 1.0f);
    EXPECT_FLOAT_EQ (host.changes[cutoff], 1.0f);
    // Two messages came in since the listener was added, yet the host sees one gesture, because
    // waiting values are merged down to the latest.
    EXPECT_EQ (host.begins[cutoff], 1);
    EXPECT_EQ (host.ends[cutoff], 1);
    EXPECT_EQ (host.changes.size(), 1u);
    EXPECT_EQ (processor->getEditHistory().getNumSteps(), steps) << "a controller plays, it does not edit";
    const auto& row = processor->getParameters().getParameter ("cutoff")->getNormalisableRange();
    EXPECT_FLOAT_EQ (processor->getParameters().getRawParameterValue ("cutoff")->load(), row.end);

    // A choice lands on one of its steps, through the parameter's own conversion.
    learn.startLearning ("seqDivision");
    // A single message is sent, so the one that binds also has to deliver its value. 64 / 127 is
    // about 0.504, and converting to a plain value and back gives the legal step it lands on.
    send (*processor, { { 1, 21, 64 } });
    learn.applyPendingValues();
    auto* division = processor->getParameters().getParameter ("seqDivision");
    EXPECT_FLOAT_EQ (division->getValue(), division->convertTo0to1 (division->convertFrom0to1 (64.0f / 127.0f)));
    // The listener is a local object and the processor outlives it, so it has to be unregistered
    // before the test returns.
    processor->removeListener (&host);

    const auto state = stateOf (*processor);
    auto restored = makeProcessor();
    restored->setStateInformation (state.getData(), (int) state.getSize());
    EXPECT_EQ (restored->getMidiLearn().controllerFor ("cutoff"), 20);
    EXPECT_EQ (restored->getMidiLearn().controllerFor ("seqDivision"), 21);
    EXPECT_EQ (restored->getMidiLearn().toText(), "20:cutoff;21:seqDivision");
}

TEST_F (MidiLearnFixture, ABindingReplacesTheOldOneOnBothSides)
{
    auto& learn = processor->getMidiLearn();
    learn.startLearning ("cutoff");
    // The value plays no part in binding; even 0 binds.
    send (*processor, { { 1, 20, 0 } });
    learn.startLearning ("cutoff"); // a second controller takes the control from the first
    send (*processor, { { 1, 21, 0 } });
    EXPECT_EQ (learn.toText(), "21:cutoff");
    learn.startLearning ("echo"); // and a controller moves to another control
    send (*processor, { { 1, 21, 0 } });
    EXPECT_EQ (learn.toText(), "21:echo");
    EXPECT_EQ (learn.controllerFor ("cutoff"), MidiLearn::none);

    // Learning cancelled: the next controller goes on to the engine unbound.
    learn.startLearning ("cutoff");
    learn.cancelLearning();
    send (*processor, { { 1, 22, 0 } });
    EXPECT_EQ (learn.toText(), "21:echo");

    learn.forget ("echo");
    EXPECT_EQ (learn.toText(), "");
}

TEST_F (MidiLearnFixture, ControllersTessaryPlaysNeverBind)
{
    auto& learn = processor->getMidiLearn();
    // Standard MIDI gives these fixed roles: 1 is the mod wheel, 11 expression, 64 sustain, and
    // 120 to 127 are channel mode messages.
    for (int controller : { 1, 11, 64, 120, 121, 122, 123, 127 })
    {
        learn.startLearning ("cutoff");
        send (*processor, { { 1, controller, 100 } });
        EXPECT_EQ (learn.controllerFor ("cutoff"), MidiLearn::none) << controller;
        // A refused controller does not use up the learning, which stays armed for the next one.
        // The steps after the loop rely on this and never arm it again.
        EXPECT_TRUE (learn.isLearning ("cutoff")) << controller;
    }
    // 74 is the timbre while an MPE zone plays, free otherwise.
    processor->getEngine().setMpe (MpeZone::lower, 15);
    send (*processor, { { 2, 74, 100 } });
    EXPECT_EQ (learn.controllerFor ("cutoff"), MidiLearn::none);
    processor->getEngine().setMpe (MpeZone::off, 15);
    // The next free controller still binds.
    send (*processor, { { 1, 0, 100 } });
    // Controller 0 can be bound, so 0 cannot stand for "no binding".
    EXPECT_EQ (learn.controllerFor ("cutoff"), 0);
}

TEST_F (MidiLearnFixture, BoundControllersAtFullRateNeitherAllocateNorLock)
{
    auto& learn = processor->getMidiLearn();
    const char* ids[] = { "cutoff", "echo", "seqTempo", "seqDivision", "chordGap3", "master", "orbitDepth", "step7velocity" };
    for (int i = 0; i < 8; ++i)
    {
        learn.startLearning (ids[i]);
        send (*processor, { { 1, 20 + i, 0 } });
        ASSERT_EQ (learn.controllerFor (ids[i]), 20 + i) << ids[i];
    }

    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    midi.ensureSize (65536);
    int64_t allocations = 0, locks = 0;
    for (int block = 0; block < 64; ++block)
    {
        midi.clear();
        midi.addEvent (juce::MidiMessage::noteOn (1, 48 + block % 24, (juce::uint8) 100), 0);
        // One controller per sample, turning through the eight bound numbers 20 to 27 and all
        // sixteen channels.
        for (int s = 0; s < 512; ++s)
            midi.addEvent (juce::MidiMessage::controllerEvent (1 + s % 16, 20 + s % 8, (block * 7 + s) % 128), s);
        // The first controller in the block is 20, already bound to cutoff, so the audio thread
        // has to move an existing binding to satMix and not just add one.
        if (block % 8 == 0)
            learn.startLearning ("satMix"); // a binding made on the audio thread, mid-stream
        {
            // The counters live in this inner scope so that building the MIDI, arming the learning
            // and handing values on stay out of the totals.
            AllocationCounter counter;
            LockCounter lockCounter;
            processor->processBlock (buffer, midi);
            allocations += counter.count();
            locks += lockCounter.count();
        }
        if (block % 4 == 3)
            learn.applyPendingValues();
    }
    EXPECT_EQ (allocations, 0);
    EXPECT_EQ (locks, 0);
    // Shows that voices were really playing, as an idle engine would pass the two checks above too
    // easily.
    EXPECT_GT (processor->getActiveVoiceCount(), 0);
}

TEST_F (MidiLearnFixture, MalformedBindingsRefuseTheWholeState)
{
    processor->getMidiLearn().startLearning ("cutoff");
    send (*processor, { { 1, 20, 0 } });
    const auto before = ProcessorStateSnapshot::of (*processor);

    // The cases cover a missing half, an unknown parameter, controllers that may not bind (120, 1,
    // 64), numbers not written in plain digits ("020", "+20", "2e1"), stray separators, and one
    // controller or one parameter used twice.
    for (const char* text : { "x", "20", "20:", ":cutoff", "20:nope", "120:cutoff", "1:cutoff", "64:cutoff",
                              "020:cutoff", "+20:cutoff", " 20:cutoff", "20:cutoff;", ";", "20:cutoff;20:echo",
                              "20:cutoff;21:cutoff", "20:cutoff:1", "2e1:cutoff", "-1:cutoff" })
    {
        auto tree = processor->makeStateTree();
        tree.setProperty ("midiBindings", text, nullptr);
        // Changes a valid parameter as well, so a restore that applied parameters before checking
        // the bindings would show in the snapshot.
        setParamValue (tree, "echo", 77.0);
        EXPECT_FALSE (processor->restoreStateTree (tree, true, {})) << text;
        EXPECT_TRUE (ProcessorStateSnapshot::of (*processor) == before) << text;
        EXPECT_EQ (processor->getMidiLearn().toText(), "20:cutoff") << text;
    }

    auto tree = processor->makeStateTree();
    // 0 and 119 are the lowest and highest numbers that bind. The entries are out of order on
    // purpose: the text comes back sorted by controller.
    tree.setProperty ("midiBindings", "0:echo;119:step32octave;74:cutoff", nullptr);
    ASSERT_TRUE (processor->restoreStateTree (tree, true, {}));
    EXPECT_EQ (processor->getMidiLearn().toText(), "0:echo;74:cutoff;119:step32octave");

    // A state from before the bindings has none.
    tree.removeProperty ("midiBindings", nullptr);
    ASSERT_TRUE (processor->restoreStateTree (tree, true, {}));
    EXPECT_EQ (processor->getMidiLearn().toText(), "");
}

TEST_F (MidiLearnFixture, SoundFilesNeitherCarryNorChangeTheBindings)
{
    auto& learn = processor->getMidiLearn();
    learn.startLearning ("cutoff");
    send (*processor, { { 1, 20, 0 } });
    const auto file = user.folder.getChildFile ("Bound.tsy");
    ASSERT_TRUE (processor->saveSoundFile (file));
    EXPECT_FALSE (file.loadFileAsString().contains ("midiBindings"));

    // The bindings now differ from those at the time of saving, so the load can be seen neither to
    // bring 20 back nor to clear 30.
    learn.forget ("cutoff");
    learn.startLearning ("echo");
    send (*processor, { { 1, 30, 0 } });
    ASSERT_TRUE (processor->loadSoundFile (file));
    EXPECT_EQ (learn.toText(), "30:echo");
}

TEST_F (MidiLearnFixture, SavedDefaultsReachNewInstancesUntilASessionReplacesThem)
{
    auto& learn = processor->getMidiLearn();
    learn.startLearning ("cutoff");
    send (*processor, { { 1, 20, 0 } });
    // Taken while cutoff alone is bound, so it differs from the defaults saved below.
    const auto session = stateOf (*processor);
    learn.startLearning ("echo");
    send (*processor, { { 1, 30, 0 } });
    ASSERT_TRUE (learn.saveAsDefault());
    EXPECT_TRUE (MidiLearn::defaultBindingsFile().existsAsFile());
    EXPECT_EQ (MidiLearn::defaultBindingsFile().getFileName(), "MIDI Bindings.xml");

    auto fresh = makeProcessor();
    EXPECT_EQ (fresh->getMidiLearn().toText(), "20:cutoff;30:echo");
    fresh->setStateInformation (session.getData(), (int) session.getSize());
    // The session replaces the defaults and does not merge with them: echo loses its binding.
    EXPECT_EQ (fresh->getMidiLearn().toText(), "20:cutoff");

    // A damaged defaults file is not read.
    for (const char* text : { "<MidiBindings bindings=\"20:nope\"/>", "<Other bindings=\"20:cutoff\"/>", "not xml" })
    {
        // The three texts are an unknown parameter, a wrong root element and no XML at all. Each
        // leaves a new processor without bindings.
        ASSERT_TRUE (UserFiles::replaceWithText (MidiLearn::defaultBindingsFile(), text));
        EXPECT_EQ (makeProcessor()->getMidiLearn().toText(), "") << text;
    }
}
