/*
 * Builds the context menu for one parameter and carries out the chosen item. show() calls build(),
 * then hands the menu either to the installed presenter or to an asynchronous pop-up; both report
 * the choice through the same callback, which ends in perform(). Item numbers are the only link
 * between build() and perform(), so an item added to one needs its case in the other.
 */
#include "editor/ControlMenu.h"

#include "plugin/ParameterGesture.h"
#include "plugin/TessaryProcessor.h"

namespace ControlMenu
{
namespace
{
// One presenter for the whole process, shared by every plug-in instance in it. It starts empty,
// which means the real pop-up is used.
Presenter& presenter()
{
    static Presenter shared;
    return shared;
}

// The host's items, numbered after ours so that no choice is mistaken for one of them. A VST3
// host's items come with actions but without numbers, and a menu item without one cannot be chosen.
void addRenumbered (const juce::PopupMenu& source, juce::PopupMenu& target, int& next)
{
    // next is passed by reference so numbering runs on through submenus: A, a submenu with B and
    // C, then D become 1000, 1001, 1002 and 1003. Separators, headers and submenu parents take no
    // number, as none of them is a choice.
    for (juce::PopupMenu::MenuItemIterator it (source); it.next();)
    {
        // A copy, submenu included, so the source menu stays as it was.
        auto item = it.getItem();
        if (item.subMenu != nullptr)
        {
            juce::PopupMenu sub;
            addRenumbered (*item.subMenu, sub, next);
            item.subMenu = std::make_unique<juce::PopupMenu> (std::move (sub));
        }
        else if (! item.isSeparator && ! item.isSectionHeader)
            item.itemID = next++;
        target.addItem (std::move (item));
    }
}
} // namespace

juce::PopupMenu build (TessaryProcessor& processor, const juce::String& parameterId, const juce::AudioProcessorEditor* editor)
{
    juce::PopupMenu menu;
    auto& history = processor.getEditHistory();
    menu.addItem (undoItem, history.canUndo() ? "Undo " + history.getUndoName() : juce::String ("Undo"), history.canUndo());
    menu.addItem (redoItem, history.canRedo() ? "Redo " + history.getRedoName() : juce::String ("Redo"), history.canRedo());
    menu.addSeparator();
    // The ellipsis is three UTF-8 bytes, and juce::String's plain constructor expects ASCII, hence
    // fromUTF8.
    menu.addItem (typeValueItem, juce::String::fromUTF8 ("Type a value\xe2\x80\xa6"));
    menu.addItem (resetItem, "Reset to default");
    menu.addSeparator();

    auto& learn = processor.getMidiLearn();
    // Ticked while learning: choosing it again cancels.
    menu.addItem (learnItem, "Learn MIDI controller", true, learn.isLearning (parameterId));
    const int controller = learn.controllerFor (parameterId);
    if (controller != MidiLearn::none)
        menu.addItem (forgetItem, "Forget MIDI controller (CC " + juce::String (controller) + ")");
    menu.addItem (saveDefaultItem, "Save controller bindings as default");

    auto* parameter = processor.getParameters().getParameter (parameterId);
    auto* host = editor != nullptr ? editor->getHostContext() : nullptr;
    if (parameter != nullptr && host != nullptr)
        if (auto hostMenu = host->getContextMenuForParameter (parameter))
        {
            const auto items = hostMenu->getEquivalentPopupMenu();
            // Checked first so that an empty host menu does not leave a separator dangling at the
            // end.
            if (items.getNumItems() > 0)
            {
                menu.addSeparator();
                int next = hostItemBase;
                addRenumbered (items, menu, next);
            }
        }
    return menu;
}

// Host items arrive here too, with numbers from hostItemBase up, and fall through to default
// because their own actions do the work.
void perform (TessaryProcessor& processor, const juce::String& parameterId, int item, const Report& report,
              juce::Component* control)
{
    auto& learn = processor.getMidiLearn();
    // Calling an empty std::function throws, so a missing report is skipped here once instead of
    // in every case.
    auto tell = [&report] (const juce::String& text) {
        if (report)
            report (text);
    };
    switch (item)
    {
        case learnItem:
            // Asks for the learning state now rather than relying on the tick, which shows the
            // state when the menu was built.
            if (learn.isLearning (parameterId))
            {
                learn.cancelLearning();
                tell ("MIDI learn cancelled.");
            }
            else
            {
                learn.startLearning (parameterId);
                tell ("Move a controller to bind it.");
            }
            break;
        case forgetItem:
            learn.forget (parameterId);
            tell ("Controller forgotten.");
            break;
        case saveDefaultItem:
            tell (learn.saveAsDefault() ? "Controller bindings saved as default."
                                        : "The controller bindings could not be saved.");
            break;
        case undoItem:
            processor.getEditHistory().undo();
            break;
        case redoItem:
            processor.getEditHistory().redo();
            break;
        case typeValueItem:
            // The cast gives null for a null control as well as for one that is not a slider. The
            // slider must also have an editable box, since showTextBox() asserts that it does.
            if (auto* slider = dynamic_cast<juce::Slider*> (control);
                slider != nullptr && slider->isTextBoxEditable() && slider->getTextBoxPosition() != juce::Slider::NoTextBox)
                slider->showTextBox();
            break;
        case resetItem:
            // An unknown ID gives null and nothing is reset. getDefaultValue() is already
            // normalised (0 to 1), so it needs no conversion before being set.
            if (auto* parameter = processor.getParameters().getParameter (parameterId))
                setNormalisedValueWithGesture (*parameter, parameter->getDefaultValue());
            break;
        default:
            break;
    }
}

void show (TessaryProcessor& processor, const juce::String& parameterId, juce::Component& control, Report report)
{
    auto menu = build (processor, parameterId, control.findParentComponentOfClass<juce::AudioProcessorEditor>());
    juce::Component::SafePointer<juce::Component> target (&control);
    // The callback outlives this call, so the ID and the report are captured by value and the
    // control through a SafePointer, which turns null when the component is deleted.
    auto choose = [&processor, parameterId, target, report] (int item) {
        // The control's window owns the processor reference here; once it is gone, nothing happens.
        if (target != nullptr)
            perform (processor, parameterId, item, report, target.getComponent());
    };
    // The presenter replaces the pop-up entirely. It may call choose at once or later, as the
    // callback holds no reference to this function's locals.
    if (presenter())
    {
        presenter() (menu, choose);
        return;
    }
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&control), choose);
}

// Passing an empty function brings the pop-up back.
void setPresenter (Presenter newPresenter)
{
    presenter() = std::move (newPresenter);
}
} // namespace ControlMenu
