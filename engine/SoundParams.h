#pragma once

// The 50 sound-parameter values, plain units, in the row order of the sound-parameter table.
namespace SoundParam
{
enum Index : int
{
    foundation, cloud, halo, spectrum, detune, cutoff, haloTune, air, rise, fall,
    period, drift, sweep, tide, bloom, wander, echo, echoTime, feedback, width,
    space, decay, damping, predelay, master, roomMix, roomSize, roomTone, roomWidth, chorusMix,
    chorusRate, chorusDepth, chorusSpread, satMix, satDrive, satTone, satBias, flangerMix, flangerRate, flangerDepth,
    flangerFeedback, bodyDecay, holdLevel, strikeTime, bendDepth, fmDepth, fmRatio, noiseTime, filterStrike, orbitDepth,
    count
};
}

struct SoundParams
{
    float values[SoundParam::count] = {};

    float operator[] (int index) const noexcept { return values[index]; }
    float& operator[] (int index) noexcept { return values[index]; }
};
