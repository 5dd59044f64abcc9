#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

class TuningState;

// The footer's "Tuning" button and its menu: the tuning's name, "Standard tuning" and the two
// file dialogs. Lit while a tuning is loaded. Message thread only.
class TuningButton : public juce::TextButton
{
public:
    enum MenuId
    {
        standardId = 1,
        loadScaleId,
        loadMappingId
    };

    TuningButton (TuningState& tuning, std::function<void (const juce::String&)> showStatus);
    ~TuningButton() override;

    juce::PopupMenu makeMenu() const;
    void chooseFromMenu (int menuId);

    // What the dialogs do with the file chosen; the outcome goes to the status line.
    void loadFile (const juce::File& file, bool mapping);

    // Timer: relabels only when the tuning changed since the last look.
    void refresh();

private:
    void chooseFile (bool mapping);

    TuningState& tuning;
    std::function<void (const juce::String&)> showStatus;
    std::unique_ptr<juce::FileChooser> fileChooser;
    int shownChange = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TuningButton)
};
