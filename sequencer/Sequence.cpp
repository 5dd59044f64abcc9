#include "sequencer/Sequence.h"

#include "sequencer/FactoryPatterns.h"
#include "sequencer/StoredValue.h"

#include <cstdlib>

namespace tessary
{
namespace
{
// A captured key: the interval from the root biased by 127 above the velocity byte.
int32_t encodeCapturedKey (int note, int root, int velocity) noexcept
{
    return ((note - root) * 256 + 0x7F00) | (velocity & 0x7F);
}

struct CapturedKey
{
    int pitch, octave, velocity;
};

CapturedKey decodeCapturedKey (int32_t word) noexcept
{
    const int interval = (word >> 8) - 127;

    // Keys within two octaves of the root stay in the pitch range; beyond that the octave takes
    // the nearest whole number of octaves, halves going to the even one.
    int octave = 0;
    if (std::abs (interval) > 24)
    {
        int whole = interval >= 0 ? interval / 12 : -((-interval + 11) / 12);
        const int rest = interval - 12 * whole;
        if (rest > 6 || (rest == 6 && (whole & 1) != 0))
            ++whole;
        octave = juce::jlimit (-9, 9, whole);
    }
    return { interval - 12 * octave, octave, word & 0x7F };
}
} // namespace

Sequence::Sequence (juce::AudioProcessorValueTreeState& state) : parameters (state)
{
    auto bind = [this] (Handle& h, const juce::String& id) {
        h.parameter = parameters.getParameter (id);
        h.value = parameters.getRawParameterValue (id);
        jassert (h.parameter != nullptr && h.value != nullptr);
        if (h.value == nullptr)
            h.value = &absentValue;
    };

    for (int g = 0; g < numSequencerGlobals; ++g)
        bind (globals[g], sequencerGlobalIds[g]);
    for (int s = 0; s < numSequencerSteps; ++s)
        for (int f = 0; f < numStepFields; ++f)
            bind (steps[s][f], stepParameterId (s, static_cast<StepField> (f)));
}

float Sequence::getClockRaw() const noexcept
{
    return handle (SequencerGlobal::clock).value->load (std::memory_order_relaxed);
}

float Sequence::getTempoRaw() const noexcept
{
    return handle (SequencerGlobal::tempo).value->load (std::memory_order_relaxed);
}

int Sequence::global (SequencerGlobal which) const noexcept
{
    return truncatedValue (handle (which).value->load (std::memory_order_relaxed));
}

int Sequence::field (int stepIndex, StepField which) const noexcept
{
    return truncatedValue (handle (stepIndex, which).value->load (std::memory_order_relaxed));
}

StepValues Sequence::getStep (int stepIndex) const noexcept
{
    jassert (stepIndex >= 0 && stepIndex < numSequencerSteps);
    if (stepIndex < 0 || stepIndex >= numSequencerSteps)
        return {};
    return { field (stepIndex, StepField::pitch), field (stepIndex, StepField::velocity),
             field (stepIndex, StepField::gate), field (stepIndex, StepField::repeats),
             field (stepIndex, StepField::octave), field (stepIndex, StepField::chance) };
}

void Sequence::set (const Handle& h, double plainValue)
{
    if (auto* p = h.parameter)
    {
        p->beginChangeGesture();
        p->setValueNotifyingHost (p->convertTo0to1 ((float) plainValue));
        p->endChangeGesture();
    }
}

bool Sequence::setParameter (const juce::String& parameterId, float plainValue)
{
    auto* p = parameters.getParameter (parameterId);
    if (p == nullptr)
        return false;
    set ({ nullptr, p }, plainValue);
    return true;
}

void Sequence::loadFactoryPattern (int index)
{
    const auto& table = factoryPatterns();
    if ((unsigned) index >= (unsigned) table.size())
        return;

    const FactoryPattern& record = table[(size_t) index];
    clearCapturedKeys();
    set (handle (SequencerGlobal::length), record.length);
    set (handle (SequencerGlobal::division), record.division);
    set (handle (SequencerGlobal::root), record.root);
    set (handle (SequencerGlobal::swing), record.swing);

    for (int s = 0; s < numSequencerSteps; ++s)
    {
        const StepValues& step = record.steps[(size_t) s];
        set (handle (s, StepField::pitch), step.pitch);
        set (handle (s, StepField::velocity), step.velocity);
        set (handle (s, StepField::gate), step.gate);
        set (handle (s, StepField::repeats), step.repeats);
        set (handle (s, StepField::octave), step.octave);
        set (handle (s, StepField::chance), step.chance);
    }
}

int Sequence::findMatchingFactoryPattern() const noexcept
{
    auto raw = [this] (SequencerGlobal which) { return handle (which).value->load(); };
    const auto& table = factoryPatterns();

    for (size_t i = 0; i < table.size(); ++i)
    {
        const FactoryPattern& record = table[i];
        if ((float) record.length != raw (SequencerGlobal::length)
            || (float) record.division != raw (SequencerGlobal::division)
            || (float) record.root != raw (SequencerGlobal::root)
            || (float) record.swing != raw (SequencerGlobal::swing))
            continue;

        bool same = true;
        for (int s = 0; s < numSequencerSteps && same; ++s)
        {
            const StepValues now = getStep (s);
            const StepValues& want = record.steps[(size_t) s];
            same = now.pitch + 12 * now.octave == want.pitch + 12 * want.octave && now.velocity == want.velocity
                && now.gate == want.gate && now.repeats == want.repeats && now.chance == want.chance;
        }
        if (same)
            return (int) i;
    }
    return -1;
}

void Sequence::captureKey (int note, int velocity) noexcept
{
    // One load: the editor may move the edit step at any moment.
    const int32_t step = editStep.load();
    if ((uint32_t) step >= (uint32_t) numSequencerSteps)
        return;
    capturedKeys[step].exchange (encodeCapturedKey (note, global (SequencerGlobal::root), velocity));
}

void Sequence::applyCapturedKeys()
{
    for (int s = 0; s < numSequencerSteps; ++s)
    {
        const int32_t word = capturedKeys[s].exchange (0);
        if (word == 0)
            continue;

        const CapturedKey key = decodeCapturedKey (word);
        const StepValues now = getStep (s);
        if (now.octave != key.octave)
            set (handle (s, StepField::octave), key.octave);
        if (now.pitch != key.pitch)
            set (handle (s, StepField::pitch), key.pitch);
        if (now.velocity == 0)
            set (handle (s, StepField::velocity), key.velocity);
    }
}

void Sequence::writeCapturedKeysToState (juce::ValueTree& stateTree) const
{
    auto store = [&stateTree] (int stepIndex, StepField which, int value) {
        auto child = stateTree.getChildWithProperty ("id", stepParameterId (stepIndex, which));
        if (child.isValid())
            child.setProperty ("value", value, nullptr);
    };

    for (int s = 0; s < numSequencerSteps; ++s)
    {
        const int32_t word = capturedKeys[s].load();
        if (word == 0)
            continue;

        const CapturedKey key = decodeCapturedKey (word);
        const int velocity = field (s, StepField::velocity);
        store (s, StepField::pitch, key.pitch);
        store (s, StepField::octave, key.octave);
        store (s, StepField::velocity, velocity != 0 ? velocity : key.velocity);
    }
}

void Sequence::clearCapturedKeys() noexcept
{
    for (auto& slot : capturedKeys)
        slot.exchange (0);
}

bool Sequence::isStoredStateValid (const juce::ValueTree& stateTree) const
{
    auto accepts = [&stateTree] (const Handle& h) {
        if (h.parameter == nullptr)
            return false;
        const auto& id = h.parameter->getParameterID();
        const auto& range = h.parameter->getNormalisableRange();

        // Every child that carries the ID is checked: a restore applies each of them.
        bool found = false;
        for (const auto& child : stateTree)
        {
            if (child.getProperty ("id").toString() != id)
                continue;
            double value = 0.0;
            if (! parseStoredValue (child.getProperty ("value").toString(), range, value))
                return false;
            found = true;
        }
        return found;
    };

    for (const auto& h : globals)
        if (! accepts (h))
            return false;
    for (const auto& step : steps)
        for (const auto& h : step)
            if (! accepts (h))
                return false;
    return true;
}

void Sequence::reset() noexcept
{
    lastEndPpq = 0.0;
    noteOffPpq = 0.0;
    soundingNote = -1;
    lastClock = 0;
    wasRunning = false;
    currentStep.exchange (-1);
}
} // namespace tessary
