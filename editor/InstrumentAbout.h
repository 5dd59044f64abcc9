#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace talvek
{
// The modal about card over the whole editor canvas. Its "ABOUT" button is owned here and
// added to the editor's header by the editor.
class InstrumentAbout : public juce::Component
{
public:
    InstrumentAbout (juce::Colour accent, const juce::String& subtitle);

    juce::Button& getOpenButton() noexcept { return openButton; }
    void open();
    void close();

private:
    juce::Colour accent;
    juce::String subtitle;
    juce::TextButton openButton { "ABOUT" };
};
} // namespace talvek
