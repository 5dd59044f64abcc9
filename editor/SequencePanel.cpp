/*
 * Builds the step page of a pattern sequencer and keeps it in line with the sequence and its
 * parameters. User actions change parameters or call the sequence, then refresh() reads the values
 * back and pushes them into the cells, buttons and library box. The selected step ties the parts
 * together: step sliders, rest button, key capture and the step menus act on it, so it has to
 * change through selectStep(). Keys caught in edit mode wait in the sequence until
 * applyCapturedKeys() runs, which is why opening, saving, exporting and resting call it before
 * they touch the pattern.
 */
#include "editor/SequencePanel.h"

#include "editor/ControlMenu.h"
#include "editor/EditorFont.h"
#include "editor/Palette.h"
#include "plugin/TessaryProcessor.h"
#include "sequencer/FactoryPatterns.h"
#include "sequencer/PatternFile.h"
#include "sequencer/Sequence.h"
#include "sequencer/SequencerFolders.h"

namespace
{
using tessary::StepField;

// Every rectangle of the panel, in its own units (944 x 248).
namespace Layout
{
const juce::Rectangle<int> libraryBox { 12, 21, 169, 25 };
const juce::Rectangle<int> clockBox { 188, 21, 102, 25 };
const juce::Rectangle<int> divisionBox { 297, 21, 108, 25 };
inline juce::Rectangle<int> patternSlider (int i) { return { 414 + 130 * i, 21, 125, 25 }; }
// Two rows of 16 cells: step 17 has i = 16, so column 0 and row 1 put it at x 10, y 97.
inline juce::Rectangle<int> cell (int i) { return { 10 + 58 * (i % 16), 54 + 43 * (i / 16), 56, 41 }; }
// Slider 5, the last, spans x 662 to 786 and so ends just before the rest button at 795.
inline juce::Rectangle<int> stepSlider (int i) { return { 12 + 130 * i, 164, 124, 28 }; }
const juce::Rectangle<int> restButton { 795, 164, 132, 27 };
const juce::Rectangle<int> openButton { 12, 204, 61, 28 };
const juce::Rectangle<int> saveButton { 78, 204, 61, 28 };
const juce::Rectangle<int> midiButton { 144, 204, 71, 28 };
const juce::Rectangle<int> dragButton { 220, 204, 93, 28 };
const juce::Rectangle<int> clipKindButton { 318, 204, 74, 28 };
const juce::Rectangle<int> transportButton { 398, 204, 107, 28 };
const juce::Rectangle<int> editButton { 511, 204, 120, 28 };
const juce::Rectangle<int> statusLine { 640, 205, 289, 27 };

constexpr int sliderTextBoxWidth = 46;
constexpr int sliderTextBoxHeight = 22;

// A caption sits in an 18-high strip 19 units above its control.
constexpr int captionRise = 19;
constexpr int captionHeight = 18;
// A control at y 21 gets its caption at y 2 to 20, which leaves one free unit between the two.
inline juce::Rectangle<int> captionFor (juce::Rectangle<int> control)
{
    return { control.getX(), control.getY() - captionRise, control.getWidth(), captionHeight };
}

constexpr float backgroundCorner = 7.0f;
} // namespace Layout

const juce::Colour panelBackground { 0xFF14242E };
const juce::Colour captionColour { 0xFFBDCDE3 };
constexpr float captionFontHeight = 14.0f;
constexpr float statusFontHeight = 14.0f;

constexpr int editModeTimerHz = 40;
// Velocity given to a rested step when it is enabled again, since rest() does not remember the old
// one.
constexpr int restoredVelocity = 96;

// This array and the next are read with the same index, as are the four sliders in the
// constructor, resized() and paint(), so all of them must keep one order.
const char* const patternSliderNames[] = { "Tempo", "Steps", "Root (MIDI)", "Swing" };
const char* const patternSliderIds[] = { "seqTempo", "seqLength", "seqRoot", "seqSwing" };
// Entry f names the slider that attachStepSliders() ties to field f of StepField, so the order
// here must follow that enum.
const char* const stepSliderNames[tessary::numStepFields] = { "Pitch (semitones)", "Velocity", "Gate", "Repeats",
                                                              "Octave", "Chance" };

const juce::String fileFailure ("File could not be opened or saved");
const juce::String dragFailure ("Could not start MIDI drag");
const juce::String idleHint ("Drag vertically for velocity. Double-click for rest or note.");

void styleSlider (juce::Slider& slider, const juce::String& name)
{
    slider.setName (name);
    slider.setSliderStyle (juce::Slider::LinearHorizontal);
    slider.setTextBoxStyle (juce::Slider::TextBoxRight, false, Layout::sliderTextBoxWidth, Layout::sliderTextBoxHeight);
}

// Fills a box from a choice parameter, with ids counted from 1 because JUCE keeps id 0 for
// "nothing selected". A parameter of another type, or null, leaves the box empty.
void addChoices (juce::ComboBox& box, juce::RangedAudioParameter* parameter)
{
    if (auto* choice = dynamic_cast<juce::AudioParameterChoice*> (parameter))
        box.addItemList (choice->choices, 1);
}
} // namespace

// Wires the controls before the first layout and refresh. The step sliders get their style and
// menus here but no attachment yet; that comes with the selectStep() call at the end.
SequencePanel::SequencePanel (TessaryProcessor& p)
    : processor (p),
      parameters (p.getParameters()),
      sequence (p.getSequence()),
      lengthValue (parameters.getRawParameterValue ("seqLength")),
      rootValue (parameters.getRawParameterValue ("seqRoot"))
{
    const auto& patterns = tessary::factoryPatterns();
    // The item id is the pattern's index plus one, and loadLibraryChoice() and refresh() rely on
    // that offset.
    for (int i = 0; i < (int) patterns.size(); ++i)
        libraryBox.addItem (patterns[(size_t) i].name, i + 1);
    libraryBox.setTextWhenNothingSelected ("Custom");
    libraryBox.onChange = [this] { loadLibraryChoice(); };

    // The items must be in the boxes before the attachments are made, because an attachment
    // selects the parameter's current choice at once and needs an item to select.
    addChoices (clockBox, parameters.getParameter ("seqClock"));
    addChoices (divisionBox, parameters.getParameter ("seqDivision"));
    // The attachment works as a listener of the box and leaves onChange free, so the handler set
    // below does not displace it.
    clockAttachment = std::make_unique<ComboBoxAttachment> (parameters, "seqClock", clockBox);
    divisionAttachment = std::make_unique<ComboBoxAttachment> (parameters, "seqDivision", divisionBox);
    // The transport and the tempo slider follow the clock at once, not at the next timer tick.
    clockBox.onChange = [this] { refresh(); };

    juce::Slider* patternSliders[] = { &tempoSlider, &stepsSlider, &rootSlider, &swingSlider };
    for (int i = 0; i < 4; ++i)
        styleSlider (*patternSliders[i], patternSliderNames[i]);
    swingSlider.setTextValueSuffix ("%");
    tempoAttachment = std::make_unique<SliderAttachment> (parameters, patternSliderIds[0], tempoSlider);
    stepsAttachment = std::make_unique<SliderAttachment> (parameters, patternSliderIds[1], stepsSlider);
    rootAttachment = std::make_unique<SliderAttachment> (parameters, patternSliderIds[2], rootSlider);
    swingAttachment = std::make_unique<SliderAttachment> (parameters, patternSliderIds[3], swingSlider);

    for (int i = 0; i < tessary::numStepFields; ++i)
        styleSlider (stepSliders[i], stepSliderNames[i]);

    // Each slider's menu is for the parameter it drives now (the step sliders follow the selection).
    Knob* patternKnobs[] = { &tempoSlider, &stepsSlider, &rootSlider, &swingSlider };
    // The default is stored normalised from 0 to 1 while the slider works in the parameter's own
    // units, hence the conversion.
    for (int i = 0; i < 4; ++i)
        if (auto* p = parameters.getParameter (patternSliderIds[i])) // a double-click returns it to the default
            patternKnobs[i]->setDoubleClickReturnValue (true, p->convertFrom0to1 (p->getDefaultValue()));
    // The knob pointer is captured by value because the array it comes from is gone once the
    // constructor returns.
    for (int i = 0; i < 4; ++i)
        patternKnobs[i]->onContextMenu = [this, i, knob = patternKnobs[i]] {
            ControlMenu::show (processor, patternSliderIds[i], *knob, [this] (const juce::String& text) { showStatus (text); });
        };
    for (int f = 0; f < tessary::numStepFields; ++f)
        stepSliders[f].onContextMenu = [this, f] {
            ControlMenu::show (processor, tessary::stepParameterId (selectedStep, static_cast<StepField> (f)), stepSliders[f],
                               [this] (const juce::String& text) { showStatus (text); });
        };
    stepSliders[(int) StepField::gate].setTextValueSuffix ("%");
    stepSliders[(int) StepField::chance].setTextValueSuffix ("%");

    for (int i = 0; i < tessary::numSequencerSteps; ++i)
    {
        auto& cell = cells[i];
        // A cell whose parameter is not found gets no velocity pointer, and it then ignores drags.
        if (auto* velocity = parameters.getParameter (tessary::stepParameterId (i, StepField::velocity)))
            cell.setStep (i, *velocity);
        cell.onSelect = [this] (int step) { selectStep (step); };
        // rest() acts on the selected step, so the double-clicked cell has to be selected first.
        cell.onDoubleClick = [this] (int step) {
            selectStep (step);
            rest();
        };
        // The cell writes the parameter itself but draws from the values refresh() hands it, so it
        // needs this call to show its new velocity bar during the drag.
        cell.onVelocityChanged = [this] { refresh(); };
    }

    restButton.onClick = [this] { rest(); };
    transportButton.setButtonText ("Play pattern");
    transportButton.onClick = [this] { toggleTransport(); };
    midiButton.setTooltip ("Export the pattern trigger notes as a MIDI clip.");
    openButton.onClick = [this] { launchDialog (Dialog::open); };
    saveButton.onClick = [this] { launchDialog (Dialog::save); };
    midiButton.onClick = [this] { launchDialog (Dialog::exportMidi); };
    dragButton.onDragOut = [this] { startMidiDrag(); };
    clipKindButton.setButtonText ("Notes");
    clipKindButton.setTooltip ("MIDI clips hold the pattern's notes, or the notes as played: chords, voicing and strums.");
    clipKindButton.setClickingTogglesState (true);
    // The button flips its own state before onClick runs, so the state read here is already the
    // new one. The same holds for the edit button below.
    clipKindButton.onClick = [this] { setClipAsPlayed (clipKindButton.getToggleState()); };
    editButton.setButtonText ("Edit mode: Off");
    editButton.setTooltip ("Play a key to set the pitch of the selected step.");
    editButton.setClickingTogglesState (true);
    editButton.onClick = [this] { setEditMode (editButton.getToggleState()); };

    for (juce::Component* c : std::initializer_list<juce::Component*> { &libraryBox, &clockBox, &divisionBox,
                                                                        &tempoSlider, &stepsSlider, &rootSlider,
                                                                        &swingSlider })
        addAndMakeVisible (c);
    for (auto& cell : cells)
        addAndMakeVisible (cell);
    for (auto& slider : stepSliders)
        addAndMakeVisible (slider);
    for (juce::Component* c : std::initializer_list<juce::Component*> { &restButton, &openButton, &saveButton,
                                                                        &midiButton, &dragButton, &clipKindButton,
                                                                        &transportButton, &editButton })
        addAndMakeVisible (c);

    // This calls resized() at once, so the children must already exist.
    setSize (944, 248);
    // Step 0 is selected already, but the call is still needed: it attaches the step sliders and
    // does the first refresh.
    selectStep (0);
}

// Shuts off the sources of callbacks first, the timer and the file dialog, and then settles what
// is still open: captured keys, drags and slider attachments.
SequencePanel::~SequencePanel()
{
    stopTimer();
    dialog.reset();
    // Nobody applies keys once the panel is gone, so capture ends with it.
    sequence.setEditStep (-1);
    sequence.applyCapturedKeys();
    // A cell in mid-drag holds an open change gesture on its parameter, which has to be closed.
    // For idle cells the call does nothing.
    for (auto& cell : cells)
        cell.endDrag();
    for (auto& attachment : stepAttachments)
        attachment.reset();
}

// The raw parameter value is a float, cut to a whole number here so that it can be compared with
// the clock constants.
int SequencePanel::clock() const noexcept
{
    return tessary::truncatedValue (sequence.getClockRaw());
}

// Pulls the whole state on each call instead of tracking changes. That stays cheap enough for a
// timer because a cell repaints only when its values differ from those it shows.
void SequencePanel::refresh()
{
    // The answer is an index, negative when no pattern matches. Index 2 selects item 3.
    const int match = sequence.findMatchingFactoryPattern();
    // Item 0 is no item: the box shows "Custom".
    const int libraryId = match >= 0 ? match + 1 : 0;
    // The change is made silently, as a notification would run loadLibraryChoice() and load the
    // pattern again.
    if (libraryBox.getSelectedId() != libraryId)
        libraryBox.setSelectedId (libraryId, juce::dontSendNotification);

    const bool running = clock() != tessary::clockOff;
    transportButton.setButtonText (running ? "Stop pattern" : "Play pattern");
    transportButton.setToggleState (running, juce::dontSendNotification);
    // The tempo can be set by hand unless the host supplies the clock.
    tempoSlider.setEnabled (clock() != tessary::clockHost);

    const int length = tessary::truncatedValue (lengthValue->load());
    const int root = tessary::truncatedValue (rootValue->load());
    const int playing = sequence.getCurrentStep();
    for (int i = 0; i < tessary::numSequencerSteps; ++i)
    {
        const auto step = sequence.getStep (i);
        Cell::Shown shown;
        shown.velocity = step.velocity;
        shown.repeats = step.repeats;
        shown.chance = step.chance;
        // The note before any harmony: root 60, pitch 7 and octave -1 give 55. Root 120 with pitch
        // 12 and octave 1 would give 144, so the sum is held to 127, the top of the MIDI range.
        shown.note = juce::jlimit (0, 127, root + step.pitch + 12 * step.octave);
        shown.selected = i == selectedStep;
        shown.playing = i == playing;
        // Steps past the pattern's length stay visible and editable and are merely drawn as
        // inactive.
        shown.active = i < length;
        cells[i].show (shown);
    }

    // The label names what the next click does, using the same test on velocity as rest().
    restButton.setButtonText (sequence.getStep (selectedStep).velocity != 0 ? "Rest" : "Enable");
}

// An index out of range is clamped, so 40 selects the last step. Selecting the current step again
// is allowed and still re-attaches the sliders and refreshes.
void SequencePanel::selectStep (int stepIndex)
{
    stepIndex = juce::jlimit (0, tessary::numSequencerSteps - 1, stepIndex);
    const bool changed = stepIndex != selectedStep;
    selectedStep = stepIndex;
    // A negative step means that no keys are captured, which is the case whenever edit mode is
    // off.
    sequence.setEditStep (editMode ? selectedStep : -1);
    // Waiting keys go in before the sliders attach, so the sliders start from the values that
    // result.
    sequence.applyCapturedKeys();
    attachStepSliders();
    refresh();
    // refresh() updates the child controls but not the text the panel paints itself, so that needs
    // its own repaint.
    if (changed)
        repaintSelectionTexts();
}

// Points the step sliders at the selected step's parameters. The sliders themselves stay; just
// their attachments and double-click values are replaced.
void SequencePanel::attachStepSliders()
{
    for (int f = 0; f < tessary::numStepFields; ++f)
    {
        // The old attachment goes first, so the slider's move to the new value never reaches the
        // old step's parameter.
        stepAttachments[f].reset();
        const auto id = tessary::stepParameterId (selectedStep, static_cast<StepField> (f));
        // The new attachment takes the range and current value from the parameter and sets the
        // slider to them.
        stepAttachments[f] = std::make_unique<SliderAttachment> (parameters, id, stepSliders[f]);
        if (auto* p = parameters.getParameter (id)) // a double-click returns it to the default
            stepSliders[f].setDoubleClickReturnValue (true, p->convertFrom0to1 (p->getDefaultValue()));
    }
}

// Called by the button as well as by visibilityChanged(), so it sets the button's state itself,
// silently.
void SequencePanel::setEditMode (bool on)
{
    editMode = on;
    sequence.setEditStep (on ? selectedStep : -1);
    // On switching off, capture has ended by now, and this takes in the last keys before the timer
    // that would have fetched them stops.
    sequence.applyCapturedKeys();
    editButton.setToggleState (on, juce::dontSendNotification);
    editButton.setButtonText (on ? "Edit mode: On" : "Edit mode: Off");
    if (on)
        startTimerHz (editModeTimerHz);
    else
        stopTimer();
    // Cleared directly and not through showStatus(), which returns early when the text is already
    // empty. The line must be redrawn even then, because the prompt behind it changes with edit
    // mode.
    statusText.clear();
    repaint (Layout::statusLine);
    refresh();
}

// Runs in edit mode alone, about every 25 ms, so a played key shows up on its step almost at once.
void SequencePanel::timerCallback()
{
    sequence.applyCapturedKeys();
    refresh();
}

// Leaving the page ends whatever needs the user's attention on it. Edit mode stays off when the
// page is shown again.
void SequencePanel::visibilityChanged()
{
    if (isVisible())
        return;
    // The mouse up of a running drag may never reach a hidden cell, so its gesture is closed here.
    for (auto& cell : cells)
        cell.endDrag();
    if (editMode)
        setEditMode (false);
}

// A message takes precedence over the edit prompt, and the prompt over the idle hint. The message
// stays until another replaces it or it is cleared. Step index 4 reads as "Play a key for step 5".
juce::String SequencePanel::getStatusLine() const
{
    if (statusText.isNotEmpty())
        return statusText;
    if (editMode)
        return "Play a key for step " + juce::String (selectedStep + 1);
    return idleHint;
}

void SequencePanel::showStatus (const juce::String& text)
{
    if (text == statusText)
        return;
    statusText = text;
    repaint (Layout::statusLine);
}

// Two painted texts depend on the selection: the "Step n" caption above the rest button and the
// edit prompt in the status line.
void SequencePanel::repaintSelectionTexts()
{
    repaint (Layout::captionFor (Layout::restButton));
    repaint (Layout::statusLine);
}

// Toggles the selected step between rest and note. A step at velocity 40 goes to 0, and the next
// call brings it back at 96, not at 40.
void SequencePanel::rest()
{
    sequence.applyCapturedKeys();
    const int velocity = sequence.getStep (selectedStep).velocity;
    sequence.setParameter (tessary::stepParameterId (selectedStep, StepField::velocity),
                           velocity > 0 ? 0.0f : (float) restoredVelocity);
    refresh();
}

// Stops any running clock, but always starts the internal one. From the host clock, two clicks
// lead to off and then to internal, not back to the host.
void SequencePanel::toggleTransport()
{
    sequence.setParameter ("seqClock", clock() == tessary::clockOff ? (float) tessary::clockInternal
                                                                    : (float) tessary::clockOff);
    refresh();
}

void SequencePanel::loadLibraryChoice()
{
    const int id = libraryBox.getSelectedId();
    // Id 0 means that nothing is selected, so there is no pattern to load.
    if (id < 1)
        return;
    {
        // The inner braces close the history step right after the load, before the display is
        // updated.
        const EditHistory::ScopedStep step (processor.getEditHistory(), "Load pattern");
        sequence.loadFactoryPattern (id - 1);
    }
    // An empty text removes an older message, such as a file name that no longer fits the pattern.
    showStatus ({});
    refresh();
}

void SequencePanel::launchDialog (Dialog kind)
{
    const auto folder = tessary::patternsFolder();
    // The folder is created first so that the dialog has a place to open in.
    folder.createDirectory();

    const bool saving = kind != Dialog::open;
    const juce::String extension = kind == Dialog::exportMidi ? ".mid" : tessary::patternFileExtension;
    // Saving starts from a proposed file name, opening from the folder itself.
    const juce::File start = saving ? tessary::newPatternFileName (extension) : folder;
    const juce::String title = kind == Dialog::open ? "Open sequence"
                             : kind == Dialog::save ? "Save sequence"
                                                    : "Export MIDI pattern";
    const juce::String filter = kind == Dialog::exportMidi ? "*.mid" : tessary::patternFileWildcard;

    int browserFlags = juce::FileBrowserComponent::canSelectFiles;
    browserFlags |= saving ? (juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::warnAboutOverwriting)
                    : juce::FileBrowserComponent::openMode;

    // A new dialog replaces the one still open.
    dialog = std::make_unique<juce::FileChooser> (title, start, filter, true);
    // The dialog returns at once and answers later, so the chooser is kept in a member, and the
    // safe pointer turns null if the panel is deleted in the meantime.
    dialog->launchAsync (browserFlags, [safe = juce::Component::SafePointer<SequencePanel> (this), kind] (const juce::FileChooser& chooser) {
        if (safe == nullptr)
            return;
        const auto chosen = chooser.getResult();
        // An empty File means that the user cancelled.
        if (chosen == juce::File())
            return;
        safe->finishDialog (kind, chosen);
    });
}

void SequencePanel::finishDialog (Dialog kind, const juce::File& chosen)
{
    switch (kind)
    {
        case Dialog::open: openPatternFile (chosen); break;
        case Dialog::save: savePatternFile (chosen); break;
        case Dialog::exportMidi: exportMidiFile (chosen); break;
    }
}

void SequencePanel::openPatternFile (const juce::File& file)
{
    bool ok = false;
    {
        const EditHistory::ScopedStep step (processor.getEditHistory(), "Load pattern");
        // Waiting keys belong to the old pattern, so they are applied before the file is read.
        // Applied afterwards, they would change the pattern just loaded.
        sequence.applyCapturedKeys();
        ok = sequence.readPatternFile (file);
    }
    showStatus (ok ? file.getFileName() : fileFailure);
    refresh();
}

void SequencePanel::savePatternFile (const juce::File& file)
{
    // The chosen name may lack the extension or carry another one, and either way the pattern
    // extension is put in place.
    const auto target = file.withFileExtension (tessary::patternFileExtension);
    sequence.applyCapturedKeys();
    showStatus (sequence.writePatternFile (target) ? target.getFileName() : fileFailure);
    refresh();
}

void SequencePanel::exportMidiFile (const juce::File& file)
{
    const auto target = file.withFileExtension (".mid");
    sequence.applyCapturedKeys();
    // A null pointer asks for the pattern's own notes; with the harmony settings the notes are
    // written as played. writeDragClip() makes the same choice, and the two must agree.
    const HarmonyParams* played = isClipAsPlayed() ? &processor.getHarmonyParams() : nullptr;
    showStatus (sequence.writeMidiFile (target, played) ? target.getFileName() : fileFailure);
    refresh();
}

juce::File SequencePanel::writeDragClip()
{
    sequence.applyCapturedKeys();
    const HarmonyParams* played = isClipAsPlayed() ? &processor.getHarmonyParams() : nullptr;
    return sequence.writeMidiClip (tessary::midiClipsFolder(), played);
}

// The button's toggle state is the setting itself, read back by isClipAsPlayed(), so there is no
// separate flag to keep in step.
void SequencePanel::setClipAsPlayed (bool asPlayed)
{
    clipKindButton.setToggleState (asPlayed, juce::dontSendNotification);
    clipKindButton.setButtonText (asPlayed ? "As played" : "Notes");
}

void SequencePanel::startMidiDrag()
{
    const auto clip = writeDragClip();
    // The host receives a path, so the clip must be on disk before the drag starts. An empty File
    // skips the drag, and the false argument tells the target that it may not move the file.
    const bool started = clip != juce::File()
                      && juce::DragAndDropContainer::performExternalDragDropOfFiles ({ clip.getFullPathName() }, false,
                                                                                     &dragButton);
    if (! started)
        showStatus (dragFailure);
    // Writing the clip may have applied captured keys, so the cells are brought up to date whether
    // or not the drag started.
    refresh();
}

// Positions come from Layout alone and not from the current size, so a control added to the panel
// needs a rectangle there.
void SequencePanel::resized()
{
    libraryBox.setBounds (Layout::libraryBox);
    clockBox.setBounds (Layout::clockBox);
    divisionBox.setBounds (Layout::divisionBox);
    juce::Slider* patternSliders[] = { &tempoSlider, &stepsSlider, &rootSlider, &swingSlider };
    for (int i = 0; i < 4; ++i)
        patternSliders[i]->setBounds (Layout::patternSlider (i));
    for (int i = 0; i < tessary::numSequencerSteps; ++i)
        cells[i].setBounds (Layout::cell (i));
    for (int i = 0; i < tessary::numStepFields; ++i)
        stepSliders[i].setBounds (Layout::stepSlider (i));
    restButton.setBounds (Layout::restButton);
    openButton.setBounds (Layout::openButton);
    saveButton.setBounds (Layout::saveButton);
    midiButton.setBounds (Layout::midiButton);
    dragButton.setBounds (Layout::dragButton);
    clipKindButton.setBounds (Layout::clipKindButton);
    transportButton.setBounds (Layout::transportButton);
    editButton.setBounds (Layout::editButton);
}

void SequencePanel::paint (juce::Graphics& g)
{
    // A clip clear of the corner squares has every pixel wholly covered, so a plain fill draws the
    // same. It also keeps the path away from repaints of many rectangles: clipping a path to those,
    // JUCE's edge table can copy its full last line onto the spare line right after it.
    const auto bounds = getLocalBounds();
    const auto clip = g.getClipBounds();
    const int corner = (int) std::ceil (Layout::backgroundCorner);
    g.setColour (panelBackground);
    // With a corner of 7, the clip must lie within x 7 to 937 or within y 7 to 241. A repaint of
    // the status line fits and gets the plain fill, while one of the whole panel takes the path.
    if (bounds.reduced (corner, 0).contains (clip) || bounds.reduced (0, corner).contains (clip))
        g.fillAll();
    else
        g.fillRoundedRectangle (bounds.toFloat(), Layout::backgroundCorner);

    struct Caption
    {
        juce::String text;
        juce::Rectangle<int> control;
    };
    // Captions are tied to the same rectangles that resized() uses, so a moved control takes its
    // caption along.
    const Caption captions[] = {
        { "Pattern bank", Layout::libraryBox },
        { "Clock", Layout::clockBox },
        { "Division", Layout::divisionBox },
        { patternSliderNames[0], Layout::patternSlider (0) },
        { patternSliderNames[1], Layout::patternSlider (1) },
        { patternSliderNames[2], Layout::patternSlider (2) },
        { patternSliderNames[3], Layout::patternSlider (3) },
        { stepSliderNames[0], Layout::stepSlider (0) },
        { stepSliderNames[1], Layout::stepSlider (1) },
        { stepSliderNames[2], Layout::stepSlider (2) },
        { stepSliderNames[3], Layout::stepSlider (3) },
        { stepSliderNames[4], Layout::stepSlider (4) },
        { stepSliderNames[5], Layout::stepSlider (5) },
        { "Step " + juce::String (selectedStep + 1), Layout::restButton },
    };
    g.setColour (captionColour);
    g.setFont (EditorFont::make (captionFontHeight));
    for (const auto& c : captions)
        g.drawText (c.text, Layout::captionFor (c.control), juce::Justification::centredLeft, true);

    g.setColour (Palette::teal);
    g.setFont (EditorFont::make (statusFontHeight));
    g.drawText (getStatusLine(), Layout::statusLine, juce::Justification::centredLeft, true);
}
