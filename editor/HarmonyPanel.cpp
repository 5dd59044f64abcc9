/*
 * Edits the chord settings and pads, plays the pads by mouse, and opens, saves, exports or drags
 * out the result. Attachments bind the setting boxes and gap sliders to parameters; the bank,
 * degree and formula boxes have none, so their callbacks write the parameters and refresh() reads
 * them back. refresh() works from a snapshot of parameter values, which also catches changes made
 * elsewhere. Two pages share the panel by switching visibility. Pad presses become notes in the
 * processor's keyboard state, and padSounding records which of them still need a note-off.
 */
#include "editor/HarmonyPanel.h"

#include "editor/ControlMenu.h"
#include "editor/EditorFont.h"
#include "editor/Palette.h"
#include "harmony/ChordBankFile.h"
#include "harmony/HarmonyParams.h"
#include "harmony/PadBank.h"
#include "plugin/TessaryProcessor.h"
#include "sequencer/PlayedClip.h"
#include "sequencer/Sequence.h"
#include "sequencer/SequencerFolders.h"
#include "files/UserFolders.h"

#include <algorithm>

namespace
{
using Rect = juce::Rectangle<int>;

const juce::Colour panelFill { 0xff14242e };
const juce::Colour captionColour { 0xffc0cde1 };

// The eight setting boxes: the choice they are attached to and where they sit.
struct SettingBox
{
    int choice;
    Rect bounds;
};

// The row index is shared with settingBoxes and settingAttachments, and paint() takes the
// caption's place from the same row. Reordering rows therefore moves box, parameter and caption
// together.
const SettingBox settingBoxTable[HarmonyPanel::numSettingBoxes] = {
    { HarmonyChoice::playMode, { 12, 25, 137, 28 } },
    { HarmonyChoice::tonic, { 156, 25, 65, 28 } },
    { HarmonyChoice::scale, { 228, 25, 205, 28 } },
    { HarmonyChoice::chordShape, { 440, 25, 225, 28 } },
    { HarmonyChoice::chordTones, { 672, 25, 110, 28 } },
    { HarmonyChoice::chordInversion, { 789, 25, 141, 28 } },
    { HarmonyChoice::chordVoicing, { 12, 81, 136, 28 } },
    { HarmonyChoice::outsideScale, { 155, 81, 112, 28 } },
};

// The pad bank's own boxes.
const Rect bankBoxBounds { 274, 81, 183, 28 };
const Rect editPadBoxBounds { 464, 81, 77, 28 };
const Rect degreeBoxBounds { 548, 81, 74, 28 };
const Rect formulaBoxBounds { 629, 81, 301, 28 };

const Rect openButtonBounds { 12, 125, 86, 28 };
const Rect saveButtonBounds { 104, 125, 86, 28 };
const Rect latchButtonBounds { 206, 125, 65, 28 };
const Rect releaseButtonBounds { 277, 125, 106, 28 };
const Rect dragChordsBounds { 397, 125, 92, 28 };
const Rect exportChordsBounds { 495, 125, 110, 28 };
const Rect statusBounds { 611, 123, 199, 31 };
const Rect pageButtonBounds { 815, 125, 110, 28 };

// Four sliders to a row: gap 5 lands in column 1 of row 1, at x = 231 + 12 = 243 and y = 56 + 24 =
// 80.
Rect gapSliderBounds (int gap)
{
    return { (gap % 4) * 231 + 12, (gap / 4) * 56 + 24, 214, 29 };
}

// One row with a pitch of 115, so 109-wide pads stand 6 apart; pad 7 starts at 817 and ends at
// 926.
Rect padBounds (int pad)
{
    return { pad * 115 + 12, 172, 109, 57 };
}

constexpr int gapTextBoxWidth = 74;
constexpr int gapTextBoxHeight = 24;
constexpr float captionHeight = 14.0f;
constexpr float statusHeight = 14.0f;

// A caption sits in a 20-high box 21 above its control, as wide as the control.
Rect captionBounds (Rect control)
{
    // A box at y 25 gets its caption from y 4 to 24, one unit clear of the box.
    return { control.getX(), control.getY() - 21, control.getWidth(), 20 };
}

constexpr int padChannel = 1;
// Every pad click strikes at this velocity, wherever on the pad it lands.
constexpr float padVelocity = 0.78f;

const char* const bankFailedText = "Could not read or write this bank.";
const char* const chordPageHelp = "Pad bank trigger keys: MIDI 48 to 60.";
const char* const timingPageHelp = "Tone 1 starts immediately. Each gap follows the previous tone.";
const char* const customBankText = "Custom bank";
const char* const bankExtension = ".tsybank";
const char* const chordsFailedText = "Could not write the chords clip.";
const char* const chordsDragFailedText = "Could not start the chords drag.";

// IDs start at 1 because a combo box reserves 0 for no selection.
void fill (juce::ComboBox& box, const juce::StringArray& items)
{
    for (int i = 0; i < items.size(); ++i)
        box.addItem (items[i], i + 1);
}

// Screen readers read these names; they also find the children by them.
void setAccessibleName (juce::Component& c, const juce::String& text)
{
    c.setName (text);
    c.setTitle (text);
}

// An ID the tree does not know gives an empty string, and so an empty caption.
juce::String parameterName (juce::AudioProcessorValueTreeState& parameters, const juce::String& id)
{
    auto* p = parameters.getParameter (id);
    return p != nullptr ? p->getName (64) : juce::String();
}
} // namespace

HarmonyPanel::HarmonyPanel (TessaryProcessor& p) : processor (p)
{
    auto& parameters = processor.getParameters();

    for (int b = 0; b < numSettingBoxes; ++b)
    {
        const int choice = settingBoxTable[b].choice;
        const juce::String id = harmonyChoiceId (choice);
        auto& box = settingBoxes[b];
        setAccessibleName (box, parameterName (parameters, id));
        // The items must be in before the attachment is made, because it selects the entry for the
        // parameter's current value straight away.
        fill (box, harmonyChoices (choice));
        addAndMakeVisible (box);
        settingAttachments[b] =
            std::make_unique<juce::AudioProcessorValueTreeState::ComboBoxAttachment> (parameters, id, box);
    }

    setAccessibleName (bankBox, "Chord bank");
    for (int preset = 0; preset < numProgressions; ++preset)
        bankBox.addItem (progressionPresets[preset].name, preset + 1);
    bankBox.onChange = [this] { bankPresetChosen(); };

    setAccessibleName (editPadBox, "Edit pad");
    for (int pad = 0; pad < numPads; ++pad)
        editPadBox.addItem ("Pad " + juce::String (pad + 1), pad + 1);
    editPadBox.onChange = [this] { editPadChosen(); };

    setAccessibleName (degreeBox, "Pad degree");
    for (int degree = 0; degree < numPadDegrees; ++degree)
        degreeBox.addItem (juce::String (degree + 1), degree + 1);
    degreeBox.onChange = [this] { padValueChosen (PadParameter::degree, degreeBox); };

    setAccessibleName (formulaBox, "Pad formula");
    // The formula box holds one entry more than the chord shape box, so its values are shifted by
    // one: chord name 0 has ID 2 and is stored as 1, while 0 is stored for "From scale".
    formulaBox.addItem ("From scale", 1);
    const juce::StringArray chordNames = harmonyChoices (HarmonyChoice::chordShape);
    for (int c = 0; c < chordNames.size(); ++c)
        formulaBox.addItem (chordNames[c], c + 2);
    formulaBox.onChange = [this] { padValueChosen (PadParameter::shape, formulaBox); };

    for (auto* box : { &bankBox, &editPadBox, &degreeBox, &formulaBox })
        addAndMakeVisible (*box);

    setAccessibleName (openButton, "Open bank");
    openButton.onClick = [this] { launchOpenDialog(); };
    setAccessibleName (saveButton, "Save bank");
    saveButton.onClick = [this] { launchSaveDialog(); };
    setAccessibleName (latchButton, "Latch");
    latchButton.setClickingTogglesState (true);
    latchButton.onClick = [this]
    {
        // The toggle has already flipped when onClick runs, so an off state here means that
        // latching has just ended and held pads must stop.
        if (! latchButton.getToggleState())
            releasePads();
    };
    setAccessibleName (releaseButton, "Release pads");
    releaseButton.onClick = [this] { releasePads(); };
    setAccessibleName (pageButton, "Chord timing");
    pageButton.onClick = [this] { setTimingPage (! timingPage); };
    dragChordsButton.setButtonText ("Drag chords");
    setAccessibleName (dragChordsButton, "Drag chords");
    dragChordsButton.setTooltip ("Drag the eight pads' chords, one bar each, onto a MIDI track.");
    dragChordsButton.onDragOut = [this] { startChordsDrag(); };
    const auto exportText = juce::String::fromUTF8 ("Export chords\xe2\x80\xa6");
    exportChordsButton.setButtonText (exportText);
    setAccessibleName (exportChordsButton, exportText);
    exportChordsButton.onClick = [this] { launchExportChordsDialog(); };
    for (auto* button : { &openButton, &saveButton, &latchButton, &releaseButton, &pageButton })
        addAndMakeVisible (*button);
    addAndMakeVisible (dragChordsButton);
    addAndMakeVisible (exportChordsButton);

    setAccessibleName (status, "Status");
    status.setFont (EditorFont::make (statusHeight));
    status.setColour (juce::Label::textColourId, Palette::teal);
    status.setJustificationType (juce::Justification::centredLeft);
    addAndMakeVisible (status);

    for (int g = 0; g < numChordGaps; ++g)
    {
        auto& slider = gapSliders[g];
        const juce::String id = chordGapId (g);
        setAccessibleName (slider, parameterName (parameters, id));
        slider.setSliderStyle (juce::Slider::LinearHorizontal);
        slider.setTextBoxStyle (juce::Slider::TextBoxRight, false, gapTextBoxWidth, gapTextBoxHeight);
        slider.setTooltip ("Seconds after the preceding tone. Double-click for simultaneous entry.");
        // Added hidden, since the panel opens on the chord page; setTimingPage() shows the
        // sliders.
        addChildComponent (slider);
        // The ID is copied because it is local to this pass of the loop. The slider can be
        // captured by reference because it is a member of the panel.
        slider.onContextMenu = [this, id, &slider] {
            ControlMenu::show (processor, id, slider, [this] (const juce::String& text) { status.setText (text, juce::dontSendNotification); });
        };
        gapAttachments[g] = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (parameters, id, slider);
        // Set after the attachment, which installs the parameter's own text conversion.
        slider.textFromValueFunction = [] (double seconds) { return juce::String (seconds, 3); };
        // Parsing stops at the first character that cannot belong to the number, so "0.25 s" typed
        // in full still reads as 0.25.
        slider.valueFromTextFunction = [] (const juce::String& text) { return text.trim().getDoubleValue(); };
        slider.setTextValueSuffix (" s");
        // A double-click, or a click with Alt held, makes the tone start with the one before it.
        slider.setDoubleClickReturnValue (true, 0.0, juce::ModifierKeys::altModifier);
        // The attachment filled the text box before these conversions were installed; this
        // rewrites it, showing 0.25 as "0.250 s".
        slider.updateText();
    }

    for (int pad = 0; pad < numPads; ++pad)
    {
        auto& button = pads[pad];
        setAccessibleName (button, "Play pad " + juce::String (pad + 1));
        // Pads follow the pressed state alone. Triggered on mouse-down so that releasing a quick
        // click does not flash the button down again, which would strike the pad a second time.
        button.setTriggeredOnMouseDown (true);
        button.onStateChange = [this, pad] { padStateChanged (pad); };
        addAndMakeVisible (button);
    }

    std::fill (std::begin (shownValues), std::end (shownValues), -1); // no parameter takes -1
    // Hides one page's controls and sets the page button and help text, while the refresh() below
    // fills in the pad labels and the bank box.
    setTimingPage (false);
    selectPad (0);
    refresh();
    // Setting the size triggers resized(), which places the children added above.
    setSize (944, 248);
}

HarmonyPanel::~HarmonyPanel()
{
    // The keyboard state belongs to the processor and outlives the panel, so a note left on here
    // would stay held with no pad to release it.
    releasePads();
}

void HarmonyPanel::paint (juce::Graphics& g)
{
    g.setColour (panelFill);
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 7.0f);

    g.setColour (captionColour);
    g.setFont (EditorFont::make (captionHeight));
    auto caption = [&g] (const juce::String& text, Rect control)
    { g.drawText (text, captionBounds (control), juce::Justification::centredLeft, true); };

    if (timingPage)
    {
        // A gap lies between two tones, so gap 0 is captioned "Tone 1 to 2".
        for (int gap = 0; gap < numChordGaps; ++gap)
            caption ("Tone " + juce::String (gap + 1) + " to " + juce::String (gap + 2), gapSliderBounds (gap));
        return;
    }

    // The caption is the name given to the box in the constructor, which is the parameter's own
    // name.
    for (int b = 0; b < numSettingBoxes; ++b)
        caption (settingBoxes[b].getName(), settingBoxTable[b].bounds);
    caption ("Progression bank", bankBoxBounds);
    caption ("Edit pad", editPadBoxBounds);
    caption ("Degree", degreeBoxBounds);
    caption ("Pad formula", formulaBoxBounds);
}

// Places the controls of both pages whichever one is showing, so changing page needs no new
// layout.
void HarmonyPanel::resized()
{
    for (int b = 0; b < numSettingBoxes; ++b)
        settingBoxes[b].setBounds (settingBoxTable[b].bounds);
    bankBox.setBounds (bankBoxBounds);
    editPadBox.setBounds (editPadBoxBounds);
    degreeBox.setBounds (degreeBoxBounds);
    formulaBox.setBounds (formulaBoxBounds);
    openButton.setBounds (openButtonBounds);
    saveButton.setBounds (saveButtonBounds);
    latchButton.setBounds (latchButtonBounds);
    releaseButton.setBounds (releaseButtonBounds);
    dragChordsButton.setBounds (dragChordsBounds);
    exportChordsButton.setBounds (exportChordsBounds);
    status.setBounds (statusBounds);
    pageButton.setBounds (pageButtonBounds);
    for (int gap = 0; gap < numChordGaps; ++gap)
        gapSliders[gap].setBounds (gapSliderBounds (gap));
    for (int pad = 0; pad < numPads; ++pad)
        pads[pad].setBounds (padBounds (pad));
}

void HarmonyPanel::refresh()
{
    const HarmonyParams& params = processor.getHarmonyParams();
    // Laid out as the harmony choices, then one degree per pad, then one shape per pad.
    // shownValues has the same order, so a value added to one must be added to the other.
    int now[numShownValues];
    for (int c = 0; c < HarmonyChoice::count; ++c)
        now[c] = params.choice (c);
    for (int pad = 0; pad < numPads; ++pad)
    {
        now[HarmonyChoice::count + pad] = params.padDegree (pad);
        now[HarmonyChoice::count + numPads + pad] = params.padShape (pad);
    }
    // The usual outcome when nothing has moved; stopping here leaves the boxes and labels
    // untouched, so frequent calls stay cheap.
    if (std::equal (std::begin (now), std::end (now), std::begin (shownValues)))
        return;
    std::copy (std::begin (now), std::end (now), std::begin (shownValues));

    // padLabel() is given the whole parameter set, so all pads are relabelled on any difference,
    // not only the one whose degree or shape moved.
    for (int pad = 0; pad < numPads; ++pad)
        pads[pad].setButtonText (juce::String (pad + 1) + "   " + padLabel (params, pad));

    // A negative result means the pads match none of the presets. setText() then shows the custom
    // text with no ID selected, so picking any preset afterwards counts as a change.
    const int preset = findProgression (params);
    if (preset >= 0)
        bankBox.setSelectedId (preset + 1, juce::dontSendNotification);
    else
        bankBox.setText (customBankText, juce::dontSendNotification);

    // Reloads the degree and formula boxes, whose values may have changed for the pad being
    // edited.
    selectPad (editedPad);
}

// Loads a pad's stored values into the edit boxes. The updates send no notification; otherwise
// showing a pad would run padValueChosen() and write the values back as if the user had picked
// them. Stored values count from 0 and IDs from 1, hence the + 1.
void HarmonyPanel::selectPad (int pad)
{
    editedPad = juce::jlimit (0, numPads - 1, pad);
    const HarmonyParams& params = processor.getHarmonyParams();
    editPadBox.setSelectedId (editedPad + 1, juce::dontSendNotification);
    degreeBox.setSelectedId (params.padDegree (editedPad) + 1, juce::dontSendNotification);
    formulaBox.setSelectedId (params.padShape (editedPad) + 1, juce::dontSendNotification);
}

// Sends a note-off only for pads marked as sounding, so a second call sends nothing. All pads are
// unlit either way.
void HarmonyPanel::releasePads()
{
    auto& keys = processor.getPadKeyboardState();
    for (int pad = 0; pad < numPads; ++pad)
    {
        if (padSounding[pad])
        {
            keys.noteOff (padChannel, pad, 0.0f);
            padSounding[pad] = false;
        }
        pads[pad].setToggleState (false, juce::dontSendNotification);
    }
}

// Switches between the chord boxes and the gap sliders. The page button names the page it leads
// to, not the one showing, and the status line returns to that page's help, replacing any earlier
// message.
void HarmonyPanel::setTimingPage (bool timing)
{
    timingPage = timing;
    for (auto& box : settingBoxes)
        box.setVisible (! timing);
    for (auto* box : { &bankBox, &editPadBox, &degreeBox, &formulaBox })
        box->setVisible (! timing);
    for (auto& slider : gapSliders)
        slider.setVisible (timing);
    pageButton.setButtonText (timing ? "< Chord setup" : "Timing >");
    status.setText (timing ? timingPageHelp : chordPageHelp, juce::dontSendNotification);
    repaint(); // the captions change with the page
}

// Turns button state changes into notes. Without latch, a press starts the note and letting go
// ends it. With latch, the first press starts it, letting go does nothing, and the next press ends
// it. Latch is read at each change, and switching it off goes through releasePads().
void HarmonyPanel::padStateChanged (int pad)
{
    auto& button = pads[pad];
    const bool down = button.isDown();
    if (down == padWasDown[pad])
        return; // only hovering changed
    // Recorded before any note is sent, so further callbacks in the same state are dropped and
    // cannot strike the pad twice.
    padWasDown[pad] = down;

    auto& keys = processor.getPadKeyboardState();
    const bool latched = latchButton.getToggleState();
    if (down)
    {
        // Playing a pad also makes it the one being edited.
        selectPad (pad);
        if (latched && padSounding[pad])
        {
            keys.noteOff (padChannel, pad, 0.0f);
            padSounding[pad] = false;
        }
        else
        {
            // The note number is the pad's index, from 0, and not a pitch; the note-offs must use
            // the same number and channel to match.
            keys.noteOn (padChannel, pad, padVelocity);
            padSounding[pad] = true;
        }
    }
    else if (! latched && padSounding[pad])
    {
        keys.noteOff (padChannel, pad, 0.0f);
        padSounding[pad] = false;
    }
    // A latched pad stays lit.
    button.setToggleState (padSounding[pad], juce::dontSendNotification);
}

// Writes the chosen preset into the pad parameters, then refreshes so that the labels and edit
// boxes follow.
void HarmonyPanel::bankPresetChosen()
{
    const int id = bankBox.getSelectedId();
    // No ID is selected while the box shows the custom bank text, and there is then nothing to
    // apply.
    if (id < 1)
        return;
    {
        // The inner braces end the history step as soon as the parameters are written, so the
        // whole preset is gathered under one name and the refresh stays outside it.
        const EditHistory::ScopedStep step (processor.getEditHistory(), "Chord bank");
        applyProgression (processor.getParameters(), id - 1);
    }
    refresh();
}

void HarmonyPanel::editPadChosen()
{
    const int id = editPadBox.getSelectedId();
    if (id >= 1)
        selectPad (id - 1);
}

// Shared by the degree and formula boxes; the caller says which parameter the box stands for. The
// value goes to the pad in editedPad: degree 5 has ID 5 and is stored as 4.
void HarmonyPanel::padValueChosen (PadParameter which, const juce::ComboBox& box)
{
    const int id = box.getSelectedId();
    if (id < 1)
        return;
    setPadParameter (processor.getParameters(), which, editedPad, id - 1);
    refresh();
}

bool HarmonyPanel::openBankFile (const juce::File& file)
{
    // An empty file is what a cancelled dialog returns; nothing is loaded and the status keeps its
    // text.
    if (file == juce::File())
        return false;
    bool ok = false;
    {
        // Groups whatever the load changes into one named history step, closed before the display
        // is updated.
        const EditHistory::ScopedStep step (processor.getEditHistory(), "Load chord bank");
        ok = loadBank (processor.getHarmonyParams(), file);
    }
    status.setText (ok ? file.getFileName() : bankFailedText, juce::dontSendNotification);
    refresh();
    return ok;
}

bool HarmonyPanel::saveBankFile (const juce::File& file)
{
    if (file == juce::File())
        return false;
    // The extension is set here whatever was typed, so "Evening" is written as "Evening.tsybank",
    // and the status shows that final name.
    const juce::File target = file.withFileExtension (bankExtension);
    const bool ok = saveBank (processor.getHarmonyParams(), target);
    status.setText (ok ? target.getFileName() : bankFailedText, juce::dontSendNotification);
    refresh();
    return ok;
}

// Runs when the user closes the dialog, by which time the panel may be gone; the safe pointer is
// then null and the answer is dropped. A cancelled dialog passes an empty file, which the two
// methods below turn away.
void HarmonyPanel::bankDialogReturned (juce::Component::SafePointer<HarmonyPanel> panel, bool saving,
                                       const juce::File& file)
{
    if (panel == nullptr)
        return;
    if (saving)
        panel->saveBankFile (file);
    else
        panel->openBankFile (file);
}

// Finds the first unused name: "Tessary bank.tsybank", then "Tessary bank (2).tsybank", then (3)
// and so on. It creates no file, so the name stays free until a save uses it.
juce::File HarmonyPanel::proposedBankFile()
{
    const juce::File folder = UserFolders::chordBankFolder();
    juce::File file = folder.getChildFile (juce::String ("Tessary bank") + bankExtension);
    for (int number = 2; file.exists(); ++number)
        file = folder.getChildFile ("Tessary bank (" + juce::String (number) + ")" + bankExtension);
    return file;
}

// Builds the clip from the pads as they are now, at the sequencer's export tempo, and stores it in
// the clips folder so that a drag has a real file to offer.
juce::File HarmonyPanel::writeChordsClip()
{
    const auto clip = tessary::padProgressionClip (processor.getHarmonyParams(), processor.getSequence().exportTempo());
    return tessary::writeNamedClip (tessary::midiClipsFolder(), clip, tessary::chordsClipName);
}

// Builds its own clip instead of reusing the one written for dragging, so the export reflects the
// pads at the moment the dialog is confirmed.
bool HarmonyPanel::exportChordsFile (const juce::File& file)
{
    if (file == juce::File())
        return false;
    const juce::File target = file.withFileExtension (".mid");
    const auto clip = tessary::padProgressionClip (processor.getHarmonyParams(), processor.getSequence().exportTempo());
    const bool ok = tessary::writeClipFile (target, clip);
    status.setText (ok ? target.getFileName() : chordsFailedText, juce::dontSendNotification);
    return ok;
}

void HarmonyPanel::startChordsDrag()
{
    const auto clip = writeChordsClip();
    // The clip has to be on disk first, because an external drag hands over a path, not data. The
    // drag is not attempted when the clip has no file. Passing false tells the receiver to copy
    // the file and not move it.
    const bool started = clip != juce::File()
                      && juce::DragAndDropContainer::performExternalDragDropOfFiles ({ clip.getFullPathName() }, false,
                                                                                     &dragChordsButton);
    if (! started)
        status.setText (chordsDragFailedText, juce::dontSendNotification);
}

void HarmonyPanel::launchExportChordsDialog()
{
    const juce::File folder = tessary::midiClipsFolder();
    folder.createDirectory();
    // The chooser is a member because launchAsync() returns at once; a local one would be
    // destroyed, and its dialog with it, before the user could answer.
    chooser = std::make_unique<juce::FileChooser> ("Export chords", folder.getChildFile ("Tessary chords.mid"), "*.mid", true);
    juce::Component::SafePointer<HarmonyPanel> safe (this);
    chooser->launchAsync (juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles
                              | juce::FileBrowserComponent::warnAboutOverwriting,
                          [safe] (const juce::FileChooser& fc) {
                              if (safe != nullptr && fc.getResult() != juce::File())
                                  safe->exportChordsFile (fc.getResult());
                          });
}

void HarmonyPanel::launchOpenDialog()
{
    const juce::File folder = UserFolders::chordBankFolder();
    // Created beforehand so that the dialog can open in this folder even on first use.
    folder.createDirectory();
    // Opening accepts two extensions, while saveBankFile() writes only the first.
    chooser = std::make_unique<juce::FileChooser> ("Open chord bank", folder, "*.tsybank;*.kv52bank", true);
    juce::Component::SafePointer<HarmonyPanel> safe (this);
    chooser->launchAsync (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
                          [safe] (const juce::FileChooser& fc) { bankDialogReturned (safe, false, fc.getResult()); });
}

void HarmonyPanel::launchSaveDialog()
{
    UserFolders::chordBankFolder().createDirectory();
    // Starts from an unused name, so accepting the proposal does not overwrite an earlier bank.
    chooser = std::make_unique<juce::FileChooser> ("Save chord bank", proposedBankFile(), "*.tsybank", true);
    juce::Component::SafePointer<HarmonyPanel> safe (this);
    chooser->launchAsync (juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles
                              | juce::FileBrowserComponent::warnAboutOverwriting,
                          [safe] (const juce::FileChooser& fc) { bankDialogReturned (safe, true, fc.getResult()); });
}
