#pragma once

#include <vector>

// The stereo hall of the module stage: eight parallel combs per channel into four allpasses in
// series, the classic room of JUCE's Reverb, computed with the same arithmetic in the same order
// (so its output is identical to it) but without a division per delay line and sample, and four
// samples at a time, with the sixteen combs of both channels updated side by side.
class Hall
{
public:
    struct Parameters
    {
        float roomSize = 0.5f, damping = 0.5f, wetLevel = 0.33f, dryLevel = 0.4f, width = 1.0f;
    };

    Hall();

    // Allocates; call while audio is stopped. Parameter ramps jump to their targets.
    void setSampleRate (double sampleRate);
    // Clears the lines; the parameter ramps keep their state.
    void reset() noexcept;
    void setParameters (const Parameters& p) noexcept;
    void processStereo (float* left, float* right, int n) noexcept;

    static constexpr int numCombs = 8, numAllPasses = 4;

private:
    // A linear parameter ramp, step for step the one JUCE's SmoothedValue makes.
    struct Ramp
    {
        float current = 0.0f, target = 0.0f, step = 0.0f;
        int countdown = 0, steps = 0;

        void reset (int numSteps) noexcept
        {
            steps = numSteps;
            current = target;
            countdown = 0;
        }

        void setTarget (float v) noexcept
        {
            if (v == target)
                return;
            if (steps <= 0)
            {
                current = target = v;
                countdown = 0;
                return;
            }
            target = v;
            countdown = steps;
            step = (target - current) / (float) countdown;
        }

        bool isSmoothing() const noexcept { return countdown > 0; }

        float next() noexcept
        {
            if (countdown <= 0)
                return target;
            --countdown;
            if (countdown > 0)
                current += step;
            else
                current = target;
            return current;
        }
    };

    // Left combs, right combs, left allpasses, right allpasses, all in one buffer.
    static constexpr int numCombLines = 2 * numCombs, numLines = numCombLines + 2 * numAllPasses;

    template <bool ramping>
    void processRun (float* left, float* right, int n) noexcept;

    float gain = 0.015f;
    Ramp damping, feedback, dryGain, wetGain1, wetGain2;

    std::vector<float> lineBuffer;
    alignas (16) int lineSize[numLines] = {}, linePos[numLines] = {};
    int lineStart[numLines] = {};
    int shortestLine = 1;
    alignas (16) float combLast[numCombLines] = {};
};
