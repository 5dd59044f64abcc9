#pragma once

#include "editor/Knob.h"
#include "editor/SequencePanelDragButton.h"
#include "harmony/HarmonyParameters.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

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
    bool isTimingPage() const noexcept { return timingPage; }

    // Makes pad 0-7 the edited one; the edit boxes show its values without notifying anyone.
    void selectPad (int pad);
    int getEditedPad() const noexcept { return editedPad; }

    // What the bank dialogs do with the file they return: load or save (the extension forced to
    // ".tsybank"), put the outcome into the status text and refresh. An empty file (a cancelled
    // dialog) does nothing. True on success.
    bool openBankFile (const juce::File& file);
    bool saveBankFile (const juce::File& file);

    // The result handler of both dialogs: nothing happens once the panel is gone.
    static void bankDialogReturned (juce::Component::SafePointer<HarmonyPanel> panel, bool saving,
                                    const juce::File& file);

    // The first free "Tessary bank" file name in the chord bank folder.
    static juce::File proposedBankFile();

    // The pad progression as a clip: "Drag chords" hands the host the one written into the MIDI
    // Clips folder (an empty File when it could not be written), "Export chords…" writes the file
    // its dialog returns (the extension forced to ".mid"). Both show the outcome as status text.
    juce::File writeChordsClip();
    bool exportChordsFile (const juce::File& file);

    void paint (juce::Graphics& g) override;
    void resized() override;

    static constexpr int numSettingBoxes = 8;
    // The ten choice values and the sixteen pad values that refresh compares.
    static constexpr int numShownValues = HarmonyChoice::count + 2 * numPads;

private:
    void padStateChanged (int pad);
    void launchOpenDialog();
    void launchSaveDialog();
    void bankPresetChosen();
    void editPadChosen();
    void padValueChosen (PadParameter which, const juce::ComboBox& box);
    void launchExportChordsDialog();
    void startChordsDrag();

    TessaryProcessor& processor;

    juce::ComboBox settingBoxes[numSettingBoxes];
    juce::ComboBox bankBox, editPadBox, degreeBox, formulaBox;
    juce::TextButton openButton { "Open bank" }, saveButton { "Save bank" }, latchButton { "Latch" },
        releaseButton { "Release pads" }, pageButton;
    SequencePanelParts::DragButton dragChordsButton;
    juce::TextButton exportChordsButton;
    juce::Label status;
    Knob gapSliders[numChordGaps];
    juce::TextButton pads[numPads];

    // After the components they drive, so that they go first.
    std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment> settingAttachments[numSettingBoxes];
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> gapAttachments[numChordGaps];

    bool timingPage = false;
    int editedPad = 0;
    bool padSounding[numPads] {}; // the pad's note-on went out and its note-off not yet
    bool padWasDown[numPads] {};
    int shownValues[numShownValues];

    // Kept alive until the next dialog replaces it.
    std::unique_ptr<juce::FileChooser> chooser;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HarmonyPanel)
};
