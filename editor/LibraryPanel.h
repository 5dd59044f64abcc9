#pragma once

#include "editor/LibraryEntry.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

// The sound browser over the editor's page area: every factory and user sound, search, family
// filter, favourites kept as marker files.
class LibraryPanel : public juce::Component,
                     public juce::ListBoxModel,
                     public juce::KeyListener
{
public:
    explicit LibraryPanel (const juce::File& favouritesFolder);
    ~LibraryPanel() override;

    // Rebuilds every entry from the factory table and the user sound list (menu ids 1001 + i).
    void setEntries (const juce::Array<juce::File>& userSounds);
    // The entry with this menu id becomes the current one (or none); its row is selected while the
    // panel is visible, and again when it becomes visible.
    void setCurrentId (int menuId);
    bool hasCurrentEntry() const noexcept;
    bool isCurrentFavourite() const noexcept;
    void toggleFavourite (int entryIndex);
    void toggleCurrentFavourite();
    // Sets the search field's text and filters as if it had been typed.
    void setSearchText (const juce::String& text);
    // Gives the search field the keyboard focus (the editor calls it when the panel opens).
    void focusSearch();

    // What the panel holds, for the editor's displays: every entry in list order, and the
    // entries the filter lets through, by row.
    const std::vector<LibraryEntry>& getEntries() const noexcept { return entries; }
    int getNumResults() const noexcept { return (int) results.size(); }
    int getResultEntryIndex (int row) const noexcept;
    int getCurrentEntryIndex() const noexcept { return currentEntry; }
    // The failure message shown under the list, empty when there is none.
    const juce::String& getMessage() const noexcept { return message; }

    std::function<void (int menuId)> onLoad;
    std::function<void()> onClose;
    std::function<void()> onFavouriteChanged;

    void paint (juce::Graphics&) override;
    void resized() override;
    void visibilityChanged() override;
    // Up and Down load the neighbouring result, Return loads the first when none is selected
    // and closes, Escape closes.
    bool keyPressed (const juce::KeyPress&) override;

    // The result list's model: a click in the star column toggles the mark, any other click
    // loads, a double-click outside the star column closes.
    int getNumRows() override;
    void paintListBoxItem (int row, juce::Graphics&, int width, int height, bool selected) override;
    void listBoxItemClicked (int row, const juce::MouseEvent&) override;
    void listBoxItemDoubleClicked (int row, const juce::MouseEvent&) override;
    juce::String getNameForRow (int row) override;

    // Listener of the search field and the list, which see these keys before their own
    // handling of arrows and Return: they go through keyPressed above.
    bool keyPressed (const juce::KeyPress&, juce::Component* origin) override;

private:
    class SearchTextSource;

    void searchTextChanged (const juce::String& text);
    void refilter();
    void reset();
    int findEntry (int menuId) const noexcept;
    int rowOfEntry (int entryIndex) const noexcept;
    void selectCurrentRow();
    void loadRow (int row);
    void updateFooter();

    juce::File favouritesFolder;
    std::vector<LibraryEntry> entries;
    std::vector<int> results; // entry indexes in list order
    juce::StringArray families;
    int currentEntry = -1;
    juce::String searchText;
    juce::String message;

    juce::TextEditor search;
    juce::Value searchValue;
    juce::ComboBox familyFilter;
    juce::TextButton favouritesOnly { "Favourites" };
    juce::TextButton resetButton { "Reset" };
    juce::TextButton doneButton { "Done" };
    juce::ListBox list;
    juce::Label noMatches, helpLine, statusLine, countLine;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LibraryPanel)
};
