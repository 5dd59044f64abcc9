// MPE zones, registered parameters and per-note controls of the engine.
#include "engine/SoundEngine.h"

#include <algorithm>
#include <cmath>

void SoundEngine::setMpe (int kind, int members) noexcept
{
    if (! MpeZone::isValid (kind, members))
        return;
    zone.kind = kind;
    zone.members = members;
    zone.memberRange = MpeZone::defaultMemberRange;
    zone.masterRange = MpeZone::defaultMasterRange;
}

void SoundEngine::controlSpan (int channel, int& first, int& last) const noexcept
{
    first = last = channel;
    if (zone.active() && channel == zone.master())
    {
        first = zone.first();
        last = zone.last();
    }
}

int SoundEngine::internalNoteChannel (int channel) const noexcept
{
    return zone.kind == MpeZone::upper && channel == 0 ? zone.master() : channel;
}

bool SoundEngine::registeredParameter (int channel, int controller, int value) noexcept
{
    RpnSelection& r = rpn[channel];
    const int before = r.number;
    switch (controller)
    {
        case 101: r.msb = value; break;
        case 100: r.lsb = value; break;
        case 99:
        case 98: r.msb = r.lsb = 127; r.lastData = -1; break; // a non-registered parameter: data entry is not ours
        case 6:
        case 38: break;
        default: return false;
    }
    r.number = r.msb * 128 + r.lsb;
    if (r.number != before)
        r.selectedAt = renderedSamples;
    if (controller == 6)
    {
        r.lastData = value;
        r.lastDataAt = renderedSamples;
        r.dataFollowsSelection = r.number != RpnSelection::none && r.selectedAt == renderedSamples;
        r.zoneBefore = zone;
        r.changesBefore = mpeMessageChanges;
    }
    if (controller == 6 || controller == 38)
    {
        if (r.number != RpnSelection::none)
            dataEntry (channel, controller, value);
        return true;
    }
    // A selection completed at the instant of a data entry that came first (and so did not follow a
    // selection of its own instant, as it does in controller order).
    if ((controller == 101 || controller == 100) && r.number != before && r.msb != 127 && r.lsb != 127
        && r.lastData >= 0 && r.lastDataAt == renderedSamples && ! r.dataFollowsSelection)
    {
        zone = r.zoneBefore; // what the data entry did to the earlier selection is undone
        mpeMessageChanges = r.changesBefore;
        dataEntry (channel, 6, r.lastData);
    }
    return true;
}

void SoundEngine::dataEntry (int channel, int controller, int value) noexcept
{
    RpnSelection& r = rpn[channel];
    if (controller == 6)
        r.dataMsb = value;
    if (r.number == 0) // pitch bend range: semitones, then cents
    {
        const float range = std::min ((float) r.dataMsb + (controller == 38 ? (float) value / 100.0f : 0.0f), 96.0f);
        if (zone.isMember (channel))
            zone.memberRange = range;
        else if (zone.contains (channel))
            zone.masterRange = range;
    }
    else if (r.number == 6 && controller == 6 && (channel == 0 || channel == 15))
    {
        // MPE configuration: the number of member channels, 0 turns that zone off.
        const int kind = channel == 0 ? MpeZone::lower : MpeZone::upper;
        const int before = zone.code();
        if (value > 0)
            setMpe (kind, std::min (value, MpeZone::maxMembers));
        else if (zone.kind == kind)
            setMpe (MpeZone::off, zone.members);
        if (zone.code() != before)
            ++mpeMessageChanges;
    }
}

void SoundEngine::polyPressure (int channel, int key, float value) noexcept
{
    if (! validChannel (channel))
        return;
    for (auto& v : voices)
        if (v.active && v.held && v.channel == channel && v.tagKey == key)
        {
            v.keyPressed = true;
            v.keyPressureTarget = value;
        }
}

// At key-up on a member channel: the channel will soon carry another note's controls.
void SoundEngine::freezeControls (Voice& v) noexcept
{
    const ChannelState& own = channelSmoothed[v.channel];
    v.frozen = true;
    v.frozenBend = own.bend * zone.memberRange;
    v.frozenPressure = own.pressure;
    v.frozenSlide = own.slide;
}

// Outside a zone a voice reads its channel as it always has. In a zone the master's bend adds to
// the member's in semitones, each with its own range; pressure is the larger of the two; the
// member's slide takes the mod wheel's place with the master's mod wheel added.
void SoundEngine::controlsOf (Voice& v, ChannelState& out, float& ratio) noexcept
{
    if (! zone.contains (v.channel))
    {
        out = channelSmoothed[v.channel];
        ratio = bendRatio (v.channel);
    }
    else
    {
        const ChannelState& master = channelSmoothed[zone.master()];
        out = master;
        float semitones = master.bend * zone.masterRange;
        if (v.channel != zone.master())
        {
            const ChannelState& own = channelSmoothed[v.channel];
            semitones += v.frozen ? v.frozenBend : own.bend * zone.memberRange;
            out.pressure = std::max (v.frozen ? v.frozenPressure : own.pressure, master.pressure);
            out.modWheel = std::min ((v.frozen ? v.frozenSlide : own.slide) + master.modWheel, 1.0f);
            out.expression = own.expression * master.expression;
        }
        out.bend = semitones;
        ratio = semitones == 0.0f ? 1.0f : std::exp2 (semitones / 12.0f);
    }
    if (v.keyPressed)
        out.pressure = std::max (out.pressure, v.keyPressure);
}

void SoundEngine::updateVoiceControls (int n) noexcept
{
    const float a = smoothing[n];
    for (int i = 0; i < numVoices; ++i)
    {
        Voice& v = voices[i];
        if (! v.active)
            continue;
        if (v.keyPressed)
            v.keyPressure += (v.keyPressureTarget - v.keyPressure) * a;
        controlsOf (v, voiceControls[i], voiceBendRatios[i]);
    }
}
