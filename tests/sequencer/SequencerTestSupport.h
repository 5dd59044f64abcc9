#pragma once

#include "files/UserFolders.h"
#include "plugin/TessaryProcessor.h"
#include "sequencer/FactoryPatterns.h"
#include "sequencer/Sequence.h"
#include "sequencer/SequencerFolders.h"
#include "sequencer/SequencerParameters.h"
#include "support/TemporaryUserFolder.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <ostream>
#include <vector>

// Every sequencer value, to show that something changed nothing.
inline std::vector<float> sequencerValues (TessaryProcessor& processor)
{
    std::vector<float> values;
    const auto raw = [&] (const juce::String& id) { return processor.getParameters().getRawParameterValue (id)->load(); };
    for (const char* id : tessary::sequencerGlobalIds)
        values.push_back (raw (id));
    for (int s = 0; s < tessary::numSequencerSteps; ++s)
        for (int f = 0; f < tessary::numStepFields; ++f)
            values.push_back (raw (tessary::stepParameterId (s, static_cast<tessary::StepField> (f))));
    return values;
}

// A real processor for its parameter tree, with the sequencer driven directly.
struct SequencerHarness
{
    TessaryProcessor processor;
    tessary::Sequence& sequence = processor.getSequence();

    void set (const juce::String& id, float plainValue) { ASSERT_TRUE (sequence.setParameter (id, plainValue)) << id; }

    float raw (const juce::String& id) { return processor.getParameters().getRawParameterValue (id)->load(); }

    void setStep (int index, const tessary::StepValues& v)
    {
        using tessary::StepField;
        set (tessary::stepParameterId (index, StepField::pitch), (float) v.pitch);
        set (tessary::stepParameterId (index, StepField::velocity), (float) v.velocity);
        set (tessary::stepParameterId (index, StepField::gate), (float) v.gate);
        set (tessary::stepParameterId (index, StepField::repeats), (float) v.repeats);
        set (tessary::stepParameterId (index, StepField::octave), (float) v.octave);
        set (tessary::stepParameterId (index, StepField::chance), (float) v.chance);
    }

    // A pattern of the given steps; every later step is a rest.
    void setPattern (int length, int division, int swing, std::initializer_list<tessary::StepValues> steps)
    {
        set ("seqLength", (float) length);
        set ("seqDivision", (float) division);
        set ("seqSwing", (float) swing);
        int i = 0;
        for (const auto& s : steps)
            setStep (i++, s);
        for (; i < tessary::numSequencerSteps; ++i)
            setStep (i, { 0, 0, 60, 1, 0 });
    }

    std::vector<float> snapshot() { return sequencerValues (processor); }
};

// A user folder of the test's own, a sequencer and a pattern file in that folder.
struct PatternFileFixture : testing::Test
{
    TemporaryUserFolder user;
    SequencerHarness h;
    juce::File file = tessary::patternsFolder().getChildFile ("Mine.tsyseq");

    void write (const juce::String& text) { ASSERT_TRUE (file.replaceWithData (text.toRawUTF8(), text.getNumBytesAsUTF8())); }
};

struct NoteEvent
{
    juce::int64 sample;
    bool on;
    int note;
    int velocity;

    bool operator== (const NoteEvent& o) const
    {
        return sample == o.sample && on == o.on && note == o.note && velocity == o.velocity;
    }
};

inline void PrintTo (const NoteEvent& e, std::ostream* os)
{
    *os << (e.on ? "on " : "off ") << e.note << " v" << e.velocity << " @" << e.sample;
}

inline NoteEvent noteOn (juce::int64 sample, int note, int velocity) { return { sample, true, note, velocity }; }
inline NoteEvent noteOff (juce::int64 sample, int note) { return { sample, false, note, 0 }; }

// The events of one block, with their offsets moved by blockStart.
inline std::vector<NoteEvent> eventsOf (const juce::MidiBuffer& buffer, juce::int64 blockStart = 0)
{
    std::vector<NoteEvent> events;
    for (const auto meta : buffer)
    {
        const auto m = meta.getMessage();
        EXPECT_EQ (m.getChannel(), 1);
        const int status = m.getRawData()[0] & 0xf0;
        EXPECT_TRUE (status == 0x90 ? m.getVelocity() > 0 : status == 0x80 && m.getVelocity() == 0)
            << m.getDescription();
        events.push_back ({ blockStart + meta.samplePosition, m.isNoteOn(), m.getNoteNumber(),
                            m.isNoteOn() ? m.getVelocity() : 0 });
    }
    return events;
}
