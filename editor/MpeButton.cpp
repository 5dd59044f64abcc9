/*
 * Shows the processor's MPE setting as a button label and edits it through a popup menu. The
 * setting is one integer that MpeZone splits into a zone kind and a member count; the processor
 * owns it, and the button remembers just the value it last displayed. A menu choice goes through
 * chooseFromMenu() to the processor and comes back through refresh().
 */
#include "editor/MpeButton.h"

#include "engine/MpeZone.h"
#include "plugin/TessaryProcessor.h"

MpeButton::MpeButton (TessaryProcessor& p) : juce::TextButton ("MPE"), processor (p)
{
    setName ("MPE");
    setClickingTogglesState (false);
    setTooltip ("MPE zone");
    onClick = [this] {
        // The menu closes later, when the button may already be gone, so the callback holds a
        // pointer that turns null with it.
        juce::Component::SafePointer<MpeButton> safe (this);
        makeMenu().showMenuAsync (juce::PopupMenu::Options().withTargetComponent (this), [safe] (int result) {
            if (safe != nullptr)
                safe->chooseFromMenu (result);
        });
    };
    refresh();
}

juce::String MpeButton::textFor (int setting)
{
    const int kind = MpeZone::kindOf (setting);
    if (kind == MpeZone::off)
        return "MPE";
    return juce::String ("MPE ") + (kind == MpeZone::lower ? "L" : "U") + juce::String (MpeZone::membersOf (setting));
}

juce::PopupMenu MpeButton::makeMenu() const
{
    const int setting = processor.getMpeSetting();
    const int kind = MpeZone::kindOf (setting);
    juce::PopupMenu menu;
    menu.addItem (offId, "Off", true, kind == MpeZone::off);
    menu.addItem (lowerId, "Lower zone", true, kind == MpeZone::lower);
    menu.addItem (upperId, "Upper zone", true, kind == MpeZone::upper);
    juce::PopupMenu members;
    // The item id carries the count: 7 members is id 107, which chooseFromMenu() turns back into
    // 107 - 100 = 7.
    for (int n = 1; n <= MpeZone::maxMembers; ++n)
        members.addItem (membersBaseId + n, juce::String (n), true, MpeZone::membersOf (setting) == n);
    menu.addSubMenu ("Member channels", members);
    return menu;
}

void MpeButton::chooseFromMenu (int menuId)
{
    const int setting = processor.getMpeSetting();
    // Starts from the present values so that a choice changes one half: picking a zone keeps the
    // member count, and picking a count keeps the zone, even when that is off.
    int kind = MpeZone::kindOf (setting), members = MpeZone::membersOf (setting);
    if (menuId == offId)
        kind = MpeZone::off;
    else if (menuId == lowerId)
        kind = MpeZone::lower;
    else if (menuId == upperId)
        kind = MpeZone::upper;
    else if (menuId > membersBaseId && menuId <= membersBaseId + MpeZone::maxMembers)
        members = menuId - membersBaseId;
    else
        return;
    processor.setMpeSetting (kind, members);
    refresh();
}

void MpeButton::refresh()
{
    const int setting = processor.getMpeSetting();
    if (setting == shownSetting)
        return;
    shownSetting = setting;
    const bool on = MpeZone::kindOf (setting) != MpeZone::off;
    setButtonText (textFor (setting));
    setToggleState (on, juce::dontSendNotification);
    setAlpha (on ? 1.0f : 0.6f);
}
