#include "harmony/NoteRouter.h"

#include "plugin/TessaryProcessor.h"

namespace NoteRouter
{
namespace
{
int slotFor (int source, int note) noexcept
{
    switch (source)
    {
        case host: return note;
        case pads: return 128 + note;
        default: return 136 + note;
    }
}
} // namespace

void routeEvent (TessaryProcessor& processor, const juce::MidiMessage& message, int source) noexcept
{
    const int size = message.getRawDataSize();
    if (size < 1)
        return;
    const juce::uint8* data = message.getRawData();
    const int status = data[0] & 0xf0;
    const int ch = (data[0] & 0x0f);
    if (status < 0x80 || status == 0xf0)
        return; // running status bytes or system messages carry no channel

    SoundEngine& engine = processor.getEngine();
    NoteRouterTable& table = processor.getRouterTable();

    if (status == 0x80 || status == 0x90)
    {
        if (size < 3)
            return;
        const int key = data[1] & 0x7f;
        const int velocity = data[2] & 0x7f;
        if (source == pads && key > 7)
            return;
        const int slot = slotFor (source, key);
        if (slot > 263)
            return;
        auto& counts = table.counts[ch][slot];

        if (status == 0x90 && velocity > 0)
        {
            counts.onCount += 1;
            engine.noteOn (ch, key, (float) velocity / 127.0f, slot, counts.onCount);
        }
        else if (counts.offCount < counts.onCount)
        {
            counts.offCount += 1;
            engine.releaseTagged (ch, slot, counts.offCount);
        }
        return;
    }

    if (status == 0xb0)
    {
        if (size < 3)
            return;
        const int controller = data[1] & 0x7f;
        engine.controlChange (ch, controller, data[2] & 0x7f);
        if (controller == 120 || controller == 123)
            table.clearChannel (ch);
        return;
    }

    if (status == 0xe0)
    {
        if (size >= 3)
            engine.pitchWheel (ch, ((data[2] & 0x7f) << 7) | (data[1] & 0x7f));
        return;
    }

    if (status == 0xd0)
    {
        if (size >= 2)
            engine.channelPressure (ch, (float) (data[1] & 0x7f) / 127.0f);
        return;
    }
}
} // namespace NoteRouter
