#include "editor/InstrumentAbout.h"

namespace talvek
{
InstrumentAbout::InstrumentAbout (juce::Colour a, const juce::String& s) : accent (a), subtitle (s)
{
    setVisible (false);
}

void InstrumentAbout::open() {}
void InstrumentAbout::close() {}
} // namespace talvek
