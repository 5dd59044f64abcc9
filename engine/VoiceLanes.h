#pragma once

#include <cstdint>

// Eight voices side by side, one per lane, for the eight-lane voice kernel: the voice state it
// carries, the voice and block coefficients it reads, and the per-sample outputs it leaves.
// Plain data only: the kernel's file is compiled for a wider instruction set, so nothing it
// includes may define a function that other files could share.
struct VoiceLanes
{
    static constexpr int width = 8;
    static constexpr int maxSamples = 32;

    // Carried state, in and out: a row per field, in the order of the voice's own fields from env
    // to residual, so that moving it in and out is a transpose (frequency and lfoOffset ride
    // along unchanged). The noise seed's row holds the integer's bits.
    enum Row : int
    {
        env, attackRamp, bloomRamp, frequency, lfoOffset, prevNoise, strikeEnv, bodyEnv, noiseEnv, impactPhase, noiseSeed,
        carrierPhase1, carrierPhase2, foundationPhase, haloPhase, haloUpperPhase,
        lowpass1L, lowpass1R, lowpass2L, lowpass2R, lastOutL, lastOutR, residualL, residualR,
        rows
    };
    alignas (32) float state[rows][width];

    // Per voice, constant over the sub-block.
    alignas (32) int32_t releasing[width]; // all bits set while releasing
    alignas (32) float a1[width], aSpan[width], dropFade[width], pmDepth[width];
    alignas (32) float cloudGain[width], foundationGain[width], haloGain[width], upperGain[width], noiseGain[width];
    alignas (32) float morph[width], pan[width], voiceGain[width];
    alignas (32) float inc1[width], inc2[width], incF[width], incU[width], incH[width], incM[width];
    alignas (32) int32_t spectrumOffset[width]; // of the lower spectrum's table from spectra, in points

    // Shared by every voice of the sub-block.
    float relCoef, attackInc, bloomInc, strikeCoef, noiseCoef, bodyCoef, hold, dropMinus1, residualDecay;
    const float* sine;
    const float* spectra;
    // From a table of one spectrum to the same bandwidth's table of the next, in points.
    static constexpr int spectrumDistance = 7 * 2049;

    // Each voice's output per sample, lanes side by side.
    alignas (32) float outL[maxSamples * width];
    alignas (32) float outR[maxSamples * width];
};

// Runs the oscillators, filters and output of all eight lanes for n <= maxSamples samples, then
// adds the first count lanes' outputs to left and right, lane after lane (the voices' pool order).
// Defined only where the eight-lane kernel is built.
void renderVoiceLanesAvx2 (VoiceLanes& lanes, int count, float* left, float* right, int n) noexcept;
