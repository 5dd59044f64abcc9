#pragma once

#include "engine/DelayLine.h"
#include "engine/Hall.h"
#include "engine/SoundParams.h"

// The optional modules on the summed voices: saturation, chorus and flanger per sample and
// channel, then the hall over the sub-block. A module whose mix is at or below 0.001 % costs
// nothing, and its state is cleared as it switches off, so it always restarts from silence.
class ModuleStage
{
public:
    // Allocates the lines and gives the hall the rate; call while audio is stopped.
    void prepare (float sampleRate);
    void reset() noexcept;
    void process (float* left, float* right, int n, const SoundParams& current) noexcept;

    bool isSaturationOn() const noexcept { return satOn; }
    bool isChorusOn() const noexcept { return chorusOn; }
    bool isFlangerOn() const noexcept { return flangerOn; }
    bool isHallOn() const noexcept { return hallOn; }

private:
    struct Coefficients
    {
        float satMix, chorusMix, flangerMix;
        float drive, bias, comp, toneCoef, biasOffset;
        float chorusDepth, chorusSpread, chorusBaseA, chorusBaseB, chorusInc;
        float flangerDepth, flangerFeedback, flangerInc;
    };

    static constexpr int maxRun = 32;

    template <bool sat, bool chorus, bool flanger>
    void processSamples (float* left, float* right, int n, const Coefficients& k) noexcept;
    template <bool sat, bool chorus, bool flanger>
    void processRun (float* left, float* right, int n, const Coefficients& k) noexcept;

    void processHall (float* left, float* right, int n, const SoundParams& p) noexcept;
    bool chorusRunAtOnce (const float (*delay)[4], int n) const noexcept;
    void flangerRunAtOnce (float* x, DelayLine& line, const float (*delay)[2], int channel, int n, const Coefficients& k) noexcept;

    float sampleRate = 48000.0f;
    const float* sine = nullptr;

    bool satOn = false, chorusOn = false, flangerOn = false, hallOn = false;
    float satTone[2] = {};
    float satPrev[2] = {};
    DelayLine chorusLine[2];
    DelayLine flangerLine[2];
    float chorusPhase = 0.0f;
    float flangerPhase = 0.0f;

    Hall hall;
};
