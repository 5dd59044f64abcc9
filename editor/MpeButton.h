#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class TessaryProcessor;

// The footer's "MPE" button and its menu: "Off", "Lower zone", "Upper zone" and the member
// channel count. Shows the setting the processor publishes ("MPE L15", dimmed "MPE" when off).
// Message thread only.
class MpeButton : public juce::TextButton
{
public:
    enum MenuId
    {
        offId = 1,
        lowerId,
        upperId,
        membersBaseId = 100 // + member count 1-15
    };

    explicit MpeButton (TessaryProcessor& processor);

    juce::PopupMenu makeMenu() const;
    void chooseFromMenu (int menuId);

    // Timer: relabels only when the published setting changed since the last look.
    void refresh();

    static juce::String textFor (int setting);

private:
    TessaryProcessor& processor;
    int shownSetting = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MpeButton)
};
