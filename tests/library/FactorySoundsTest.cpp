#include "levels/SoundLevels.h"
#include "levels/SoundTraits.h"
#include "library/FactorySound.h"
#include "plugin/SoundParameterTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>
#include <string>

namespace
{
const FactorySoundTable& sounds() { return getFactorySounds(); }

bool isPerijove (const FactorySound& s) { return std::strcmp (s.family, "Perijove") == 0; }

struct NameRange
{
    int first;
    const char* family;
    const char* names[10];
};

// The library order as players and saved sessions know it.
const NameRange libraryOrder[] = {
    { 0, "Signal plucks",
      { "Outbound Carrier", "Solar Telegraph", "Tin Lantern", "Ribbon of Light", "Doppler Harp",
        "Ganymede Steps", "Travelling Sparks", "Copper Bridge" } },
    { 8, "Sub engines",
      { "Cruise Motor", "Gravity Assist", "Blue Exhaust", "Umbral Roller", "Low Horizon", "Inertial Drift",
        "Deep Transfer", "Under Europa" } },
    { 16, "Sequence bass",
      { "Clockwork Thrust", "Dark Matter Current", "Tracking Loop", "Torsion Cable", "Callisto Drive",
        "Pocket Reactor", "Night Shift", "Second Burn" } },
    { 24, "Glass keys",
      { "Solar Glass", "Amalthea Keys", "Clear Meridian", "Prism Terminal", "Split Spectrum", "Blue Opal",
        "Tidal Crystals", "Echoes in Ice" } },
    { 32, "Soft mallets",
      { "Wooden Satellite", "Low Marimba", "Felt Array", "Bamboo Circuit", "Muted Moon", "Tuned Pebbles",
        "Quiet Deck", "Cork and Copper" } },
    { 40, "Orbital leads",
      { "Tessary Call", "Ribbon Antenna", "Jovian Sunrise", "Golden Telemetry", "Across the Limb",
        "Ion Singer", "Upper Atmosphere", "Long Return" } },
    { 48, "Polyphonic keys",
      { "Amber Terminal", "Kepler Keys", "Distant Console", "Pacific Night", "Blue Planetarium",
        "First Orbit", "Polar Memory", "Soft Landing" } },
    { 56, "Pulse trains",
      { "Magnetic Rail", "Dawn Transponder", "Survey Pulse", "Reverse Polarity", "Heat Shield",
        "Small Beacon", "Twin Antennas", "Geiger Line" } },
    { 64, "Deep kicks",
      { "First Ignition", "Vacuum Kick", "Red Giant Footfall", "Orbit Hammer", "Soft Compression",
        "Perigee Thump", "Delta Mass", "Chamber Pressure" } },
    { 72, "Toms and rims",
      { "Lunar Toms", "Ceramic Rim", "Heat Tile", "Low Bulkhead", "Tracking Drum", "Cargo Shell",
        "Pressure Vessel", "Module Knock" } },
    { 80, "Noise percussion",
      { "Antenna Brush", "Radio Snare", "Frozen Spring", "Vapor Clap", "Paper Circuit", "Static Skin",
        "Dust Blower", "Beacon Brush" } },
    { 88, "Hats and ticks",
      { "Uplink Tick", "Fine Regolith", "Silver Contacts", "Timebase", "Photon Hat", "Particle Counter",
        "Closed Relay", "Open Circuit" } },
    { 96, "Echo arpeggios",
      { "Distant Repeater", "Beyond the Bow Shock", "Elliptical Keys", "Cold Transmission", "Polar Aurora",
        "Packets of Light", "Midnight Delay", "Signal Home" } },
    { 104, "Deep kicks",
      { "Abyss Piston", "Hadal Floor", "Iron Periapsis", "Mantle Collapse", "Singularity Ram",
        "Black Ice 808" } },
    { 110, "Sub engines",
      { "Quiet Mass", "Copper Pilot", "Below the Ice", "Shortwave Ballast", "Binary Undertow",
        "Umbral Dynamo", "Far Side Organ", "Station Lights", "Redshift Bow", "Magnetotail" } },
    { 120, "Sequence bass",
      { "Kepler Steps", "Pulsar Wire", "Soft Docking", "Relay Dub", "Meteor Reed", "Tidal Ratchet",
        "Mirror Passage", "Elastic Transit", "Cassini Chime", "Night Train to Io" } },
    { 130, "Perijove",
      { "Red Spot Relay", "Tidal Core", "Helium Drive", "Aurora Wire", "Europa Glass", "Io Rim",
        "Night Meridian", "Amalthea Dust" } },
};

struct GivenRecord
{
    int index;
    const char* family;
    const char* name;
    const char* description;
    float values[SoundParam::count];
    float trimDb;
};

const GivenRecord givenRecords[] = {
    { 0, "Signal plucks", "Outbound Carrier", "A compact copper pluck with a clear octave and short echo.",
      { 35, 76, 53, 43, 4, 2700, 2, 7, 0.003f, 0.48f, 12, 12, 0.17f, 6, 0.002f, 22, 23, 375, 20, 76,
        17, 1.6f, 36, 4, -6, 4, 31, 34, 68, 6, 0.09f, 1.3f, 50, 14, 3, 2300, 0, 0, 0.08f, 0.6f,
        -28, 0.42f, 16, 75, 1, 45, 2, 90, 2.4f, 0 },
      10.0551f },
    { 109, "Deep kicks", "Black Ice 808", "A deep sustained sine with a fine click and warm upper harmonics.",
      { 100, 13, 1, 6, 0, 430, 2, 5, 0.001f, 2.2f, 90, 0, 0, 0, 0.001f, 0, 0, 520, 14, 9,
        0, 3.4f, 76, 15, -6, 0, 61, 72, 78, 0, 0.09f, 1, 65, 46, 13, 2100, 24, 0, 0.04f, 1.1f,
        0, 2.25f, 8, 65, 21, 6, 1, 5, 2, 0 },
      -0.659f },
    { 130, "Perijove", "Red Spot Relay", "A hollow pluck throws little copper sparks into a dotted echo.",
      { 24, 82, 52, 32, 5, 2470, 2, 6, 0.003f, 0.61f, 10, 19, 0.52f, 15, 0.006f, 38, 37, 469, 36, 99,
        22, 4.2f, 43, 35, -6, 11, 48, 31, 81, 13, 0.15f, 1.8f, 82, 16, 6, 3100, 7, 0, 0.1f, 2,
        12, 0.39f, 13, 70, 1.4f, 57, 3, 54, 2.7f, 56 },
      10.88112f },
};

TEST (FactorySounds, ListHoldsTheLibraryInOrder)
{
    ASSERT_EQ (sounds().size(), 138u);

    int next = 0;
    for (const auto& range : libraryOrder)
    {
        ASSERT_EQ (range.first, next);
        for (const char* name : range.names)
        {
            if (name == nullptr)
                break;
            const FactorySound& s = sounds()[(size_t) next];
            EXPECT_STREQ (s.family, range.family) << next;
            EXPECT_STREQ (s.name, name) << next;
            ++next;
        }
    }
    EXPECT_EQ (next, numFactorySounds);

    std::set<std::string> names;
    for (const auto& s : sounds())
    {
        EXPECT_TRUE (names.insert (s.name).second) << "two sounds named " << s.name;
        const std::string description = s.description;
        EXPECT_GT (description.size(), 20u) << s.name;
        EXPECT_EQ (description.back(), '.') << s.name;
    }
}

TEST (FactorySounds, GivenRecordsAreExact)
{
    for (const auto& given : givenRecords)
    {
        const FactorySound& s = sounds()[(size_t) given.index];
        EXPECT_STREQ (s.family, given.family);
        EXPECT_STREQ (s.name, given.name);
        EXPECT_STREQ (s.description, given.description);
        for (int p = 0; p < SoundParam::count; ++p)
            EXPECT_EQ (s.values[p], given.values[p]) << given.name << " " << soundParameterTable[p].id;
        EXPECT_EQ (s.trimDb, given.trimDb) << given.name;
    }
}

TEST (FactorySounds, FamiliesInOrderOfFirstAppearance)
{
    const char* expected[] = { "Signal plucks", "Sub engines",     "Sequence bass", "Glass keys",
                               "Soft mallets",  "Orbital leads",   "Polyphonic keys", "Pulse trains",
                               "Deep kicks",    "Toms and rims",   "Noise percussion", "Hats and ticks",
                               "Echo arpeggios", "Perijove" };
    const FactoryFamilyList& families = getFactoryFamilies();
    ASSERT_EQ (families.count, 14);
    for (int f = 0; f < 14; ++f)
    {
        EXPECT_STREQ (families.names[f], expected[f]);
        EXPECT_EQ (findFactoryFamily (expected[f]), f);
    }
    EXPECT_EQ (findFactoryFamily ("Deep kick"), -1);
    EXPECT_EQ (findFactoryFamily (nullptr), -1);
}

TEST (FactorySounds, OnlyPerijoveSoundsMoveTheOrbit)
{
    int moving = 0;
    for (const auto& s : sounds())
    {
        const bool moves = s.values[SoundParam::orbitDepth] > 0.0f;
        EXPECT_EQ (moves, isPerijove (s)) << s.name;
        moving += moves ? 1 : 0;
    }
    EXPECT_EQ (moving, 8);
}

TEST (FactorySounds, EveryRecordPassesTheRestoreRangeCheck)
{
    for (const auto& s : sounds())
    {
        for (int p = 0; p < SoundParam::count; ++p)
        {
            const SoundParameterRow& row = soundParameterTable[p];
            const float v = s.values[p];
            EXPECT_TRUE (std::isfinite (v) && v >= row.minimum - 0.0001f && v <= row.maximum + 0.0001f)
                << s.name << " " << row.id << " = " << v;
        }
        EXPECT_EQ (s.values[SoundParam::master], -6.0f) << s.name;
        EXPECT_TRUE (s.trimDb >= -0.659f && s.trimDb <= 23.8848f) << s.name << " trim " << s.trimDb;
    }
}

TEST (FactorySounds, NeighboursAreClearlyDifferent)
{
    // About a third of one parameter's full travel, or several smaller moves.
    for (int i = 1; i < numFactorySounds; ++i)
        EXPECT_GE (settingDistance (sounds()[(size_t) i], sounds()[(size_t) i - 1]), 0.35f)
            << sounds()[(size_t) i - 1].name << " and " << sounds()[(size_t) i].name;
}

// The measurement behind the shipped trims, run again: a retuned engine or an edited record
// that moves a sound off the common level shows up here.
TEST (FactorySounds, TrimmedSoundsMatchInLoudnessWithoutLimiting)
{
    constexpr double rate = 48000.0;
    double reference = 0.0;
    ASSERT_TRUE (measureReference (rate, reference));
    EXPECT_GT (reference, -40.0);

    for (int i = 0; i < numFactorySounds; ++i)
    {
        SoundLevel level;
        ASSERT_TRUE (measureFactorySound (i, rate, level)) << i;
        EXPECT_NEAR (level.loudness, reference, 1.5) << i << " " << sounds()[(size_t) i].name;
        EXPECT_LE (level.peak, limiterThreshold) << i << " " << sounds()[(size_t) i].name;
    }

    SoundLevel unused;
    EXPECT_FALSE (measureFactorySound (-1, rate, unused));
    EXPECT_FALSE (measureFactorySound (numFactorySounds, rate, unused));
}

// What each family name promises, checked on the first note of its phrase.
TEST (FactorySounds, FamiliesSoundAsTheirNamesPromise)
{
    struct Promise
    {
        const char* family;
        const char* what;
        bool (*holds) (const SoundTraits&);
    };
    const Promise promises[] = {
        { "Signal plucks", "short and bright",
          [] (const SoundTraits& t) { return t.attackMs <= 25 && t.decayMs <= 400 && t.centroidHz >= 600; } },
        { "Sub engines", "mostly below 200 Hz", [] (const SoundTraits& t) { return t.lowShare >= 0.9f; } },
        { "Sequence bass", "tight and low",
          [] (const SoundTraits& t) { return t.decayMs <= 150 && t.lowShare >= 0.8f; } },
        { "Glass keys", "ringing and clear",
          [] (const SoundTraits& t) { return t.decayMs >= 500 && t.lowShare <= 0.1f; } },
        { "Soft mallets", "struck and decaying",
          [] (const SoundTraits& t) { return t.attackMs <= 25 && t.decayMs <= 500; } },
        { "Orbital leads", "still singing at the release", [] (const SoundTraits& t) { return t.sustainDb >= -8; } },
        { "Polyphonic keys", "sustaining",
          [] (const SoundTraits& t) { return t.sustainDb >= -20 && t.decayMs >= 500; } },
        { "Pulse trains", "short pulses", [] (const SoundTraits& t) { return t.decayMs <= 100; } },
        { "Deep kicks", "a pitch drop onto a low body",
          [] (const SoundTraits& t) { return t.startHz >= 1.4f * t.settledHz && t.settledHz <= 80 && t.attackMs <= 90; } },
        { "Toms and rims", "a short drum", [] (const SoundTraits& t) { return t.decayMs <= 250 && t.tailDb <= -35; } },
        { "Noise percussion", "a noisy hit",
          [] (const SoundTraits& t) { return t.attackCentroidHz >= 2000 && t.decayMs <= 300; } },
        { "Hats and ticks", "short and bright",
          [] (const SoundTraits& t) { return t.decayMs <= 150 && t.centroidHz >= 4000 && t.lowShare <= 0.05f; } },
        { "Echo arpeggios", "repeating after the note", [] (const SoundTraits& t) { return t.tailDb >= -40; } },
    };

    for (const auto& s : sounds())
    {
        if (isPerijove (s))
            continue; // what they promise is the moving orbit, a property of the record itself
        const Promise* promise = nullptr;
        for (const auto& p : promises)
            if (std::strcmp (p.family, s.family) == 0)
                promise = &p;
        ASSERT_NE (promise, nullptr) << s.family;

        SoundTraits traits;
        ASSERT_TRUE (analyseFirstNote (s, 48000.0, traits)) << s.name;
        EXPECT_TRUE (promise->holds (traits))
            << s.name << " should be " << promise->what << "; attack " << traits.attackMs << " ms, decay "
            << traits.decayMs << " ms, sustain " << traits.sustainDb << " dB, tail " << traits.tailDb
            << " dB, centroid " << traits.centroidHz << " Hz, attack centroid " << traits.attackCentroidHz
            << " Hz, below 200 Hz " << traits.lowShare << ", pitch " << traits.startHz << " -> "
            << traits.settledHz << " Hz";
    }
}
} // namespace
