/*
 * Turns a click into an asynchronous menu, and the menu's choice into a call on the shared
 * TuningState, directly or through a file dialog. The button keeps no copy of the tuning:
 * refresh() reads name and lit state back from TuningState, so changes made elsewhere show up too.
 */
#include "editor/TuningButton.h"

#include "files/UserFolders.h"
#include "plugin/TuningState.h"

TuningButton::TuningButton (TuningState& t, std::function<void (const juce::String&)> status)
    : juce::TextButton ("Tuning"), tuning (t), showStatus (std::move (status))
{
    setName ("Tuning");
    // The lit state mirrors the tuning, so a click must not flip it.
    setClickingTogglesState (false);
    onClick = [this] {
        juce::Component::SafePointer<TuningButton> safe (this);
        makeMenu().showMenuAsync (juce::PopupMenu::Options().withTargetComponent (this), [safe] (int result) {
            if (safe != nullptr)
                safe->chooseFromMenu (result);
        });
    };
    refresh();
}

TuningButton::~TuningButton() { fileChooser.reset(); }

juce::PopupMenu TuningButton::makeMenu() const
{
    juce::PopupMenu menu;
    menu.addItem (-1, tuning.getName(), false, false);
    menu.addItem (standardId, "Standard tuning", true, tuning.isStandard());
    menu.addItem (loadScaleId, juce::String::fromUTF8 ("Load scale\xe2\x80\xa6"));
    menu.addItem (loadMappingId, juce::String::fromUTF8 ("Load keyboard mapping\xe2\x80\xa6"));
    return menu;
}

void TuningButton::chooseFromMenu (int menuId)
{
    // A dismissed menu gives 0, which matches no branch and changes nothing.
    if (menuId == standardId)
        tuning.setStandard();
    else if (menuId == loadScaleId || menuId == loadMappingId)
        chooseFile (menuId == loadMappingId);
    refresh();
}

void TuningButton::chooseFile (bool mapping)
{
    const auto folder = UserFolders::tuningsFolder();
    folder.createDirectory();
    // Held as a member because the chooser must outlive this call while its dialog is open.
    fileChooser = std::make_unique<juce::FileChooser> (mapping ? "Load keyboard mapping" : "Load scale", folder,
                                                       mapping ? "*.kbm" : "*.scl");
    juce::Component::SafePointer<TuningButton> safe (this);
    fileChooser->launchAsync (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
                              [safe, mapping] (const juce::FileChooser& chooser) {
                                  const auto file = chooser.getResult();
                                  // The button may be gone by the time the dialog closes, and a
                                  // cancelled dialog gives an empty File.
                                  if (safe == nullptr || file == juce::File())
                                      return;
                                  safe->loadFile (file, mapping);
                              });
}

void TuningButton::loadFile (const juce::File& file, bool mapping)
{
    const bool ok = mapping ? tuning.loadMappingFile (file) : tuning.loadScaleFile (file);
    // showStatus must hold a callable, as an empty std::function throws here.
    showStatus (ok ? file.getFileName() : juce::String ("Could not load tuning."));
    refresh();
}

void TuningButton::refresh()
{
    const int change = tuning.getChangeCount();
    if (change == shownChange)
        return;
    shownChange = change;
    // A notification would count as a click and open the menu through onClick.
    setToggleState (! tuning.isStandard(), juce::dontSendNotification);
    setTooltip (tuning.getName());
}
