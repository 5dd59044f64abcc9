#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// The sound browser over the editor's page area: every factory and user sound, search, family
// filter, favourites kept as marker files.
class LibraryPanel : public juce::Component
{
public:
    explicit LibraryPanel (const juce::File& favouritesFolder);
    ~LibraryPanel() override;

    // Rebuilds every entry from the factory table and the user sound list (menu ids 1001 + i).
    void setEntries (const juce::Array<juce::File>& userSounds);
    // The entry with this menu id becomes the current one (or none); its row is selected while showing.
    void setCurrentId (int menuId);
    bool hasCurrentEntry() const noexcept;
    bool isCurrentFavourite() const noexcept;
    void toggleFavourite (int entryIndex);
    void toggleCurrentFavourite();
    // Sets the search field's text and filters as if it had been typed.
    void setSearchText (const juce::String& text);
    // Gives the search field the keyboard focus (the editor calls it when the panel opens).
    void focusSearch();

    std::function<void (int menuId)> onLoad;
    std::function<void()> onClose;
    std::function<void()> onFavouriteChanged;

private:
    juce::File favouritesFolder;
};
