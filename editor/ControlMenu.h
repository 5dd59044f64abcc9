#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>

class TessaryProcessor;

// The menu a right-click or Ctrl-click on a control opens, for the parameter the control drives.
// Built and handled in one place, so that every control offers the same items.
namespace ControlMenu
{
enum Item
{
    learnItem = 1,
    forgetItem,
    saveDefaultItem,
    undoItem,
    redoItem,
    typeValueItem,
    resetItem,
    // The host's own items for the parameter are numbered from here; they act by themselves.
    hostItemBase = 1000
};

// Where an item's outcome is shown (the window's or a panel's status text); may be empty.
using Report = std::function<void (const juce::String&)>;

// Undo and redo, "Type a value…", "Reset to default", the controller items, then what the host
// offers for the parameter when `editor` runs in one that does.
juce::PopupMenu build (TessaryProcessor& processor, const juce::String& parameterId,
                       const juce::AudioProcessorEditor* editor = nullptr);

// What choosing an item does; 0 (the menu dismissed) does nothing. "Type a value…" opens the
// value entry of `control` when it is a slider that has one.
void perform (TessaryProcessor& processor, const juce::String& parameterId, int item, const Report& report,
              juce::Component* control = nullptr);

// Shows the menu beside the control, without blocking; the choice is performed while the
// control still exists.
void show (TessaryProcessor& processor, const juce::String& parameterId, juce::Component& control, Report report);

// Tests see the menu and choose from it in place of the pop-up: while set, show hands both here.
using Presenter = std::function<void (const juce::PopupMenu& menu, std::function<void (int)> choose)>;
void setPresenter (Presenter presenter);
} // namespace ControlMenu
