#pragma once

#include "editor/Knob.h"
#include "editor/SequencePanelCell.h"
#include "editor/SequencePanelDragButton.h"
#include "editor/SequencePanelParts.h"
#include "sequencer/SequencerParameters.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <memory>

class TessaryProcessor;

namespace tessary
{
class Sequence;
}

// The "Steps" page: the pattern's steps, the playing step, edit mode, factory patterns, the
// transport, pattern files, MIDI clip export and the MIDI drag onto a host track.
class SequencePanel : public juce::Component, public SequencePanelParts, private juce::Timer
{
public:
    explicit SequencePanel (TessaryProcessor& processor);
    ~SequencePanel() override;

    // Brings every shown value up to date. Called by the editor's timer while the page shows.
    void refresh();

    // Selects a step (0 to 31): key capture follows it in edit mode, the step sliders attach to it.
    void selectStep (int stepIndex);
    int getSelectedStep() const noexcept { return selectedStep; }

    // Edit mode: a key played on the host's MIDI input sets the selected step's pitch.
    void setEditMode (bool on);
    bool isEditModeOn() const noexcept { return editMode; }

    // The status line as it reads now.
    juce::String getStatusLine() const;

    // What the "Open", "Save" and "MIDI..." dialogs do with the file the user chose.
    void openPatternFile (const juce::File& file);
    void savePatternFile (const juce::File& file);
    void exportMidiFile (const juce::File& file);

    // The clip the "Drag MIDI" button hands to the host: captured keys applied, then written
    // into the MIDI Clips folder. An empty File when it could not be written.
    juce::File writeDragClip();

    // Whether "Drag MIDI" and "MIDI..." write the notes as played ("As played") or the pattern's
    // own notes ("Notes").
    void setClipAsPlayed (bool asPlayed);
    bool isClipAsPlayed() const noexcept { return clipKindButton.getToggleState(); }

    void paint (juce::Graphics& g) override;
    void resized() override;
    void visibilityChanged() override;

private:
    using SliderAttachment = juce::AudioProcessorValueTreeState::SliderAttachment;
    using ComboBoxAttachment = juce::AudioProcessorValueTreeState::ComboBoxAttachment;

    enum class Dialog
    {
        open,
        save,
        exportMidi
    };

    void timerCallback() override;
    void attachStepSliders();
    void showStatus (const juce::String& text);
    void repaintSelectionTexts();
    void rest();
    void toggleTransport();
    void loadLibraryChoice();
    void launchDialog (Dialog kind);
    void finishDialog (Dialog kind, const juce::File& chosen);
    void startMidiDrag();
    int clock() const noexcept;

    TessaryProcessor& processor;
    juce::AudioProcessorValueTreeState& parameters;
    tessary::Sequence& sequence;
    std::atomic<float>* lengthValue;
    std::atomic<float>* rootValue;

    juce::ComboBox libraryBox { "Pattern library" };
    juce::ComboBox clockBox { "Sequence clock" };
    juce::ComboBox divisionBox { "Step division" };
    Knob tempoSlider, stepsSlider, rootSlider, swingSlider;
    Cell cells[tessary::numSequencerSteps];
    Knob stepSliders[tessary::numStepFields];
    juce::TextButton openButton { "Open" }, saveButton { "Save" }, restButton { "Rest" };
    juce::TextButton transportButton { "Pattern transport" }, midiButton { "MIDI..." };
    DragButton dragButton;
    juce::TextButton clipKindButton { "MIDI clip kind" };
    juce::TextButton editButton { "Edit mode" };

    std::unique_ptr<ComboBoxAttachment> clockAttachment, divisionAttachment;
    std::unique_ptr<SliderAttachment> tempoAttachment, stepsAttachment, rootAttachment, swingAttachment;
    std::unique_ptr<SliderAttachment> stepAttachments[tessary::numStepFields];

    int selectedStep = 0;
    bool editMode = false;
    juce::String statusText;
    std::unique_ptr<juce::FileChooser> dialog;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SequencePanel)
};
