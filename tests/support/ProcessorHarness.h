#pragma once

#include "plugin/TessaryProcessor.h"

#include <memory>

// A processor prepared like a host would, with helpers to set parameters and render blocks.
struct FakePlayHead : juce::AudioPlayHead
{
    juce::Optional<PositionInfo> getPosition() const override
    {
        ++calls;
        if (! hasPosition)
            return {};
        return info;
    }

    PositionInfo info;
    bool hasPosition = true;
    mutable int calls = 0;
};

struct ProcessorHarness
{
    explicit ProcessorHarness (int channels = 2, double rate = 48000.0, int blockSize = 512)
        : processor (std::make_unique<TessaryProcessor>()), buffer (channels, blockSize)
    {
        if (channels == 1)
        {
            auto layout = processor->getBusesLayout();
            layout.outputBuses.getReference (0) = juce::AudioChannelSet::mono();
            processor->setBusesLayout (layout);
        }
        processor->setRateAndBufferSizeDetails (rate, blockSize);
        processor->prepareToPlay (rate, blockSize);
    }

    void setParameter (const char* id, float plainValue)
    {
        auto* p = processor->getParameters().getParameter (id);
        p->setValueNotifyingHost (p->convertTo0to1 (plainValue));
    }

    // Renders one block of the given size with the given MIDI (consumed).
    const juce::AudioBuffer<float>& block (int numSamples, juce::MidiBuffer& midi)
    {
        buffer.setSize (buffer.getNumChannels(), numSamples, false, false, true);
        processor->processBlock (buffer, midi);
        return buffer;
    }

    const juce::AudioBuffer<float>& block (int numSamples)
    {
        juce::MidiBuffer none;
        return block (numSamples, none);
    }

    std::unique_ptr<TessaryProcessor> processor;
    juce::AudioBuffer<float> buffer;
};
