/*
 * Keeps one flat table of sounds and shows the part of it that passes a text, family and
 * favourites filter. entries holds the table and results holds indexes into it; a list row is a
 * position in results, so it must go through getResultEntryIndex() before it can reach an entry.
 * Changes to the filters, the marks or the table end in refilter(), which rebuilds results and
 * brings the list, selection and footer in line. Loading is a round trip: loadRow() hands a menu
 * id to onLoad, and the current row moves when the owner answers with setCurrentId().
 */
#include "editor/LibraryPanel.h"

#include "editor/EditorFont.h"
#include "editor/FavouriteMarkers.h"
#include "editor/Palette.h"
#include "library/FactorySound.h"
#include "library/SoundFiles.h"

namespace
{
// Where everything sits, in the editor's design units (the panel is 980 wide).
namespace Layout
{
const juce::Rectangle<int> title { 20, 14, 140, 32 };
const juce::Rectangle<int> search { 164, 14, 310, 32 };
const juce::Rectangle<int> familyFilter { 485, 14, 170, 32 };
const juce::Rectangle<int> favourites { 666, 14, 112, 32 };
const juce::Rectangle<int> reset { 787, 14, 76, 32 };
const juce::Rectangle<int> done { 880, 14, 78, 32 };
const juce::Rectangle<int> list { 20, 60, 940, 360 };
const juce::Rectangle<int> helpLine { 20, 426, 940, 20 };
const juce::Rectangle<int> statusLine { 20, 448, 700, 20 };
const juce::Rectangle<int> countLine { 720, 448, 240, 20 };
} // namespace Layout

// Inside one result row.
namespace Row
{
// The 360-unit list height divided by 36 shows exactly ten rows, so changing one of the two
// without the other leaves a cut-off row at the bottom.
constexpr int height = 36;
constexpr int starColumn = 40; // clicks left of this toggle the mark
constexpr float starCentreX = 20.0f;
constexpr float starInner = 4.2f;
constexpr float starOuter = 9.2f;
constexpr float starStroke = 1.3f;
// The columns are laid out by hand with gaps of 8: the name ends at 43 + 213 = 256 and the family
// starts at 264, ends at 402, and the description starts at 410.
constexpr int nameX = 43, nameWidth = 213;
constexpr int familyX = 264, familyWidth = 138;
constexpr int descriptionX = 410, rightMargin = 6;
} // namespace Row

namespace Colours
{
const juce::Colour background { 0xff0b151e };
const juce::Colour currentRow { 0xff30384b };
const juce::Colour selectedRow { 0xff202d48 };
const juce::Colour oddRow { 0xff151e30 };
const juce::Colour evenRow { 0xff0c1a23 };
const juce::Colour helpText { 0xff79dbd6 };
const juce::Colour unmarkedStar { 0xffbac7dc }; // the skin's outline for an unlit star
} // namespace Colours

// Must stay the first item of the family filter: refilter() recognises it by its position, not by
// this text.
const char* const allFamilies = "All families";
const char* const userFamily = "User sounds";
const char* const hintText = "Click to load     /     Double-click to return     /     Esc to close";
const char* const saveFailedText = "Could not save favourites.";

juce::String fromStatic (const char* text)
{
    // A null pointer from the table becomes an empty string. The text is decoded as UTF-8 because
    // juce::String's plain char constructor expects ASCII.
    return juce::String::fromUTF8 (text != nullptr ? text : "");
}

void styleLabel (juce::Label& label, const char* id, float height, juce::Colour colour, juce::Justification justification)
{
    label.setComponentID (id);
    label.setFont (EditorFont::make (height));
    label.setColour (juce::Label::textColourId, colour);
    label.setJustificationType (justification);
    label.setBorderSize ({});
    // Clicks pass through the labels, which matters for noMatches because it covers the same area
    // as the list.
    label.setInterceptsMouseClicks (false, false);
}
} // namespace

// The search field writes its text into this source the moment it changes (its own change
// callback arrives later, through the message queue), so the results always match the field,
// also for a key that arrives straight after a typed character.
class LibraryPanel::SearchTextSource : public juce::Value::ValueSource
{
public:
    // Runs while the panel's members are still being constructed, so it may store the reference
    // but must not call into the panel.
    explicit SearchTextSource (LibraryPanel& p) : panel (p) {}

    juce::var getValue() const override { return text; }
    void setValue (const juce::var& newValue) override
    {
        // An unchanged text stops here, so writing the same value again neither filters again nor
        // scrolls the list back to the top.
        const auto newText = newValue.toString();
        if (newText == text)
            return;
        text = newText;
        panel.searchTextChanged (text);
    }

private:
    LibraryPanel& panel;
    juce::String text;
};

LibraryPanel::LibraryPanel (const juce::File& folder)
    : favouritesFolder (folder),
      searchValue (new SearchTextSource (*this)),
      list ("Results", this)
{
    setTitle ("Preset browser");
    setOpaque (true);
    // Lets the panel take the keyboard itself, so its own keyPressed() also works when neither the
    // field nor the list has the focus.
    setWantsKeyboardFocus (true);

    search.setComponentID ("librarySearch");
    search.setTitle ("Find sounds");
    search.setFont (EditorFont::make (16.0f));
    search.setTextToShowWhenEmpty ("Search names, families and descriptions", Palette::paleText);
    search.setJustification (juce::Justification::centredLeft);
    search.setIndents (10, 0);
    search.setSelectAllWhenFocused (false);
    search.getTextValue().referTo (searchValue);
    addAndMakeVisible (search);

    familyFilter.setComponentID ("familyFilter");
    familyFilter.setTitle ("Family filter");
    familyFilter.onChange = [this] { refilter(); };
    addAndMakeVisible (familyFilter);

    favouritesOnly.setComponentID ("favourites");
    // The button flips its state before onClick runs, so refilter() already reads the new state.
    favouritesOnly.setClickingTogglesState (true);
    favouritesOnly.onClick = [this] { refilter(); };
    addAndMakeVisible (favouritesOnly);

    resetButton.setComponentID ("reset");
    resetButton.onClick = [this] { reset(); };
    addAndMakeVisible (resetButton);

    doneButton.setComponentID ("done");
    doneButton.onClick = [this] {
        if (onClose)
            onClose();
    };
    addAndMakeVisible (doneButton);

    list.setComponentID ("results");
    list.setTitle ("Results");
    list.setRowHeight (Row::height);
    list.setColour (juce::ListBox::backgroundColourId, juce::Colours::transparentBlack);
    list.setColour (juce::ListBox::outlineColourId, juce::Colours::transparentBlack);
    addAndMakeVisible (list);

    styleLabel (noMatches, "noMatches", 16.0f, Palette::paleText, juce::Justification::centred);
    noMatches.setText ("No matches. Reset to see the entire library.", juce::dontSendNotification);
    // Added without being shown; refilter() makes it visible when no entry passes.
    addChildComponent (noMatches);

    styleLabel (helpLine, "help", 14.0f, Colours::helpText, juce::Justification::centredLeft);
    helpLine.setText ("Search by name, family or description. Use the up and down arrows to try a sound.",
                      juce::dontSendNotification);
    addAndMakeVisible (helpLine);

    styleLabel (statusLine, "status", 14.0f, Palette::paleText, juce::Justification::centredLeft);
    addAndMakeVisible (statusLine);

    styleLabel (countLine, "count", 14.0f, Palette::paleText, juce::Justification::centredRight);
    addAndMakeVisible (countLine);

    // The field and the list see these keys before their own handling of arrows and Return.
    search.addKeyListener (this);
    list.addKeyListener (this);

    setSize (980, 487);
    // Comes last because it fills the filter, the list and the labels set up above. With no user
    // files it already lists the factory sounds.
    setEntries ({});
}

LibraryPanel::~LibraryPanel()
{
    search.removeKeyListener (this);
    list.removeKeyListener (this);
    // The value source keeps a plain reference to the panel, so the field is detached from it
    // before the members are destroyed.
    search.getTextValue().referTo (juce::Value());
    list.setModel (nullptr);
}

//==============================================================================
void LibraryPanel::setEntries (const juce::Array<juce::File>& userSounds)
{
    // Read before the filter is cleared below, so the chosen family can be selected again after
    // the rebuild.
    const auto shownFamily = familyFilter.getText();

    entries.clear();
    // The old index means nothing in the new table. After a rebuild there is no current sound
    // until setCurrentId() is called.
    currentEntry = -1;
    families.clearQuick();
    families.add (allFamilies);

    const auto& sounds = getFactorySounds();
    entries.reserve (sounds.size() + (size_t) userSounds.size());
    for (size_t k = 0; k < sounds.size(); ++k)
    {
        LibraryEntry entry;
        entry.id = SoundFiles::factoryMenuId ((int) k);
        entry.name = fromStatic (sounds[k].name);
        entry.family = fromStatic (sounds[k].family);
        entry.description = fromStatic (sounds[k].description);
        // The marker file is derived from the sound's name, not its position, so reordering the
        // factory table leaves each mark with its sound.
        entry.favouriteFile = favouritesFolder.getChildFile (
            FavouriteMarkers::markerFileName (FavouriteMarkers::factoryKey (entry.name)));
        entry.favourite = FavouriteMarkers::readMark (entry.favouriteFile);
        families.addIfNotAlreadyThere (entry.family);
        entries.push_back (std::move (entry));
    }

    for (int i = 0; i < userSounds.size(); ++i)
    {
        const auto& file = userSounds.getReference (i);
        LibraryEntry entry;
        // The id follows the position in userSounds, so it is valid just for the array passed in
        // last.
        entry.id = SoundFiles::userMenuId (i);
        entry.name = file.getFileNameWithoutExtension();
        entry.family = userFamily;
        entry.description = file.getFileName();
        entry.favouriteFile = favouritesFolder.getChildFile (
            FavouriteMarkers::markerFileName (FavouriteMarkers::userKey (file)));
        entry.favourite = FavouriteMarkers::readMark (entry.favouriteFile);
        families.addIfNotAlreadyThere (entry.family);
        entries.push_back (std::move (entry));
    }

    familyFilter.clear (juce::dontSendNotification);
    // Item ids are the family index plus one, because a combo box reserves id 0 for "nothing
    // selected". The family at index 2 gets id 3, and refilter() subtracts the one again.
    for (int f = 0; f < families.size(); ++f)
        familyFilter.addItem (families[f], f + 1);
    // A family that has gone, such as the user family after the last user file was removed, falls
    // back to id 1, all families. No notification is sent, since refilter() is called below
    // anyway.
    const int remembered = families.indexOf (shownFamily);
    familyFilter.setSelectedId (remembered >= 0 ? remembered + 1 : 1, juce::dontSendNotification);

    // A user sound's id may now name another file: the editor reports the current sound anew.
    refilter();
}

void LibraryPanel::setCurrentId (int menuId)
{
    // The old row has to be found before currentEntry changes. Both rows are repainted explicitly
    // because the current row's colours depend on currentEntry, not just on the list's selection.
    // An unknown id leaves no current entry.
    const int previousRow = rowOfEntry (currentEntry);
    currentEntry = findEntry (menuId);
    if (previousRow >= 0)
        list.repaintRow (previousRow);
    selectCurrentRow();
    const int row = rowOfEntry (currentEntry);
    if (row >= 0)
        list.repaintRow (row);
}

bool LibraryPanel::hasCurrentEntry() const noexcept
{
    return currentEntry >= 0;
}

bool LibraryPanel::isCurrentFavourite() const noexcept
{
    return currentEntry >= 0 && entries[(size_t) currentEntry].favourite;
}

void LibraryPanel::toggleFavourite (int entryIndex)
{
    if (entryIndex < 0 || entryIndex >= (int) entries.size())
        return;
    // Drops an earlier failure message, so the footer reports on this attempt alone. An index out
    // of range returns before this and leaves the message as it was.
    message.clear();

    auto& entry = entries[(size_t) entryIndex];
    // The file is written first and the flag flips only on success, so a failed write leaves the
    // star as it was and puts a message in the footer.
    if (FavouriteMarkers::writeMark (entry.favouriteFile, ! entry.favourite))
        entry.favourite = ! entry.favourite;
    else
        message = saveFailedText;

    // Needed even for a single star: with the favourites filter on, the unmarked sound has to
    // leave the results, and the footer has to pick up the message.
    refilter();
    if (onFavouriteChanged)
        onFavouriteChanged();
}

void LibraryPanel::toggleCurrentFavourite()
{
    toggleFavourite (currentEntry);
}

void LibraryPanel::setSearchText (const juce::String& text)
{
    // The text reaches refilter() through SearchTextSource, the same path that typed text takes.
    search.setText (text, true);
}

void LibraryPanel::focusSearch()
{
    search.grabKeyboardFocus();
}

int LibraryPanel::getResultEntryIndex (int row) const noexcept
{
    // Any row outside the results gives -1, which the callers treat as "no entry".
    return row >= 0 && row < (int) results.size() ? results[(size_t) row] : -1;
}

//==============================================================================
void LibraryPanel::searchTextChanged (const juce::String& text)
{
    searchText = text;
    refilter();
}

void LibraryPanel::refilter()
{
    // Splits the search into words at spaces and tabs. Repeated blanks give empty words, which are
    // removed, and a blank search leaves no words and so lets every entry through.
    juce::StringArray tokens;
    tokens.addTokens (searchText.trim(), " \t", "");
    tokens.removeEmptyStrings();

    const int familyIndex = familyFilter.getSelectedId() - 1;
    // Index 0 is "All families" and -1 means nothing is selected; both leave family empty, which
    // turns this filter off.
    const juce::String family = familyIndex > 0 ? families[familyIndex] : juce::String();
    const bool onlyFavourites = favouritesOnly.getToggleState();

    results.clear();
    for (size_t e = 0; e < entries.size(); ++e)
    {
        const auto& entry = entries[e];
        if (onlyFavourites && ! entry.favourite)
            continue;
        if (family.isNotEmpty() && entry.family != family)
            continue;
        // Each word may match in a different field: "bass warm" finds a sound named "Warm Sub" in
        // the family "Bass". The spaces between the fields keep a word from matching across the
        // end of one and the start of the next.
        const auto text = entry.name + " " + entry.family + " " + entry.description;
        bool all = true;
        for (const auto& token : tokens)
            all = all && text.containsIgnoreCase (token);
        if (all)
            results.push_back ((int) e);
    }

    // The list caches its row count, so it must learn the new one before a row is selected.
    list.updateContent();
    // Clearing the selection makes the later selectRow() a real change. The list ignores a request
    // for the row that is already selected, and would then stay at the top instead of scrolling to
    // the current sound.
    list.deselectAllRows();
    list.getVerticalScrollBar().setCurrentRangeStart (0.0);

    if (currentEntry >= 0)
        currentEntry = findEntry (entries[(size_t) currentEntry].id);
    selectCurrentRow();

    noMatches.setVisible (results.empty());
    updateFooter();
    list.repaint();
}

void LibraryPanel::reset()
{
    search.setText ({}, true);
    searchText.clear();
    // Both filters change silently, so the refilter() below applies them together.
    favouritesOnly.setToggleState (false, juce::dontSendNotification);
    familyFilter.setSelectedId (1, juce::dontSendNotification);
    message.clear();
    refilter();
    search.grabKeyboardFocus();
}

int LibraryPanel::findEntry (int menuId) const noexcept
{
    // Ids of zero or less never name a sound, so the search is skipped.
    if (menuId <= 0)
        return -1;
    for (size_t e = 0; e < entries.size(); ++e)
        if (entries[e].id == menuId)
            return (int) e;
    return -1;
}

int LibraryPanel::rowOfEntry (int entryIndex) const noexcept
{
    if (entryIndex < 0)
        return -1;
    // Gives -1 for an entry that the filter hides, so a sound can be current and have no row.
    for (size_t r = 0; r < results.size(); ++r)
        if (results[r] == entryIndex)
            return (int) r;
    return -1;
}

// Selecting a row does not load it; loading comes from clicks and keys through loadRow(). That is
// why the selection can follow the current sound without starting another load. If the current
// sound is filtered out, nothing stays selected.
void LibraryPanel::selectCurrentRow()
{
    // Hidden, the list keeps its scroll position until the panel opens again.
    if (! isVisible())
        return;
    const int row = rowOfEntry (currentEntry);
    if (row >= 0)
        list.selectRow (row);
    else
        list.deselectAllRows();
}

// Changes neither currentEntry nor the selection. Both follow when the owner calls setCurrentId().
void LibraryPanel::loadRow (int row)
{
    const int entry = getResultEntryIndex (row);
    if (entry >= 0 && onLoad)
        onLoad (entries[(size_t) entry].id);
}

void LibraryPanel::updateFooter()
{
    // A failure message replaces the hint until the next toggle or reset clears it.
    statusLine.setText (message.isNotEmpty() ? message : juce::String (hintText), juce::dontSendNotification);
    countLine.setText (juce::String ((int) results.size()) + " of " + juce::String ((int) entries.size()) + " sounds",
                       juce::dontSendNotification);
}

//==============================================================================
void LibraryPanel::paint (juce::Graphics& g)
{
    g.fillAll (Colours::background);
    g.setColour (Palette::text);
    g.setFont (EditorFont::make (19.0f, true));
    g.drawText ("Sound library", Layout::title, juce::Justification::centredLeft, false);
}

void LibraryPanel::resized()
{
    search.setBounds (Layout::search);
    familyFilter.setBounds (Layout::familyFilter);
    favouritesOnly.setBounds (Layout::favourites);
    resetButton.setBounds (Layout::reset);
    doneButton.setBounds (Layout::done);
    list.setBounds (Layout::list);
    noMatches.setBounds (Layout::list);
    helpLine.setBounds (Layout::helpLine);
    statusLine.setBounds (Layout::statusLine);
    countLine.setBounds (Layout::countLine);
}

void LibraryPanel::visibilityChanged()
{
    // Makes up for the selection that selectCurrentRow() skipped while the panel was hidden.
    selectCurrentRow();
}

//==============================================================================
int LibraryPanel::getNumRows()
{
    return (int) results.size();
}

void LibraryPanel::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool selected)
{
    const int entryIndex = getResultEntryIndex (row);
    if (entryIndex < 0)
        return;
    const auto& entry = entries[(size_t) entryIndex];
    const bool current = entryIndex == currentEntry;

    // The current sound's colour wins over the selection, and the selection over the stripes. The
    // two can differ, for instance between a click and the owner's answer.
    g.fillAll (current ? Colours::currentRow
                       : selected ? Colours::selectedRow
                                  : (row % 2 == 1 ? Colours::oddRow : Colours::evenRow));

    juce::Path star;
    star.addStar ({ Row::starCentreX, (float) height * 0.5f }, 5, Row::starInner, Row::starOuter);
    if (entry.favourite)
    {
        g.setColour (Palette::amber);
        g.fillPath (star);
    }
    else
    {
        g.setColour (Colours::unmarkedStar);
        g.strokePath (star, juce::PathStrokeType (Row::starStroke));
    }

    g.setColour (current ? Palette::amber : Palette::text);
    g.setFont (EditorFont::make (16.0f, true));
    g.drawText (entry.name, Row::nameX, 0, Row::nameWidth, height, juce::Justification::centredLeft, true);

    g.setColour (Palette::paleText);
    g.setFont (EditorFont::make (14.0f));
    g.drawText (entry.family, Row::familyX, 0, Row::familyWidth, height, juce::Justification::centredLeft, true);
    // Takes the width that is left, so it shrinks when a scroll bar narrows the row. At a width of
    // 940 it gets 940 - 6 - 410 = 524.
    g.drawText (entry.description, Row::descriptionX, 0, width - Row::rightMargin - Row::descriptionX, height,
                juce::Justification::centredLeft, true);
}

void LibraryPanel::listBoxItemClicked (int row, const juce::MouseEvent& e)
{
    // The position is relative to the row: x = 39 toggles the mark, x = 40 loads. A toggle also
    // runs refilter(), which moves the selection from the clicked row back to the current sound.
    if (e.x < Row::starColumn)
        toggleFavourite (getResultEntryIndex (row));
    else
        loadRow (row);
}

void LibraryPanel::listBoxItemDoubleClicked (int row, const juce::MouseEvent& e)
{
    // The sound was already loaded by the single click that came before, so just closing is left
    // to do. The star column is excluded, so quick clicks on a star don't close the panel.
    if (getResultEntryIndex (row) >= 0 && e.x >= Row::starColumn && onClose)
        onClose();
}

juce::String LibraryPanel::getNameForRow (int row)
{
    // What a screen reader announces for the row.
    const int entryIndex = getResultEntryIndex (row);
    if (entryIndex < 0)
        return {};
    const auto& entry = entries[(size_t) entryIndex];
    return entry.name + ", " + entry.family + (entry.favourite ? ", favourite" : "");
}

bool LibraryPanel::keyPressed (const juce::KeyPress& key, juce::Component*)
{
    return keyPressed (key);
}

bool LibraryPanel::keyPressed (const juce::KeyPress& key)
{
    const int count = (int) results.size();
    // These comparisons match the bare key without modifiers, so Shift+Up, for example, returns
    // false and goes on to the focused component.
    if (key == juce::KeyPress::upKey || key == juce::KeyPress::downKey)
    {
        if (count == 0)
            return false;
        // Steps from the list's selection and stops at both ends: with 5 results and row 4
        // selected, Down gives min(5, 4) = 4 and loads that row again. With nothing selected,
        // either arrow loads row 0. The selection advances through setCurrentId(), so without that
        // answer the next press would start from the same row.
        const int selected = list.getSelectedRow();
        int row = 0;
        if (selected >= 0 && selected < count)
            row = key == juce::KeyPress::upKey ? juce::jmax (selected - 1, 0) : juce::jmin (selected + 1, count - 1);
        loadRow (row);
        return true;
    }
    if (key == juce::KeyPress::returnKey)
    {
        if (count == 0)
            return false;
        // Happens when the search has filtered out the current sound: Return then takes the top
        // result. A row that is already selected is not loaded again.
        if (list.getSelectedRow() < 0)
            loadRow (0);
        if (onClose)
            onClose();
        return true;
    }
    if (key == juce::KeyPress::escapeKey)
    {
        if (onClose)
            onClose();
        return true;
    }
    return false;
}
