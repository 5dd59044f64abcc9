#include "sequencer/FactoryPatterns.h"

#include <gtest/gtest.h>

#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace
{
using tessary::FactoryPattern;
using tessary::StepValues;

const tessary::FactoryPatternTable& table() { return tessary::factoryPatterns(); }

const FactoryPattern& byName (const std::string& name)
{
    for (const auto& p : table())
        if (name == p.name)
            return p;
    ADD_FAILURE() << "no pattern named " << name;
    return table()[0];
}

// Mirrors how the sequencer recognises a loaded pattern: headers as floats, every one of the
// 32 steps, pitch and octave only through their sum.
bool matchesOverComparedFields (const FactoryPattern& a, const FactoryPattern& b)
{
    if (float (a.length) != float (b.length) || float (a.division) != float (b.division)
        || float (a.root) != float (b.root) || float (a.swing) != float (b.swing))
        return false;

    for (int i = 0; i < FactoryPattern::numSteps; ++i)
    {
        const StepValues& x = a.steps[i];
        const StepValues& y = b.steps[i];
        if (x.pitch + 12 * x.octave != y.pitch + 12 * y.octave || x.velocity != y.velocity
            || x.gate != y.gate || x.repeats != y.repeats)
            return false;
    }
    return true;
}

std::string describe (const StepValues& s)
{
    return std::to_string (s.pitch) + "/" + std::to_string (s.velocity) + "/" + std::to_string (s.gate) + "/"
         + std::to_string (s.repeats) + " oct " + std::to_string (s.octave);
}

struct Header
{
    const char* name;
    int length, division, root, swing;
};

// Division indices: 0 "1/4", 1 "1/8", 2 "1/16", 3 "1/32", 4 "1/8 triplet", 5 "1/16 triplet",
// 6 "Dotted 1/8", 7 "Dotted 1/16".
const Header expectedHeaders[] = {
    { "Telemetry", 16, 2, 45, 4 },           { "Escape velocity", 32, 2, 38, 10 },
    { "Dust clock", 16, 2, 50, 12 },         { "Anthem for Io", 32, 2, 57, 4 },
    { "Glass telemetry", 8, 1, 62, 0 },      { "Broken transmission", 16, 2, 50, 24 },
    { "Darkside motor", 16, 2, 36, 6 },      { "Beacon triplets", 12, 5, 57, 0 },
    { "Moonlet waltz", 12, 1, 50, 3 },       { "Five antennae", 10, 2, 50, 8 },
    { "Outer ring", 16, 2, 40, 0 },          { "Mercury rain", 16, 3, 62, 12 },
    { "Ion trail", 16, 6, 47, 0 },           { "Parallel moons", 16, 1, 48, 20 },
    { "Aphelion", 15, 1, 57, 0 },            { "Ice footfall", 16, 2, 47, 18 },
    { "Redshift answer", 32, 2, 55, 5 },     { "Carrier wave", 8, 4, 43, 0 },
    { "Crater rim", 16, 2, 50, 19 },         { "Soft touchdown", 16, 0, 48, 0 },
    { "Jupiter relay", 16, 1, 54, 9 },       { "Pale magnetar", 14, 2, 40, 15 },
    { "Grain of light", 16, 7, 60, 8 },      { "Longitudes", 32, 2, 45, 14 },
    { "Copper Orbit", 32, 2, 50, 12 },       { "Tidal Pulse", 32, 2, 36, 0 },
    { "Helium Drift", 32, 2, 38, 12 },       { "Wire Array", 16, 2, 74, 12 },
    { "Europa Rise", 32, 1, 62, 0 },         { "Ion Backbeat", 32, 2, 53, 12 },
};

TEST (FactoryPatterns, NamesAndHeadersInLibraryOrder)
{
    ASSERT_EQ (table().size(), std::size (expectedHeaders));

    for (std::size_t i = 0; i < table().size(); ++i)
    {
        const auto& p = table()[i];
        const auto& e = expectedHeaders[i];
        SCOPED_TRACE (e.name);
        ASSERT_NE (p.name, nullptr);
        EXPECT_STREQ (p.name, e.name);
        EXPECT_EQ (p.length, e.length);
        EXPECT_EQ (p.division, e.division);
        EXPECT_EQ (p.root, e.root);
        EXPECT_EQ (p.swing, e.swing);
    }

    EXPECT_EQ (&tessary::factoryPatterns(), &table()) << "the table is built once";
}

TEST (FactoryPatterns, TellingRowsAreExact)
{
    struct Row
    {
        const char* name;
        std::vector<StepValues> steps; // pitch, velocity, gate, repeats, octave
    };

    const Row rows[] = {
        { "Telemetry",
          { { 0, 112, 63, 1, 0 }, { 0, 0, 42, 1, 0 }, { 0, 94, 73, 1, 0 }, { 0, 0, 55, 1, 0 },
            { 7, 107, 63, 1, 0 }, { 0, 0, 42, 1, 0 }, { 0, 0, 73, 1, 0 }, { 0, 88, 55, 1, 0 },
            { 0, 112, 63, 1, 0 }, { 0, 0, 42, 1, 0 }, { 12, 94, 73, 1, 0 }, { 0, 0, 55, 1, 0 },
            { 7, 107, 63, 1, 0 }, { 0, 0, 42, 1, 0 }, { 3, 92, 73, 1, 0 }, { 0, 0, 55, 1, 0 } } },
        { "Beacon triplets",
          { { 0, 97, 77, 1, 0 }, { 0, 0, 91, 1, 0 }, { 7, 82, 66, 1, 0 }, { 12, 94, 88, 1, 0 },
            { 0, 0, 58, 1, 0 }, { 10, 98, 77, 1, 0 }, { 7, 78, 91, 1, 0 }, { 0, 0, 66, 1, 0 },
            { 3, 97, 88, 1, 0 }, { 7, 103, 58, 1, 0 }, { 10, 82, 77, 1, 0 }, { 0, 0, 91, 1, 0 } } },
        { "Mercury rain",
          { { 12, 96, 42, 1, 0 }, { 0, 0, 42, 1, 0 }, { 7, 78, 42, 1, 0 }, { 12, 92, 42, 1, 0 },
            { 15, 97, 42, 2, 0 }, { 7, 103, 42, 1, 0 }, { 3, 82, 42, 1, 0 }, { 0, 0, 42, 1, 0 },
            { 10, 96, 42, 1, 0 }, { 7, 98, 42, 2, 0 }, { 14, 78, 42, 1, 0 }, { 0, 0, 42, 1, 0 },
            { 12, 97, 42, 1, 0 }, { 10, 103, 42, 1, 0 }, { 3, 82, 42, 2, 0 }, { 7, 94, 42, 1, 0 } } },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        const auto& p = byName (row.name);
        ASSERT_EQ (std::size_t (p.length), row.steps.size());
        for (std::size_t i = 0; i < row.steps.size(); ++i)
            EXPECT_EQ (describe (p.steps[i]), describe (row.steps[i])) << "step " << i + 1;
    }

    const auto& backbeat = byName ("Ion Backbeat");
    EXPECT_EQ (describe (backbeat.steps[23]), describe ({ -5, 39, 39, 2, 0 }));
    EXPECT_EQ (describe (backbeat.steps[30]), describe ({ 7, 34, 31, 3, 0 }));
}

TEST (FactoryPatterns, EveryRecordKeepsTheInvariants)
{
    const StepValues unused { 0, 0, 60, 1, 0 };

    for (const auto& p : table())
    {
        SCOPED_TRACE (p.name);
        EXPECT_GE (p.length, 1);
        EXPECT_LE (p.length, FactoryPattern::numSteps);
        EXPECT_GE (p.division, 0);
        EXPECT_LE (p.division, 7);
        EXPECT_GE (p.root, 0);
        EXPECT_LE (p.root, 127);
        EXPECT_GE (p.swing, 0);
        EXPECT_LE (p.swing, 65);

        bool sounds = false;
        for (int i = 0; i < FactoryPattern::numSteps; ++i)
        {
            const StepValues& s = p.steps[i];
            SCOPED_TRACE ("step " + std::to_string (i + 1) + " " + describe (s));
            EXPECT_GE (s.pitch, -24);
            EXPECT_LE (s.pitch, 24);
            EXPECT_GE (s.velocity, 0);
            EXPECT_LE (s.velocity, 127);
            EXPECT_GE (s.gate, 5);
            EXPECT_LE (s.gate, 99);
            EXPECT_GE (s.repeats, 1);
            EXPECT_LE (s.repeats, 4);
            EXPECT_EQ (s.octave, 0);

            if (i >= p.length)
                EXPECT_EQ (describe (s), describe (unused));
            else
                sounds = sounds || s.velocity > 0;
        }
        EXPECT_TRUE (sounds) << "a factory pattern is never silent";
    }
}

TEST (FactoryPatterns, RatchetsOnlyWhereListed)
{
    const std::set<std::string> withDoubles { "Broken transmission", "Mercury rain", "Crater rim", "Longitudes",
                                              "Copper Orbit", "Wire Array", "Ion Backbeat" };

    for (const auto& p : table())
    {
        SCOPED_TRACE (p.name);
        bool hasDouble = false;
        for (int i = 0; i < FactoryPattern::numSteps; ++i)
        {
            const int r = p.steps[i].repeats;
            hasDouble = hasDouble || r == 2;
            const bool theOnlyTriple = std::string (p.name) == "Ion Backbeat" && i == 30;
            EXPECT_EQ (r == 3, theOnlyTriple) << "step " << i + 1;
            EXPECT_LE (r, 3) << "step " << i + 1;
        }
        EXPECT_EQ (hasDouble, withDoubles.count (p.name) == 1);
    }
}

TEST (FactoryPatterns, NoTwoRecordsMatchEachOther)
{
    for (std::size_t i = 0; i < table().size(); ++i)
    {
        ASSERT_TRUE (matchesOverComparedFields (table()[i], table()[i]));
        for (std::size_t j = i + 1; j < table().size(); ++j)
            EXPECT_FALSE (matchesOverComparedFields (table()[i], table()[j])) << table()[i].name << " / " << table()[j].name;
    }
}
} // namespace
