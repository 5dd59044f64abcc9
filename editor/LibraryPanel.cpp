#include "editor/LibraryPanel.h"

LibraryPanel::LibraryPanel (const juce::File& folder) : favouritesFolder (folder) {}
LibraryPanel::~LibraryPanel() = default;
void LibraryPanel::setEntries (const juce::Array<juce::File>&) {}
void LibraryPanel::setCurrentId (int) {}
bool LibraryPanel::hasCurrentEntry() const noexcept { return false; }
bool LibraryPanel::isCurrentFavourite() const noexcept { return false; }
void LibraryPanel::toggleFavourite (int) {}
void LibraryPanel::toggleCurrentFavourite() {}
void LibraryPanel::setSearchText (const juce::String&) {}
void LibraryPanel::focusSearch() {}
