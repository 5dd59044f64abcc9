#pragma once

#include <cstdint>

// The MPE zone the engine plays: one at a time, the lower zone (master channel 1, members from
// channel 2 up) or the upper zone (master channel 16, members from channel 15 down).
struct MpeZone
{
    enum Kind : int { off = 0, lower = 1, upper = 2 };
    static constexpr int maxMembers = 15;
    static constexpr int defaultMembers = 15;
    static constexpr float defaultMemberRange = 48.0f;
    static constexpr float defaultMasterRange = 2.0f;

    int kind = off;
    int members = defaultMembers; // kept while off, for the window's member count
    float memberRange = defaultMemberRange; // pitch bend range in semitones
    float masterRange = defaultMasterRange;

    static bool isValid (int kind, int members) noexcept
    {
        return kind >= off && kind <= upper && members >= 1 && members <= maxMembers;
    }
    // One number for an atomic: kind * 16 + members.
    static int encode (int kind, int members) noexcept { return kind * 16 + members; }
    static int kindOf (int code) noexcept { return code / 16; }
    static int membersOf (int code) noexcept { return code % 16; }

    int code() const noexcept { return encode (kind, members); }
    bool active() const noexcept { return kind != off; }
    int master() const noexcept { return kind == upper ? 15 : 0; }
    // The zone's channels, master included, as 0-based channel numbers.
    int first() const noexcept { return kind == upper ? 15 - members : 0; }
    int last() const noexcept { return kind == upper ? 15 : members; }
    bool contains (int channel) const noexcept { return active() && channel >= first() && channel <= last(); }
    bool isMember (int channel) const noexcept { return contains (channel) && channel != master(); }
};

// The registered parameter a channel has selected, and its data entry so far.
struct RpnSelection
{
    static constexpr int none = 127 * 128 + 127;
    int number = none;
    int msb = 127, lsb = 127;
    int dataMsb = 0;
    // The last data entry and when it came (the engine's rendered-sample count). JUCE's VST3
    // wrapper hands controllers over in controller order, so a selection and its data entry sent
    // at one instant arrive as data entry first: a selection completed at that same instant
    // takes it.
    int lastData = -1;
    uint64_t lastDataAt = 0;
    uint64_t selectedAt = 0;       // when the selection last changed
    bool dataFollowsSelection = false; // the data entry came after a selection of its own instant
    // The zone as it was before that data entry, for when it turns out to belong to the selection
    // that follows it at the same instant.
    MpeZone zoneBefore;
    uint32_t changesBefore = 0;
};
