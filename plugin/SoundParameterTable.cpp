#include "plugin/SoundParameterTable.h"

#include <cstring>

const SoundParameterRow soundParameterTable[SoundParam::count] = {
    { "foundation", "Foundation", "%", 0.0f, 100.0f, 34.0f, 0.1f, 1.0f,
      "Centred sine and soft second harmonic, one octave below the key." },
    { "cloud", "Carrier", "%", 0.0f, 100.0f, 76.0f, 0.1f, 1.0f,
      "Level of the two independently drifting spectral oscillators." },
    { "halo", "Overtone", "%", 0.0f, 100.0f, 33.0f, 0.1f, 1.0f,
      "Level of the upper glass harmonics." },
    { "spectrum", "Spectrum", "%", 0.0f, 100.0f, 39.0f, 0.1f, 1.0f,
      "Morph from soft silk through strings and reeds to a hollow choir." },
    { "detune", "Separation", "ct", 0.0f, 32.0f, 8.0f, 0.1f, 1.0f,
      "Distance in cents between the two carrier oscillators." },
    { "cutoff", "Low-pass", "Hz", 90.0f, 16000.0f, 2200.0f, 1.0f, 0.34f,
      "Brightness of the carrier and overtone. The bass keeps its definition." },
    { "haloTune", "Overtone ratio", "x", 1.0f, 5.0f, 2.0f, 0.01f, 1.0f,
      "Frequency of the overtone relative to the played note. Integers emphasise harmonic intervals." },
    { "air", "Noise strike", "%", 0.0f, 100.0f, 12.0f, 0.1f, 1.0f,
      "A pitched percussion noise transient with its own decay." },
    { "rise", "Attack", "s", 0.001f, 8.0f, 0.006f, 0.001f, 0.43f,
      "Time for a held note to reach full level." },
    { "fall", "Release", "s", 0.012f, 16.0f, 0.37f, 0.001f, 0.53f,
      "Time for a released voice to fall by 60 dB." },
    { "period", "Orbit period", "s", 1.0f, 150.0f, 43.0f, 0.1f, 0.65f,
      "Time for one full cycle of the primary modulation oscillator." },
    { "drift", "Drift", "%", 0.0f, 100.0f, 42.0f, 0.1f, 1.0f,
      "Slow pitch instability and depth of spectral travel. The wheel adds motion." },
    { "sweep", "Filter travel", "oct", -3.0f, 3.0f, 1.1f, 0.01f, 1.0f,
      "Bipolar modulation of the low-pass cutoff by the primary orbit." },
    { "tide", "Amplitude tide", "%", 0.0f, 100.0f, 26.0f, 0.1f, 1.0f,
      "Depth of a slower, independent amplitude current." },
    { "bloom", "Overtone rise", "s", 0.001f, 8.0f, 0.012f, 0.001f, 0.5f,
      "Time for upper harmonics to emerge after a key is pressed." },
    { "wander", "Stereo travel", "%", 0.0f, 100.0f, 45.0f, 0.1f, 1.0f,
      "Side-to-side movement of the two upper layers." },
    { "echo", "Echo send", "%", 0.0f, 100.0f, 22.0f, 0.1f, 1.0f,
      "Amount of signal sent to the cross-feedback stereo delay." },
    { "echoTime", "Echo time", "ms", 60.0f, 1400.0f, 530.0f, 1.0f, 0.7f,
      "Left delay time. The right tap follows at three quarters." },
    { "feedback", "Repeats", "%", 0.0f, 82.0f, 39.0f, 0.1f, 1.0f,
      "Feedback returned between the two delay channels." },
    { "width", "Field width", "%", 0.0f, 140.0f, 96.0f, 0.1f, 1.0f,
      "Stereo width. Zero sums the complete instrument to mono." },
    { "space", "Diffuse send", "%", 0.0f, 100.0f, 48.0f, 0.1f, 1.0f,
      "Send from the voices and their echoes into the diffusion network." },
    { "decay", "Afterglow", "s", 0.5f, 30.0f, 10.0f, 0.01f, 0.55f,
      "Approximate low-frequency decay time of the reverberant field." },
    { "damping", "Absorption", "%", 0.0f, 100.0f, 57.0f, 0.1f, 1.0f,
      "High-frequency loss inside the reverberation network." },
    { "predelay", "Pre-delay", "ms", 0.0f, 210.0f, 41.0f, 0.1f, 1.0f,
      "Distance between the direct sound and the reverberant field." },
    { "master", "Output", "dB", -48.0f, 6.0f, -6.0f, 0.1f, 1.0f,
      "Session output level. Browsing sounds preserves this setting." },
    { "roomMix", "Reverb mix", "%", 0.0f, 100.0f, 0.0f, 0.1f, 1.0f,
      "Wet level of the independent stereo hall." },
    { "roomSize", "Room size", "%", 0.0f, 100.0f, 64.0f, 0.1f, 1.0f,
      "Density and length of the hall tail." },
    { "roomTone", "Damping", "%", 0.0f, 100.0f, 42.0f, 0.1f, 1.0f,
      "Treble absorption inside the hall." },
    { "roomWidth", "Reverb width", "%", 0.0f, 100.0f, 84.0f, 0.1f, 1.0f,
      "Stereo separation of the hall return." },
    { "chorusMix", "Chorus mix", "%", 0.0f, 100.0f, 0.0f, 0.1f, 1.0f,
      "Blend of two slowly modulated stereo delay taps." },
    { "chorusRate", "Chorus rate", "Hz", 0.025f, 3.0f, 0.32f, 0.001f, 0.55f,
      "Speed of the chorus modulation." },
    { "chorusDepth", "Chorus depth", "ms", 0.1f, 10.0f, 3.8f, 0.01f, 1.0f,
      "Peak modulation distance in milliseconds." },
    { "chorusSpread", "Stereo phase", "deg", 0.0f, 180.0f, 118.0f, 0.1f, 1.0f,
      "Phase offset between the two channels." },
    { "satMix", "Saturation mix", "%", 0.0f, 100.0f, 0.0f, 0.1f, 1.0f,
      "Parallel blend of the soft saturation circuit." },
    { "satDrive", "Drive", "dB", 0.0f, 30.0f, 9.0f, 0.1f, 1.0f,
      "Input gain of the saturator with output compensation." },
    { "satTone", "Tone", "Hz", 300.0f, 18000.0f, 6800.0f, 1.0f, 0.4f,
      "High-frequency roll-off on the saturated branch." },
    { "satBias", "Asymmetry", "%", -75.0f, 75.0f, 12.0f, 0.1f, 1.0f,
      "Asymmetric drive adds even harmonics." },
    { "flangerMix", "Flanger mix", "%", 0.0f, 100.0f, 0.0f, 0.1f, 1.0f,
      "Parallel level of the swept comb filter." },
    { "flangerRate", "Sweep rate", "Hz", 0.015f, 2.0f, 0.14f, 0.001f, 0.47f,
      "Speed of the stereo comb sweep." },
    { "flangerDepth", "Excursion", "ms", 0.15f, 9.0f, 3.6f, 0.01f, 1.0f,
      "Range of the moving comb delay." },
    { "flangerFeedback", "Resonance", "%", -82.0f, 82.0f, 24.0f, 0.1f, 1.0f,
      "Signed feedback reverses the comb emphasis." },
    { "bodyDecay", "Body decay", "s", 0.015f, 8.0f, 0.45f, 0.001f, 0.4f,
      "Decay from the attack peak to the hold level." },
    { "holdLevel", "Hold level", "%", 0.0f, 100.0f, 24.0f, 0.1f, 1.0f,
      "Sustained body after the initial decay." },
    { "strikeTime", "Strike time", "ms", 3.0f, 950.0f, 76.0f, 0.1f, 0.45f,
      "Decay time of the pitch, phase and filter strike." },
    { "bendDepth", "Pitch drop", "st", 0.0f, 36.0f, 3.0f, 0.01f, 0.55f,
      "Initial upward excursion falling to the played pitch." },
    { "fmDepth", "Phase strike", "%", 0.0f, 100.0f, 32.0f, 0.1f, 1.0f,
      "Transient phase modulation of the tuned impact oscillator." },
    { "fmRatio", "Strike ratio", "x", 0.25f, 8.0f, 2.0f, 0.01f, 0.6f,
      "Frequency ratio of the impact modulator." },
    { "noiseTime", "Noise decay", "ms", 4.0f, 2800.0f, 110.0f, 0.1f, 0.4f,
      "Decay of the filtered noise transient." },
    { "filterStrike", "Filter strike", "oct", 0.0f, 6.0f, 2.0f, 0.01f, 1.0f,
      "Brightness added at the start of each note." },
    { "orbitDepth", "Orbit depth", "%", 0.0f, 100.0f, 0.0f, 0.1f, 1.0f,
      "Travel around the XY point. Set cycle time with Orbit period on Motion." },};

int soundParameterVersionHint (int index) noexcept
{
    return index == SoundParam::orbitDepth ? 4 : 1;
}

int findSoundParameter (const char* id) noexcept
{
    for (int i = 0; i < SoundParam::count; ++i)
        if (std::strcmp (soundParameterTable[i].id, id) == 0)
            return i;
    return -1;
}

SoundParams defaultSoundParams() noexcept
{
    SoundParams p;
    for (int i = 0; i < SoundParam::count; ++i)
        p[i] = soundParameterTable[i].defaultValue;
    return p;
}
