#pragma once

#include "editor/EditorParts.h"
#include "editor/Flight.h"
#include "editor/HarmonyPanel.h"
#include "editor/InstrumentAbout.h"
#include "editor/Knob.h"
#include "editor/LibraryPanel.h"
#include "editor/MpeButton.h"
#include "editor/PerformanceKeyboard.h"
#include "editor/SequencePanel.h"
#include "editor/TuningButton.h"
#include "editor/Skin.h"
#include "engine/SoundParams.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <memory>

class TessaryProcessor;
class SoundCompare;

// The plug-in window. Everything is placed and painted on a 980 x 660 design canvas that one
// uniform scale maps into the window, letterboxing the rest. Message thread only: it reads
// parameters, atomics the processor publishes and the current sound, and never waits for audio.
class TessaryEditor : public juce::AudioProcessorEditor,
                      public TessaryEditorParts,
                      private juce::Timer,
                      private juce::FocusChangeListener
{
public:
    explicit TessaryEditor (TessaryProcessor& processor);
    ~TessaryEditor() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    // Ctrl+Z undoes, Ctrl+Shift+Z and Ctrl+Y redo (Cmd on macOS).
    bool keyPressed (const juce::KeyPress& key) override;
    // Tab and Shift+Tab in reading order; the control they reach wears a ring in the accent until
    // the mouse is used.
    std::unique_ptr<juce::ComponentTraverser> createKeyboardFocusTraverser() override;
    void paintOverChildren (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;
    bool isFocusRingShown() const noexcept { return focusRingShown; }

    // Pages 0-5: "Layers", "Motion", "Space", "Chords", "Strike", "Steps".
    void setPage (int page);
    int getPage() const noexcept { return page; }
    void selectModulePair (int pair);
    int getModulePair() const noexcept { return modulePair; }

    // The sound box and what the header's sound buttons do.
    void rebuildSoundMenu();
    void refreshSoundDisplay();
    void openSoundById (int menuId);
    void previousFactorySound();
    void nextFactorySound();
    void chooseSoundFile (bool save);
    void selectSlot (int slot);

    // The line under the sound caption: shown for a number of timer ticks (12 a second).
    void showStatus (const juce::String& text, int ticks);
    const juce::String& getStatusText() const noexcept { return statusText; }
    int getStatusTicks() const noexcept { return statusTicks; }
    const juce::String& getDescriptionText() const noexcept { return descriptionText; }
    const juce::String& getCaptionText() const noexcept { return captionText; }

    // The library panel over the page area.
    void openLibrary();
    void closeLibrary();
    bool isLibraryOpen() const noexcept { return libraryOpen; }
    LibraryPanel& getLibraryPanel() noexcept { return library; }
    HarmonyPanel& getHarmonyPanel() noexcept { return harmony; }
    SequencePanel& getSequencePanel() noexcept { return sequence; }
    TuningButton& getTuningButton() noexcept { return *tuningButton; }
    MpeButton& getMpeButton() noexcept { return *mpeButton; }
    talvek::InstrumentAbout& getAbout() noexcept { return about; }

    // One timer tick, as the 12 Hz timer runs it.
    void tick() { timerCallback(); }

    // What the editor itself has asked to repaint since it was built (its children's own
    // repaints are not counted), and the meter levels the footer shows.
    int getRepaintRequestCount() const noexcept { return repaintRequests; }
    float getMeterLevel (int channel) const noexcept { return meterLevels[channel & 1]; }

    // The canvas transform of the current window size.
    juce::AffineTransform getCanvasTransform() const noexcept { return canvas; }

private:
    void timerCallback() override;
    void globalFocusChanged (juce::Component* focused) override;
    juce::Rectangle<int> focusRingArea() const;

    void buildKnob (int index);
    void layoutChildren();
    void renderHeaderImage();
    void repaintDesign (juce::Rectangle<int> designArea);
    void repaintAll();
    void clearStatus();
    void updateSlotButtons();
    void updateFavouriteButton();
    void updateKeyboardRange (bool force);
    void refreshEchoTiming();
    void refreshPresetMatches();
    void fillPresetBoxes();
    void applyModulePreset (int module, int preset);
    void soundKnobMoved (int index);
    static float read (const std::atomic<float>* value) noexcept { return value != nullptr ? value->load() : 0.0f; }
    SoundParams currentSoundParams() const;

    void paintHeader (juce::Graphics& g) const;
    void paintLogo (juce::Graphics& g) const;
    void paintSoundArea (juce::Graphics& g) const;
    void paintCards (juce::Graphics& g, juce::Rectangle<float> clip) const;
    void paintFooter (juce::Graphics& g) const;

    TessaryProcessor& processor;
    SoundCompare& compare;

    // Children, in the order they are built (and destroyed in reverse).
    Skin skin;
    Flight flight;
    LibraryPanel library;
    juce::TextButton browseButton { "Browse" }, favouriteButton { "Favourite" };
    juce::TextButton slotAButton { "A" }, slotBButton { "B" }, copyButton { "A > B" };
    Knob knobs[SoundParam::count];
    juce::Label knobLabels[SoundParam::count];
    Knob clockDivision;
    juce::Label clockDivisionLabel;
    juce::Label orbitLabel;
    juce::ComboBox soundBox;
    juce::TextButton previousButton { "<" }, nextButton { ">" }, openButton { "Open" }, saveAsButton { "Save as" };
    juce::TextButton inspireButton { "Inspire" }, evolveButton { "Evolve" }, undoButton { "Undo" };
    juce::TextButton tabs[6];
    talvek::InstrumentAbout about;
    PerformanceKeyboard keyboard;
    HarmonyPanel harmony;
    SequencePanel sequence;
    juce::ComboBox spaceBox;
    juce::ComboBox keyboardSizeBox, keyboardOctaveBox;
    juce::ComboBox presetBoxes[2];
    juce::Label echoTimingLabel;
    juce::TooltipWindow tooltipWindow { this, 600 };

    // Attachments go before the controls they hold.
    std::unique_ptr<juce::SliderParameterAttachment> knobAttachments[SoundParam::count];
    std::unique_ptr<juce::SliderParameterAttachment> clockDivisionAttachment;
    std::unique_ptr<juce::ComboBoxParameterAttachment> keyboardSizeAttachment, keyboardOctaveAttachment;

    std::unique_ptr<juce::FileChooser> fileChooser;
    std::unique_ptr<TuningButton> tuningButton; // made in the constructor, which knows the processor
    std::unique_ptr<MpeButton> mpeButton;
    juce::Array<juce::File> userSounds;
    juce::StringArray tonicNames, scaleNames;
    juce::Path wordmarkPath;
    juce::Image headerImage;
    juce::AffineTransform canvas;

    // Raw values the timer reads on every tick, looked up once.
    const std::atomic<float>* echoSyncValue = nullptr;
    const std::atomic<float>* tonicValue = nullptr;
    const std::atomic<float>* scaleValue = nullptr;
    const std::atomic<float>* keyboardKeysValue = nullptr;
    const std::atomic<float>* keyboardOctaveValue = nullptr;

    int page = 5;
    int pageBeforeLibrary = 5;
    int modulePair = 0;
    bool libraryOpen = false;
    int lastSoundChangeCount = -1;
    int lastTonic = -1, lastScale = -1;
    int shownVoices = 0;
    float meterLevels[2] {};
    juce::String statusText;
    int statusTicks = 0;
    juce::String captionText, descriptionText;
    int lastKeyboardSize = -1, lastKeyboardOctave = -1;
    int repaintRequests = 0;
    bool focusRingShown = false;
    juce::Component::SafePointer<juce::Component> ringTarget;
    juce::Rectangle<int> ringArea;
    bool storesWidth = false; // not while the limits pass through their own sizes at construction

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TessaryEditor)
};
