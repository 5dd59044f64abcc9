#include "editor/ControlMenu.h"

#include "plugin/TessaryProcessor.h"

namespace ControlMenu
{
namespace
{
Presenter& presenter()
{
    static Presenter shared;
    return shared;
}
} // namespace

juce::PopupMenu build (TessaryProcessor& processor, const juce::String& parameterId)
{
    auto& learn = processor.getMidiLearn();
    juce::PopupMenu menu;
    // Ticked while learning: choosing it again cancels.
    menu.addItem (learnItem, "Learn MIDI controller", true, learn.isLearning (parameterId));
    const int controller = learn.controllerFor (parameterId);
    if (controller != MidiLearn::none)
        menu.addItem (forgetItem, "Forget MIDI controller (CC " + juce::String (controller) + ")");
    menu.addItem (saveDefaultItem, "Save controller bindings as default");
    return menu;
}

void perform (TessaryProcessor& processor, const juce::String& parameterId, int item, const Report& report)
{
    auto& learn = processor.getMidiLearn();
    auto tell = [&report] (const juce::String& text) {
        if (report)
            report (text);
    };
    switch (item)
    {
        case learnItem:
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
        default:
            break;
    }
}

void show (TessaryProcessor& processor, const juce::String& parameterId, juce::Component& control, Report report)
{
    auto menu = build (processor, parameterId);
    juce::Component::SafePointer<juce::Component> target (&control);
    auto choose = [&processor, parameterId, target, report] (int item) {
        // The control's window owns the processor reference here; once it is gone, nothing happens.
        if (target != nullptr)
            perform (processor, parameterId, item, report);
    };
    if (presenter())
    {
        presenter() (menu, choose);
        return;
    }
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&control), choose);
}

void setPresenter (Presenter newPresenter)
{
    presenter() = std::move (newPresenter);
}
} // namespace ControlMenu
