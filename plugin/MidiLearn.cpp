#include "plugin/MidiLearn.h"

#include "files/UntrustedXml.h"
#include "files/UserFiles.h"
#include "files/UserFolders.h"

namespace
{
const juce::Identifier fileTag ("MidiBindings");
const juce::Identifier bindingsAttribute ("bindings");
constexpr size_t maxFileBytes = 16384;

// Digits only, no sign, no leading zero: "07" or "+7" would be a second spelling of 7.
bool parseController (const juce::String& text, int& controller)
{
    const int length = text.length();
    if (length < 1 || length > 3 || (length > 1 && text[0] == '0'))
        return false;
    int value = 0;
    for (int i = 0; i < length; ++i)
    {
        const auto c = text[i];
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (int) (c - '0');
    }
    controller = value;
    return true;
}
} // namespace

bool MidiLearn::Table::operator== (const Table& other) const noexcept
{
    for (int c = 0; c < numControllers; ++c)
        if (parameter[c] != other.parameter[c])
            return false;
    return true;
}

MidiLearn::MidiLearn (juce::AudioProcessor& processor)
{
    for (auto* p : processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p))
            parameters.push_back (ranged);
    for (int c = 0; c < numControllers; ++c)
    {
        bound[c].store (none);
        pending[c].store (none);
    }
    loadDefault();
}

MidiLearn::~MidiLearn()
{
    stopTimer();
}

bool MidiLearn::isPlayedController (int controller, bool mpeZoneActive) noexcept
{
    // Modulation wheel, expression, sustain; the MPE timbre while a zone is active.
    return controller == 1 || controller == 11 || controller == 64 || controller >= numControllers || controller < 0
           || (controller == 74 && mpeZoneActive);
}

int MidiLearn::indexOf (const juce::String& parameterId) const
{
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i]->getParameterID() == parameterId)
            return (int) i;
    return none;
}

void MidiLearn::startLearning (const juce::String& parameterId)
{
    const int index = indexOf (parameterId);
    if (index == none)
        return;
    learning.store (index);
    updateTimer();
}

void MidiLearn::cancelLearning() noexcept
{
    learning.store (none);
}

bool MidiLearn::isLearning (const juce::String& parameterId) const
{
    const int index = learning.load();
    return index != none && index == indexOf (parameterId);
}

int MidiLearn::controllerFor (const juce::String& parameterId) const
{
    const int index = indexOf (parameterId);
    if (index == none)
        return none;
    for (int c = 0; c < numControllers; ++c)
        if (bound[c].load() == index)
            return c;
    return none;
}

void MidiLearn::forget (const juce::String& parameterId)
{
    const int index = indexOf (parameterId);
    if (index == none)
        return;
    // Only this parameter's slot is cleared, even if the audio thread binds another meanwhile.
    for (int c = 0; c < numControllers; ++c)
    {
        int expected = index;
        bound[c].compare_exchange_strong (expected, none);
    }
    updateTimer();
}

MidiLearn::Table MidiLearn::getTable() const noexcept
{
    Table table;
    for (int c = 0; c < numControllers; ++c)
        table.parameter[c] = bound[c].load();
    return table;
}

void MidiLearn::setTable (const Table& table)
{
    learning.store (none);
    for (int c = 0; c < numControllers; ++c)
    {
        const int p = table.parameter[c];
        bound[c].store (p >= 0 && p < (int) parameters.size() ? p : none);
        pending[c].store (none);
    }
    updateTimer();
}

juce::String MidiLearn::toText (const Table& table) const
{
    juce::String text;
    std::vector<bool> written (parameters.size(), false);
    for (int c = 0; c < numControllers; ++c)
    {
        const int p = table.parameter[c];
        // A parameter that two controllers caught in a race is written once, so the text reads back.
        if (p < 0 || p >= (int) parameters.size() || isPlayedController (c, false) || written[(size_t) p])
            continue;
        written[(size_t) p] = true;
        if (text.isNotEmpty())
            text << ";";
        text << c << ":" << parameters[(size_t) p]->getParameterID();
    }
    return text;
}

bool MidiLearn::parse (const juce::String& text, Table& table) const
{
    Table parsed;
    if (text.isEmpty())
    {
        table = parsed;
        return true;
    }
    // Longer than every parameter bound could ever write.
    if (text.length() > numControllers * 64)
        return false;

    std::vector<bool> used (parameters.size(), false);
    juce::StringArray entries;
    entries.addTokens (text, ";", {});
    for (const auto& entry : entries)
    {
        const int colon = entry.indexOfChar (':');
        if (colon < 0)
            return false;
        int controller = 0;
        if (! parseController (entry.substring (0, colon), controller) || isPlayedController (controller, false))
            return false;
        const int index = indexOf (entry.substring (colon + 1));
        if (index == none || parsed.parameter[controller] != none || used[(size_t) index])
            return false;
        parsed.parameter[controller] = index;
        used[(size_t) index] = true;
    }
    table = parsed;
    return true;
}

juce::File MidiLearn::defaultBindingsFile()
{
    return UserFolders::applicationDataFolder().getChildFile ("Talvek Audio/Tessary/MIDI Bindings.xml");
}

bool MidiLearn::saveAsDefault() const
{
    const auto file = defaultBindingsFile();
    if (! file.getParentDirectory().createDirectory().wasOk())
        return false;
    juce::XmlElement xml (fileTag);
    xml.setAttribute (bindingsAttribute, toText());
    return UserFiles::replaceWithText (file, xml.toString());
}

bool MidiLearn::loadDefault()
{
    const auto file = defaultBindingsFile();
    if (! file.existsAsFile())
        return false;
    std::unique_ptr<juce::XmlElement> xml;
    if (! UntrustedXml::parseFile (file, { maxFileBytes, 2 }, xml) || ! xml->hasTagName (fileTag.toString())
        || ! xml->hasAttribute (bindingsAttribute.toString()))
        return false;
    Table table;
    if (! parse (xml->getStringAttribute (bindingsAttribute), table))
        return false;
    setTable (table);
    return true;
}

void MidiLearn::applyPendingValues()
{
    if (editHistory != nullptr)
        editHistory->setIgnoringGestures (true);
    for (int c = 0; c < numControllers; ++c)
    {
        const int value = pending[c].exchange (none);
        const int index = bound[c].load();
        if (value == none || index < 0 || index >= (int) parameters.size())
            continue;
        auto& parameter = *parameters[(size_t) index];
        // Through the parameter's own conversion, so choices and whole numbers land on their steps.
        const float target = parameter.convertTo0to1 (parameter.convertFrom0to1 ((float) value / 127.0f));
        if (parameter.getValue() == target)
            continue;
        parameter.beginChangeGesture();
        parameter.setValueNotifyingHost (target);
        parameter.endChangeGesture();
    }
    if (editHistory != nullptr)
        editHistory->setIgnoringGestures (false);
    updateTimer();
}

void MidiLearn::updateTimer()
{
    // Runs only while something is bound or learning, so an instance without bindings costs nothing.
    bool needed = learning.load() != none;
    for (int c = 0; c < numControllers && ! needed; ++c)
        needed = bound[c].load() != none;
    if (needed && ! isTimerRunning())
        startTimerHz (timerHz);
    else if (! needed && isTimerRunning())
        stopTimer();
}

bool MidiLearn::takesController (const uint8_t* data, int size, bool mpeZoneActive) noexcept
{
    if (size < 3 || (data[0] & 0xf0) != 0xb0)
        return false;
    const int controller = data[1] & 0x7f;
    if (isPlayedController (controller, mpeZoneActive))
        return false;

    int index = bound[controller].load (std::memory_order_acquire);
    int target = learning.load (std::memory_order_relaxed);
    if (target != none && learning.compare_exchange_strong (target, none))
    {
        // One controller per parameter: whichever held it lets go.
        for (int c = 0; c < numControllers; ++c)
            if (c != controller && bound[c].load (std::memory_order_relaxed) == target)
                bound[c].store (none, std::memory_order_relaxed);
        bound[controller].store (target, std::memory_order_release);
        index = target;
    }
    if (index == none)
        return false;
    pending[controller].store (data[2] & 0x7f, std::memory_order_release);
    return true;
}
