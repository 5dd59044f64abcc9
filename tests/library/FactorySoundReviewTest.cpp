#include "levels/SoundReview.h"
#include "library/FactorySound.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

namespace
{
const FactorySoundTable& sounds() { return getFactorySounds(); }

// Words with which a description promises that the level moves from hit to hit.
bool promisesMotion (const FactorySound& s)
{
    for (const char* word : { "swell", "sweep", "motion", "moving" })
        if (std::strstr (s.description, word) != nullptr)
            return true;
    return false;
}

enum RuleId
{
    monoFoldDown,
    balance,
    correlation,
    offset,
    nearestSound,
    steadyHits,
    numRules
};

struct Rule
{
    RuleId id;
    const char* name;
    bool (*holds) (const FactorySound&, const SoundReview&);
};

// What a producer checks first in a library: it survives a mono system, it sits in the middle,
// it adds no offset to a mix, it is not a copy of another sound, its level is steady.
const Rule rules[numRules] = {
    { monoFoldDown, "mono fold-down within 3 dB of stereo", [] (const FactorySound&, const SoundReview& r) { return r.monoDb >= -3.0f; } },
    { balance, "left/right balance within 3 dB", [] (const FactorySound&, const SoundReview& r) { return std::abs (r.balanceDb) <= 3.0f; } },
    { correlation, "left-right correlation above 0", [] (const FactorySound&, const SoundReview& r) { return r.correlation > 0.0f; } },
    { offset, "DC below -40 dB relative to RMS", [] (const FactorySound&, const SoundReview& r) { return r.dcDb < -40.0f; } },
    { nearestSound, "no other sound within 1.5 dB", [] (const FactorySound&, const SoundReview& r) { return r.nearestDb >= 1.5f; } },
    { steadyHits, "hit-to-hit range within 3 dB",
      [] (const FactorySound& s, const SoundReview& r) { return r.hitRangeDb <= 3.0f || promisesMotion (s); } },
};

struct Exception
{
    int index;
    RuleId rule;
};

// The three given records stay exactly as given, with what they are.
const Exception givenAsTheyAre[] = {
    { 109, offset }, // the 808's biased saturation
};

bool listed (const Exception* list, size_t count, int index, RuleId rule)
{
    for (size_t i = 0; i < count; ++i)
        if (list[i].index == index && list[i].rule == rule)
            return true;
    return false;
}

TEST (FactorySoundReview, MeasuresWhatItNames)
{
    // Noise as the engine places it: right inverted and lower.
    juce::AudioBuffer<float> x (2, 48000);
    juce::Random random (7);
    for (int i = 0; i < x.getNumSamples(); ++i)
    {
        const float n = random.nextFloat() * 2.0f - 1.0f;
        x.setSample (0, i, n);
        x.setSample (1, i, -0.48f * n);
    }
    float mono = 0.0f, balance = 0.0f, correlation = 0.0f;
    measureStereo (x, mono, balance, correlation);
    EXPECT_NEAR (mono, 10.0f * std::log10 (0.26f * 0.26f / (0.5f * (1.0f + 0.48f * 0.48f))), 0.05f);
    EXPECT_NEAR (balance, -20.0f * std::log10 (0.48f), 0.05f);
    EXPECT_NEAR (correlation, -1.0f, 0.001f);

    // 100 whole cycles of a sine at half scale on 0.05 of offset: 20 log10 (0.05 / sqrt (0.125 + 0.0025)).
    for (int i = 0; i < x.getNumSamples(); ++i)
        for (int c = 0; c < 2; ++c)
            x.setSample (c, i, 0.05f + 0.5f * std::sin (juce::MathConstants<float>::twoPi * (float) i / 480.0f));
    measureStereo (x, mono, balance, correlation);
    EXPECT_NEAR (mono, 0.0f, 0.001f);
    EXPECT_NEAR (correlation, 1.0f, 0.001f);
    EXPECT_NEAR (measureDc (x, 0, x.getNumSamples()), 20.0f * std::log10 (0.05f / std::sqrt (0.1275f)), 0.05f);

    Spectrogram a, b;
    a.cells = { -3.0f, 0.0f, -60.0f, 2.0f };
    b.cells = { -1.0f, 0.0f, -60.0f, 0.0f };
    EXPECT_FLOAT_EQ (spectrogramDistance (a, a), 0.0f);
    EXPECT_FLOAT_EQ (spectrogramDistance (a, b), 1.0f);
}

// For scale: one clearly audible move of one control, sound 0's low-pass from 2700 to 4000 Hz,
// is a real difference but less than what sets two sounds apart.
TEST (FactorySoundReview, SpectrogramDistanceHasAnAudibleScale)
{
    FactorySound brighter = sounds()[0];
    brighter.values[SoundParam::cutoff] = 4000.0f;
    std::vector<SoundReview> reviews;
    ASSERT_TRUE (reviewSounds ({ sounds()[0], brighter }, reviews));
    ASSERT_EQ (reviews.size(), 2u);
    EXPECT_EQ (reviews[0].nearest, 1);
    EXPECT_FLOAT_EQ (reviews[0].nearestDb, reviews[1].nearestDb);
    EXPECT_GT (reviews[0].nearestDb, 0.3f);
    EXPECT_LT (reviews[0].nearestDb, 1.5f);

    ASSERT_TRUE (reviewSounds ({ sounds()[0], sounds()[0] }, reviews));
    EXPECT_FLOAT_EQ (reviews[0].nearestDb, 0.0f);
}

// Every factory sound reviewed on the real processor, and every rule kept.
TEST (FactorySoundReview, EverySoundPassesTheRules)
{
    std::vector<SoundReview> reviews;
    ASSERT_TRUE (reviewFactorySounds (reviews));
    ASSERT_EQ (reviews.size(), (size_t) numFactorySounds);

    for (int i = 0; i < numFactorySounds; ++i)
    {
        const FactorySound& s = sounds()[(size_t) i];
        const SoundReview& r = reviews[(size_t) i];
        for (const Rule& rule : rules)
        {
            const bool holds = rule.holds (s, r);
            const bool excused = listed (givenAsTheyAre, std::size (givenAsTheyAre), i, rule.id);
            if (excused)
                EXPECT_FALSE (holds) << i << " " << s.name << " now keeps \"" << rule.name
                                     << "\": take it off its list";
            else
                EXPECT_TRUE (holds) << i << " " << s.name << " breaks \"" << rule.name << "\": mono "
                                    << r.monoDb << " dB, balance " << r.balanceDb << " dB, correlation "
                                    << r.correlation << ", DC " << r.dcDb << " dB, hits " << r.hitRangeDb
                                    << " dB, nearest " << r.nearest << " at " << r.nearestDb << " dB";
        }
    }
}
} // namespace
