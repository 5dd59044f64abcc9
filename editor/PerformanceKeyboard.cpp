#include "editor/PerformanceKeyboard.h"

#include "plugin/TessaryProcessor.h"

PerformanceKeyboard::PerformanceKeyboard (TessaryProcessor& p)
    : juce::MidiKeyboardComponent (p.getPerformanceKeyboardState(), juce::MidiKeyboardComponent::horizontalKeyboard),
      processor (p)
{
    setName ("Performance keyboard");
}

void PerformanceKeyboard::refresh() {}
