#include "engine/Hall.h"

#include <gtest/gtest.h>
#include <juce_audio_basics/juce_audio_basics.h>

#include <vector>

// The hall must give JUCE's Reverb's output to the bit, through parameter glides, resets and
// every block size (down to one sample, and past a line's length), at every rate the engine runs
// and at one so low that some lines are shorter than four samples.
TEST (Hall, MatchesJuceReverbBitForBit)
{
    struct Step
    {
        int blockSize;
        float roomSize, damping, wet, dry, width;
        bool resetFirst;
    };
    const Step steps[] = {
        { 32, 0.5f, 0.5f, 0.33f, 0.4f, 1.0f, false }, { 7, 0.9f, 0.1f, 0.38f, 0.2f, 0.84f, false },
        { 1, 0.12f, 0.98f, 0.1f, 0.5f, 0.0f, false }, { 32, 0.97f, 0.0f, 0.38f, 0.175f, 0.5f, true },
        { 19, 0.97f, 0.0f, 0.38f, 0.175f, 0.5f, false }, { 32, 0.3f, 0.7f, 0.05f, 0.48f, 1.0f, false },
        { 700, 0.6f, 0.4f, 0.3f, 0.3f, 0.7f, false },
    };

    for (double rate : { 500.0, 8000.0, 44100.0, 48000.0, 96000.0, 192000.0 })
    {
        juce::Reverb reference;
        Hall hall;
        reference.setSampleRate (rate);
        hall.setSampleRate (rate);
        juce::Random random (1234);
        int64_t sample = 0;
        for (int round = 0; round < 40; ++round)
        {
            const Step& s = steps[round % (int) std::size (steps)];
            if (s.resetFirst)
            {
                reference.reset();
                hall.reset();
            }
            juce::Reverb::Parameters rp;
            rp.roomSize = s.roomSize;
            rp.damping = s.damping;
            rp.wetLevel = s.wet;
            rp.dryLevel = s.dry;
            rp.width = s.width;
            Hall::Parameters hp { s.roomSize, s.damping, s.wet, s.dry, s.width };
            // Many blocks with the same parameters, as the module stage sets them every sub-block.
            for (int b = 0; b < 60; ++b)
            {
                reference.setParameters (rp);
                hall.setParameters (hp);
                std::vector<float> l ((size_t) s.blockSize), r ((size_t) s.blockSize);
                for (int i = 0; i < s.blockSize; ++i)
                {
                    // Bursts and silence, so the tails decay towards the denormal range too.
                    const bool burst = (sample++ / 3000) % 4 == 0;
                    l[(size_t) i] = burst ? random.nextFloat() * 2.0f - 1.0f : 0.0f;
                    r[(size_t) i] = burst ? random.nextFloat() * 2.0f - 1.0f : 0.0f;
                }
                std::vector<float> l2 = l, r2 = r;
                reference.processStereo (l.data(), r.data(), s.blockSize);
                hall.processStereo (l2.data(), r2.data(), s.blockSize);
                ASSERT_EQ (l, l2) << "rate " << rate << ", round " << round;
                ASSERT_EQ (r, r2) << "rate " << rate << ", round " << round;
            }
        }
    }
}
