/*
 * Builds the table of built-in sounds at compile time and hands out one shared, read-only
 * reference to it. The source data sits in two parallel arrays, one with texts and parameter
 * values and one with loudness trims, joined by position alone: entry i of both describes sound i.
 * A constexpr function merges them into the table type from the header, and the accessor at the
 * end holds the result in static storage. Only that accessor is visible outside, since the rest
 * has internal linkage. Adding, removing or moving a sound therefore means the same edit in both
 * arrays, plus a matching numFactorySounds.
 */
#include "library/FactorySound.h"

#include <cstddef>

namespace
{
// Source form of one sound, kept as a plain aggregate so that a table row can be written as nested
// braces: three strings, then the block of numbers. The fields are filled strictly in declaration
// order, so reordering the three string members would still compile and quietly put names where
// families belong. There is no loudness trim here; assemble() takes it from the separate trims
// array, which lets that list be regenerated as a block without touching the hand-written rows. An
// entry left off the end of the array would be value-initialised: null strings and sixty zeros.
struct Record
{
    // Group label, repeated in full in each row. It can't be worked out from the index: sounds 0
    // to 103 run in blocks of eight, but the later rows return to earlier families. Sound 104
    // divided by 8 gives 13, which would start a fourteenth group, yet it is "Deep kicks" again,
    // like 64 to 71. Code that groups sounds has to gather by this text and not assume one
    // unbroken run. Spelling counts, because a typo makes a new family. The family also picks the
    // phrase used to measure the trim, so moving a sound to another family can make its trim out
    // of date.
    const char* family;
    // Display text only as far as this code goes: nothing here looks a sound up by name or checks
    // that names differ. The trims list repeats each name in a trailing comment, which the
    // compiler ignores, so after a rename that comment has to be changed by hand or regenerated.
    // Matching those comments against the rows is the quickest way to see that the two arrays
    // still line up, for instance "Black Ice 808" beside 109 in both.
    const char* name;
    // One sentence about how the sound comes across. Nothing ties it to the numbers below it, so a
    // change to the values calls for reading this text again. Like the other two strings it points
    // at a literal, which lives as long as the program; the pointer is copied into the final table
    // and must never be freed.
    const char* description;
    // Position is the only key. The index is ten times the row plus the column, both counted from
    // zero: echoTime is in row 1, column 7, so it is values[17], which is 375 for sound 0, and
    // orbitDepth is values[59], which is 56 for sound 130. Swapping two numbers compiles without
    // complaint; exchanging cutoff and haloTune in sound 0 would give a cutoff of 2 and a haloTune
    // of 2700. Too many numbers is a compile error, but too few leaves zeros at the end. If
    // SoundParam::count grew to 61, each row would silently get 0 for the new parameter until a
    // value was added.
    float values[SoundParam::count];
};

// Values in sound-parameter table order, ten to a row:
//   foundation cloud halo spectrum detune cutoff haloTune air rise fall
//   period drift sweep tide bloom wander echo echoTime feedback width
//   space decay damping predelay master roomMix roomSize roomTone roomWidth chorusMix
//   chorusRate chorusDepth chorusSpread satMix satDrive satTone satBias flangerMix flangerRate flangerDepth
//   flangerFeedback bodyDecay holdLevel strikeTime bendDepth fmDepth fmRatio noiseTime filterStrike orbitDepth
// "master" (third row, fifth value) is -6 everywhere and never applied; "orbitDepth" (the last value)
// moves only the Perijove sounds.
constexpr Record records[numFactorySounds] = {
    // 0
    { "Signal plucks", "Outbound Carrier",
      "A compact copper pluck with a clear octave and short echo.",
      {     35,     76,     53,     43,      4,   2700,      2,      7,  0.003,   0.48,
            12,     12,   0.17,      6,  0.002,     22,     23,    375,     20,     76,
            17,    1.6,     36,      4,     -6,      4,     31,     34,     68,      6,
          0.09,    1.3,     50,     14,      3,   2300,      0,      0,   0.08,    0.6,
           -28,   0.42,     16,     75,      1,     45,      2,     90,    2.4,      0 } },
    // 1
    { "Signal plucks", "Solar Telegraph",
      "A short, bright reed blip that taps out telegraph rhythms into a quick echo.",
      {     35,     76,     53,     62,      4,   4200,      3,      7,  0.003,    0.2,
            12,     12,   0.17,      6,  0.002,     22,     30,    250,     28,     76,
            17,    1.6,     36,      4,     -6,      4,     31,     34,     68,      6,
          0.09,    1.3,     50,     14,      3,   2300,      0,      0,   0.08,    0.6,
           -28,   0.18,      0,     40,      1,     60,      3,     90,    3.2,      0 } },
    // 2
    { "Signal plucks", "Tin Lantern",
      "A thin metallic pluck with a tinny, slightly inharmonic ring.",
      {     20,     76,     70,     70,      4,   5200,    3.5,      7,  0.003,   0.48,
            12,     12,   0.17,      6,  0.002,     22,     23,    375,     20,     76,
            17,    1.6,     36,      4,     -6,      4,     31,     34,     68,      6,
          0.09,    1.3,     50,     30,      8,   5000,      0,      0,   0.08,    0.6,
           -28,    0.3,      8,     75,      1,     55,    3.5,     90,    2.4,      0 } },
    // 3
    { "Signal plucks", "Ribbon of Light",
      "A silky pluck with a long chorused shimmer that spreads wide.",
      {     35,     76,     53,     30,      4,   3200,      4,      7,  0.003,    0.9,
            12,     12,   0.17,      6,   0.01,     60,     23,    375,     20,    120,
            30,      3,     36,      4,     -6,      4,     31,     34,     68,     35,
           0.4,    3.2,     50,     14,      3,   2300,      0,      0,   0.08,    0.6,
           -28,    0.8,     22,     75,      1,     45,      2,     90,    2.4,      0 } },
    // 4
    { "Signal plucks", "Doppler Harp",
      "A harp-like string pluck with a soft pitch glide into each note.",
      {     35,     76,     40,     20,      4,   2400,      2,      7,  0.003,    1.2,
             6,     30,    0.4,      6,  0.002,     22,     18,    420,     20,     76,
            17,    1.6,     36,      4,     -6,     18,     55,     34,     68,      6,
          0.09,    1.3,     50,     14,      3,   2300,      0,      0,   0.08,    0.6,
           -28,    1.1,      6,    110,    0.6,     25,      2,     90,      3,      0 } },
    // 5
    { "Signal plucks", "Ganymede Steps",
      "A hollow, woody pluck with a fifth above and steps of echo.",
      {     38,     76,     30,     85,      4,   2600,    1.5,      7,  0.003,   0.25,
            12,     12,   0.17,      6,  0.002,     22,     26,    333,     35,     76,
            17,    1.6,     36,      4,     -6,      4,     31,     34,     68,      6,
          0.09,    1.3,     50,     14,      3,   2300,      0,      0,   0.08,    0.6,
           -28,   0.25,      0,     75,      1,     30,    1.5,     90,      2,      0 } },
    // 6
    { "Signal plucks", "Travelling Sparks",
      "Tiny bright sparks that dance across the stereo field on fast echoes.",
      {     35,     76,     80,     43,      4,   6500,      4,     18,  0.003,   0.35,
            12,     12,   0.17,      6,  0.002,     80,     34,    187,     45,    130,
            17,    1.6,     36,      4,     -6,      4,     31,     34,     68,      6,
          0.09,    1.3,     50,     14,      3,   2300,      0,      0,   0.08,    0.6,
           -28,   0.15,      0,     30,      1,     75,      5,     30,    3.5,      0 } },
    // 7
    { "Signal plucks", "Copper Bridge",
      "A warm, saturated copper pluck with a rounded, rubbery body.",
      {     45,     76,     53,     50,      4,   1800,      2,      7,  0.003,    0.5,
            12,     12,   0.17,      6,  0.002,     22,     23,    375,     20,     76,
            17,    1.6,     36,      4,     -6,     10,     31,     34,     68,      6,
          0.09,    1.3,     50,     45,     14,   3000,    4.1,      0,   0.08,    0.6,
           -28,   0.55,     20,     75,      1,     35,      1,     90,    2.4,      0 } },
    // 8
    { "Sub engines", "Cruise Motor",
      "A steady, round sub tone with a faint motor hum on top.",
      {     95,     45,      0,     35,      3,    500,      2,      0,  0.006,    0.5,
            40,      4,      0,      0,  0.002,      0,      0,    375,     20,     20,
             0,    1.5,     70,     10,     -6,      0,     45,     45,     75,      0,
           0.2,      2,     90,     35,     12,   2500,      0,      0,    0.1,    1.5,
             0,    1.2,    100,     30,      0,      0,      1,     10,    0.5,      0 } },
    // 9
    { "Sub engines", "Gravity Assist",
      "A heavy sub that swoops down into every note like a slingshot.",
      {    100,     25,      0,     15,      3,    180,      2,      0,  0.006,    0.4,
            40,      4,      0,      0,  0.002,      0,      0,    375,     20,     20,
             0,    1.5,     70,     10,     -6,      0,     45,     45,     75,      0,
           0.2,      2,     90,      0,      6,   1200,      0,      0,    0.1,    1.5,
             0,    0.8,     80,    220,     12,      0,      1,     10,    0.5,      0 } },
    // 10
    { "Sub engines", "Blue Exhaust",
      "A driven sub with warm exhaust grit in the low mids.",
      {     80,     55,      0,     60,      3,    380,      2,      0,  0.006,    0.2,
            40,      4,      0,      0,  0.002,      0,      0,    375,     20,     20,
             0,    1.5,     70,     10,     -6,      0,     45,     45,     75,      0,
           0.2,      2,     90,     60,     22,    800,    1.3,      0,    0.1,    1.5,
             0,    1.2,     85,     30,      0,      0,      1,     10,    0.5,      0 } },
    // 11
    { "Sub engines", "Umbral Roller",
      "A dark sub whose low-pass rolls slowly open and shut.",
      {     80,     75,      0,     30,      3,    200,      2,      0,   0.03,    0.5,
             3,      4,    1.5,     10,  0.002,      0,      0,    375,     20,     20,
             0,    1.5,     70,     10,     -6,      0,     45,     45,     75,      0,
           0.2,      2,     90,      0,      6,   1200,      0,      0,    0.1,    1.5,
             0,    1.2,     85,     30,      0,      0,      1,     10,    0.5,      0 } },
    // 12
    { "Sub engines", "Low Horizon",
      "An almost pure sine sub, soft at the edges and very deep.",
      {    100,      0,      0,     15,      3,    150,      2,      0,   0.06,    0.8,
            40,      4,      0,      0,  0.002,      0,      0,    375,     20,     10,
             0,    1.5,     70,     10,     -6,      0,     45,     45,     75,      0,
           0.2,      2,     90,      0,      6,   1200,      0,      0,    0.1,    1.5,
             0,    1.2,    100,     30,      0,      0,      1,     10,    0.5,      0 } },
    // 13
    { "Sub engines", "Inertial Drift",
      "A sub with two slowly drifting carriers that beat against each other.",
      {     92,     90,      0,     25,     32,    400,      2,      0,  0.006,    0.8,
             8,     60,      0,      0,  0.002,      0,      0,    375,     20,     20,
             0,    1.5,     70,     10,     -6,      0,     45,     45,     75,      0,
           0.2,      2,     90,      0,      6,   1200,      0,      0,    0.1,    1.5,
             0,    1.2,     85,     30,      0,      0,      1,     10,    0.5,      0 } },
    // 14
    { "Sub engines", "Deep Transfer",
      "A punchy sub with a short bright onset that settles into a deep hold.",
      {     92,     80,      0,     60,      3,    160,      2,      6,  0.006,   0.18,
            40,      4,      0,      0,  0.002,      0,      0,    375,     20,     20,
             0,    1.5,     70,     10,     -6,      0,     45,     45,     75,      0,
           0.2,      2,     90,      0,      6,   1200,      0,      0,    0.1,    1.5,
             0,   0.25,     55,     60,      3,      0,      1,      8,      5,      0 } },
    // 15
    { "Sub engines", "Under Europa",
      "A dark, hollow sub with a cold formant murmur under the ice.",
      {     90,     55,      0,     88,      3,    420,      2,      0,   0.02,    0.6,
            40,      4,      0,      0,  0.002,      0,      0,    375,     20,     20,
            15,    2.5,     85,     10,     -6,      0,     45,     45,     75,      0,
           0.2,      2,     90,      0,      6,   1200,      0,      0,    0.1,    1.5,
             0,    1.2,     85,     30,      0,      0,      1,     10,    0.5,      0 } },
    // 16
    { "Sequence bass", "Clockwork Thrust",
      "A tight, snappy filter bass that ticks precisely with every step.",
      {     55,     80,     25,     45,      6,    700,      4,     15,  0.002,   0.05,
            30,      6,      0,      0,  0.002,      8,      4,    250,     15,     50,
             4,    1.2,     60,     10,     -6,      0,     45,     45,     75,      0,
           0.2,      2,     90,     20,      8,   3000,     10,      0,    0.1,    1.5,
             0,   0.12,     15,     35,      0,     40,      4,      6,      4,      0 } },
    // 17
    { "Sequence bass", "Dark Matter Current",
      "A dark, rounded bass current with a hint of filter bite and a faint echo behind it.",
      {     85,     80,      0,     25,      6,    240,      2,      4,  0.002,   0.12,
            30,      6,      0,      0,  0.002,      8,     14,    375,     30,     50,
             4,    1.2,     60,     10,     -6,      0,     45,     45,     75,     30,
           0.3,      2,     90,     30,      8,   3000,      2,      0,    0.1,    1.5,
             0,    0.3,     80,     40,      0,     15,      1,     12,      2,      0 } },
    // 18
    { "Sequence bass", "Tracking Loop",
      "A reedy bass whose filter envelope tracks every step with a hollow quack.",
      {     55,     80,     10,     80,      6,    500,      2,      4,  0.002,   0.09,
             5,      6,    0.3,      0,  0.002,      8,     10,    187,     15,     50,
             4,    1.2,     60,     10,     -6,      0,     45,     45,     75,      0,
           0.2,      2,     90,     20,      8,   3000,     10,      0,    0.1,    1.5,
             0,    0.3,     30,    120,      0,     15,      1,     12,    4.5,      0 } },
    // 19
    { "Sequence bass", "Torsion Cable",
      "A twisted, elastic bass with a quick pitch snap on each note.",
      {     55,     80,     30,     40,      6,    600,    1.5,      4,  0.002,   0.09,
            30,      6,      0,      0,  0.002,      8,      4,    250,     15,     50,
             4,    1.2,     60,     10,     -6,      0,     45,     45,     75,      0,
           0.2,      2,     90,     20,      8,   3000,     10,      0,    0.1,    1.5,
             0,    0.3,     40,     60,      7,     60,    1.5,     12,    2.6,      0 } },
    // 20
    { "Sequence bass", "Callisto Drive",
      "A saturated driving bass with a gritty, compressed edge.",
      {     55,     80,     10,     38,      6,    800,      2,      4,  0.002,   0.09,
            30,      6,      0,      0,  0.002,      8,      4,    250,     15,     50,
             4,    1.2,     60,     10,     -6,      0,     45,     45,     75,      0,
           0.2,      2,     90,     65,     20,   2500,      0,      0,    0.1,    1.5,
             0,    0.3,     40,     70,      0,     15,      1,     12,    2.2,      0 } },
    // 21
    { "Sequence bass", "Pocket Reactor",
      "A very short, punchy pocket bass that stays out of the kick's way.",
      {     70,     80,     10,     40,      6,    520,      2,     10,  0.002,   0.06,
            30,      6,      0,      0,  0.002,      8,      4,    250,     15,     50,
             4,    1.2,     60,     10,     -6,      0,     45,     45,     75,      0,
           0.2,      2,     90,     20,      8,   3000,     10,      0,    0.1,    1.5,
             0,   0.12,      5,     30,      0,     15,      1,      6,      4,      0 } },
    // 22
    { "Sequence bass", "Night Shift",
      "A smooth, muted night bass with a soft round attack.",
      {     60,     80,     10,     15,     10,    900,      2,      1,  0.006,   0.15,
            30,      6,      0,      0,  0.002,      8,      4,    250,     15,     50,
             4,    1.2,     60,     10,     -6,      0,     45,     45,     75,     15,
           0.2,      2,     90,     20,      8,   3000,      5,      0,    0.1,    1.5,
             0,    0.3,     70,     70,      0,      5,      1,     12,    0.6,      0 } },
    // 23
    { "Sequence bass", "Second Burn",
      "An acidic bass with a long bright filter burn on each step.",
      {     55,     80,     10,     55,      6,    350,      2,      4,  0.002,   0.09,
           3.5,      6,    0.6,      0,  0.002,      8,      4,    250,     15,     50,
             4,    1.2,     60,     10,     -6,      0,     45,     45,     75,      0,
           0.2,      2,     90,     45,     16,   3000,    3.4,      0,    0.1,    1.5,
             0,    0.3,     40,    300,      0,     15,      1,     12,    5.5,      0 } },
    // 24
    { "Glass keys", "Solar Glass",
      "A bright glass key with a shimmering bell overtone and a soft hall.",
      {     18,     35,     75,     12,      6,   5200,      4,      3,  0.002,    1.4,
            20,     14,    0.2,      8,  0.004,     30,     16,    460,     30,    100,
            30,    3.5,     40,     20,     -6,     10,     55,     35,     80,     14,
           0.3,    2.2,    110,      0,      4,   8000,      0,      0,    0.1,    1.5,
             0,    1.8,     18,     50,      0,     55,      5,      8,    1.5,      0 } },
    // 25
    { "Glass keys", "Amalthea Keys",
      "A glassy electric-piano tone with a bell-like tine on top.",
      {     30,     30,     60,     25,      6,   3500,      2,      3,  0.002,    1.4,
            20,     14,    0.2,      8,  0.004,     30,     16,    460,     30,    100,
            30,    3.5,     40,     20,     -6,     10,     55,     35,     80,     25,
           0.3,    2.2,    110,      0,      4,   8000,      0,      0,    0.1,    1.5,
             0,    1.4,     25,     50,      0,     70,      1,      8,    1.5,      0 } },
    // 26
    { "Glass keys", "Clear Meridian",
      "A clean, pure glass tone with almost no colour, like struck crystal.",
      {     18,     20,     80,      0,      6,   8000,      2,      3,  0.002,    1.8,
            20,     14,    0.2,      8,  0.004,     30,     16,    460,     30,    100,
            22,    3.5,     40,     20,     -6,     10,     55,     35,     80,      0,
           0.3,    2.2,    110,      0,      4,   8000,      0,      0,    0.1,    1.5,
             0,    2.5,     30,     50,      0,     20,    4.5,      8,    1.5,      0 } },
    // 27
    { "Glass keys", "Prism Terminal",
      "A hard-edged digital bell with a prismatic, inharmonic glint.",
      {     18,     35,     75,     12,      6,   7000,    3.5,      8,  0.002,    1.4,
            20,     14,    0.2,      8,  0.004,     30,     22,    280,     30,    100,
            30,    3.5,     40,     20,     -6,     10,     55,     35,     80,     14,
           0.3,    2.2,    110,      0,      4,   8000,      0,      0,    0.1,    1.5,
             0,      1,     12,     30,      0,     80,      7,      5,    1.5,      0 } },
    // 28
    { "Glass keys", "Split Spectrum",
      "A glass key split across the stereo field, reedy on one side and bell-like on the other.",
      {     18,     55,     65,     60,     18,   3000,      4,      3,  0.002,    1.4,
            20,     14,    0.2,      8,  0.004,     70,     16,    460,     30,    130,
            30,    3.5,     40,     20,     -6,     10,     55,     35,     80,     14,
           0.3,    2.2,    110,      0,      4,   8000,      0,      0,    0.1,    1.5,
             0,    1.8,     18,     50,      0,     55,    4.5,      8,    1.5,      0 } },
    // 29
    { "Glass keys", "Blue Opal",
      "A soft, dark opal tone with a milky chorus around its bell.",
      {     18,     40,     55,     20,      6,   2200,      2,      3,  0.002,    1.6,
            20,     14,    0.2,      8,  0.004,     30,     16,    460,     30,    100,
            30,    3.5,     40,     20,     -6,     20,     55,     35,     80,     30,
           0.3,    2.2,    110,      0,      4,   8000,      0,      0,    0.1,    1.5,
             0,    2.2,     25,     50,      0,     35,      3,      8,    1.5,      0 } },
    // 30
    { "Glass keys", "Tidal Crystals",
      "Crystal tones whose level and shimmer swell like a slow tide.",
      {     18,     35,     70,     12,      6,   5200,      5,      3,  0.002,    1.4,
             6,     35,    0.2,     60,   0.03,     30,     16,    460,     30,    100,
            30,    3.5,     40,     20,     -6,     10,     55,     35,     80,     20,
           0.3,    2.2,    110,      0,      4,   8000,      0,      0,    0.1,    1.5,
             0,    1.8,     18,     50,      0,     55,      6,      8,    1.5,      0 } },
    // 31
    { "Glass keys", "Echoes in Ice",
      "A cold, clear glass key that rings out into icy echoes.",
      {     18,     35,     75,     12,      6,   6000,      3,      3,  0.002,    1.4,
            20,     14,    0.2,      8,  0.004,     30,     35,    520,     45,    100,
            40,      6,     25,     20,     -6,     10,     55,     35,     80,     14,
           0.3,    2.2,    110,      0,      4,   8000,      0,      0,    0.1,    1.5,
             0,    1.4,     10,     50,      0,     45,    4.5,      8,    1.5,      0 } },
    // 32
    { "Soft mallets", "Wooden Satellite",
      "A woody, marimba-like mallet with a soft knock and a quick decay.",
      {     45,     25,     60,      5,      2,   1800,      4,     20,  0.001,    0.6,
            30,      4,      0,      0,  0.001,     20,      8,    400,     20,     80,
            14,      2,     55,     12,     -6,     12,     45,     50,     70,      0,
           0.2,      2,     90,      0,      3,   4000,      0,      0,    0.1,    1.5,
             0,    0.5,      0,     15,    0.3,     12,      1,     10,    1.8,      0 } },
    // 33
    { "Soft mallets", "Low Marimba",
      "A warm, deep marimba bar with a round, resonant body.",
      {     70,     25,     35,      5,      2,   1100,      4,      8,  0.001,    0.6,
            30,      4,      0,      0,  0.001,     10,      8,    400,     20,     60,
            20,      2,     55,     12,     -6,     18,     60,     50,     70,      0,
           0.2,      2,     90,      0,      3,   4000,      0,      0,    0.1,    1.5,
             0,    1.1,      0,     15,    0.3,      5,      1,     20,    1.8,      0 } },
    // 34
    { "Soft mallets", "Felt Array",
      "A felt-covered mallet tone, soft and muffled with no hard edge.",
      {     30,     35,     50,     15,      2,    800,      4,      3,  0.004,    0.6,
            30,      4,      0,      0,  0.001,     20,     15,    400,     20,     80,
            14,      2,     55,     12,     -6,     12,     45,     50,     70,     25,
           0.6,      2,     90,      0,      3,   4000,      0,      0,    0.1,    1.5,
             0,    0.8,      8,      8,    0.3,      0,      1,     14,    0.4,      0 } },
    // 35
    { "Soft mallets", "Bamboo Circuit",
      "A hollow bamboo knock with a short, dry resonance.",
      {     45,     40,     60,     80,      2,   2200,      3,     25,  0.001,    0.6,
            30,      4,      0,      0,  0.001,     20,      8,    400,     20,     80,
            14,      2,     55,     12,     -6,     12,     45,     50,     70,      0,
           0.2,      2,     90,      0,      3,   4000,      0,      0,    0.1,    1.5,
             0,    0.3,      0,     15,    0.3,     12,      1,      8,    1.8,      0 } },
    // 36
    { "Soft mallets", "Muted Moon",
      "A dampened, muted mallet that thuds softly and stops.",
      {     45,     25,     50,      5,      2,    900,      4,     10,  0.001,   0.15,
            30,      4,      0,      0,  0.001,     20,      8,    400,     20,     80,
            14,      2,     55,     12,     -6,     12,     45,     50,     70,      0,
           0.2,      2,     90,      0,      3,   4000,      0,      0,    0.1,    1.5,
             0,    0.2,      0,     15,    0.3,     12,      1,     14,    1.8,      0 } },
    // 37
    { "Soft mallets", "Tuned Pebbles",
      "Small bright tuned pebbles that click and ring briefly.",
      {     45,     25,     70,      5,      2,   3500,      5,     30,  0.001,    0.6,
            30,      4,      0,      0,  0.001,     20,     18,    210,     30,     80,
            14,      2,     55,     12,     -6,     12,     45,     50,     70,      0,
           0.2,      2,     90,      0,      3,   4000,      0,      0,    0.1,    1.5,
             0,   0.25,      0,     15,    0.3,     30,    2.5,      6,    1.8,      0 } },
    // 38
    { "Soft mallets", "Quiet Deck",
      "A quiet, vibraphone-like bar with a long, gently wavering ring.",
      {     45,     25,     60,      5,      2,   1800,      4,     14,  0.001,      1,
            30,      4,      0,      0,  0.001,     20,      8,    400,     20,     80,
            14,      2,     55,     12,     -6,     12,     45,     50,     70,     20,
           1.5,      1,     90,      0,      3,   4000,      0,      0,    0.1,    1.5,
             0,    1.8,     10,     15,    0.3,     12,      1,     14,    1.8,      0 } },
    // 39
    { "Soft mallets", "Cork and Copper",
      "A cork-tipped mallet on a copper bar, part thud and part metallic ring.",
      {     45,     25,     60,      5,      2,   2600,   2.76,     18,  0.001,    0.6,
            30,      4,      0,      0,  0.001,     20,      8,    400,     20,     80,
            14,      2,     55,     12,     -6,     12,     45,     50,     70,      0,
           0.2,      2,     90,     25,      3,   4000,      0,      0,    0.1,    1.5,
             0,   0.45,      0,     15,    0.3,     40,    3.1,     14,    1.8,      0 } },
    // 40
    { "Orbital leads", "Tessary Call",
      "The signature Tessary lead: a clear reed voice that calls out over a mix.",
      {     30,     90,     30,     66,      9,   3800,      2,      2,   0.02,   0.45,
            14,     30,    0.3,     10,   0.15,     30,     26,    420,     35,    100,
            28,    3.5,     45,     30,     -6,      8,     55,     40,     80,     12,
          0.25,    2.5,    100,     12,      6,   6000,      5,      0,    0.1,    1.5,
             0,    0.6,     90,     90,    0.5,     10,      2,     20,    1.2,      0 } },
    // 41
    { "Orbital leads", "Ribbon Antenna",
      "A smooth, ribbon-like string lead that swells in with gentle stereo motion.",
      {     30,     90,     25,     33,     14,   5500,      2,      2,   0.08,   0.45,
            14,     25,   0.15,      4,    0.4,     30,     15,    420,     35,    100,
            28,    3.5,     45,     30,     -6,      8,     55,     40,     80,     40,
          0.25,    2.5,    100,     12,      6,   6000,      5,      0,    0.1,    1.5,
             0,    0.6,     80,     60,      0,     10,      2,     20,    1.2,      0 } },
    // 42
    { "Orbital leads", "Jovian Sunrise",
      "A slowly rising choir lead that mellows as the note holds.",
      {     30,     90,     35,     95,      9,   2600,      3,      2,    0.4,   0.45,
            14,     30,    0.3,     10,    0.8,     30,     26,    420,     35,    100,
            40,      5,     45,     30,     -6,      8,     55,     40,     80,     12,
          0.25,    2.5,    100,     12,      6,   6000,      5,      0,    0.1,    1.5,
             0,    0.6,     80,     60,      0,     10,      2,     20,    1.2,      0 } },
    // 43
    { "Orbital leads", "Golden Telemetry",
      "A bright, golden lead with warm drive and crisp echoes.",
      {     30,     90,     25,     55,      9,   5000,      2,      2,   0.02,   0.45,
            14,     30,    0.3,     10,   0.15,     30,     32,    300,     40,    100,
            28,    3.5,     45,     30,     -6,      8,     55,     40,     80,     12,
          0.25,    2.5,    100,     40,     12,   5000,    2.4,      0,    0.1,    1.5,
             0,    0.6,     80,     60,      0,     10,      2,     20,    1.2,      0 } },
    // 44
    { "Orbital leads", "Across the Limb",
      "A soft, flute-like lead drifting across a wide space.",
      {     30,     90,     45,     10,      9,   2400,      2,     10,   0.06,   0.45,
            14,     30,    0.3,     10,   0.15,     55,     26,    420,     35,    120,
            28,    3.5,     45,     30,     -6,     20,     55,     40,     80,     12,
          0.25,    2.5,    100,     12,      6,   6000,      5,      0,    0.1,    1.5,
             0,    0.6,     80,     60,      0,     10,      2,     20,    1.2,      0 } },
    // 45
    { "Orbital leads", "Ion Singer",
      "A singing vowel lead whose formant sweeps slowly like a voice.",
      {     30,     90,     25,    100,      6,   3000,      2,      2,   0.02,   0.45,
             3,     20,    0.6,     20,   0.15,     30,     26,    420,     35,    100,
            28,    3.5,     45,     30,     -6,      8,     55,     40,     80,     12,
          0.25,    2.5,    100,     12,      6,   6000,      5,      0,    0.1,    1.5,
             0,    0.6,     80,     60,      0,     10,      2,     20,    1.2,      0 } },
    // 46
    { "Orbital leads", "Upper Atmosphere",
      "A high, thin lead that floats on long echoes in thin air.",
      {     10,     90,     50,     45,      9,   7000,      2,      2,   0.02,   0.45,
            14,     30,    0.3,     10,   0.15,     30,     35,    420,     50,    100,
            45,      7,     45,     30,     -6,      8,     55,     40,     80,     12,
          0.25,    2.5,    100,     12,      6,   6000,      5,      0,    0.1,    1.5,
             0,    0.6,     80,     60,      0,     10,      2,     20,    1.2,      0 } },
    // 47
    { "Orbital leads", "Long Return",
      "A mellow lead with a long release that keeps returning in slow echoes.",
      {     30,     90,     25,     38,      9,   2800,      2,      2,   0.02,    2.5,
            14,     30,    0.3,     10,   0.15,     30,     30,    700,     55,    100,
            35,    3.5,     45,     30,     -6,      8,     55,     40,     80,     12,
          0.25,    2.5,    100,     12,      6,   6000,      5,      0,    0.1,    1.5,
             0,    0.6,    100,     60,      0,     10,      2,     20,    1.2,      0 } },
    // 48
    { "Polyphonic keys", "Amber Terminal",
      "A warm amber poly key, softly saturated under a classic chorus.",
      {     22,     70,     22,     35,      7,   1600,      2,      4,  0.004,   0.55,
            25,     16,   0.15,      6,   0.03,     25,     10,    450,     25,    100,
            22,    2.8,     55,     18,     -6,     12,     50,     50,     80,     30,
          0.35,      3,    120,     25,      6,   4500,     12,      0,    0.1,    1.5,
             0,    1.6,     45,     45,      0,     18,      1,     15,    1.4,      0 } },
    // 49
    { "Polyphonic keys", "Kepler Keys",
      "A round electric-piano key with a gentle tremolo and a bell attack.",
      {     22,     70,     40,     10,      7,   2200,      2,      4,  0.004,   0.55,
             2,     16,   0.15,     10,   0.03,     25,     10,    450,     25,    100,
            22,    2.8,     55,     18,     -6,     12,     50,     50,     80,     28,
          0.35,      3,    120,     15,      6,   4500,     12,      0,    0.1,    1.5,
             0,      2,     20,     45,      0,     45,      1,     15,    1.4,      0 } },
    // 50
    { "Polyphonic keys", "Distant Console",
      "A soft, distant console chord sitting far back in a dark room.",
      {     22,     70,     22,     28,      7,   1100,      2,      4,  0.004,    0.8,
            25,     16,   0.15,      6,   0.03,     25,     10,    450,     25,    100,
            40,      4,     70,     60,     -6,     25,     50,     50,     80,     28,
          0.35,      3,    120,     15,      6,   4500,     12,      0,    0.1,    1.5,
             0,    1.6,     45,     45,      0,     18,      1,     15,    1.4,      0 } },
    // 51
    { "Polyphonic keys", "Pacific Night",
      "A lush, detuned night chord with a wide, slow chorus.",
      {     22,     70,     22,     40,     16,   2000,      2,      4,   0.02,   0.55,
            25,     30,   0.15,      6,   0.03,     25,     10,    450,     25,    100,
            22,    2.8,     55,     18,     -6,     12,     50,     50,     80,     40,
          0.35,    4.5,    120,     15,      6,   4500,     12,      0,    0.1,    1.5,
             0,    1.6,     65,     45,      0,     18,      1,     15,    1.4,      0 } },
    // 52
    { "Polyphonic keys", "Blue Planetarium",
      "A hollow, vocal chord that opens up under a planetarium dome.",
      {     22,     70,     30,     85,      7,   2400,      3,      4,  0.004,   0.55,
            25,     16,   0.15,      6,    0.3,     25,     10,    450,     25,    100,
            40,      6,     55,     18,     -6,     12,     50,     50,     80,     28,
          0.35,      3,    120,     15,      6,   4500,     12,      0,    0.1,    1.5,
             0,    1.6,     45,     45,      0,     18,      1,     15,    1.4,      0 } },
    // 53
    { "Polyphonic keys", "First Orbit",
      "A brassy poly chord with a soft filter swell on every attack.",
      {     22,     70,     22,     65,      7,   1000,      2,      4,  0.008,   0.55,
            25,     16,   0.15,      6,   0.03,     25,     10,    450,     25,    100,
            22,    2.8,     55,     18,     -6,     12,     50,     50,     80,     28,
          0.35,      3,    120,     30,      6,   4500,    6.2,      0,    0.1,    1.5,
             0,    1.6,     70,    260,      0,     18,      1,     15,    3.5,      0 } },
    // 54
    { "Polyphonic keys", "Polar Memory",
      "A faded, slightly wobbly chord like a memory on old tape.",
      {     22,     70,     22,     28,     20,   1800,      2,      4,  0.004,   0.55,
             5,     55,    0.5,     15,   0.03,     25,     10,    450,     25,    100,
            22,    2.8,     55,     18,     -6,     12,     50,     50,     80,     28,
          0.35,      3,    120,     15,      6,   4500,     12,     15,   0.05,    1.5,
             0,    1.6,     45,     45,      0,     18,      1,     15,    1.4,      0 } },
    // 55
    { "Polyphonic keys", "Soft Landing",
      "A soft, slowly attacked chord that lands gently and lingers.",
      {     22,     70,     22,     20,      7,   1400,      2,      4,   0.15,    1.2,
            25,     16,   0.15,      6,   0.03,     25,     10,    450,     25,    100,
            30,    2.8,     55,     18,     -6,     12,     50,     50,     80,     25,
          0.35,      3,    120,     15,      6,   4500,     12,      0,    0.1,    1.5,
             0,    1.6,     85,     45,      0,     18,      1,     15,    1.4,      0 } },
    // 56
    { "Pulse trains", "Magnetic Rail",
      "A reedy pulse that races along a filter sweep like a magnetic rail.",
      {     35,     80,     20,     64,      5,   2400,      2,      8,  0.001,   0.07,
             4,      8,    0.8,      0,  0.001,     40,     24,    375,     40,    100,
            12,      2,     50,     10,     -6,      0,     45,     45,     75,      0,
           0.2,      2,     90,     10,      6,   5000,      0,      0,    0.1,    1.5,
             0,   0.12,     15,     25,      0,     25,      2,     10,    2.5,      0 } },
    // 57
    { "Pulse trains", "Dawn Transponder",
      "Soft, bright transponder blips that answer themselves in echo.",
      {     15,     80,     45,     20,      5,   4500,      4,      8,  0.001,   0.12,
             4,      8,      0,      0,  0.001,     70,     38,    250,     50,    100,
            12,      2,     50,     10,     -6,      0,     45,     45,     75,      0,
           0.2,      2,     90,     10,      6,   5000,      0,      0,    0.1,    1.5,
             0,    0.2,      0,     25,      0,     25,      2,     10,    2.5,      0 } },
    // 58
    { "Pulse trains", "Survey Pulse",
      "A sonar-like survey ping that sweeps the room with each pulse.",
      {     20,     40,     70,      0,      5,   1600,      1,      8,  0.001,   0.07,
             4,      8,    0.8,      0,  0.001,     40,     24,    375,     40,    100,
            30,      4,     50,     10,     -6,      0,     45,     45,     75,      0,
           0.2,      2,     90,     10,      6,   5000,      0,      0,    0.1,    1.5,
             0,   0.25,     15,     25,      0,     40,    1.5,     10,    2.5,      0 } },
    // 59
    { "Pulse trains", "Reverse Polarity",
      "A pulse train forced through an inverted flanger for a hollow, phasey bite.",
      {     35,     80,     20,     85,      5,   3000,      2,      8,  0.001,   0.07,
             4,      8,    0.8,      0,  0.001,     40,     24,    375,     40,    100,
            12,      2,     50,     10,     -6,      0,     45,     45,     75,      0,
           0.2,      2,     90,     10,      6,   5000,      0,     85,    0.3,      3,
           -70,   0.12,     15,     25,      0,     25,      2,     10,    2.5,      0 } },
    // 60
    { "Pulse trains", "Heat Shield",
      "A hot, saturated pulse with a crackling noise edge.",
      {     35,     80,     20,     50,      5,   1800,      2,     25,  0.001,   0.07,
             4,      8,    0.8,      0,  0.001,     40,     24,    375,     40,    100,
            12,      2,     50,     10,     -6,      0,     45,     45,     75,      0,
           0.2,      2,     90,     60,     20,   5000,    3.2,      0,    0.1,    1.5,
             0,   0.12,     15,     25,      0,     25,      2,     20,    2.5,      0 } },
    // 61
    { "Pulse trains", "Small Beacon",
      "A tiny, tight beacon blip that keeps time in the background.",
      {     10,     60,     25,     64,      5,   5000,      3,      8,  0.001,   0.03,
             4,      8,    0.4,      0,  0.001,     40,     20,    187,     40,    100,
            12,      2,     50,     10,     -6,      0,     45,     45,     75,      0,
           0.2,      2,     90,     10,      6,   5000,      0,      0,    0.1,    1.5,
             0,   0.05,      0,     25,      0,     25,      2,     10,    2.5,      0 } },
    // 62
    { "Pulse trains", "Twin Antennas",
      "Two detuned pulses that bounce between the left and right antennas.",
      {     35,     80,     20,     40,     25,   2600,      2,      8,  0.001,   0.07,
             4,      8,    0.8,      0,  0.001,     90,     24,    375,     40,    140,
            12,      2,     50,     10,     -6,      0,     45,     45,     75,     30,
           0.2,      2,     90,     10,      6,   5000,      0,      0,    0.1,    1.5,
             0,   0.12,     15,     25,      0,     25,      2,     10,    2.5,      0 } },
    // 63
    { "Pulse trains", "Geiger Line",
      "Dry, crackling clicks that tick along like a Geiger counter.",
      {      0,     30,     40,     64,      5,   8000,      5,    100,  0.001,   0.05,
             4,      8,    0.8,      0,  0.001,     40,     25,    140,     40,    100,
            12,      2,     50,     10,     -6,      0,     45,     45,     75,      0,
           0.2,      2,     90,     50,     18,   9000,      0,      0,    0.1,    1.5,
             0,   0.06,      0,     25,      0,     60,      2,     12,    2.5,      0 } },
    // 64
    { "Deep kicks", "First Ignition",
      "A punchy classic kick with a firm pitch drop and a tight click.",
      {    100,     10,      8,     10,      0,    300,      3,     18,  0.001,   0.15,
            80,      0,      0,      0,  0.001,      0,      0,    375,     20,     10,
             0,    1.5,     70,      5,     -6,      0,     45,     45,     75,      0,
           0.2,      2,     90,     30,     10,   2500,     15,      0,    0.1,    1.5,
             0,    0.5,      0,     50,     28,     40,      3,      5,      3,      0 } },
    // 65
    { "Deep kicks", "Vacuum Kick",
      "A clean, round kick with no click, just a deep sine thump.",
      {    100,      0,      0,     10,      0,    200,      2,      0,  0.001,    0.3,
            80,      0,      0,      0,  0.001,      0,      0,    375,     20,      0,
             0,    1.5,     70,      5,     -6,      0,     45,     45,     75,      0,
           0.2,      2,     90,      0,     10,   2500,     15,      0,    0.1,    1.5,
             0,    0.9,      0,     90,     12,      5,      1,      6,      0,      0 } },
    // 66
    { "Deep kicks", "Red Giant Footfall",
      "A huge, slow kick that booms out like a giant's footstep.",
      {    100,     18,      4,     10,      0,    300,      2,     10,  0.001,      1,
            80,      0,      0,      0,  0.001,      0,      0,    375,     20,     10,
             6,    2.5,     70,      5,     -6,      0,     45,     45,     75,      0,
           0.2,      2,     90,     40,     10,   2500,    7.1,      0,    0.1,    1.5,
             0,    1.2,      0,     70,     30,      5,      1,      6,      3,      0 } },
    // 67
    { "Deep kicks", "Orbit Hammer",
      "A hard, hammering kick with a bright beater and a fast drop.",
      {    100,     35,      4,     40,      0,    600,      2,     30,  0.001,   0.35,
            80,      0,      0,      0,  0.001,      0,      0,    375,     20,     10,
             0,    1.5,     70,      5,     -6,      0,     45,     45,     75,      0,
           0.2,      2,     90,     70,     26,   2500,      3,      0,    0.1,    1.5,
             0,    0.3,      0,     25,     36,      5,      1,     10,      4,      0 } },
    // 68
    { "Deep kicks", "Soft Compression",
      "A soft, compressed kick that sits round and warm in the mix.",
      {    100,     18,      4,     10,      0,    200,      2,      4,  0.001,   0.25,
            80,      0,      0,      0,  0.001,      0,      0,    375,     20,     10,
             0,    1.5,     70,      5,     -6,      0,     45,     45,     75,      0,
           0.2,      2,     90,     75,     12,    900,      0,      0,    0.1,    1.5,
             0,   0.25,     12,     70,     11,      5,      1,      6,      1,      0 } },
    // 69
    { "Deep kicks", "Perigee Thump",
      "A short, tight thump for busy patterns.",
      {    100,     40,      4,     30,      0,    700,      2,     10,  0.001,   0.04,
            80,      0,      0,      0,  0.001,      0,      0,    375,     20,     10,
             0,    1.5,     70,      5,     -6,      0,     45,     45,     75,      0,
           0.2,      2,     90,     20,     10,   2500,     15,      0,    0.1,    1.5,
             0,   0.07,      0,     30,     20,      5,      1,      6,      3,      0 } },
    // 70
    { "Deep kicks", "Delta Mass",
      "A heavy kick with a tonal low body and a wide pitch sweep.",
      {    100,     50,      4,     35,      6,    220,      2,     10,  0.001,   0.35,
            80,      0,      0,      0,  0.001,      0,      0,    375,     20,     30,
             0,    1.5,     70,      5,     -6,      0,     45,     45,     75,      0,
           0.2,      2,     90,     45,     14,   1500,     15,      0,    0.1,    1.5,
             0,   0.55,      5,     55,     26,      5,      1,      6,      3,      0 } },
    // 71
    { "Deep kicks", "Chamber Pressure",
      "A kick in a small chamber, with a short roomy tail.",
      {    100,     18,      4,     10,      0,    300,      2,     15,  0.001,   0.35,
            80,      0,      0,      0,  0.001,      0,      0,    375,     20,     10,
            10,    1.2,     70,      5,     -6,     22,     40,     60,     75,      0,
           0.2,      2,     90,     30,     10,   2500,     15,      0,    0.1,    1.5,
             0,   0.35,      0,     45,     22,      5,      1,     15,      3,      0 } },
    // 72
    { "Toms and rims", "Lunar Toms",
      "Round, tuned toms with a soft pitch bend and a short room.",
      {     75,     50,     10,     10,      3,    700,      2,     18,  0.001,    0.3,
            60,      0,      0,      0,  0.001,     15,      0,    300,     20,     70,
            10,    1.4,     60,      8,     -6,     12,     35,     50,     70,      0,
           0.2,      2,     90,     20,      8,   4000,     10,      0,    0.1,    1.5,
             0,   0.35,      0,     80,      6,     20,    1.5,     20,    2.5,      0 } },
    // 73
    { "Toms and rims", "Ceramic Rim",
      "A sharp ceramic rim click with a short, high ring.",
      {      0,     20,     80,     20,      3,   4000,    3.7,     40,  0.001,   0.08,
            60,      0,      0,      0,  0.001,     15,      0,    300,     20,     70,
            10,    1.4,     60,      8,     -6,     12,     35,     50,     70,      0,
           0.2,      2,     90,     20,      8,   4000,      2,      0,    0.1,    1.5,
             0,   0.07,      0,      8,      2,     70,    2.3,      8,    2.5,      0 } },
    // 74
    { "Toms and rims", "Heat Tile",
      "A hot electronic tom that zaps down in pitch.",
      {     75,     55,     20,     60,      3,   1200,      2,     18,  0.001,    0.3,
            60,      0,      0,      0,  0.001,     15,      0,    300,     20,     70,
            10,    1.4,     60,      8,     -6,     12,     35,     50,     70,      0,
           0.2,      2,     90,     40,      8,   4000,     10,      0,    0.1,    1.5,
             0,    0.3,      0,     80,     18,     20,    1.5,     20,    2.5,      0 } },
    // 75
    { "Toms and rims", "Low Bulkhead",
      "A deep floor tom that booms against a metal bulkhead.",
      {    100,     40,     35,     20,      3,    400,    2.7,     10,  0.001,    0.3,
            60,      0,      0,      0,  0.001,     15,      0,    300,     20,     70,
            10,    1.4,     60,      8,     -6,     18,     35,     50,     70,      0,
           0.2,      2,     90,     20,      8,   4000,     10,     15,    0.1,    1.5,
             0,    0.9,      0,     40,      5,     40,    2.3,     20,    2.5,      0 } },
    // 76
    { "Toms and rims", "Tracking Drum",
      "A tight, dry tracking tom with a crisp stick attack.",
      {     60,     55,     20,     40,      3,   1800,      2,     30,  0.001,   0.12,
            60,      0,      0,      0,  0.001,     15,      0,    300,     20,     50,
             4,    1.4,     60,      8,     -6,      0,     35,     50,     70,      0,
           0.2,      2,     90,     35,     12,   4000,     10,      0,    0.1,    1.5,
             0,   0.16,      0,     20,      4,     20,    1.5,     15,    3.5,      0 } },
    // 77
    { "Toms and rims", "Cargo Shell",
      "A hollow shell drum with a woody, boxy resonance.",
      {     75,     55,     30,     85,      3,   1300,    2.4,     18,  0.001,    0.3,
            60,      0,      0,      0,  0.001,     15,      0,    300,     20,     70,
            10,    1.4,     60,      8,     -6,     12,     35,     50,     70,      0,
           0.2,      2,     90,     20,      8,   4000,     10,      0,    0.1,    1.5,
             0,   0.25,      0,     40,      3,     20,    1.5,     20,    2.5,      0 } },
    // 78
    { "Toms and rims", "Pressure Vessel",
      "A ringing, metallic drum like a struck pressure tank.",
      {     75,     40,     45,     20,      3,    900,    1.6,     18,  0.001,    0.3,
            60,      0,      0,      0,  0.001,     15,      0,    300,     20,     70,
            10,    1.4,     60,      8,     -6,     12,     35,     50,     70,      0,
           0.2,      2,     90,     20,      8,   4000,     10,     20,    0.1,    0.8,
            60,    0.8,      0,     40,      2,     45,   1.41,     20,    2.5,      0 } },
    // 79
    { "Toms and rims", "Module Knock",
      "A short, woody knock on a hollow module panel.",
      {     30,     20,     40,     20,      3,   2200,    3.9,     30,  0.001,   0.08,
            60,      0,      0,      0,  0.001,     15,      0,    300,     20,     70,
            10,    1.4,     60,      8,     -6,     12,     35,     50,     70,      0,
           0.2,      2,     90,     20,      8,   4000,      0,      0,    0.1,    1.5,
             0,   0.16,      0,     10,      5,     20,    1.5,      7,    2.5,      0 } },
    // 80
    { "Noise percussion", "Antenna Brush",
      "A brush swish over a faint metallic shimmer, with a short, airy tail.",
      {      0,     18,     28,     95,     32,   9000,   3.31,    100,  0.012,    0.2,
            60,      0,      0,      0,  0.001,     40,      0,    375,     20,     10,
            14,    1.2,     50,     10,     -6,     10,     35,     45,     75,      0,
           0.2,      2,     90,     15,      8,   5000,      0,      0,    0.1,    1.5,
             0,    0.4,      0,    160,      6,    100,   3.73,    300,      1,      0 } },
    // 81
    { "Noise percussion", "Radio Snare",
      "A crisp snare with a tuned body and a dusting of radio static.",
      {     50,     30,     15,     40,     10,   8000,    1.5,    100,  0.001,    0.2,
            60,      0,      0,      0,  0.001,     10,      0,    375,     20,     80,
            14,    1.2,     50,     10,     -6,     15,     35,     45,     75,      0,
           0.2,      2,     90,     30,      8,   5000,      0,      0,    0.1,    1.5,
             0,   0.18,      0,     25,      8,     10,      1,    160,      1,      0 } },
    // 82
    { "Noise percussion", "Frozen Spring",
      "A snare hit that boings into a cold, metallic spring tail.",
      {      8,     15,     15,     40,     10,   7000,    1.5,     80,  0.001,    0.2,
            60,      0,      0,      0,  0.001,     10,     20,     60,     50,     80,
            30,    2.5,     50,     10,     -6,     10,     35,     45,     75,      0,
           0.2,      2,     90,     30,     14,  10000,      0,     40,    1.2,    1.5,
            70,    0.2,      0,     20,      6,     10,      1,    120,      1,      0 } },
    // 83
    { "Noise percussion", "Vapor Clap",
      "A vaporous hand clap with a short flam and a misty room.",
      {      0,     15,     25,     95,     32,   9000,   2.71,    100,  0.001,    0.2,
            60,      0,      0,      0,  0.001,     10,     30,     60,     25,     10,
            14,    1.2,     50,     10,     -6,     20,     35,     45,     75,     40,
           0.2,      6,     90,     70,     22,  12000,      0,      0,    0.1,    1.5,
             0,   0.25,      0,     90,      6,    100,   3.13,    110,      0,      0 } },
    // 84
    { "Noise percussion", "Paper Circuit",
      "A dry, papery snap, thin and close.",
      {     35,     15,     30,     40,     10,  11000,      5,     80,  0.001,    0.1,
            60,      0,      0,      0,  0.001,     10,      0,    375,     20,     80,
            14,    1.2,     50,     10,     -6,     10,     35,     45,     75,      0,
           0.2,      2,     90,     65,     20,  12000,      0,      0,    0.1,    1.5,
             0,   0.12,      0,     20,     10,     10,      1,     70,      1,      0 } },
    // 85
    { "Noise percussion", "Static Skin",
      "A rough, overdriven snare skin crackling with static.",
      {     60,     15,     15,     40,     10,   7000,    1.5,    100,  0.001,    0.2,
            60,      0,      0,      0,  0.001,     10,      0,    375,     20,     80,
            14,    1.2,     50,     10,     -6,     10,     35,     45,     75,      0,
           0.2,      2,     90,     70,     20,   5000,      0,      0,    0.1,    1.5,
             0,   0.25,      0,     20,     12,     10,      1,    200,      1,      0 } },
    // 86
    { "Noise percussion", "Dust Blower",
      "A long, dusty noise burst with a hollow, blowing tone.",
      {      0,     30,     20,    100,     10,   3500,   3.61,    100,   0.05,    0.5,
             2,      0,   0.25,      0,  0.001,     70,      0,    375,     20,     10,
            25,    1.2,     50,     10,     -6,     10,     35,     45,     75,      0,
           0.2,      2,     90,     40,     18,   9000,      0,      0,    0.1,    1.5,
             0,    0.6,      0,    300,      6,    100,   2.41,    600,      1,      0 } },
    // 87
    { "Noise percussion", "Beacon Brush",
      "A gentle brush hit with a soft tonal ping that echoes like a distant beacon.",
      {     30,     15,     40,     40,     10,   6000,      3,     60,  0.001,    0.2,
            60,      0,      0,      0,  0.001,     10,     25,    375,     35,     80,
            14,    1.2,     50,     10,     -6,     10,     35,     45,     75,      0,
           0.2,      2,     90,     15,      8,   5000,      0,      0,    0.1,    1.5,
             0,    0.2,      0,     20,      6,     10,      1,    250,      1,      0 } },
    // 88
    { "Hats and ticks", "Uplink Tick",
      "A tiny, dry uplink tick for precise off-beats.",
      {      0,      0,     45,     50,      0,  16000,      5,    100,  0.001,   0.04,
            60,      0,      0,      0,  0.001,     20,      0,    375,     20,     80,
             6,      1,     30,     10,     -6,      0,     45,     45,     75,      0,
           0.2,      2,     90,     40,     14,  16000,      0,      0,    0.1,    1.5,
             0,   0.05,      0,     10,      0,     40,      6,     14,    0.5,      0 } },
    // 89
    { "Hats and ticks", "Fine Regolith",
      "A fine, sandy shaker with a soft grain.",
      {      0,      0,     12,     50,      0,   9000,    4.3,    100,  0.015,   0.25,
            60,      0,      0,      0,  0.001,     20,      0,    375,     20,      7,
             6,      1,     30,     10,     -6,      0,     45,     45,     75,      0,
           0.2,      2,     90,     60,     20,  14000,      0,      0,    0.1,    1.5,
             0,   0.12,      0,     10,      0,    100,    3.7,    170,    0.5,      0 } },
    // 90
    { "Hats and ticks", "Silver Contacts",
      "A closed metallic hat that glints like silver contacts.",
      {      0,      0,     40,     50,      0,  13000,    3.6,    100,  0.001,    0.1,
            60,      0,      0,      0,  0.001,     20,      0,    375,     20,     80,
             6,      1,     30,     10,     -6,      0,     45,     45,     75,      0,
           0.2,      2,     90,      0,      6,   5000,      0,      0,    0.1,    1.5,
             0,    0.1,      0,     10,      0,     80,    7.1,     35,    0.5,      0 } },
    // 91
    { "Hats and ticks", "Timebase",
      "A clean, steady closed hat that simply keeps time.",
      {      0,      0,     14,     50,      0,  16000,    4.3,    100,  0.001,    0.1,
            60,      0,      0,      0,  0.001,     20,      0,    375,     20,      7,
             6,      1,     30,     10,     -6,      0,     45,     45,     75,      0,
           0.2,      2,     90,     50,     16,  14000,      0,      0,    0.1,    1.5,
             0,   0.14,      0,     10,      0,     80,    3.7,     30,    2.5,      0 } },
    // 92
    { "Hats and ticks", "Photon Hat",
      "A bright, airy hat with a sparkle of light in its tail.",
      {      0,      0,     26,     50,      0,  16000,      5,    100,  0.001,    0.1,
            60,      0,      0,      0,  0.001,     60,      0,    375,     20,     10,
            30,      1,     30,     10,     -6,      0,     45,     45,     75,      0,
           0.2,      2,     90,      0,      6,   5000,      0,      0,    0.1,    1.5,
             0,    0.2,      0,     10,      0,     60,    3.7,    140,      1,      0 } },
    // 93
    { "Hats and ticks", "Particle Counter",
      "Short particle clicks that scatter into fast repeats.",
      {      0,      0,     30,     50,      0,  13000,      5,    100,  0.001,    0.1,
            60,      0,      0,      0,  0.001,     20,     35,     90,     55,     80,
             6,      1,     30,     10,     -6,      0,     45,     45,     75,      0,
           0.2,      2,     90,     40,     14,  14000,      0,      0,    0.1,    1.5,
             0,   0.05,      0,     10,      0,     60,    3.7,     18,    0.5,      0 } },
    // 94
    { "Hats and ticks", "Closed Relay",
      "A tight, crunchy closed hat that clicks like a relay.",
      {      0,      0,     30,     50,      0,  10000,    3.1,    100,  0.001,   0.05,
            60,      0,      0,      0,  0.001,     20,      0,    375,     20,     80,
             6,      1,     30,     10,     -6,      0,     45,     45,     75,      0,
           0.2,      2,     90,     40,     14,   5000,      0,      0,    0.1,    1.5,
             0,   0.06,      0,     10,      0,     60,    3.7,     25,    0.5,      0 } },
    // 95
    { "Hats and ticks", "Open Circuit",
      "An open hat that sizzles and rings out between the beats.",
      {      0,      0,     32,     50,      0,  14000,      5,    100,  0.001,   0.35,
            60,      0,      0,      0,  0.001,     20,      0,    375,     20,     10,
             6,      1,     30,     10,     -6,      0,     45,     45,     75,      0,
           0.2,      2,     90,      0,      6,   5000,      0,      0,    0.1,    1.5,
             0,    0.5,      0,     10,      0,     70,    3.7,    500,    0.5,      0 } },
    // 96
    { "Echo arpeggios", "Distant Repeater",
      "A soft pluck that repeats far into the distance.",
      {     25,     70,     40,     30,      6,   2200,      2,      5,  0.002,    0.4,
            10,     15,    0.3,      5,  0.002,     35,     50,    500,     55,    110,
            35,    3.5,     45,     20,     -6,      6,     45,     45,     75,     10,
           0.2,      2,     90,      8,      6,   5000,      0,      0,    0.1,    1.5,
             0,   0.35,     10,     60,      0,     35,      2,     20,    2.2,      0 } },
    // 97
    { "Echo arpeggios", "Beyond the Bow Shock",
      "A bright, flanged arpeggio pluck whose repeats race ahead.",
      {     25,     70,     40,     60,      6,   4200,      2,      5,  0.002,    0.4,
            10,     15,    0.3,      5,  0.002,     35,     45,    187,     60,    110,
            25,    3.5,     45,     20,     -6,      6,     45,     45,     75,     10,
           0.2,      2,     90,      8,      6,   5000,      0,     25,    0.2,    1.5,
            50,   0.35,     10,     60,      0,     35,      2,     20,    2.2,      0 } },
    // 98
    { "Echo arpeggios", "Elliptical Keys",
      "A bell-like key whose echoes trace elliptical paths in stereo.",
      {     25,     70,     55,     30,      6,   3000,      4,      5,  0.002,    0.4,
            10,     15,    0.3,      5,  0.002,     35,     45,    250,     50,    110,
            25,    3.5,     45,     20,     -6,      6,     45,     45,     75,     10,
           0.2,      2,     90,      8,      6,   5000,      0,      0,    0.1,    1.5,
             0,    0.6,     20,     60,      0,     35,      4,     20,    2.2,      0 } },
    // 99
    { "Echo arpeggios", "Cold Transmission",
      "A hollow, cold pluck whose repeats fade like a weak transmission.",
      {     25,     70,     40,     80,      6,   1800,      2,      5,  0.002,    0.4,
            10,     15,    0.3,      5,  0.002,     35,     55,    333,     65,    110,
            20,    3.5,     75,     20,     -6,      6,     45,     45,     75,     10,
           0.2,      2,     90,      8,      6,   5000,      0,      0,    0.1,    1.5,
             0,   0.35,     10,     60,      0,     35,      2,     20,    2.2,      0 } },
    // 100
    { "Echo arpeggios", "Polar Aurora",
      "A shimmering arpeggio that dissolves into a wide auroral haze.",
      {     25,     70,     50,     30,      6,   3000,      3,      5,  0.002,    0.4,
            10,     15,    0.3,      5,   0.02,     35,     40,    450,     45,    110,
            50,      8,     45,     20,     -6,      6,     45,     45,     75,     35,
           0.2,      2,     90,      8,      6,   5000,      0,      0,    0.1,    1.5,
             0,   0.35,     10,     60,      0,     35,      2,     20,    2.2,      0 } },
    // 101
    { "Echo arpeggios", "Packets of Light",
      "Tiny bright packets of sound bouncing in quick sixteenth echoes.",
      {     25,     70,     65,     30,      6,   6000,      4,      5,  0.002,    0.4,
            10,     15,    0.3,      5,  0.002,     35,     50,    125,     55,    110,
            25,    3.5,     45,     20,     -6,      6,     45,     45,     75,     10,
           0.2,      2,     90,      8,      6,   5000,      0,      0,    0.1,    1.5,
             0,   0.12,      0,     60,      0,     60,      5,     20,    2.2,      0 } },
    // 102
    { "Echo arpeggios", "Midnight Delay",
      "A dark, warm arpeggio pluck with slow midnight repeats.",
      {     40,     70,     40,     20,      6,   1400,      2,      5,  0.002,    0.4,
            10,     15,    0.3,      5,  0.002,     35,     48,    750,     48,    110,
            25,    3.5,     45,     20,     -6,     15,     45,     45,     75,     10,
           0.2,      2,     90,     25,      6,   5000,      0,      0,    0.1,    1.5,
             0,   0.35,     10,     60,      0,     35,      2,     20,    2.2,      0 } },
    // 103
    { "Echo arpeggios", "Signal Home",
      "A clear, homely signal pluck with a steady echo.",
      {     25,     70,     45,     45,      3,   3400,      2,      5,  0.002,    0.4,
            10,     15,    0.3,      5,  0.002,     35,     40,    375,     40,    110,
            25,    3.5,     45,     20,     -6,      6,     45,     45,     75,     10,
           0.2,      2,     90,      8,      6,   5000,      0,      0,    0.1,    1.5,
             0,   0.35,     10,     60,      0,     35,      2,     20,    2.2,      0 } },
    // 104
    { "Deep kicks", "Abyss Piston",
      "A deep, piston-driven kick that sinks into a long sub tail.",
      {    100,     18,      4,     10,      0,    300,      2,     10,  0.001,    1.2,
            80,      0,      0,      0,  0.001,      0,      0,    375,     20,     10,
             0,    1.5,     70,      5,     -6,      0,     45,     45,     75,      0,
           0.2,      2,     90,     20,     10,   2500,     15,      0,    0.1,    1.5,
             0,    1.5,      4,     80,     28,      5,      1,      6,      3,      0 } },
    // 105
    { "Deep kicks", "Hadal Floor",
      "A dark, low kick that rumbles along the ocean floor.",
      {    100,     60,      4,      0,     25,    140,      2,      0,  0.001,    0.5,
            80,     40,      0,      0,  0.001,      0,      0,    375,     20,     10,
            18,    3.5,     90,      5,     -6,      0,     45,     45,     75,      0,
           0.2,      2,     90,     55,     12,    500,     -3,      0,    0.1,    1.5,
             0,    1.1,      6,    120,     12,      5,      1,      6,      3,      0 } },
    // 106
    { "Deep kicks", "Iron Periapsis",
      "An iron-edged kick with a metallic strike on top of the drop.",
      {    100,     30,     80,     10,      0,    900,    4.8,     10,  0.001,   0.35,
            80,      0,      0,      0,  0.001,      0,      0,    375,     20,     10,
             0,    1.5,     70,      5,     -6,      0,     45,     45,     75,      0,
           0.2,      2,     90,     40,     10,   5000,      6,     25,    0.1,    1.5,
            60,    0.6,      0,     30,     36,     85,    3.4,      6,      3,      0 } },
    // 107
    { "Deep kicks", "Mantle Collapse",
      "A distorted, collapsing kick with a heavy saturated body.",
      {    100,     18,      4,     10,      0,    300,      2,     10,  0.001,   0.35,
            80,      0,      0,      0,  0.001,      0,      0,    375,     20,     10,
             0,    1.5,     70,      5,     -6,      0,     45,     45,     75,      0,
           0.2,      2,     90,     80,     24,   3500,    1.7,      0,    0.1,    1.5,
             0,    0.7,     10,     45,     30,      5,      1,      6,      3,      0 } },
    // 108
    { "Deep kicks", "Singularity Ram",
      "A kick with an extreme laser-like pitch dive and a sharp ram attack.",
      {    100,     18,      4,     10,      0,    300,      2,     20,  0.001,   0.35,
            80,      0,      0,      0,  0.001,      0,      0,    375,     20,     10,
             0,    1.5,     70,      5,     -6,      0,     45,     45,     75,      0,
           0.2,      2,     90,     30,     10,   2500,     15,      0,    0.1,    1.5,
             0,    0.8,      0,    100,     36,      5,      1,      8,      5,      0 } },
    // 109
    { "Deep kicks", "Black Ice 808",
      "A deep sustained sine with a fine click and warm upper harmonics.",
      {    100,     13,      1,      6,      0,    430,      2,      5,  0.001,    2.2,
            90,      0,      0,      0,  0.001,      0,      0,    520,     14,      9,
             0,    3.4,     76,     15,     -6,      0,     61,     72,     78,      0,
          0.09,      1,     65,     46,     13,   2100,     24,      0,   0.04,    1.1,
             0,   2.25,      8,     65,     21,      6,      1,      5,      2,      0 } },
    // 110
    { "Sub engines", "Quiet Mass",
      "A soft, slow-blooming sub mass for sustained low notes.",
      {    100,     15,     10,     15,      3,    140,      2,      0,   0.35,    1.4,
            40,      4,      0,      0,    1.5,      0,      0,    375,     20,     20,
             0,    1.5,     70,     10,     -6,      0,     45,     45,     75,      0,
           0.2,      2,     90,      0,      6,   1200,      0,      0,    0.1,    1.5,
             0,    1.2,    100,     30,      0,      0,      1,     10,    0.5,      0 } },
    // 111
    { "Sub engines", "Copper Pilot",
      "A sub with a warm copper overtone that helps it cut through small speakers.",
      {     92,     35,     40,     40,      3,    900,      3,      0,  0.006,   0.25,
            40,      4,      0,      0,  0.002,      0,      0,    375,     20,     20,
             0,    1.5,     70,     10,     -6,      0,     45,     45,     75,      0,
           0.2,      2,     90,     35,     10,   1500,      2,      0,    0.1,    1.5,
             0,    1.2,     85,     30,      0,      0,      1,     10,    0.5,      0 } },
    // 112
    { "Sub engines", "Below the Ice",
      "A glassy-dark sub that barely moves, like pressure under thick ice.",
      {     92,     30,     12,      5,      6,    120,   2.76,      0,  0.012,    0.4,
            20,     20,      0,      0,  0.002,      0,      0,    375,     20,     20,
            10,      3,     70,     10,     -6,      0,     45,     45,     75,      0,
           0.2,      2,     90,      0,      6,   1200,      0,      0,    0.1,    1.5,
             0,      2,     70,     30,      0,      0,      1,     10,    0.5,      0 } },
    // 113
    { "Sub engines", "Shortwave Ballast",
      "A short, weighted sub pluck with a reedy shortwave edge.",
      {     92,     70,      0,     66,      3,    500,      2,      0,  0.006,    0.1,
            40,      4,      0,      0,  0.002,      0,      0,    375,     20,     20,
             0,    1.5,     70,     10,     -6,      0,     45,     45,     75,      0,
           0.2,      2,     90,      0,      6,   1200,      0,      0,    0.1,    1.5,
             0,    0.2,     10,     40,      2,      0,      1,     10,      3,      0 } },
    // 114
    { "Sub engines", "Binary Undertow",
      "A pulsing undertow of two detuned carriers over a solid sine.",
      {     92,     85,      0,     55,     32,    420,      2,      0,  0.006,   0.25,
             3,     30,      0,     12,  0.002,      0,      0,    375,     20,     20,
             0,    1.5,     70,     10,     -6,      0,     45,     45,     75,      0,
           0.2,      2,     90,      0,      6,   1200,      0,      0,    0.1,    1.5,
             0,    1.2,     85,     30,      0,      0,      1,     10,    0.5,      0 } },
    // 115
    { "Sub engines", "Umbral Dynamo",
      "A growling dynamo sub, saturated and turning slowly.",
      {     70,     42,      0,     75,      3,    800,      2,      0,  0.006,   0.25,
             2,      4,    0.5,      0,  0.002,      0,      0,    375,     20,     20,
             0,    1.5,     70,     10,     -6,      0,     45,     45,     75,      0,
           0.2,      2,     90,     55,     22,   2500,      0,     40,    0.1,    1.5,
            50,    1.2,     85,     30,      0,      0,      1,     10,    0.5,      0 } },
    // 116
    { "Sub engines", "Far Side Organ",
      "A sustained organ-like sub with a quiet drawbar twelfth and a rotary shimmer.",
      {     80,     50,     30,     75,      3,    500,      3,      0,   0.01,   0.08,
            40,      4,      0,      0,  0.002,      0,      0,    375,     20,     20,
             0,    1.5,     70,     10,     -6,      0,     45,     45,     75,     25,
           0.7,      2,     90,      0,      6,   1200,      0,      0,    0.1,    1.5,
             0,    1.2,    100,     30,      0,      0,      1,     10,    0.5,      0 } },
    // 117
    { "Sub engines", "Station Lights",
      "A smooth sub with faint high lights that fade in over held notes.",
      {     92,     20,     25,     15,      3,   1500,      4,      0,  0.006,    0.4,
            40,      4,      0,      0,      1,      0,      0,    375,     20,     20,
            12,    1.5,     70,     10,     -6,      0,     45,     45,     75,      0,
           0.2,      2,     90,      0,      6,   1200,      0,      0,    0.1,    1.5,
             0,    1.2,     85,     30,      0,      0,      1,     10,    0.5,      0 } },
    // 118
    { "Sub engines", "Redshift Bow",
      "A bowed sub string that swells in slowly and hums with motion.",
      {     92,     70,      0,     40,      3,    380,      2,      0,    0.3,    0.5,
            40,     45,    0.6,      0,  0.002,      0,      0,    375,     20,     20,
             0,    1.5,     70,     10,     -6,      0,     45,     45,     75,      0,
           0.2,      2,     90,      0,      6,   1200,      0,      0,    0.1,    1.5,
             0,    1.2,     85,     30,      0,      0,      1,     10,    0.5,      0 } },
    // 119
    { "Sub engines", "Magnetotail",
      "A sub with a long fading tail and a slow flanged shimmer in its overtones.",
      {    100,     35,      0,     50,      3,    190,      2,      0,  0.006,    1.4,
            40,      4,      0,      0,  0.002,      0,      0,    375,     20,     20,
             0,    1.5,     70,     10,     -6,      0,     45,     45,     75,      0,
           0.2,      2,     90,      0,      6,   1200,      0,     20,   0.06,      5,
            40,    1.2,     90,     30,      0,      0,      1,     10,    0.5,      0 } },
    // 120
    { "Sequence bass", "Kepler Steps",
      "A hollow, vowel-like bass that steps cleanly through patterns.",
      {     55,     80,     25,     92,      6,    650,      3,      4,  0.002,   0.09,
            30,      6,      0,      0,  0.002,      8,      4,    250,     15,     50,
             4,    1.2,     60,     10,     -6,      0,     45,     45,     75,      0,
           0.2,      2,     90,     20,      8,   3000,     10,      0,    0.1,    1.5,
             0,    0.3,     45,     70,      0,     15,      1,     12,    2.4,      0 } },
    // 121
    { "Sequence bass", "Pulsar Wire",
      "A thin, wiry bass with a sharp metallic snap.",
      {     30,     80,     30,     50,      6,   1400,      2,      4,  0.002,   0.09,
            30,      6,      0,      0,  0.002,      8,      4,    250,     15,     50,
             4,    1.2,     60,     10,     -6,      0,     45,     45,     75,      0,
           0.2,      2,     90,     20,      8,   3000,     10,      0,    0.1,    1.5,
             0,    0.1,     20,     25,      0,     50,      3,     12,      3,      0 } },
    // 122
    { "Sequence bass", "Soft Docking",
      "A soft, gently attacked bass that docks under pads without a click.",
      {     85,     70,      0,     30,      6,    240,      2,      0,    0.1,   0.35,
            30,      6,      0,      0,  0.002,      8,      4,    250,     15,     50,
             4,    1.2,     60,     10,     -6,      0,     45,     45,     75,      0,
           0.2,      2,     90,      0,      8,   3000,     10,      0,    0.1,    1.5,
             0,    0.3,     80,     70,      0,     15,      1,     12,    0.3,      0 } },
    // 123
    { "Sequence bass", "Relay Dub",
      "A dub bass whose upper edge repeats into a dark echo.",
      {     55,     80,     10,     30,      6,    450,      2,      4,  0.002,   0.09,
            30,      6,      0,      0,  0.002,      8,     28,    375,     45,     50,
            10,    1.2,     60,     10,     -6,      0,     45,     45,     75,      0,
           0.2,      2,     90,     20,      8,   3000,     10,      0,    0.1,    1.5,
             0,    0.4,     30,     70,      0,     15,      1,     12,    2.6,      0 } },
    // 124
    { "Sequence bass", "Meteor Reed",
      "A buzzing reed bass with a bright, slightly detuned edge.",
      {     55,     80,     15,     70,     12,    950,      2,      4,  0.002,   0.09,
            30,      6,      0,      0,  0.002,      8,      4,    250,     15,     50,
             4,    1.2,     60,     10,     -6,      0,     45,     45,     75,     20,
           0.2,      2,     90,     25,      8,   3000,    5.8,      0,    0.1,    1.5,
             0,    0.3,     55,     70,      0,     15,      1,     12,      2,      0 } },
    // 125
    { "Sequence bass", "Tidal Ratchet",
      "A dark, round bass with a rhythmic tidal swell running under the steps.",
      {     70,     80,     10,     20,      6,    520,      2,      4,  0.002,   0.14,
           1.5,      6,      0,     90,  0.002,      8,     10,    250,     15,     50,
             4,    1.2,     60,     10,     -6,      0,     45,     45,     75,      0,
           0.2,      2,     90,     20,      8,   3000,     10,      0,    0.1,    1.5,
             0,   0.45,     55,     70,      0,     15,      1,     12,    1.8,      0 } },
    // 126
    { "Sequence bass", "Mirror Passage",
      "A reedy bass pulled through a mirrored flanger for a metallic sweep.",
      {     40,     80,     10,     65,      6,   1100,      2,      4,  0.002,   0.09,
            30,      6,      0,      0,  0.002,      8,      4,    250,     15,     50,
             4,    1.2,     60,     10,     -6,      0,     45,     45,     75,      0,
           0.2,      2,     90,     20,      8,   3000,     10,     70,   0.25,    2.5,
           -55,    0.3,     25,     70,      0,     15,      1,     12,      3,      0 } },
    // 127
    { "Sequence bass", "Elastic Transit",
      "A rubbery bass that boings into each step with a fast octave snap.",
      {     65,     60,     10,     40,      6,    450,      2,      4,  0.002,    0.2,
            30,      6,      0,      0,  0.002,      8,      4,    250,     15,     50,
             4,    1.2,     60,     10,     -6,      0,     45,     45,     75,      0,
           0.2,      2,     90,     35,      8,   3000,      3,      0,    0.1,    1.5,
             0,    0.3,     70,     25,     12,     15,      1,     12,      2,      0 } },
    // 128
    { "Sequence bass", "Cassini Chime",
      "A round bass with a small bell chime riding on every attack.",
      {     55,     60,     60,     40,      6,    560,    4.5,      4,  0.002,    0.2,
            30,      6,      0,      0,  0.001,      8,      4,    250,     15,     50,
             4,    1.2,     60,     10,     -6,      0,     45,     45,     75,      0,
           0.2,      2,     90,     20,      8,   3000,     10,      0,    0.1,    1.5,
             0,   0.45,     30,     70,      0,     60,    3.5,     12,    2.6,      0 } },
    // 129
    { "Sequence bass", "Night Train to Io",
      "A chugging, gritty bass that rolls on like a train through the night.",
      {     55,     80,     10,     60,      6,    480,      2,     10,  0.002,   0.09,
            30,      6,      0,      0,  0.002,      8,     12,    500,     15,     50,
             4,    1.2,     60,     10,     -6,      0,     45,     45,     75,      0,
           0.2,      2,     90,     60,     20,   3000,   -2.7,      0,    0.1,    1.5,
             0,   0.12,     20,     60,      0,     15,      1,     30,    2.8,      0 } },
    // 130
    { "Perijove", "Red Spot Relay",
      "A hollow pluck throws little copper sparks into a dotted echo.",
      {     24,     82,     52,     32,      5,   2470,      2,      6,  0.003,   0.61,
            10,     19,   0.52,     15,  0.006,     38,     37,    469,     36,     99,
            22,    4.2,     43,     35,     -6,     11,     48,     31,     81,     13,
          0.15,    1.8,     82,     16,      6,   3100,      7,      0,    0.1,      2,
            12,   0.39,     13,     70,    1.4,     57,      3,     54,    2.7,     56 } },
    // 131
    { "Perijove", "Tidal Core",
      "A deep core tone whose timbre circles slowly through the spectrum.",
      {     70,     70,     20,     45,      5,    700,      2,      6,  0.003,   0.61,
             8,     30,   0.52,     15,  0.006,     38,     15,    469,     36,     99,
            22,    4.2,     43,     35,     -6,     11,     48,     31,     81,     13,
          0.15,    1.8,     82,     16,      6,   3100,      7,      0,    0.1,      2,
            12,    0.8,     60,     70,    1.4,     57,      3,     54,      2,     70 } },
    // 132
    { "Perijove", "Helium Drive",
      "A buoyant driving lead that bends its colour as the orbit turns.",
      {     24,     82,     25,     60,      5,   3500,      2,      6,   0.01,   0.61,
             5,     25,    0.1,      0,  0.006,     38,     25,    469,     36,     99,
            22,    4.2,     43,     35,     -6,     11,     48,     31,     81,     13,
          0.15,    1.8,     82,     30,      6,   3100,      7,      0,    0.1,      2,
            12,   0.39,     70,     70,    1.4,     57,      3,     54,    2.7,     35 } },
    // 133
    { "Perijove", "Aurora Wire",
      "A fine wire of sound that shimmers and shifts like an aurora.",
      {     24,     60,     55,     30,      5,   5000,      3,      6,  0.003,   0.61,
            12,     19,   0.52,     15,  0.006,     38,     37,    469,     36,     99,
            40,    4.2,     43,     35,     -6,     11,     48,     31,     81,     30,
          0.15,    1.8,     82,     16,      6,   3100,      7,      0,    0.1,      2,
            12,      1,     40,     70,    1.4,     57,      3,     54,    2.7,     60 } },
    // 134
    { "Perijove", "Europa Glass",
      "A glass key whose carrier tint moves around the orbit under a bell.",
      {     24,     30,     75,     50,      5,   2470,      4,      6,  0.003,    1.3,
            16,     19,   0.52,      5,  0.006,     38,     37,    469,     36,     99,
            22,    4.2,     43,     35,     -6,     11,     48,     31,     81,     13,
          0.15,    1.8,     82,     16,      6,   3100,      7,      0,    0.1,      2,
            12,    1.5,     20,     70,    1.4,     50,    4.5,     54,    2.7,     45 } },
    // 135
    { "Perijove", "Io Rim",
      "A volcanic rim click whose tone changes from hit to hit as the orbit moves.",
      {     24,     82,     60,     50,      5,   3500,    3.3,     40,  0.003,   0.15,
             4,     19,    0.1,      0,  0.006,     38,     30,    250,     36,     99,
            22,    4.2,     43,     35,     -6,     11,     48,     31,     81,     13,
          0.15,    1.8,     82,     35,     12,   3100,      7,      0,    0.1,      2,
            12,   0.15,      0,     70,    1.4,     70,      3,     15,    2.7,     45 } },
    // 136
    { "Perijove", "Night Meridian",
      "A slow night pad drifting around the meridian between silk and choir.",
      {     24,     82,     52,     60,      5,   2470,      2,      6,    0.3,    1.5,
            20,     25,    0.1,      0,    0.5,     38,     37,    469,     36,     99,
            45,      7,     43,     35,     -6,     11,     48,     31,     81,     25,
          0.15,    1.8,     82,     16,      6,   3100,      7,      0,    0.1,      2,
            12,   0.39,    100,     70,    1.4,     57,      3,     54,    2.7,     45 } },
    // 137
    { "Perijove", "Amalthea Dust",
      "A dusty, sparkling pluck whose grains glitter as the orbit swings.",
      {     24,     50,     40,     80,      5,   6000,      5,     80,  0.003,   0.61,
             6,     19,    0.1,      0,  0.006,     70,     35,    469,     45,     99,
            22,    4.2,     43,     35,     -6,     11,     48,     31,     81,     13,
          0.15,    1.8,     82,     16,      6,   3100,      7,      0,    0.1,      2,
            12,    0.3,     15,     70,    1.4,     57,      3,    120,    2.7,     55 } },
};

// Level trims in dB, in factory order, as `tessary-levels --cpp` prints them: each brings its sound,
// played with its family's phrase, to the mean loudness of sounds 0, 109 and 130, whose trims are fixed.
constexpr float trims[numFactorySounds] = {
    10.0551f, // 0 Outbound Carrier
    13.7253f, // 1 Solar Telegraph
    9.3018f, // 2 Tin Lantern
    8.4508f, // 3 Ribbon of Light
    7.9902f, // 4 Doppler Harp
    14.9311f, // 5 Ganymede Steps
    12.4606f, // 6 Travelling Sparks
    5.0711f, // 7 Copper Bridge
    0.2531f, // 8 Cruise Motor
    3.4095f, // 9 Gravity Assist
    0.0515f, // 10 Blue Exhaust
    4.6413f, // 11 Umbral Roller
    2.5343f, // 12 Low Horizon
    2.1347f, // 13 Inertial Drift
    6.2602f, // 14 Deep Transfer
    3.7972f, // 15 Under Europa
    12.1496f, // 16 Clockwork Thrust
    5.9049f, // 17 Dark Matter Current
    9.0730f, // 18 Tracking Loop
    7.1204f, // 19 Torsion Cable
    3.0703f, // 20 Callisto Drive
    12.8030f, // 21 Pocket Reactor
    6.3936f, // 22 Night Shift
    4.4176f, // 23 Second Burn
    4.8784f, // 24 Solar Glass
    7.8797f, // 25 Amalthea Keys
    3.0812f, // 26 Clear Meridian
    7.5588f, // 27 Prism Terminal
    5.9008f, // 28 Split Spectrum
    8.9552f, // 29 Blue Opal
    8.7117f, // 30 Tidal Crystals
    6.5253f, // 31 Echoes in Ice
    11.2883f, // 32 Wooden Satellite
    6.7935f, // 33 Low Marimba
    14.7131f, // 34 Felt Array
    12.7512f, // 35 Bamboo Circuit
    16.1739f, // 36 Muted Moon
    12.4080f, // 37 Tuned Pebbles
    8.6196f, // 38 Quiet Deck
    10.6737f, // 39 Cork and Copper
    2.7831f, // 40 Tessary Call
    5.6440f, // 41 Ribbon Antenna
    9.3220f, // 42 Jovian Sunrise
    0.6431f, // 43 Golden Telemetry
    4.1683f, // 44 Across the Limb
    9.1539f, // 45 Ion Singer
    2.7067f, // 46 Upper Atmosphere
    1.7459f, // 47 Long Return
    4.3573f, // 48 Amber Terminal
    5.1908f, // 49 Kepler Keys
    5.0916f, // 50 Distant Console
    4.5827f, // 51 Pacific Night
    6.2845f, // 52 Blue Planetarium
    2.2775f, // 53 First Orbit
    6.4124f, // 54 Polar Memory
    2.1775f, // 55 Soft Landing
    10.4381f, // 56 Magnetic Rail
    9.5524f, // 57 Dawn Transponder
    9.0592f, // 58 Survey Pulse
    14.3705f, // 59 Reverse Polarity
    5.2759f, // 60 Heat Shield
    18.5320f, // 61 Small Beacon
    12.0860f, // 62 Twin Antennas
    14.3467f, // 63 Geiger Line
    6.5853f, // 64 First Ignition
    6.2373f, // 65 Vacuum Kick
    2.6464f, // 66 Red Giant Footfall
    4.9903f, // 67 Orbit Hammer
    5.7555f, // 68 Soft Compression
    13.9648f, // 69 Perigee Thump
    4.0984f, // 70 Delta Mass
    9.2320f, // 71 Chamber Pressure
    9.0439f, // 72 Lunar Toms
    19.0953f, // 73 Ceramic Rim
    8.1598f, // 74 Heat Tile
    4.8562f, // 75 Low Bulkhead
    11.7696f, // 76 Tracking Drum
    10.9958f, // 77 Cargo Shell
    6.5836f, // 78 Pressure Vessel
    18.1250f, // 79 Module Knock
    20.8767f, // 80 Antenna Brush
    15.1406f, // 81 Radio Snare
    23.6924f, // 82 Frozen Spring
    19.6539f, // 83 Vapor Clap
    13.4379f, // 84 Paper Circuit
    7.9687f, // 85 Static Skin
    19.0512f, // 86 Dust Blower
    17.6898f, // 87 Beacon Brush
    16.1543f, // 88 Uplink Tick
    22.8065f, // 89 Fine Regolith
    15.7189f, // 90 Silver Contacts
    19.9895f, // 91 Timebase
    16.7926f, // 92 Photon Hat
    18.5043f, // 93 Particle Counter
    19.4933f, // 94 Closed Relay
    12.8237f, // 95 Open Circuit
    7.9768f, // 96 Distant Repeater
    8.7530f, // 97 Beyond the Bow Shock
    5.3085f, // 98 Elliptical Keys
    9.4627f, // 99 Cold Transmission
    9.6752f, // 100 Polar Aurora
    11.2913f, // 101 Packets of Light
    7.7994f, // 102 Midnight Delay
    7.8076f, // 103 Signal Home
    2.7055f, // 104 Abyss Piston
    1.4723f, // 105 Hadal Floor
    5.3980f, // 106 Iron Periapsis
    0.2170f, // 107 Mantle Collapse
    4.1512f, // 108 Singularity Ram
    -0.659f, // 109 Black Ice 808
    3.6756f, // 110 Quiet Mass
    1.4667f, // 111 Copper Pilot
    4.4591f, // 112 Below the Ice
    14.3450f, // 113 Shortwave Ballast
    3.2133f, // 114 Binary Undertow
    1.3353f, // 115 Umbral Dynamo
    5.1333f, // 116 Far Side Organ
    3.8916f, // 117 Station Lights
    4.2951f, // 118 Redshift Bow
    3.5519f, // 119 Magnetotail
    9.4765f, // 120 Kepler Steps
    12.8272f, // 121 Pulsar Wire
    9.0040f, // 122 Soft Docking
    7.5288f, // 123 Relay Dub
    7.3972f, // 124 Meteor Reed
    9.3807f, // 125 Tidal Ratchet
    10.1282f, // 126 Mirror Passage
    5.9063f, // 127 Elastic Transit
    7.3004f, // 128 Cassini Chime
    6.7017f, // 129 Night Train to Io
    10.88112f, // 130 Red Spot Relay
    3.9835f, // 131 Tidal Core
    4.4722f, // 132 Helium Drive
    7.9304f, // 133 Aurora Wire
    8.3792f, // 134 Europa Glass
    12.8044f, // 135 Io Rim
    4.7387f, // 136 Night Meridian
    13.7185f, // 137 Amalthea Dust
};

// Joins records[i] and trims[i] into entry i of the public table. It is constexpr so that the
// whole merge can run in the compiler: an index past the end of either array, or past the end of
// the result, is then a build error instead of a stray read at run time. What it can't detect is a
// shift. If a row were inserted at index 10 in records alone, "Blue Exhaust" would move to 11 and
// take 4.6413 dB, the trim meant for "Umbral Roller", and later sounds would be off by one in the
// same way.
constexpr FactorySoundTable assemble()
{
    // The empty braces matter. Before C++20 a constexpr function may not define a variable without
    // initialising it, and in any version reading an unset element would stop the constant
    // evaluation. They also give a defined starting state: a field added to FactorySound later
    // keeps its default or zero value in each entry until the loop below is taught to fill it,
    // with no warning that it was forgotten.
    FactorySoundTable table {};
    // numFactorySounds sizes both source arrays, so this single bound fits the two of them. The
    // last sound listed is 137, which makes 138 entries. A smaller constant fails to compile
    // because the arrays would have too many initialisers. A larger one compiles: the extra
    // records would carry null strings and zero values and the extra trims would be 0 dB, and this
    // loop would copy them into the table like real sounds. Raise the constant only together with
    // a new row and a new trim.
    for (int i = 0; i < numFactorySounds; ++i)
    {
        // Has to be a reference: a plain copy would receive the assignments below and be thrown
        // away, leaving the table entry in its empty state. The cast turns the signed loop counter
        // into the unsigned index type explicitly, which keeps sign-conversion warnings quiet; i
        // starts at 0 and only rises, so the value can't change in the conversion. The source
        // arrays are built-in arrays and take the int directly.
        FactorySound& sound = table[static_cast<std::size_t> (i)];
        // Copies a pointer, not characters, as do the next two lines. The literals have static
        // storage, which is also what allows their addresses inside a constexpr object. Two sounds
        // of one family may or may not hold the same address, since the language leaves it open
        // whether equal literals are merged; comparing families therefore means comparing the
        // text, not the pointers.
        sound.family = records[i].family;
        // The name travels with the same index as the family and the values, so these can't drift
        // apart within a row. Only the trim comes from elsewhere. For i = 130 this stores "Red
        // Spot Relay", and the matching trim is the one marked 130 in the second list.
        sound.name = records[i].name;
        // A long description costs the table no more than a short one, as just the pointer is
        // stored. For a row missing from the end of records this pointer, like the other two,
        // would be null rather than an empty string, so code that prints it would fail on such an
        // entry.
        sound.description = records[i].description;
        // Copied one element at a time because Record::values is a built-in array, which can't be
        // assigned as a whole, and std::copy isn't usable in constant expressions before C++20.
        // The numbers go over unchanged and unchecked, with no scaling or clamping, so "master"
        // arrives as -6 too, and a value outside its parameter's range would pass straight
        // through. Over the full set this makes 138 times 60, or 8280 copies during compilation.
        // Compilers cap the work of one constant evaluation, so a much larger sound set could need
        // that limit raised.
        for (int p = 0; p < SoundParam::count; ++p)
            sound.values[p] = records[i].values[p];
        // A trim holds good only for the values it was measured with. Changing anything audible in
        // a sound calls for measuring it again, and a change to sound 0, 109 or 130 moves the mean
        // that the others are matched to, so the whole list is then due. Positive trims raise the
        // level and negative ones lower it: as amplitude ratios, 10.0551 dB for sound 0 is about
        // 3.18 times, while -0.659 dB for sound 109 is about 0.93 times. The trim is kept apart
        // from the values and not folded into "master", so the two stay independent.
        sound.trimDb = trims[i];
    }
    // Returned by value, which is fine here because the entries hold numbers and pointers to
    // literals, and nothing in them points back into this local table. The result can therefore
    // become a constexpr object elsewhere. If an entry ever held a pointer to another entry of the
    // table, that pointer would refer to the local one and the constant evaluation would be
    // rejected.
    return table;
}
} // namespace

// The one way into the data. Entries come in factory order, so element 0 is "Outbound Carrier" and
// element 137 is "Amalthea Dust". Each call yields a reference to the same object, valid until the
// program ends, so a caller may keep it or keep pointers into it without owning anything. The
// table is const, and a caller that wants to alter a sound has to copy it first. An index saved by
// a caller names a position and not a sound, so new rows are best added at the end, as inserting
// one would change what later indices mean.
const FactorySoundTable& getFactorySounds() noexcept
{
    // Both keywords carry weight. With static the object outlives the call; without it the
    // function would return a reference to a dead local. With constexpr the compiler must run
    // assemble() during the build, so the finished table is part of the program image: there is no
    // first-call cost, no initialisation guard, no allocation, and nothing that could throw
    // through noexcept. It also means the table is ready even when a constructor of some other
    // static object asks for it before main. With static const alone, the compiler would be free
    // to put the work off until the first call.
    static constexpr FactorySoundTable table = assemble();
    // Handing back a reference avoids a sizeable copy: the values alone are 8280 floats, about 33
    // kilobytes at four bytes each. Callers that write auto instead of const auto& for the result
    // will make that copy by accident. Since the object never changes after the build, any number
    // of threads can read through the reference without locking.
    return table;
}
