#pragma once

#include "engine/DelayLine.h"
#include "engine/SoundParams.h"

#include <cstdint>

// The last stage of the signal path: a cross-feedback stereo echo, a pre-delay and two allpass
// diffusers into an eight-line feedback delay network, then width, output gain and a soft
// limiter. Runs on sub-blocks; the network is read and written once per sub-block.
class EchoSpace
{
public:
    static constexpr int maxBlock = 32;
    static constexpr int numLines = 8;
    // Samples of stale echo history zeroed per line and call of maintain().
    static constexpr int clearChunk = 8192;

    // Allocates the lines for the rate; call while audio is stopped.
    void prepare (float sampleRate);
    // Zeroes all state and sets the echo and pre-delay times from the given parameters.
    void reset (const SoundParams& current) noexcept;
    // While idle the echo delays jump to the new time instead of gliding.
    void snapEchoTime (float echoTimeMs) noexcept;
    double echoDelayLeft() const noexcept { return delayLeft; }
    double echoDelayRight() const noexcept { return delayRight; }

    // The engine has gone idle: everything in the echo lines is history that must never be
    // heard again, even if the echo time is later snapped further back. The lines are cleared
    // in bounded steps by maintain(); until then, reads treat the stale part as silence.
    void onEngineIdle() noexcept;
    // Call once per sub-block, idle or not.
    void maintain() noexcept;
    bool hasStaleEcho() const noexcept { return cleanLeft < echoLeft.getSize() || cleanRight < echoRight.getSize(); }

    void process (float* left, float* right, int n, const SoundParams& current, float tidePhase, float trimCurrent) noexcept;

    static float softLimit (float v) noexcept
    {
        const float a = v < 0.0f ? -v : v;
        if (a <= 0.78f)
            return v;
        const float c = a - 0.78f;
        const float y = 0.78f + 0.2f * c / (c + 0.2f);
        return v < 0.0f ? -y : y;
    }

private:
    void processBlock (float* left, float* right, int n, const SoundParams& p, float tidePhase, float trimCurrent) noexcept;
    // The echo and the pre-delay with its send; the pre-delay's output goes to diffuse.
    void echoBlock (float* left, float* right, int n, const SoundParams& p, float* diffuse) noexcept;
    // The two diffusers, from the pre-delay's output to netIn.
    void diffuseBlock (const float* diffuse, int n) noexcept;
    // Each network line's delay for the block.
    void networkDelays (float* lineDelay, float tidePhase) const noexcept;
    // The network's reads, damping and feedback, with width, output gain and limiter on the way.
    void networkBlock (float* left, float* right, int n, const float* lineDelay, float width, float outGain) noexcept;
    void clearStale (DelayLine& line, int& clean, int count) noexcept;
    float echoSamples (float ms) const noexcept;
    float preDelaySamples (float ms) const noexcept;

    float sampleRate = 48000.0f;
    const float* sine = nullptr;
    float c3700 = 0.0f, c115 = 0.0f, c85 = 0.0f;

    DelayLine echoLeft, echoRight, diffuserA, diffuserB, preDelay;
    DelayLine network[numLines];
    float lineLength[numLines] = {};
    float dampState[numLines] = {};
    float lineGain[numLines] = {};
    float gainDecay = -1.0f;
    // Exponentials of the last block, with the bits of the inputs they were made from.
    float dampCoef = 0.0f, masterGain = 1.0f;
    uint32_t dampCoefInput = 0, masterGainInput = 0;
    bool dampCoefValid = false, masterGainValid = false;

    double delayLeft = 1.0, delayRight = 1.0;
    float preDelayCurrent = 1.0f;
    float fbL = 0.0f, fbR = 0.0f;
    float hpL = 0.0f, hpR = 0.0f, hpM = 0.0f;

    // Samples up to this many writes back are valid; anything older is stale history.
    int cleanLeft = 0, cleanRight = 0;
    bool writtenSinceIdle = false;

    alignas (32) float netOut[numLines][maxBlock] = {};
    alignas (32) float netIn[maxBlock] = {};
};
