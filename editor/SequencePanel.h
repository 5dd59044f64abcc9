#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class TessaryProcessor;

// The "Steps" page: the pattern's steps, the playing step, edit mode, factory patterns, the
// transport, pattern files, MIDI clip export and the MIDI drag onto a host track.
class SequencePanel : public juce::Component
{
public:
    explicit SequencePanel (TessaryProcessor& processor);
    ~SequencePanel() override;

    // Called by the editor's timer while the page shows.
    void refresh();

private:
    TessaryProcessor& processor;
};
