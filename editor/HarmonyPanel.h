#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class TessaryProcessor;

// The "Chords" page: play mode, key and chord settings, the pad bank with its presets and bank
// files, eight playable pads, and the timing page with the seven per-tone gaps.
class HarmonyPanel : public juce::Component
{
public:
    explicit HarmonyPanel (TessaryProcessor& processor);
    ~HarmonyPanel() override;

    // Called by the editor's timer while the page shows; does nothing when no shown value changed.
    void refresh();
    // Stops every pad this panel holds (leaving the page, opening the library, destruction).
    void releasePads();
    void setTimingPage (bool timing);

private:
    TessaryProcessor& processor;
};
