/*
 * Builds the plugin's editor window and keeps it in step with the processor. The constructor
 * creates the controls, ties them to parameters through JUCE attachments and opens on the Steps
 * page. Children are placed and painted in fixed design units, and resized() works out the one
 * transform, canvas, that maps these to window pixels for both. setPage() decides which knobs and
 * panels show, and layoutChildren() then places them for the current page and module pair. Sound
 * changes go to the processor or to compare, after which refreshSoundDisplay() brings names and
 * buttons up to date; a 12 Hz timer picks up what changes elsewhere, such as automation, tempo and
 * meters.
 */
#include "editor/TessaryEditor.h"

#include "content/ModulePresets.h"
#include "editor/CardGraphs.h"
#include "editor/EditorFont.h"
#include "editor/EditorLayout.h"
#include "editor/KeyboardRange.h"
#include "editor/ControlMenu.h"
#include "editor/KnobText.h"
#include "editor/Palette.h"
#include "editor/ReadingOrder.h"
#include "harmony/HarmonyParameters.h"
#include "library/FactorySound.h"
#include "library/SoundCompare.h"
#include "library/SoundFiles.h"
#include "plugin/EchoSync.h"
#include "plugin/ParameterGesture.h"
#include "plugin/SoundParameterTable.h"
#include "plugin/TessaryProcessor.h"
#include "files/UserFolders.h"

#include <cmath>
#include <cstring>

namespace
{
namespace L = EditorLayout;

// The same two angles as in Skin, a sweep of 1.56 pi or about 281 degrees. They are handed to the
// sliders here and reach the drawing code as its start and end angle, so change both places
// together.
constexpr float rotaryStart = 3.8327432f, rotaryEnd = 8.733627f;
constexpr const char* tabNames[6] = { "Layers", "Motion", "Space", "Chords", "Strike", "Steps" };
// Indexed by page, then card. The empty pairs are not drawn: page 2 takes its titles from the
// module table, and paintCards() returns early for pages 3 and 5.
const char* const cardTitles[6][2] = { { "Source mix", "Spectral colour" }, { "Envelope & orbit", "Modulation depths" },
                                       { "", "" }, { "", "" }, { "Amplitude & pitch", "Exciter & filter" }, { "", "" } };
const juce::Colour translucentSlate { 0x664A6289 };

// The sound parameters a page shows, in slot order (two groups of four); returns how many.
int pageKnobs (int page, int pair, int* out)
{
    int first = -1;
    switch (page)
    {
        case 0: first = 0; break;
        case 1: first = 8; break;
        // Each module pair covers eight consecutive parameters: 16 to 23, 25 to 32 and 33 to 40.
        // Index 24 is skipped because it belongs to no page, which is why the second pair does not
        // start at 24.
        case 2: first = pair == 0 ? 16 : (pair == 1 ? 25 : 33); break;
        case 4: first = 41; break;
        // Pages 3 and 5 show panels instead of knobs. The out array is left unwritten here, so
        // callers must loop up to the returned count and not to 8.
        default: return 0;
    }
    for (int i = 0; i < 8; ++i)
        out[i] = first + i;
    return 8;
}

// Knobs whose movement changes a card graph.
bool drivesCardGraph (int index) { return (index >= 0 && index <= 15) || (index >= 41 && index <= 48); }

// Slot of a knob within its page (0-7), or -1 for the two knobs outside the pages.
int slotOf (int index)
{
    // The inverse of pageKnobs(), and both must change together. Index 13 gives slot 5 on page 1,
    // index 29 gives slot 4 of the second module pair, and index 24 falls through every range to
    // -1.
    if (index < 16)
        return index % 8;
    if (index < 24)
        return index - 16;
    if (index >= 25 && index <= 32)
        return index - 25;
    if (index >= 33 && index <= 40)
        return index - 33;
    if (index >= 41 && index <= 48)
        return index - 41;
    return -1;
}

// x and y are the top left of a 345 by 20 box, not a baseline; the text is centred vertically
// inside it.
void drawCaption (juce::Graphics& g, const juce::String& text, float x, float y, juce::Colour colour)
{
    g.setColour (colour);
    g.setFont (EditorFont::caption (12.0f));
    g.drawText (text, juce::Rectangle<float> (x, y, 345.0f, 20.0f), juce::Justification::centredLeft, false);
}

// Screen readers name every control: its own title, else its name, its text or its tooltip.
void giveTitles (juce::Component& parent)
{
    for (auto* c : parent.getChildren())
    {
        const bool control = dynamic_cast<juce::Button*> (c) != nullptr || dynamic_cast<juce::Slider*> (c) != nullptr
                             || dynamic_cast<juce::ComboBox*> (c) != nullptr || c->getWantsKeyboardFocus();
        // A title that is already set wins, so running this over controls that were titled by
        // hand, such as the knobs, changes nothing for them.
        if (control && c->getTitle().isEmpty())
        {
            auto title = c->getName();
            if (auto* button = dynamic_cast<juce::Button*> (c); button != nullptr && title.isEmpty())
                title = button->getButtonText();
            if (auto* tip = dynamic_cast<juce::SettableTooltipClient*> (c); tip != nullptr && title.isEmpty())
                title = tip->getTooltip();
            if (title.isEmpty()) // the toolkit's own parts, such as the keyboard's scroll buttons
                title = parent.getTitle().isNotEmpty() ? parent.getTitle() : parent.getName();
            c->setTitle (title);
        }
        // The child gets its title before its own children are visited, so an unnamed part inside
        // it can fall back on that title.
        giveTitles (*c);
    }
}

void giveTooltip (juce::Button& b, const juce::String& tooltip = {})
{
    if (tooltip.isNotEmpty())
        b.setTooltip (tooltip);
}
} // namespace

TessaryEditor::TessaryEditor (TessaryProcessor& p)
    : juce::AudioProcessorEditor (p),
      processor (p),
      compare (p.getSoundCompare()),
      flight (p),
      library (UserFolders::favouritesFolder()),
      about (Palette::teal, "Rhythm and Melody Synthesizer"),
      keyboard (p),
      harmony (p),
      sequence (p)
{
    setLookAndFeel (&skin);
    auto& parameterTree = processor.getParameters();
    // These pointers refer to the live parameter values inside the processor, which outlives its
    // editor. Keeping them saves the timer a lookup by name on every tick.
    echoSyncValue = parameterTree.getRawParameterValue ("echoSync");
    tonicValue = parameterTree.getRawParameterValue ("tonic");
    scaleValue = parameterTree.getRawParameterValue ("scale");
    keyboardKeysValue = parameterTree.getRawParameterValue ("keyboardKeys");
    keyboardOctaveValue = parameterTree.getRawParameterValue ("keyboardOctave");
    tonicNames = harmonyChoices (HarmonyChoice::tonic);
    scaleNames = harmonyChoices (HarmonyChoice::scale);

    addAndMakeVisible (flight);
    addChildComponent (library);
    // The library reports back through these callbacks and does not load sounds itself, so a
    // choice there takes the same route as one in the sound box, including the undo step.
    library.onLoad = [this] (int id) { openSoundById (id); };
    library.onClose = [this] { closeLibrary(); };
    library.onFavouriteChanged = [this] { updateFavouriteButton(); };

    browseButton.setComponentID ("search");
    browseButton.setName ("Browse");
    browseButton.onClick = [this] { libraryOpen ? closeLibrary() : openLibrary(); };
    addAndMakeVisible (browseButton);

    favouriteButton.setComponentID ("star");
    favouriteButton.setName ("Favourite");
    giveTooltip (favouriteButton, "Add or remove this sound from Favourites.");
    favouriteButton.onClick = [this] {
        library.toggleCurrentFavourite();
        updateFavouriteButton();
    };
    addAndMakeVisible (favouriteButton);

    slotAButton.setName ("A");
    giveTooltip (slotAButton, "Compare sound A. The pattern, chords and output stay live.");
    slotAButton.onClick = [this] { selectSlot (0); };
    addAndMakeVisible (slotAButton);
    slotBButton.setName ("B");
    giveTooltip (slotBButton, "Compare sound B. Your first switch copies the current sound.");
    slotBButton.onClick = [this] { selectSlot (1); };
    addAndMakeVisible (slotBButton);
    copyButton.setName ("Copy sound");
    giveTooltip (copyButton, "Replace the other comparison slot with the current sound.");
    copyButton.onClick = [this] { showStatus (compare.copyToOtherSlot(), 22); };
    addAndMakeVisible (copyButton);

    for (int i = 0; i < SoundParam::count; ++i)
        buildKnob (i);

    {
        auto* param = processor.getParameters().getParameter ("echoSync");
        clockDivision.setName ("Clock division");
        clockDivision.setComponentID ("echoSync");
        clockDivision.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
        clockDivision.setTextBoxStyle (juce::Slider::TextBoxBelow, false, L::textBoxWidth, L::textBoxHeight);
        clockDivision.setRotaryParameters (rotaryStart, rotaryEnd, true);
        clockDivision.setColour (juce::Slider::rotarySliderFillColourId, Palette::amber);
        clockDivision.setColour (juce::Slider::textBoxTextColourId, Palette::amber);
        clockDivision.setColour (juce::Slider::textBoxBackgroundColourId, juce::Colours::transparentBlack);
        clockDivision.setColour (juce::Slider::textBoxOutlineColourId, juce::Colours::transparentBlack);
        clockDivision.setTooltip ("Echo timing. D = dotted, T = triplet. Free uses Echo time in milliseconds.");
        // The attachment's constructor installs its own text conversion, range and double-click
        // value on the slider. The editor's versions below must therefore be set after it, or they
        // would be overwritten.
        clockDivisionAttachment = std::make_unique<juce::SliderParameterAttachment> (*param, clockDivision);
        clockDivision.textFromValueFunction = [] (double v) { return KnobText::forClockDivision (v); };
        // Text that cannot be parsed returns the present value, so a typing mistake leaves the
        // parameter alone.
        clockDivision.valueFromTextFunction = [this] (const juce::String& text) {
            double v = 0.0;
            return KnobText::parseClockDivision (text, v) ? v : clockDivision.getValue();
        };
        clockDivision.setDoubleClickReturnValue (true, param->convertFrom0to1 (param->getDefaultValue()));
        clockDivision.setTitle ("Clock division");
        // The timer would refresh the timing text within a tick anyway; doing it here makes the
        // text follow the drag without that delay.
        clockDivision.onValueChange = [this] {
            if (page == 2)
                refreshEchoTiming();
        };
        // The value text was first produced by the attachment's own conversion, so it has to be
        // made again now that textFromValueFunction is in place.
        clockDivision.updateText();
        clockDivision.onContextMenu = [this] {
            ControlMenu::show (processor, "echoSync", clockDivision, [this] (const juce::String& text) { showStatus (text, 40); });
        };
        addChildComponent (clockDivision);

        clockDivisionLabel.setName ("Clock division label");
        clockDivisionLabel.setText ("Clock division", juce::dontSendNotification);
        clockDivisionLabel.setFont (EditorFont::make (16.0f));
        clockDivisionLabel.setJustificationType (juce::Justification::centred);
        addChildComponent (clockDivisionLabel);
    }

    orbitLabel.setName ("Orbit");
    orbitLabel.setText ("Orbit", juce::dontSendNotification);
    orbitLabel.setFont (EditorFont::make (13.5f));
    addAndMakeVisible (orbitLabel);

    soundBox.setName ("Sound library");
    soundBox.setTooltip ("Browse factory families and saved user sounds.");
    // Id 0 means that nothing is selected. refreshSoundDisplay() sets the selection without
    // notification, so showing the current sound does not come back here and load it again.
    soundBox.onChange = [this] {
        if (const int id = soundBox.getSelectedId(); id != 0)
            openSoundById (id);
    };
    addAndMakeVisible (soundBox);

    previousButton.setName ("Previous sound");
    giveTooltip (previousButton, "Previous factory sound");
    previousButton.onClick = [this] { previousFactorySound(); };
    addAndMakeVisible (previousButton);
    nextButton.setName ("Next sound");
    giveTooltip (nextButton, "Next factory sound");
    nextButton.onClick = [this] { nextFactorySound(); };
    addAndMakeVisible (nextButton);
    openButton.setName ("Open");
    openButton.onClick = [this] { chooseSoundFile (false); };
    addAndMakeVisible (openButton);
    saveAsButton.setName ("Save as");
    saveAsButton.onClick = [this] { chooseSoundFile (true); };
    addAndMakeVisible (saveAsButton);

    inspireButton.setName ("Inspire");
    giveTooltip (inspireButton, "Discover another factory sound. Undo recalls the previous patch.");
    inspireButton.onClick = [this] {
        // The step object lives until the lambda returns, so everything compare changes falls
        // inside one named entry of the edit history.
        const EditHistory::ScopedStep step (processor.getEditHistory(), "Inspire");
        compare.inspire();
        refreshSoundDisplay();
    };
    addAndMakeVisible (inspireButton);
    evolveButton.setName ("Evolve");
    giveTooltip (evolveButton, "Create a related variation in colour, motion and space.");
    evolveButton.onClick = [this] {
        const EditHistory::ScopedStep step (processor.getEditHistory(), "Evolve");
        compare.evolve();
        refreshSoundDisplay();
    };
    addAndMakeVisible (evolveButton);
    undoButton.setName ("Undo");
    giveTooltip (undoButton, "Restore the sound before the last Inspire or Evolve.");
    // This button goes through compare, whereas the undo keys in keyPressed() go through the edit
    // history. The restore opens a history step of its own, so it is recorded like any other sound
    // change.
    undoButton.onClick = [this] {
        const EditHistory::ScopedStep step (processor.getEditHistory(), "Restore sound");
        compare.undo();
        refreshSoundDisplay();
    };
    addAndMakeVisible (undoButton);

    for (int i = 0; i < 6; ++i)
    {
        tabs[i].setButtonText (tabNames[i]);
        tabs[i].setName (tabNames[i]);
        tabs[i].setComponentID ("tab" + juce::String (i));
        tabs[i].onClick = [this, i] { setPage (i); };
        addAndMakeVisible (tabs[i]);
    }

    addChildComponent (about);
    addAndMakeVisible (about.getOpenButton());

    keyboard.setName ("Performance keyboard");
    keyboard.setOrientation (juce::MidiKeyboardComponent::horizontalKeyboard);
    keyboard.setScrollButtonsVisible (false);
    keyboard.setOctaveForMiddleC (4);
    // With true as the second argument, the place where a key is clicked sets the velocity, and
    // 0.76 scales it: a click near the front edge gives close to 0.76, one near the back much
    // less.
    keyboard.setVelocity (0.76f, true);
    keyboard.setColour (juce::MidiKeyboardComponent::whiteNoteColourId, juce::Colour (0xFFB5C3C0));
    keyboard.setColour (juce::MidiKeyboardComponent::blackNoteColourId, juce::Colour (0xFF152027));
    keyboard.setColour (juce::MidiKeyboardComponent::keyDownOverlayColourId, Palette::amber.withAlpha (0.82f));
    keyboard.setColour (juce::MidiKeyboardComponent::mouseOverKeyOverlayColourId, Palette::teal.withAlpha (0.48f));
    addAndMakeVisible (keyboard);
    addChildComponent (harmony);
    addChildComponent (sequence);

    spaceBox.setName ("Space modules");
    // Combo box ids start at 1 because JUCE keeps 0 for no selection. The callback below subtracts
    // the 1 again to get the pair index.
    for (int pair = 0; pair < ModulePresets::numPairs; ++pair)
        spaceBox.addItem (ModulePresets::pairNames[pair], pair + 1);
    spaceBox.setSelectedId (1, juce::dontSendNotification);
    spaceBox.onChange = [this] { selectModulePair (spaceBox.getSelectedId() - 1); };
    addChildComponent (spaceBox);

    auto& params = processor.getParameters();
    keyboardSizeBox.setName ("Keyboard size");
    keyboardSizeBox.addItemList (harmonyChoices (HarmonyChoice::keyboardKeys), 1);
    // The items must be in the box before the attachment is made, because it turns the parameter
    // value into an item index from the number of items present.
    keyboardSizeAttachment = std::make_unique<juce::ComboBoxParameterAttachment> (*params.getParameter ("keyboardKeys"), keyboardSizeBox);
    keyboardSizeBox.onChange = [this] { updateKeyboardRange (false); };
    addAndMakeVisible (keyboardSizeBox);
    keyboardOctaveBox.setName ("Keyboard octave");
    keyboardOctaveBox.addItemList (harmonyChoices (HarmonyChoice::keyboardOctave), 1);
    keyboardOctaveAttachment = std::make_unique<juce::ComboBoxParameterAttachment> (*params.getParameter ("keyboardOctave"), keyboardOctaveBox);
    keyboardOctaveBox.onChange = [this] { updateKeyboardRange (false); };
    addAndMakeVisible (keyboardOctaveBox);

    tuningButton = std::make_unique<TuningButton> (processor.getTuning(), [this] (const juce::String& text) { showStatus (text, 42); });
    addAndMakeVisible (*tuningButton);
    mpeButton = std::make_unique<MpeButton> (processor);
    addAndMakeVisible (*mpeButton);

    for (int i = 0; i < 2; ++i)
    {
        presetBoxes[i].setTextWhenNothingSelected ("Custom");
        // modulePair is read when the choice is made, not when the lambda is created, so the two
        // boxes serve every pair. With pair 1 showing, the second box applies to module 1 * 2 + 1
        // = 3. Id 0, shown as "Custom", applies nothing.
        presetBoxes[i].onChange = [this, i] {
            const int id = presetBoxes[i].getSelectedId();
            if (id >= 1 && id <= ModulePresets::presetsPerModule)
                applyModulePreset (modulePair * 2 + i, id - 1);
        };
        addChildComponent (presetBoxes[i]);
    }

    echoTimingLabel.setName ("Echo timing");
    echoTimingLabel.setFont (EditorFont::make (15.0f));
    echoTimingLabel.setColour (juce::Label::textColourId, Palette::paleText);
    echoTimingLabel.setJustificationType (juce::Justification::centredLeft);
    addChildComponent (echoTimingLabel);

    {
        // The name is turned into an outline once and kept as a path, so painting it needs no text
        // layout. It is created at size 64 and then scaled to fit, which makes that size matter
        // only for the shape of the glyphs.
        juce::GlyphArrangement glyphs;
        glyphs.addLineOfText (EditorFont::make (64.0f, true), "Tessary", 0.0f, 0.0f);
        glyphs.createPath (wordmarkPath);
        // The margin of 2 leaves room for the stroke in paintSoundArea(), whose width of 3.35
        // reaches 1.675 beyond the outline on each side.
        const auto area = L::wordmark.toFloat().reduced (2.0f);
        wordmarkPath.applyTransform (wordmarkPath.getTransformToScaleToFit (area, true, juce::Justification::centredLeft));
    }

    // The clamped values are used directly as indexes into the name lists when the footer is
    // painted, here and after each update by the timer.
    lastTonic = juce::jlimit (0, tonicNames.size() - 1, (int) read (tonicValue));
    lastScale = juce::jlimit (0, scaleNames.size() - 1, (int) read (scaleValue));
    shownVoices = processor.getActiveVoiceCount();

    fillPresetBoxes();
    // The menu comes before the display, because refreshSoundDisplay() looks for the current sound
    // in the userSounds list that rebuildSoundMenu() fills.
    rebuildSoundMenu();
    refreshSoundDisplay();
    updateSlotButtons();
    // Forced, since there is no earlier size and octave to compare with yet.
    updateKeyboardRange (true);

    // The limits resize the window at once, so the stored size comes after them.
    const int width = juce::jlimit (L::minWidth, L::maxWidth, processor.getEditorWidth());
    setResizable (true, true);
    setResizeLimits (L::minWidth, L::minHeight, L::maxWidth, L::maxHeight);
    if (auto* limits = getConstrainer())
        limits->setFixedAspectRatio (L::aspect);
    // From here on resized() may pass the width to the processor. Setting the flag after the
    // limits keeps the resizes they cause from replacing the user's stored width.
    storesWidth = true;
    setSize (width, juce::roundToInt (width * (double) L::canvasHeight / L::canvasWidth));

    setPage (5);
    // The controls were made before they joined the window; their value boxes take the skin's
    // font and colours only when made again.
    sendLookAndFeelChange();
    // Runs after the look-and-feel change, because that recreates the value boxes inside the
    // sliders, and after the last child has been added. Controls created later would need a title
    // of their own.
    giveTitles (*this);
    // One tick is about 83 ms. The tick counts given to showStatus() follow from this rate: 22
    // ticks last about 1.8 seconds and 42 about 3.5 seconds.
    startTimerHz (12);
    setWantsKeyboardFocus (true); // undo and redo keys reach the window from any control
    setFocusContainerType (FocusContainerType::keyboardFocusContainer);
    // The true argument also delivers clicks on nested children, which mouseDown() needs to hide
    // the focus ring wherever the user clicks.
    addMouseListener (this, true);
    juce::Desktop::getInstance().addFocusChangeListener (this);
}

TessaryEditor::~TessaryEditor()
{
    // The desktop holds a plain pointer to this listener, so it has to be removed before the
    // editor goes away.
    juce::Desktop::getInstance().removeFocusChangeListener (this);
    stopTimer();
    // Dropping the chooser ends a dialog that may still be open. Its callback also checks a
    // SafePointer, so a late call finds no editor and returns.
    fileChooser.reset();
    // JUCE expects a look and feel to be released by its components before it is destroyed, and
    // skin is a member of this editor.
    setLookAndFeel (nullptr);
}

bool TessaryEditor::keyPressed (const juce::KeyPress& key)
{
    // Ctrl on Linux and Windows, Cmd on macOS.
    const auto mods = key.getModifiers();
    // Alt is excluded because AltGr arrives as Ctrl plus Alt on Windows, where it types characters
    // on many keyboard layouts.
    if (! mods.isCommandDown() || mods.isAltDown())
        return false;
    // Key codes for letters can arrive in upper case, so they are lowered before the comparison.
    // Ctrl+Z gives undo, Ctrl+Shift+Z and Ctrl+Y give redo, and Ctrl+Shift+Y matches neither and
    // is passed on.
    const auto code = juce::CharacterFunctions::toLowerCase ((juce::juce_wchar) key.getKeyCode());
    const bool undo = code == 'z' && ! mods.isShiftDown();
    const bool redo = (code == 'z' && mods.isShiftDown()) || (code == 'y' && ! mods.isShiftDown());
    if (! undo && ! redo)
        return false;
    auto& history = processor.getEditHistory();
    if (undo ? history.undo() : history.redo())
        refreshSoundDisplay();
    // The key counts as handled even when the history had nothing to undo or redo, so it does not
    // travel on to the host.
    return true;
}

std::unique_ptr<juce::ComponentTraverser> TessaryEditor::createKeyboardFocusTraverser()
{
    // The traverser is owned by its caller and may outlive the editor, hence the SafePointer. The
    // callback sets the flag without which focusRingArea() stays empty, so the ring belongs to
    // keyboard navigation and not to clicks.
    juce::Component::SafePointer<TessaryEditor> safe (this);
    return std::make_unique<ReadingOrder> (*this, [safe] {
        if (safe != nullptr)
            safe->focusRingShown = true;
    });
}

void TessaryEditor::mouseDown (const juce::MouseEvent&)
{
    // The exchange clears the flag and tells whether the ring was on, so a further click, or the
    // same click delivered twice, does nothing. Passing nullptr empties the ring area and repaints
    // the place where it was.
    if (std::exchange (focusRingShown, false))
        globalFocusChanged (nullptr);
}

juce::Rectangle<int> TessaryEditor::focusRingArea() const
{
    // The conditions are checked afresh on every call, because a page change can hide the target
    // or leave it without a window while it still has its place in ringTarget.
    if (! focusRingShown || ringTarget == nullptr || ! ringTarget->isShowing() || ! isParentOf (ringTarget))
        return {};
    // getLocalArea() takes the canvas scaling of the children into account, so the result is in
    // window pixels. The margin of 3 is added after that and stays the same at every window size.
    return getLocalArea (ringTarget, ringTarget->getLocalBounds()).expanded (3);
}

void TessaryEditor::globalFocusChanged (juce::Component* focused)
{
    // The desktop reports focus changes for the whole process, including other windows and other
    // instances of the plugin. A component outside this editor therefore counts as no target.
    ringTarget = focused != nullptr && isParentOf (focused) ? focused : nullptr;
    const auto area = focusRingArea();
    if (area != ringArea)
    {
        // Both the old and the new place are repainted, or the old ring would stay on screen.
        // ringArea remembers what was last marked, since the target may have moved or vanished by
        // the next call.
        repaint (ringArea.expanded (2));
        repaint (area.expanded (2));
        ringArea = area;
    }
}

void TessaryEditor::paintOverChildren (juce::Graphics& g)
{
    const auto area = focusRingArea();
    if (area.isEmpty())
        return;
    g.setColour (Palette::amber);
    g.drawRoundedRectangle (area.toFloat().reduced (1.0f), 5.0f, 2.0f);
}

void TessaryEditor::buildKnob (int i)
{
    // The index i is shared by the parameter table, knobs, knobLabels and knobAttachments, as well
    // as by the ranges in pageKnobs() and slotOf(). Reordering the table means changing those
    // ranges too.
    const auto& row = soundParameterTable[i];
    auto& knob = knobs[i];
    auto& label = knobLabels[i];
    auto* param = processor.getParameters().getParameter (row.id);

    knob.setName (row.name);
    knob.setComponentID (row.id);
    knob.setTooltip (juce::String::fromUTF8 (row.description));
    const bool linear = i == SoundParam::master || i == SoundParam::orbitDepth;
    if (linear)
    {
        knob.setSliderStyle (juce::Slider::LinearHorizontal);
        knob.setTextBoxStyle (juce::Slider::TextBoxRight, false,
                              i == SoundParam::master ? L::outputTextWidth : L::orbitTextWidth, L::textBoxHeight);
    }
    else
    {
        knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
        knob.setTextBoxStyle (juce::Slider::TextBoxBelow, false, L::textBoxWidth, L::textBoxHeight);
    }
    knob.setRotaryParameters (rotaryStart, rotaryEnd, true);
    // Slots 0 to 3 lie on the first card and are amber, slots 4 to 7 on the second and teal,
    // matching the markers in paintCards(). Index 18 has slot 2 and is amber; index 37 has slot 4
    // and is teal. Slot -1 also gives teal.
    const int slot = slotOf (i);
    const auto fill = slot >= 0 && slot < 4 ? Palette::amber : Palette::teal;
    knob.setColour (juce::Slider::rotarySliderFillColourId, fill);
    knob.setColour (juce::Slider::textBoxTextColourId, i == SoundParam::master ? Palette::text : fill);
    knob.setColour (juce::Slider::textBoxBackgroundColourId, juce::Colours::transparentBlack);
    knob.setColour (juce::Slider::textBoxOutlineColourId, juce::Colours::transparentBlack);

    // As with the clock division, the attachment comes first and the editor's text functions and
    // double-click value after it. onValueChange is set later still, so the attachment's first
    // update does not call soundKnobMoved().
    knobAttachments[i] = std::make_unique<juce::SliderParameterAttachment> (*param, knob);
    knob.textFromValueFunction = [i] (double v) { return KnobText::forSoundParameter (i, v); };
    // Text it cannot read leaves the value where it is.
    knob.valueFromTextFunction = [this, i] (const juce::String& text) {
        double v = 0.0;
        return KnobText::parseSoundParameter (i, text, v) ? v : knobs[i].getValue();
    };
    knob.setDoubleClickReturnValue (true, param->convertFrom0to1 (param->getDefaultValue()));
    knob.setTitle (row.name);
    knob.updateText();
    knob.onValueChange = [this, i] { soundKnobMoved (i); };
    knob.onContextMenu = [this, i] {
        ControlMenu::show (processor, soundParameterTable[i].id, knobs[i], [this] (const juce::String& text) { showStatus (text, 40); });
    };
    // Added hidden; setPage() makes the knob visible when its page is chosen.
    addChildComponent (knob);

    label.setName (juce::String (row.name) + " label");
    label.setText (row.name, juce::dontSendNotification);
    label.setFont (EditorFont::make (16.0f));
    label.setJustificationType (juce::Justification::centred);
    addChildComponent (label);
}

void TessaryEditor::soundKnobMoved (int index)
{
    // Automation arrives here as well, because the attachment moves the knob. The graphs are
    // painted by the editor and not by the knobs, so they need this explicit repaint, which is
    // left out when no graph is on screen.
    if (drivesCardGraph (index) && CardGraphs::pageHasGraphs (page) && ! libraryOpen)
        repaintDesign (L::cardStrip);
}

SoundParams TessaryEditor::currentSoundParams() const
{
    return processor.getSoundParamSnapshot();
}

//==============================================================================
void TessaryEditor::setPage (int newPage)
{
    newPage = juce::jlimit (0, 5, newPage);
    // Checked while page still holds the old value. Chords held by the pads are let go on the way
    // out, since the pads are about to be hidden and could no longer be released by the user.
    if (page == 3 && newPage != 3)
        harmony.releasePads();
    page = newPage;

    sequence.setVisible (page == 5);
    harmony.setVisible (page == 3);
    const bool space = page == 2;
    spaceBox.setVisible (space);
    presetBoxes[0].setVisible (space);
    presetBoxes[1].setVisible (space);
    const bool echoPair = space && modulePair == 0;
    clockDivision.setVisible (echoPair);
    clockDivisionLabel.setVisible (echoPair);
    echoTimingLabel.setVisible (echoPair);
    // The timer refreshes these two for page 2 alone, so they may be out of date when the page is
    // opened.
    if (space)
    {
        refreshEchoTiming();
        refreshPresetMatches();
    }

    for (int i = 0; i < 6; ++i)
        tabs[i].setToggleState (i == page, juce::dontSendNotification);

    bool shown[SoundParam::count] {};
    int indexes[8];
    const int count = pageKnobs (page, modulePair, indexes);
    for (int k = 0; k < count; ++k)
        shown[indexes[k]] = true;
    // These two sliders are outside pageKnobs() and stay visible on every page.
    shown[SoundParam::master] = shown[SoundParam::orbitDepth] = true;
    for (int i = 0; i < SoundParam::count; ++i)
    {
        knobs[i].setVisible (shown[i]);
        // The output knob has no name label; "Orbit" names the orbit-depth slider.
        knobLabels[i].setVisible (shown[i] && i != SoundParam::master && i != SoundParam::orbitDepth);
    }

    // Knobs of different pages share the same slots, and the layout places just the knobs of the
    // current page, so it has to run again after page or modulePair changes.
    layoutChildren();
    repaintAll();
}

void TessaryEditor::selectModulePair (int pair)
{
    // The clamp also covers an empty selection: id 0 arrives as pair -1 and becomes pair 0.
    modulePair = juce::jlimit (0, ModulePresets::numPairs - 1, pair);
    spaceBox.setSelectedId (modulePair + 1, juce::dontSendNotification);
    fillPresetBoxes();
    // Entering the page again swaps the visible knobs, decides whether the clock division shows,
    // and repaints the card titles for the new pair.
    if (page == 2)
        setPage (2);
}

void TessaryEditor::fillPresetBoxes()
{
    for (int i = 0; i < 2; ++i)
    {
        const auto& module = ModulePresets::modules[modulePair * 2 + i];
        auto& box = presetBoxes[i];
        box.clear (juce::dontSendNotification);
        box.setName (juce::String (module.name) + " presets");
        // The title is set by hand because giveTitles() runs once and leaves existing titles
        // alone, while this one has to change with the module.
        box.setTitle (box.getName());
        box.setTooltip ("Choose a preset for " + juce::String (module.name));
        for (int p = 0; p < ModulePresets::presetsPerModule; ++p)
            box.addItem (module.presets[p].name, p + 1);
    }
    // Clearing a box also drops its selection, so the matching preset has to be found again.
    refreshPresetMatches();
}

void TessaryEditor::applyModulePreset (int module, int preset)
{
    const auto& m = ModulePresets::modules[module];
    auto& params = processor.getParameters();
    // A module's parameters are consecutive in the table, starting at firstParameter. The presets
    // hold plain values in the parameter's own units, not normalised ones from 0 to 1.
    for (int v = 0; v < m.count; ++v)
        if (auto* param = params.getParameter (soundParameterTable[m.firstParameter + v].id))
            setPlainValueWithGesture (*param, m.presets[preset].values[v]);
    // An echo preset carries its time in milliseconds, which applies when the clock division is
    // free. Setting echoSync to 0 makes that time count and enables the echo time knob again.
    if (module == ModulePresets::echoModule)
        if (auto* sync = params.getParameter ("echoSync"))
            setPlainValueWithGesture (*sync, 0.0f);
    refreshEchoTiming();
    refreshPresetMatches();
}

void TessaryEditor::refreshPresetMatches()
{
    const auto values = currentSoundParams();
    const int sync = (int) read (echoSyncValue);
    for (int i = 0; i < 2; ++i)
    {
        const int match = ModulePresets::findMatchingPreset (modulePair * 2 + i, values.values, sync);
        // A match of -1 becomes id 0, which shows "Custom". Because this runs on every tick while
        // the page is open, turning one knob of a preset changes the box to "Custom" by itself.
        // The comparison avoids setting a selection that is already there.
        if (presetBoxes[i].getSelectedId() != match + 1)
            presetBoxes[i].setSelectedId (match + 1, juce::dontSendNotification);
    }
}

void TessaryEditor::refreshEchoTiming()
{
    const int sync = (int) read (echoSyncValue);
    // With a clock division chosen the tempo sets the time, so the knob in milliseconds is
    // disabled; in free mode the text stays empty instead.
    knobs[SoundParam::echoTime].setEnabled (sync == 0);
    juce::String text;
    if (sync != 0)
    {
        const int division = juce::jlimit (0, EchoSync::numChoices - 1, sync);
        const double tempo = processor.getTempo();
        // One beat lasts 60000 / tempo ms. A division of one beat at 120 BPM shows 500.0 ms on the
        // left and three quarters of it, 375.0 ms, on the right. The left time is limited to 1 to
        // 12000 ms before the right one is taken from it.
        const double left = juce::jlimit (1.0, 12000.0, EchoSync::beats[division] * 60000.0 / tempo);
        text = juce::String (tempo, 1) + " BPM    L " + juce::String (left, 1) + " ms    R " + juce::String (left * 0.75, 1) + " ms";
    }
    echoTimingLabel.setText (text, juce::dontSendNotification);
}

//==============================================================================
void TessaryEditor::layoutChildren()
{
    // Bounds are in design units and do not depend on the window size; the transform set in
    // resized() does the scaling.
    flight.setBounds (L::flight);
    library.setBounds (L::library);
    browseButton.setBounds (L::browse);
    previousButton.setBounds (L::previous);
    soundBox.setBounds (L::soundBox);
    nextButton.setBounds (L::next);
    favouriteButton.setBounds (L::favourite);
    slotAButton.setBounds (L::slotA);
    slotBButton.setBounds (L::slotB);
    copyButton.setBounds (L::copy);
    openButton.setBounds (L::open);
    saveAsButton.setBounds (L::saveAs);
    about.getOpenButton().setBounds (L::aboutButton);
    about.setBounds (L::aboutOverlay);
    orbitLabel.setBounds (L::orbitLabel);
    knobs[SoundParam::orbitDepth].setBounds (L::orbitDepth);
    inspireButton.setBounds (L::inspire);
    evolveButton.setBounds (L::evolve);
    undoButton.setBounds (L::undo);
    for (int i = 0; i < 6; ++i)
        tabs[i].setBounds (L::tab (i));
    harmony.setBounds (L::panels);
    sequence.setBounds (L::panels);
    spaceBox.setBounds (L::spaceBox);
    echoTimingLabel.setBounds (L::echoTiming);
    presetBoxes[0].setBounds (L::presetBox (0));
    presetBoxes[1].setBounds (L::presetBox (1));
    keyboardSizeBox.setBounds (L::keyboardSize);
    keyboardOctaveBox.setBounds (L::keyboardOctave);
    tuningButton->setBounds (L::tuningButton);
    mpeButton->setBounds (L::mpeButton);
    keyboard.setBounds (L::keyboard);
    knobs[SoundParam::master].setBounds (L::output);

    // Uses the same list as setPage(), so what is visible is also what gets placed. Knobs of other
    // pages keep their old bounds, which does not matter while they are hidden.
    int indexes[8];
    const int count = pageKnobs (page, modulePair, indexes);
    const bool space = page == 2;
    const int labelY = L::knobLabelY (space), knobY = L::knobY (space);
    const int height = space ? L::spaceKnobHeight : L::knobHeight;
    for (int slot = 0; slot < count; ++slot)
    {
        // In the first module pair the clock division sits beside the four knobs of the first
        // card, so these use narrower columns to make room for a fifth.
        const bool narrow = space && modulePair == 0 && slot < 4;
        const int x = narrow ? L::echoKnobX (slot) : L::knobX (slot);
        const int w = narrow ? L::echoKnobWidth : L::knobWidth;
        knobLabels[indexes[slot]].setBounds (x, labelY, w, L::knobLabelHeight);
        knobs[indexes[slot]].setBounds (x, knobY, w, height);
    }
    clockDivisionLabel.setBounds (L::clockDivisionX, labelY, L::echoKnobWidth, L::knobLabelHeight);
    clockDivision.setBounds (L::clockDivisionX, knobY, L::echoKnobWidth, height);
}

void TessaryEditor::resized()
{
    const int w = getWidth(), h = getHeight();
    // The smaller ratio keeps the whole design inside the window, and what remains is split
    // evenly. A window 1.5 times the design width and 1.6 times its height is scaled by 1.5, with
    // a strip of 0.05 design heights above and below.
    const float s = juce::jmin ((float) w / (float) L::canvasWidth, (float) h / (float) L::canvasHeight);
    canvas = juce::AffineTransform::scale (s).translated (((float) w - L::canvasWidth * s) * 0.5f,
                                                        ((float) h - L::canvasHeight * s) * 0.5f);

    // The tooltip window and the resize corner work in real window pixels and must stay unscaled.
    // Setting the transform on direct children is enough, because nested ones inherit it. A child
    // added later has no transform until the next resize.
    for (auto* child : getChildren())
        if (child != &tooltipWindow && dynamic_cast<juce::ResizableCornerComponent*> (child) == nullptr)
            child->setTransform (canvas);

    layoutChildren();
    renderHeaderImage();

    // storesWidth holds this back while the constructor is still setting the limits. The height is
    // not kept, since it follows from the width.
    if (storesWidth && w >= L::minWidth)
        processor.setEditorWidth (juce::jmin (w, L::maxWidth));
}

void TessaryEditor::renderHeaderImage()
{
    const int w = juce::jmax (getWidth(), 1);
    // The strip is 184 design units tall, scaled by the width. At least one pixel is kept in both
    // directions, because an image needs a real size even before the window has one.
    const int h = juce::jmax (1, juce::roundToInt (w * 184.0 / L::canvasWidth));
    headerImage = juce::Image (juce::Image::ARGB, w, h, true);
    juce::Graphics g (headerImage);
    // The shade runs from nearly opaque at the left to fully transparent at 46.5% of the width.
    // The extra stop at 0.74 of that distance, about 34% of the width, keeps it dark for longer
    // before it fades.
    juce::ColourGradient gradient (juce::Colour (0xE5081016), 0.0f, 0.0f, juce::Colour (0x00080D1A), (float) w * 0.465f, 0.0f, false);
    gradient.addColour (0.74, juce::Colour (0xA5071119));
    g.setGradientFill (gradient);
    g.fillAll();
}

void TessaryEditor::repaintDesign (juce::Rectangle<int> area)
{
    ++repaintRequests;
    // Rounds outwards to whole pixels and adds one more, so the soft edges of scaled drawing are
    // repainted as well.
    repaint (area.toFloat().transformedBy (canvas).getSmallestIntegerContainer().expanded (1));
}

void TessaryEditor::repaintAll()
{
    ++repaintRequests;
    repaint();
}

//==============================================================================
void TessaryEditor::paint (juce::Graphics& g)
{
    g.fillAll (Palette::background);
    // The clip is brought back into design units, so that paintCards() can compare it with card
    // positions directly.
    const auto clip = g.getClipBounds().toFloat().transformedBy (canvas.inverted());

    {
        // The saved state ends the transform before the header image is drawn. That image was
        // rendered at window width, and scaling it again would misplace it.
        juce::Graphics::ScopedSaveState state (g);
        g.addTransform (canvas);
        paintHeader (g);
    }

    if (! libraryOpen)
        g.drawImageAt (headerImage, 0, juce::roundToInt (canvas.getTranslationY()));
    {
        // Over the header image, which lies behind the header.
        juce::Graphics::ScopedSaveState state (g);
        g.addTransform (canvas);
        paintLogo (g);
    }

    juce::Graphics::ScopedSaveState state (g);
    g.addTransform (canvas);
    if (! libraryOpen)
        paintSoundArea (g);

    g.setColour (Palette::panel);
    g.fillRect (L::tabBand);
    g.setColour (Palette::slateLine);
    g.fillRect (0.0f, 280.0f, 980.0f, 1.0f);

    // While the library is open, the sound area and the cards are left out and the tab band and
    // footer are still painted.
    if (! libraryOpen)
        paintCards (g, clip);
    paintFooter (g);
}

void TessaryEditor::paintHeader (juce::Graphics& g) const
{
    g.setColour (Palette::panel);
    g.fillRect (L::headerBand);
}

void TessaryEditor::paintLogo (juce::Graphics& g) const
{
    // The circle, the ring before it is turned and the dot share the centre (33.5, 26), so moving
    // the logo means shifting all of them by the same amount. The ring is tilted by 0.52 radians,
    // about 30 degrees, anticlockwise.
    g.setColour (Palette::amber);
    g.drawEllipse (22.0f, 15.0f, 23.0f, 22.0f, 1.4f);
    juce::Path ring;
    ring.addEllipse (14.0f, 22.0f, 39.0f, 8.0f);
    ring.applyTransform (juce::AffineTransform::rotation (-0.52f, 33.0f, 26.0f));
    g.strokePath (ring, juce::PathStrokeType (1.35f));
    g.fillEllipse (31.0f, 23.5f, 5.0f, 5.0f);
    drawCaption (g, "TALVEK AUDIO", L::makerCaption.x, L::makerCaption.y, Palette::text);
}

void TessaryEditor::paintSoundArea (juce::Graphics& g) const
{
    g.setColour (translucentSlate);
    g.fillRect (0.0f, 52.0f, 980.0f, 1.0f);
    g.fillRect (0.0f, 235.0f, 980.0f, 1.0f);

    // Orbit rings beside the wordmark and the texts, in the free space before the flight path.
    g.setColour (Palette::amber.withAlpha (0.22f));
    g.drawEllipse (420.0f, 78.0f, 236.0f, 150.0f, 1.0f);
    g.setColour (Palette::teal.withAlpha (0.16f));
    g.drawEllipse (452.0f, 100.0f, 172.0f, 106.0f, 0.8f);
    g.setColour (Palette::amber.withAlpha (0.7f));
    // The small discs are placed by hand on the rings: this one has its centre at (648.9, 127.3)
    // on the outer ring, the next at (457.2, 171.1) on the inner. Changing a ring means working
    // these out again.
    g.fillEllipse (646.4f, 124.8f, 5.0f, 5.0f);
    g.setColour (Palette::teal.withAlpha (0.7f));
    g.fillEllipse (455.2f, 169.1f, 4.0f, 4.0f);

    g.setColour (Palette::text);
    g.strokePath (wordmarkPath, juce::PathStrokeType (3.35f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

    drawCaption (g, captionText, 28.0f, 157.0f, Palette::amber);
    g.setColour (Palette::text);
    g.setFont (EditorFont::make (16.5f));
    // A status message takes the place of the description until clearStatus() removes it. The text
    // may wrap to two lines and is not squeezed horizontally.
    g.drawFittedText (statusText.isNotEmpty() ? statusText : descriptionText, L::soundText, juce::Justification::topLeft, 2, 1.0f);
}

void TessaryEditor::paintCards (juce::Graphics& g, juce::Rectangle<float> clip) const
{
    if (page == 3 || page == 5)
        return;
    const bool space = page == 2;
    // On the Space page the cards, titles and divider lines all start 25 units lower (318 instead
    // of 293, 325 instead of 300, 366 instead of 341), which leaves a row for the caption above
    // them. Change these pairs together.
    const float y = space ? 318.0f : 293.0f;
    const float h = space ? L::spaceCardHeight : L::cardHeight;
    for (int i = 0; i < 2; ++i)
    {
        const float x = L::cardX (i);
        const juce::Rectangle<float> card (x, y, L::cardWidth, h);
        // A card outside the area being repainted is skipped, so a meter update in the footer does
        // not redraw the cards.
        if (! card.intersects (clip))
            continue;
        juce::ColourGradient gradient (juce::Colour (0xFF192A37), 0.0f, y, juce::Colour (0xFF101B25), 0.0f, y + h, false);
        gradient.addColour (0.3, juce::Colour (0xFF14242E));
        g.setGradientFill (gradient);
        g.fillRoundedRectangle (card, 10.0f);
        g.setColour (juce::Colour (0xFF2D4652));
        g.drawRoundedRectangle (card, 10.0f, 1.0f);

        // Marker: a small diamond.
        const auto accent = i == 0 ? Palette::amber : Palette::teal;
        juce::Path marker;
        const float mx = x + 17.0f, my = y + 16.0f;
        marker.addQuadrilateral (mx + 5.0f, my, mx + 10.0f, my + 5.0f, mx + 5.0f, my + 10.0f, mx, my + 5.0f);
        g.setColour (accent);
        g.fillPath (marker);

        const juce::String title = space ? juce::String (ModulePresets::modules[modulePair * 2 + i].name) : juce::String (cardTitles[page][i]);
        g.setColour (Palette::text);
        g.setFont (EditorFont::make (21.0f, true));
        g.drawText (title, juce::Rectangle<float> (478.0f * (float) i + 47.0f, space ? 325.0f : 300.0f, 237.0f, 34.0f),
                    juce::Justification::centredLeft, true);
        g.setColour (Palette::slateLine);
        g.fillRect (x + 15.0f, space ? 366.0f : 341.0f, 440.0f, 1.0f);
    }
    if (space)
        drawCaption (g, "EFFECT MODULES", L::effectCaption.x, L::effectCaption.y, Palette::teal);

    if (CardGraphs::pageHasGraphs (page))
        CardGraphs::draw (g, page, currentSoundParams(), clip);
}

void TessaryEditor::paintFooter (juce::Graphics& g) const
{
    g.setColour (Palette::panel);
    g.fillRect (L::footerBand);
    g.setColour (Palette::slateLine);
    g.fillRect (0.0f, 543.0f, 980.0f, 1.0f);
    drawCaption (g, "KEYBOARD", L::keyboardCaption.x, L::keyboardCaption.y, Palette::text);

    const auto names = L::harmonyNames.toFloat();
    g.setFont (EditorFont::make (14.0f));
    g.setColour (Palette::amber);
    g.fillEllipse (names.getX() + 2.0f, 553.0f, 6.0f, 6.0f);
    g.setColour (Palette::teal);
    g.fillEllipse (names.getX() + 62.0f, 553.0f, 6.0f, 6.0f);
    g.setColour (Palette::paleText);
    g.drawText ("Tonic", juce::Rectangle<float> (names.getX() + 12.0f, 548.0f, 48.0f, 16.0f), juce::Justification::centredLeft, false);
    g.drawText ("Scale", juce::Rectangle<float> (names.getX() + 72.0f, 548.0f, 60.0f, 16.0f), juce::Justification::centredLeft, false);
    g.setColour (Palette::teal);
    g.setFont (EditorFont::make (15.0f, true));
    g.drawText (tonicNames[lastTonic] + "  " + scaleNames[lastScale], juce::Rectangle<float> (names.getX(), 564.0f, names.getWidth(), 17.0f),
                juce::Justification::centredLeft, true);

    g.setColour (Palette::slateLine);
    g.fillRect (750.0f, 546.0f, 1.0f, 110.0f);
    drawCaption (g, "OUTPUT", L::outputCaption.x, L::outputCaption.y, Palette::text);
    g.setColour (Palette::paleText);
    g.setFont (EditorFont::make (14.0f));
    // The 24 is fixed text and does not follow the processor.
    g.drawText (juce::String (shownVoices) + " / 24 voices", L::voiceCount,
                juce::Justification::centredLeft, false);

    for (int channel = 0; channel < 2; ++channel)
    {
        const float y = L::meterY[channel];
        g.setColour (Palette::paleText);
        g.setFont (EditorFont::make (11.0f, true));
        g.drawText (channel == 0 ? "L" : "R", juce::Rectangle<float> (766.0f, y - 3.0f, 12.0f, 11.0f), juce::Justification::centred, false);
        const float level = meterLevels[channel];
        // A level of zero has no logarithm, so it is set to the bottom of the scale, -60 dB,
        // directly.
        const float db = level > 0.0f ? juce::jmax (-60.0f, 20.0f * std::log10 (level)) : -60.0f;
        // Turns -60 to 0 dB into 0 to 36 segments, or one for every 1.67 dB. A level of 0.5 is
        // about -6.0 dB and lights 32; a level of 0.1 is -20 dB and lights 24.
        const int lit = (int) ((db + 60.0f) * 0.6f);
        for (int k = 0; k < L::meterSegments; ++k)
        {
            // The last two segments are the warning ones.
            g.setColour (k < lit ? (k >= L::meterSegments - 2 ? Palette::amber : Palette::teal) : juce::Colour (0xFF314759));
            g.fillRoundedRectangle (L::meterX + L::meterStep * (float) k, y, L::meterSegmentWidth, L::meterSegmentHeight, 0.75f);
        }
    }
}

//==============================================================================
void TessaryEditor::timerCallback()
{
    // 1. The current sound.
    if (processor.getSoundChangeCount() != lastSoundChangeCount)
        refreshSoundDisplay();

    // 2. Echo timing, preset matches and the flight pad.
    if (! libraryOpen)
    {
        if (page == 2)
        {
            // Tempo and parameters can change through the host without a callback to the editor,
            // so both are polled. This rests while the library is open, and setPage() catches up
            // when it closes.
            refreshEchoTiming();
            refreshPresetMatches();
        }
        flight.refresh();
    }

    // 3. Tonic and scale names.
    const int tonic = juce::jlimit (0, tonicNames.size() - 1, (int) read (tonicValue));
    const int scale = juce::jlimit (0, scaleNames.size() - 1, (int) read (scaleValue));
    // The names are repainted when an index really changes, which keeps the timer from redrawing
    // the footer twelve times a second.
    if (tonic != lastTonic || scale != lastScale)
    {
        lastTonic = tonic;
        lastScale = scale;
        repaintDesign (L::harmonyNames);
    }

    // 4. The keyboard.
    keyboard.refresh();
    tuningButton->refresh();
    mpeButton->refresh();
    updateKeyboardRange (false);

    // 5. The panel on show.
    if (! libraryOpen)
    {
        if (page == 3)
            harmony.refresh();
        else if (page == 5)
            sequence.refresh();
    }

    // 6. Meters and the voice count.
    bool metersMoved = false;
    for (int channel = 0; channel < 2; ++channel)
    {
        const float peak = processor.takePeakLevel (channel);
        // A higher peak shows at once, while a falling level keeps 76% per tick, about -2.4 dB, or
        // some 29 dB in a second.
        float level = juce::jmax (peak, meterLevels[channel] * 0.76f);
        // 0.0001 is -80 dB, below the bottom of the meter. Without this cut the decay would go on
        // shrinking towards zero without reaching it.
        if (level < 0.0001f)
            level = 0.0f;
        if (std::abs (level - meterLevels[channel]) > 0.0001f)
            metersMoved = true;
        meterLevels[channel] = level;
    }
    const int voices = processor.getActiveVoiceCount();
    if (voices != shownVoices || metersMoved)
    {
        shownVoices = voices;
        repaintDesign (L::meters);
    }

    // 7. The status line.
    if (statusTicks > 0 && --statusTicks == 0)
        clearStatus();
}

void TessaryEditor::updateKeyboardRange (bool force)
{
    const int size = (int) read (keyboardKeysValue);
    const int octave = (int) read (keyboardOctaveValue);
    // Both combo boxes and the timer call this, so an unchanged choice returns early and the
    // keyboard is not laid out again on every tick.
    if (! force && size == lastKeyboardSize && octave == lastKeyboardOctave)
        return;
    lastKeyboardSize = size;
    lastKeyboardOctave = octave;
    const auto range = KeyboardRange::forChoices (size, octave);
    keyboard.setAvailableRange (range.lowest, range.highest());
    keyboard.setKeyWidth (range.keyWidth());
    keyboardOctaveBox.setEnabled (range.octaveEnabled);
}

//==============================================================================
void TessaryEditor::rebuildSoundMenu()
{
    // Clearing also drops the selection, so callers follow this with refreshSoundDisplay() to show
    // the current sound again.
    soundBox.clear (juce::dontSendNotification);
    auto* root = soundBox.getRootMenu();
    const auto& sounds = getFactorySounds();
    const auto& families = getFactoryFamilies();
    for (int f = 0; f < families.count; ++f)
    {
        juce::PopupMenu family;
        // Runs through all the sounds for each family, so the submenus keep the family order and
        // the sounds inside them keep their table order. The id comes from the sound's place in
        // the full table, not in its submenu.
        for (int k = 0; k < numFactorySounds; ++k)
            if (std::strcmp (sounds[(size_t) k].family, families.names[f]) == 0)
                family.addItem (SoundFiles::factoryMenuId (k), sounds[(size_t) k].name);
        root->addSubMenu (families.names[f], family);
    }

    // User ids are positions in this list. The menu, the library and userSounds are renewed
    // together here, because an id taken from an older list could open a different file.
    userSounds = SoundFiles::userSoundList();
    library.setEntries (userSounds);
    if (! userSounds.isEmpty())
    {
        juce::PopupMenu user;
        for (int i = 0; i < userSounds.size(); ++i)
            user.addItem (SoundFiles::userMenuId (i), userSounds[i].getFileNameWithoutExtension());
        root->addSubMenu ("User sounds", user);
    }
}

void TessaryEditor::refreshSoundDisplay()
{
    const int index = processor.getCurrentFactoryIndex();
    const bool factory = index >= 0 && index < numFactorySounds;
    const auto name = processor.getCurrentSoundName();
    soundBox.setSelectedId (factory ? SoundFiles::factoryMenuId (index) : 0, juce::dontSendNotification);
    soundBox.setText (name, juce::dontSendNotification);

    const auto& sounds = getFactorySounds();
    const juce::String caption = factory ? juce::String (sounds[(size_t) index].family).toUpperCase() : juce::String ("USER SOUND");
    const juce::String description = factory ? juce::String (sounds[(size_t) index].description) : juce::String ("User sound");

    int selection = factory ? SoundFiles::factoryMenuId (index) : 0;
    // A user sound is recognised by its file name without the extension, and the first match is
    // taken. If none fits, the selection stays 0 and the library has no current entry.
    if (! factory)
        for (int i = 0; i < userSounds.size(); ++i)
            if (userSounds[i].getFileNameWithoutExtension() == name)
            {
                selection = SoundFiles::userMenuId (i);
                break;
            }
    library.setCurrentId (selection);
    // Must follow setCurrentId(), because the button asks the library about its current entry.
    updateFavouriteButton();

    // Remembering the count here tells the timer that this change is already shown. Changes that
    // come from outside the editor raise the count and bring the timer back to this method.
    lastSoundChangeCount = processor.getSoundChangeCount();
    undoButton.setEnabled (compare.canUndo());

    if (caption != captionText || description != descriptionText)
    {
        captionText = caption;
        descriptionText = description;
        repaintDesign (L::soundTextArea);
    }
}

void TessaryEditor::openSoundById (int id)
{
    const EditHistory::ScopedStep step (processor.getEditHistory(), "Load sound");
    clearStatus();
    // Factory ids start at 1, so id 1 is sound 0. This must agree with
    // SoundFiles::factoryMenuId(), which supplies the ids in the menu.
    if (id >= 1 && id <= numFactorySounds)
    {
        processor.applyFactorySound (id - 1);
        refreshSoundDisplay();
        return;
    }
    // User ids are turned back into a position in userSounds. An id that fits neither range loads
    // nothing, and the refresh at the end puts the box back to the sound that is really playing.
    const int user = id - SoundFiles::userMenuId (0);
    if (id > 1000 && user < userSounds.size())
    {
        if (! processor.loadSoundFile (userSounds[user]))
        {
            showStatus ("Could not open this sound.", 40);
            // The status line is not painted while the library is open, so the library is closed
            // to let the message be seen.
            if (libraryOpen)
                closeLibrary();
        }
    }
    refreshSoundDisplay();
}

void TessaryEditor::previousFactorySound()
{
    const EditHistory::ScopedStep step (processor.getEditHistory(), "Load sound");
    processor.applyFactorySound (SoundFiles::previousFactoryIndex (processor.getCurrentFactoryIndex()));
    refreshSoundDisplay();
}

void TessaryEditor::nextFactorySound()
{
    const EditHistory::ScopedStep step (processor.getEditHistory(), "Load sound");
    processor.applyFactorySound (SoundFiles::nextFactoryIndex (processor.getCurrentFactoryIndex()));
    refreshSoundDisplay();
}

void TessaryEditor::chooseSoundFile (bool save)
{
    const auto folder = TessaryProcessor::getUserSoundsFolder();
    // Created before the dialog opens, so that the dialog has an existing folder to start in.
    folder.createDirectory();

    const auto start = save ? folder.getChildFile (SoundFiles::soundFileName (processor.getCurrentSoundName())) : folder;
    // Kept in a member because launchAsync() returns at once and the chooser has to live until the
    // user has answered.
    fileChooser = std::make_unique<juce::FileChooser> (save ? "Save Tessary sound" : "Open Tessary sound", start, "*.tsy");
    const int dialogFlags = juce::FileBrowserComponent::canSelectFiles
                      | (save ? juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::warnAboutOverwriting
                              : juce::FileBrowserComponent::openMode);

    // The answer can arrive after the window has been closed, so the callback holds a SafePointer
    // instead of this.
    juce::Component::SafePointer<TessaryEditor> safe (this);
    fileChooser->launchAsync (dialogFlags, [safe, save] (const juce::FileChooser& chooser) {
        if (safe == nullptr)
            return;
        auto file = chooser.getResult();
        // Cancelling the dialog gives an empty File; nothing is changed and no message is shown.
        if (file == juce::File())
            return;
        auto& editor = *safe;
        bool ok;
        if (save)
        {
            file = file.withFileExtension (".tsy");
            ok = editor.processor.saveSoundFile (file);
        }
        else
        {
            // Loading replaces the sound and gets an undo step. Saving leaves the sound as it is,
            // so the branch above has none.
            const EditHistory::ScopedStep step (editor.processor.getEditHistory(), "Load sound");
            ok = editor.processor.loadSoundFile (file);
        }
        editor.showStatus (ok ? (save ? "Sound saved." : "Sound opened.") : "Could not read or write this sound.", 42);
        // A saved file may be new to the list, so the menu is rebuilt first and the display can
        // then find its entry.
        editor.rebuildSoundMenu();
        editor.refreshSoundDisplay();
    });
}

void TessaryEditor::selectSlot (int slot)
{
    // A click on the slot already in use changes no sound and adds no undo step; the buttons are
    // just set to match the active slot again.
    if (slot == compare.getActiveSlot())
    {
        updateSlotButtons();
        return;
    }
    {
        const EditHistory::ScopedStep step (processor.getEditHistory(), slot == 0 ? "Recall sound A" : "Recall sound B");
        compare.selectSlot (slot);
    }
    updateSlotButtons();
    clearStatus();
    refreshSoundDisplay();
}

void TessaryEditor::updateSlotButtons()
{
    const int active = compare.getActiveSlot();
    slotAButton.setToggleState (active == 0, juce::dontSendNotification);
    slotBButton.setToggleState (active == 1, juce::dontSendNotification);
    copyButton.setButtonText (compare.getCopyButtonText());
}

void TessaryEditor::updateFavouriteButton()
{
    favouriteButton.setEnabled (library.hasCurrentEntry());
    favouriteButton.setToggleState (library.isCurrentFavourite(), juce::dontSendNotification);
}

//==============================================================================
void TessaryEditor::showStatus (const juce::String& text, int ticks)
{
    statusText = text;
    // The timer counts the ticks down and clears the text when they reach zero. With 0 ticks the
    // countdown never starts, and the text stays until another message or clearStatus() replaces
    // it.
    statusTicks = juce::jmax (0, ticks);
    repaintDesign (L::soundText);
}

void TessaryEditor::clearStatus()
{
    statusTicks = 0;
    // With no message showing there is nothing to remove, so the repaint is saved.
    if (statusText.isEmpty())
        return;
    statusText.clear();
    repaintDesign (L::soundText);
}

void TessaryEditor::openLibrary()
{
    if (libraryOpen)
        return;
    // The library is about to take over from the page, so held chords are let go just as when
    // leaving the Chords tab.
    harmony.releasePads();
    pageBeforeLibrary = page;
    libraryOpen = true;
    browseButton.setToggleState (true, juce::dontSendNotification);
    library.setVisible (true);
    library.toFront (false);
    // Reads the list of user sounds again at each opening, so the entries match the folder at that
    // moment.
    rebuildSoundMenu();
    refreshSoundDisplay();
    library.focusSearch();
    repaintAll();
}

void TessaryEditor::closeLibrary()
{
    if (! libraryOpen)
        return;
    libraryOpen = false;
    library.setVisible (false);
    browseButton.setToggleState (false, juce::dontSendNotification);
    // Restores the page recorded by openLibrary(). This also refreshes the echo timing and preset
    // boxes, which the timer left alone in the meantime, and repaints the whole window.
    setPage (pageBeforeLibrary);
    // The search field that had the focus is now hidden, so the focus moves to the button that
    // opened the library. JUCE can give focus only to a component that is on screen, and the
    // editor itself may be hidden at this point.
    if (browseButton.isShowing())
        browseButton.grabKeyboardFocus();
}
