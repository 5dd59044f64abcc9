/*
 * Exercises the sound library panel through its real search field, list, filter and buttons,
 * together with the marker files that store favourites. The fixture works in a temporary user
 * folder, fills the panel from SoundFiles::userSoundList and records callbacks in loads, closes
 * and favouriteChanges. A load hands its ID straight back through setCurrentId, which moves the
 * selected row, so a run of arrow keys advances from row to row. User sounds must be written
 * before open, or be followed by another setEntries, to appear in the list. Two tests at the start
 * check marker names and contents without a panel.
 */
#include "editor/FavouriteMarkers.h"
#include "editor/LibraryPanel.h"
#include "library/FactorySound.h"
#include "library/SoundFiles.h"
#include "files/UserFolders.h"
#include "support/BareXServer.h"
#include "support/TemporaryUserFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace
{
// Gives the position in the full, unfiltered list, or -1 if the name is not there. Three
// numberings meet in these tests: a row counts the filtered results, an entry index counts the
// full list, and an ID is index + 1 for a factory sound and starts at 1001 for user sounds.
int entryIndexOf (const LibraryPanel& panel, const juce::String& name)
{
    const auto& entries = panel.getEntries();
    for (size_t e = 0; e < entries.size(); ++e)
        if (entries[e].name == name)
            return (int) e;
    return -1;
}

// Every user folder in a fresh temporary folder; the panel on a real desktop window, wired the
// way the editor wires it: a load reports the new current sound straight back.
struct LibraryPanelTest : testing::Test
{
    // Must stay declared before base, which takes its path from this folder.
    TemporaryUserFolder user { "tessary-library" };
    const juce::File base = user.folder;
    std::unique_ptr<LibraryPanel> panel;
    std::vector<int> loads;
    int closes = 0;
    int favouriteChanges = 0;

    void TearDown() override
    {
        // loads and the counters are declared after the panel and would be destroyed before it,
        // while its callbacks still refer to them. Resetting it here ends the panel first.
        panel.reset();
    }

    // A second call replaces the panel with a new one that reads the marks from disk again. loads
    // and the counters keep running across it, so a test that needs fresh ones resets them itself.
    LibraryPanel& open()
    {
        panel = std::make_unique<LibraryPanel> (UserFolders::favouritesFolder());
        panel->onLoad = [this] (int id) {
            loads.push_back (id);
            panel->setCurrentId (id);
        };
        panel->onClose = [this] { ++closes; };
        panel->onFavouriteChanged = [this] { ++favouriteChanges; };
        panel->setEntries (SoundFiles::userSoundList());
        panel->addToDesktop (0);
        panel->setVisible (true);
        return *panel;
    }

    juce::File userSound (const juce::String& relativePath)
    {
        const auto file = base.getChildFile (relativePath);
        EXPECT_TRUE (file.getParentDirectory().createDirectory().wasOk());
        // A root element is content enough for these tests, because onLoad records an ID and opens
        // no file.
        EXPECT_TRUE (file.replaceWithText ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Tessary10/>"));
        return file;
    }

    template <typename Type>
    Type& child (const char* id)
    {
        // A child with the right ID but another type fails the cast and is reported as missing
        // too.
        auto* found = dynamic_cast<Type*> (panel->findChildWithID (id));
        if (found == nullptr)
            ADD_FAILURE() << "no child " << id;
        return *found;
    }
    juce::TextEditor& searchField() { return child<juce::TextEditor> ("librarySearch"); }
    juce::ListBox& list() { return child<juce::ListBox> ("results"); }
    juce::ComboBox& familyFilter() { return child<juce::ComboBox> ("familyFilter"); }
    juce::Label& label (const char* id) { return child<juce::Label> (id); }

    // Typed key by key into the real search field.
    void type (const juce::String& text)
    {
        for (auto p = text.getCharPointer(); ! p.isEmpty();)
        {
            const auto c = p.getAndAdvance();
            // Walks the text by code point, not by byte. The character is passed both as key code
            // and as typed text; the field inserts the typed text, so case and blanks arrive
            // unchanged.
            searchField().keyPressed (juce::KeyPress ((int) c, {}, c));
        }
    }

    // A key as JUCE hands it on: to the panel itself, or to the panel as the listener of the
    // field or the list that has the focus.
    bool press (int keyCode, juce::Component* origin)
    {
        const juce::KeyPress key (keyCode);
        if (origin == nullptr)
            return panel->keyPressed (key);
        // The panel has two functions named keyPressed; the cast picks the listener's, which also
        // receives the component the key came from.
        return static_cast<juce::KeyListener&> (*panel).keyPressed (key, origin);
    }

    static juce::MouseEvent mouseEvent (juce::Component& target, juce::Point<float> position, int clicks, bool down)
    {
        // The same point serves as current position and as press position, so the event is never
        // taken for a drag.
        const auto now = juce::Time::getCurrentTime();
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position,
                                 down ? juce::ModifierKeys::leftButtonModifier : juce::ModifierKeys(),
                                 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &target, &target, now, position, now, clicks, false);
    }

    // One click, or a double-click as the framework delivers it: two presses, then the double-click.
    static void click (juce::Component& target, juce::Point<float> position, int clicks = 1)
    {
        for (int n = 1; n <= clicks; ++n)
        {
            target.mouseDown (mouseEvent (target, position, n, true));
            target.mouseUp (mouseEvent (target, position, n, false));
        }
        if (clicks == 2)
            target.mouseDoubleClick (mouseEvent (target, position, 2, false));
    }

    // A real press and release make the button act before this returns, so no messages need
    // pumping, unlike after triggerClick.
    void clickButton (const char* id)
    {
        auto& button = child<juce::Button> (id);
        click (button, button.getLocalBounds().getCentre().toFloat());
    }

    // The component a pointer over the row hits: the list's own row component.
    juce::Component* rowComponent (int row)
    {
        auto& box = list();
        const auto area = box.getRowPosition (row, true);
        auto* hit = box.getComponentAt (area.getCentre());
        // A point that misses the rows hits nothing, the list box itself or a container whose
        // height is not that of a row. These are all reported as null, so callers assert the
        // result.
        if (hit == nullptr || hit == &box || hit->getHeight() != area.getHeight())
            return nullptr;
        return hit;
    }

    // x is measured from the row's left edge. The star column takes values below 40; from 40 on a
    // click belongs to the sound.
    void clickRow (int row, float x, int clicks = 1)
    {
        auto* hit = rowComponent (row);
        ASSERT_NE (hit, nullptr);
        click (*hit, { x, 18.0f }, clicks);
    }

    // Looks the family up by its text, since item IDs depend on which families are present. The
    // synchronous notification has the results filtered by the time this returns.
    void selectFamily (const juce::String& family)
    {
        auto& filter = familyFilter();
        for (int i = 0; i < filter.getNumItems(); ++i)
            if (filter.getItemText (i) == family)
                return filter.setSelectedId (filter.getItemId (i), juce::sendNotificationSync);
        ADD_FAILURE() << "no family " << family;
    }

    std::vector<juce::String> resultNames() const
    {
        std::vector<juce::String> names;
        // Goes through the panel's row-to-entry mapping, so the names come in the order shown.
        for (int r = 0; r < panel->getNumResults(); ++r)
            names.push_back (panel->getEntries()[(size_t) panel->getResultEntryIndex (r)].name);
        return names;
    }

    bool found (const juce::String& name) const
    {
        const auto names = resultNames();
        return std::find (names.begin(), names.end(), name) != names.end();
    }

    // The row must be below getNumResults, as it is used as an index without a check.
    int idOfRow (int row) const { return panel->getEntries()[(size_t) panel->getResultEntryIndex (row)].id; }
};
} // namespace

//==============================================================================
TEST (FavouriteMarkers, NameIsTheCodePointHashInHexadecimal)
{
    struct Case
    {
        juce::String key;
        const char* fileName;
    };
    // The expected names fit a hash that starts at 0 and takes each code point as hash * 101 +
    // code point. For "abc" that is (97 * 101 + 98) * 101 + 99 = 999494, or f4046 in hexadecimal,
    // written without leading zeros.
    const Case cases[] = {
        { "abc", "f4046.star" },
        { "", "0.star" },
        { juce::String::charToString ((juce::juce_wchar) 0xe9), "e9.star" },
        // One code point above the basic plane counts once, not as two halves.
        { juce::String::charToString ((juce::juce_wchar) 0x1f600), "1f600.star" },
        // Long enough to wrap around 64 bits.
        { "Factory/Solar Glass", "5810057b9e9cae3e.star" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (FavouriteMarkers::markerFileName (c.key), c.fileName) << c.key;

    // The prefix keeps factory sounds apart from user sounds, whose key is the full path of their
    // file.
    EXPECT_EQ (FavouriteMarkers::factoryKey ("Solar Glass"), "Factory/Solar Glass");
}

TEST (FavouriteMarkers, OnlyAMarkerHoldingExactlyOneIsAMark)
{
    TempFolder temp { "tessary-markers" };
    ASSERT_TRUE (temp.wasMade());
    const auto folder = temp.folder;

    struct Case
    {
        const char* name;
        juce::String contents;
        bool marked;
    };
    // The content must be the single character and nothing around it. The huge file also begins
    // with "1", so looking at the first character alone would take it for a mark.
    const Case cases[] = {
        { "one", "1", true },
        { "zero", "0", false },
        { "empty", "", false },
        { "newline", "1\n", false },
        { "spaced", " 1", false },
        { "huge", juce::String::repeatedString ("1", 1 << 20), false },
    };
    for (const auto& c : cases)
    {
        const auto marker = folder.getChildFile (juce::String (c.name) + ".star");
        // Written without a byte order mark and with line endings left alone; by default JUCE
        // would store the newline row with a carriage return added.
        ASSERT_TRUE (marker.replaceWithText (c.contents, false, false, nullptr));
        EXPECT_EQ (FavouriteMarkers::readMark (marker), c.marked) << c.name;
    }

    EXPECT_FALSE (FavouriteMarkers::readMark (folder.getChildFile ("missing.star")));
    // A folder bearing a marker's name has to read as unmarked, just like a missing file.
    const auto folderInstead = folder.getChildFile ("folder.star");
    ASSERT_TRUE (folderInstead.createDirectory().wasOk());
    EXPECT_FALSE (FavouriteMarkers::readMark (folderInstead));

    folder.deleteRecursively();
}

//==============================================================================
TEST_F (LibraryPanelTest, ListsEveryFactoryThenEveryUserSound)
{
    const auto pad = userSound ("Talvek Audio/Tessary/Sounds/Night Pad.tsy");
    const auto legacy = userSound ("Talvek Audio/Quendry/Sounds/Old Lead.tsy");
    open();

    const auto& entries = panel->getEntries();
    ASSERT_EQ ((int) entries.size(), numFactorySounds + 2);
    const auto& sounds = getFactorySounds();
    // The first factory sound, one from the middle and the last, index 137 with ID 138.
    for (int k : { 0, 24, 137 })
    {
        EXPECT_EQ (entries[(size_t) k].id, k + 1);
        EXPECT_EQ (entries[(size_t) k].name, sounds[(size_t) k].name);
        EXPECT_EQ (entries[(size_t) k].family, sounds[(size_t) k].family);
        EXPECT_EQ (entries[(size_t) k].description, sounds[(size_t) k].description);
    }
    // Sorted by full path: ".../Quendry/..." before ".../Tessary/...".
    EXPECT_EQ (entries[138].id, 1001);
    EXPECT_EQ (entries[138].name, "Old Lead");
    EXPECT_EQ (entries[138].family, "User sounds");
    // The name drops the file's extension and the description keeps it, which is why a search for
    // ".tsy" finds user sounds.
    EXPECT_EQ (entries[138].description, "Old Lead.tsy");
    EXPECT_EQ (entries[139].id, 1002);
    EXPECT_EQ (entries[139].name, "Night Pad");
    EXPECT_EQ (entries[139].description, pad.getFileName());
    EXPECT_EQ (entries[138].favouriteFile.getFileName(), FavouriteMarkers::markerFileName (legacy.getFullPathName()));

    auto& filter = familyFilter();
    // "All families", 14 factory families and "User sounds" make 16. An item's ID is its position
    // + 1, as 0 means no selection in a ComboBox.
    ASSERT_EQ (filter.getNumItems(), 16);
    EXPECT_EQ (filter.getItemText (0), "All families");
    EXPECT_EQ (filter.getItemText (1), "Signal plucks");
    EXPECT_EQ (filter.getItemText (14), "Perijove");
    EXPECT_EQ (filter.getItemText (15), "User sounds");
    EXPECT_EQ (filter.getItemId (15), 16);
    EXPECT_EQ (filter.getText(), "All families");

    EXPECT_EQ (panel->getNumResults(), 140);
    EXPECT_EQ (label ("count").getText(), "140 of 140 sounds");
    EXPECT_FALSE (label ("noMatches").isVisible());
    EXPECT_EQ (label ("status").getText(), "Click to load     /     Double-click to return     /     Esc to close");
}

TEST_F (LibraryPanelTest, SearchTokensMatchNameFamilyAndDescriptionInAnyCase)
{
    userSound ("Talvek Audio/Tessary/Sounds/Glass Hour.tsy");
    open();

    struct Case
    {
        const char* typed;
        const char* expected;
        const char* notExpected;
    };
    // Each token has to occur somewhere in an entry, though not all in the same field. "glass
    // keys" finds Solar Glass through its family, while Europa Glass has the first word and lacks
    // the second.
    const Case cases[] = {
        { "glass keys", "Solar Glass", "Solar Telegraph" },
        { "GLASS KEYS", "Solar Glass", "Europa Glass" },
        { "  gLaSs  kEyS  ", "Solar Glass", "Glass Hour" },
        { "solar keys", "Solar Glass", "Solar Telegraph" },        // name and family
        { "telegraph SOLAR", "Solar Telegraph", "Solar Glass" },   // any order
        { "copper OCTAVE", "Outbound Carrier", "Copper Bridge" },  // description only
        { "hour .tsy", "Glass Hour", "Solar Glass" },              // a user sound's file name
        { "user glass", "Glass Hour", "Europa Glass" },            // a user sound's family
    };
    for (const auto& c : cases)
    {
        // Clears the previous row's text, which the typed keys would otherwise be added to.
        searchField().setText ({}, true);
        type (c.typed);
        // The field keeps the text exactly as typed; case and extra blanks are ignored only in
        // matching.
        EXPECT_EQ (searchField().getText(), c.typed);
        EXPECT_TRUE (found (c.expected)) << c.typed;
        EXPECT_FALSE (found (c.notExpected)) << c.typed;
        EXPECT_EQ (label ("count").getText(), juce::String (panel->getNumResults()) + " of 139 sounds") << c.typed;
    }

    // Only blanks: every entry.
    searchField().setText ({}, true);
    type ("   ");
    // Blanks give no tokens, and without tokens nothing is filtered out: 138 factory sounds and
    // one user sound.
    EXPECT_EQ (panel->getNumResults(), 139);

    // Tabs separate tokens too.
    panel->setSearchText ("\tGlass\tkeys\t");
    EXPECT_TRUE (found ("Solar Glass"));
    EXPECT_FALSE (found ("Europa Glass"));

    // The editor's own way in filters the same as typing.
    panel->setSearchText ("glass keys");
    EXPECT_EQ (searchField().getText(), "glass keys");
    EXPECT_TRUE (found ("Solar Glass"));
    EXPECT_FALSE (found ("Solar Telegraph"));
}

TEST_F (LibraryPanelTest, FamilySurvivesARebuildAndFallsBackWhenGone)
{
    const auto sound = userSound ("Talvek Audio/Tessary/Sounds/Mine.tsy");
    open();

    selectFamily ("Glass keys");
    ASSERT_EQ (panel->getNumResults(), 8);
    EXPECT_TRUE (found ("Solar Glass"));
    // This fills the family filter anew, so the choice has to be carried over to the new items.
    panel->setEntries (SoundFiles::userSoundList());
    EXPECT_EQ (familyFilter().getText(), "Glass keys");
    EXPECT_EQ (panel->getNumResults(), 8);

    selectFamily ("User sounds");
    EXPECT_EQ (resultNames(), std::vector<juce::String> { "Mine" });
    ASSERT_TRUE (sound.deleteFile());
    // With its last sound gone the "User sounds" family disappears, leaving 15 items. The filter
    // must then fall back to the first item instead of keeping a family that matches nothing.
    panel->setEntries (SoundFiles::userSoundList());
    EXPECT_EQ (familyFilter().getText(), "All families");
    EXPECT_EQ (familyFilter().getSelectedId(), 1);
    EXPECT_EQ (familyFilter().getNumItems(), 15);
    EXPECT_EQ (panel->getNumResults(), numFactorySounds);
}

TEST_F (LibraryPanelTest, UpAndDownLoadNeighboursAndStopAtTheEnds)
{
    open();
    // A null origin makes press call the panel's own key handler; the other two go in through its
    // listener.
    juce::Component* origins[] = { nullptr, &searchField(), &list() };
    for (auto* origin : origins)
    {
        const auto where = origin == nullptr ? "panel" : origin->getComponentID();
        loads.clear();
        // IDs start at 1, so 0 fits no entry and clears the selection.
        panel->setCurrentId (0);
        selectFamily ("Glass keys");
        ASSERT_EQ (panel->getNumResults(), 8);
        ASSERT_EQ (list().getSelectedRow(), -1);

        // Nothing selected: row 0, for either key.
        EXPECT_TRUE (press (juce::KeyPress::downKey, origin)) << where;
        EXPECT_EQ (list().getSelectedRow(), 0) << where;
        // Clears the selection again, so that Up is tried from the same state as Down was.
        panel->setCurrentId (0);
        EXPECT_TRUE (press (juce::KeyPress::upKey, origin)) << where;
        for (int row = 1; row < 8; ++row)
            EXPECT_TRUE (press (juce::KeyPress::downKey, origin));
        // On the last row Down stays there and loads it again.
        EXPECT_TRUE (press (juce::KeyPress::downKey, origin));
        EXPECT_EQ (list().getSelectedRow(), 7) << where;
        EXPECT_TRUE (press (juce::KeyPress::upKey, origin));
        EXPECT_EQ (list().getSelectedRow(), 6) << where;

        // Down and Up from no selection each load row 0, then come rows 1 to 7, row 7 once more at
        // the end and row 6 on the way back: 11 loads in all.
        std::vector<int> expected { idOfRow (0), idOfRow (0) };
        for (int row = 1; row < 8; ++row)
            expected.push_back (idOfRow (row));
        expected.push_back (idOfRow (7));
        expected.push_back (idOfRow (6));
        EXPECT_EQ (loads, expected) << where;

        // Up from the first row takes the first row.
        panel->setCurrentId (idOfRow (0));
        // setCurrentId itself loads nothing; the list is emptied to leave just the load that the
        // next key causes.
        loads.clear();
        EXPECT_TRUE (press (juce::KeyPress::upKey, origin));
        EXPECT_EQ (loads, std::vector<int> { idOfRow (0) }) << where;
        EXPECT_EQ (closes, 0);
    }
}

TEST_F (LibraryPanelTest, ReturnLoadsTheFirstResultWhenNoneIsSelectedThenCloses)
{
    open();
    juce::Component* origins[] = { nullptr, &searchField(), &list() };
    for (auto* origin : origins)
    {
        const auto where = origin == nullptr ? "panel" : origin->getComponentID();
        loads.clear();
        // onClose only counts in this fixture and does not hide the panel, so the same panel can
        // be used for the next origin.
        closes = 0;
        panel->setCurrentId (0);
        panel->setSearchText ("glass keys");
        ASSERT_GT (panel->getNumResults(), 1);

        EXPECT_TRUE (press (juce::KeyPress::returnKey, origin)) << where;
        // The row is loaded and the panel closed by the one key press, each exactly once.
        EXPECT_EQ (loads, std::vector<int> { idOfRow (0) }) << where;
        EXPECT_EQ (closes, 1) << where;

        // A selected row is already loaded: Return only closes.
        panel->setCurrentId (idOfRow (1));
        EXPECT_TRUE (press (juce::KeyPress::returnKey, origin));
        EXPECT_EQ (loads.size(), 1u) << where;
        EXPECT_EQ (closes, 2) << where;

        EXPECT_TRUE (press (juce::KeyPress::escapeKey, origin));
        EXPECT_EQ (closes, 3) << where;
    }
}

TEST_F (LibraryPanelTest, WithNoMatchesReturnDoesNothingAndTheListSaysSo)
{
    open();
    type ("zzqx");
    ASSERT_EQ (panel->getNumResults(), 0);
    EXPECT_TRUE (label ("noMatches").isVisible());
    EXPECT_EQ (label ("noMatches").getText(), "No matches. Reset to see the entire library.");
    // The message takes the place of the list, so it must cover the same area.
    EXPECT_EQ (label ("noMatches").getBounds(), list().getBounds());
    EXPECT_EQ (label ("count").getText(), "0 of 138 sounds");

    for (juce::Component* origin : { (juce::Component*) nullptr, (juce::Component*) &searchField(), (juce::Component*) &list() })
    {
        // A result of false leaves the key to others, which is right when there is no row to load
        // or move to.
        EXPECT_FALSE (press (juce::KeyPress::returnKey, origin));
        EXPECT_FALSE (press (juce::KeyPress::downKey, origin));
        EXPECT_FALSE (press (juce::KeyPress::upKey, origin));
    }
    EXPECT_TRUE (loads.empty());
    EXPECT_EQ (closes, 0);

    // Escape still closes.
    EXPECT_TRUE (press (juce::KeyPress::escapeKey, &searchField()));
    EXPECT_EQ (closes, 1);

    clickButton ("reset");
    EXPECT_FALSE (label ("noMatches").isVisible());
    EXPECT_EQ (panel->getNumResults(), numFactorySounds);
}

TEST_F (LibraryPanelTest, StarColumnClickTogglesOtherClicksLoadDoubleClickCloses)
{
    open();
    panel->setSearchText ("glass keys");
    const int solar = entryIndexOf (*panel, "Solar Glass");
    // The rows below click row 0, so the test first makes sure that this is Solar Glass.
    ASSERT_EQ (panel->getResultEntryIndex (0), solar);
    // Copied out of the entry, so the file on disk can be compared with the entry's flag after
    // each click.
    const auto marker = panel->getEntries()[(size_t) solar].favouriteFile;

    struct Case
    {
        const char* what;
        float x;
        int clicks;
        bool favourite;
        size_t loads;
        int closes;
    };
    // The rows build on each other: favourite is the state after the click, starting from
    // unmarked. 39 is still in the star column and 40 is just past it. A double-click on the
    // description loads once for each press and then closes once.
    const Case cases[] = {
        { "star click", 10.0f, 1, true, 0, 0 },
        { "star click again", 39.0f, 1, false, 0, 0 },
        { "click at the column's edge", 40.0f, 1, false, 1, 0 },
        { "name click", 200.0f, 1, false, 1, 0 },
        { "description double-click", 600.0f, 2, false, 2, 1 },
        { "star double-click", 20.0f, 2, false, 0, 0 }, // two toggles, no close
    };
    for (const auto& c : cases)
    {
        loads.clear();
        closes = 0;
        clickRow (0, c.x, c.clicks);
        EXPECT_EQ (panel->getEntries()[(size_t) solar].favourite, c.favourite) << c.what;
        EXPECT_EQ (FavouriteMarkers::readMark (marker), c.favourite) << c.what;
        EXPECT_EQ (loads.size(), c.loads) << c.what;
        for (int id : loads)
            EXPECT_EQ (id, solar + 1) << c.what;
        EXPECT_EQ (closes, c.closes) << c.what;
    }
    // One toggle from each single star click and two from the double-click; clicks that load do
    // not report a change.
    EXPECT_EQ (favouriteChanges, 4);
}

TEST_F (LibraryPanelTest, MarkersAreNamedByKeyAndSurviveANewPanel)
{
    const auto mine = userSound ("Talvek Audio/Tessary/Sounds/Pad.tsy");
    const auto legacy = userSound ("Talvek Audio/Quendry/Sounds/Pad.tsy");
    open();
    const auto favourites = base.getChildFile ("Talvek Audio/Tessary/Favourites");

    const int solar = entryIndexOf (*panel, "Solar Glass");
    panel->toggleFavourite (solar);
    const auto solarMarker = favourites.getChildFile ("5810057b9e9cae3e.star");
    EXPECT_EQ (solarMarker.loadFileAsString(), "1");
    EXPECT_EQ (panel->getEntries()[(size_t) solar].favouriteFile, solarMarker);

    // Same name in two folders: keyed by full path, so two markers.
    const auto& entries = panel->getEntries();
    ASSERT_EQ (entries.size(), 140u);
    // Quendry sorts before Tessary, so entry 138 is the legacy file and entry 139 is the one held
    // in mine.
    ASSERT_EQ (entries[138].name, "Pad");
    ASSERT_EQ (entries[139].name, "Pad");
    EXPECT_NE (entries[138].favouriteFile, entries[139].favouriteFile);
    EXPECT_EQ (entries[139].favouriteFile.getFileName(), FavouriteMarkers::markerFileName (mine.getFullPathName()));
    panel->toggleFavourite (139);
    EXPECT_TRUE (panel->getEntries()[139].favourite);
    EXPECT_FALSE (panel->getEntries()[138].favourite);

    // Unmarking keeps the file with "0".
    panel->toggleFavourite (139);
    EXPECT_EQ (panel->getEntries()[139].favouriteFile.loadFileAsString(), "0");
    panel->toggleFavourite (139);
    // One toggle of Solar Glass and three of entry 139.
    EXPECT_EQ (favouriteChanges, 4);

    // Out of range indexes change nothing.
    panel->toggleFavourite (-1);
    // The list has 140 entries, so this is the first index past its end.
    panel->toggleFavourite (140);
    EXPECT_EQ (favouriteChanges, 4);

    // A new editor reads the marks back.
    open();
    EXPECT_TRUE (panel->getEntries()[(size_t) solar].favourite);
    EXPECT_TRUE (panel->getEntries()[139].favourite);
    EXPECT_FALSE (panel->getEntries()[138].favourite);
    panel->setCurrentId (solar + 1);
    EXPECT_TRUE (panel->isCurrentFavourite());
    // ID 1001 is entry 138, the sound of the same name that was never marked.
    panel->setCurrentId (1001);
    EXPECT_TRUE (panel->hasCurrentEntry());
    EXPECT_FALSE (panel->isCurrentFavourite());
    panel->toggleCurrentFavourite();
    EXPECT_TRUE (panel->isCurrentFavourite());

    // Renamed, the file is another key and loses its mark.
    ASSERT_TRUE (mine.moveFileTo (mine.getSiblingFile ("Pad 2.tsy")));
    panel->setEntries (SoundFiles::userSoundList());
    // The renamed file still sorts after the Quendry one, so it stays at index 139.
    EXPECT_EQ (panel->getEntries()[139].name, "Pad 2");
    EXPECT_FALSE (panel->getEntries()[139].favourite);
    EXPECT_TRUE (legacy.existsAsFile());
}

TEST_F (LibraryPanelTest, AMarkerThatCannotBeWrittenChangesNoMarkAndSaysSo)
{
    const auto favourites = base.getChildFile ("Talvek Audio/Tessary/Favourites");
    const auto solarMarker = favourites.getChildFile (FavouriteMarkers::markerFileName ("Factory/Solar Glass"));

    struct Case
    {
        const char* what;
        std::function<void()> block;
    };
    // Each case blocks the write at another point, at the folder or at the marker itself. The file
    // inside the second one matters, since an empty folder could simply be deleted to make room.
    const Case cases[] = {
        { "a plain file where the folder should be",
          [&] { ASSERT_TRUE (favourites.replaceWithText ("not a folder")); } },
        { "a folder where the marker should be",
          [&] {
              ASSERT_TRUE (solarMarker.createDirectory().wasOk());
              ASSERT_TRUE (solarMarker.getChildFile ("inside").replaceWithText ("x"));
          } },
    };
    for (const auto& c : cases)
    {
        // Removes what the previous case left: its plain file would stop the next one from
        // creating a folder at the same path.
        base.getChildFile ("Talvek Audio").deleteRecursively();
        ASSERT_TRUE (base.getChildFile ("Talvek Audio/Tessary").createDirectory().wasOk());
        c.block();
        open();
        const int solar = entryIndexOf (*panel, "Solar Glass");
        // open does not reset this counter, so it would still include the previous case.
        favouriteChanges = 0;

        panel->toggleFavourite (solar);
        // The entry's flag follows what was stored, so after a failed write it stays unmarked like
        // the file.
        EXPECT_FALSE (panel->getEntries()[(size_t) solar].favourite) << c.what;
        EXPECT_EQ (panel->getMessage(), "Could not save favourites.") << c.what;
        EXPECT_EQ (label ("status").getText(), "Could not save favourites.") << c.what;
        // The callback also runs for a failed attempt, although no mark has changed.
        EXPECT_EQ (favouriteChanges, 1) << c.what;
        EXPECT_FALSE (FavouriteMarkers::readMark (solarMarker)) << c.what;
        // No half-written temporary file is left behind.
        if (favourites.isDirectory())
        {
            // The one child is the folder that blocks the marker. The search is not recursive, so
            // the file inside is not counted, while a leftover temporary file would make it 2. In
            // the first case there is no folder to look into.
            EXPECT_EQ (favourites.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1) << c.what;
        }

        // The message stays until the next reset.
        panel->setSearchText ("solar");
        EXPECT_EQ (label ("status").getText(), "Could not save favourites.") << c.what;
        clickButton ("reset");
        EXPECT_TRUE (panel->getMessage().isEmpty()) << c.what;
        EXPECT_EQ (label ("status").getText(), "Click to load     /     Double-click to return     /     Esc to close");
    }
}

TEST_F (LibraryPanelTest, AHugeMarkerIsNoMarkAndIsReplacedWhole)
{
    const auto favourites = base.getChildFile ("Talvek Audio/Tessary/Favourites");
    ASSERT_TRUE (favourites.createDirectory().wasOk());
    const auto marker = favourites.getChildFile (FavouriteMarkers::markerFileName ("Factory/Solar Glass"));
    // About four million characters, the first of which is a valid mark, so a reader that stops
    // early would be fooled.
    ASSERT_TRUE (marker.replaceWithText (juce::String::repeatedString ("1", 4 << 20)));
    open();
    const int solar = entryIndexOf (*panel, "Solar Glass");
    EXPECT_FALSE (panel->getEntries()[(size_t) solar].favourite);

    panel->toggleFavourite (solar);
    EXPECT_TRUE (panel->getEntries()[(size_t) solar].favourite);
    // A size of 1 shows that the old content was replaced, not just overwritten at its start.
    EXPECT_EQ (marker.getSize(), 1);
    EXPECT_TRUE (panel->getMessage().isEmpty());
}

TEST_F (LibraryPanelTest, FavouritesResetAndDoneButtons)
{
    open();
    panel->toggleFavourite (entryIndexOf (*panel, "Solar Glass"));
    panel->toggleFavourite (entryIndexOf (*panel, "Tin Lantern"));

    clickButton ("favourites");
    EXPECT_TRUE (child<juce::Button> ("favourites").getToggleState());
    // Results keep the library's order, not the order of marking: Solar Glass was marked first and
    // still comes second.
    EXPECT_EQ (resultNames(), (std::vector<juce::String> { "Tin Lantern", "Solar Glass" }));
    EXPECT_EQ (label ("count").getText(), "2 of 138 sounds");

    // Favourites, family and search narrow together.
    selectFamily ("Glass keys");
    EXPECT_EQ (resultNames(), std::vector<juce::String> { "Solar Glass" });
    type ("lantern");
    // Tin Lantern is a favourite and matches the text, but the family filter still excludes it.
    EXPECT_EQ (panel->getNumResults(), 0);

    // Unmarking under the favourites view drops the entry from it.
    searchField().setText ({}, true);
    // With the search cleared Solar Glass would be listed again, so the empty result comes from
    // the removed mark.
    panel->toggleFavourite (entryIndexOf (*panel, "Solar Glass"));
    EXPECT_EQ (panel->getNumResults(), 0);

    // Clears the search, the favourites view and the family together, as the next checks show one
    // by one.
    clickButton ("reset");
    EXPECT_TRUE (searchField().isEmpty());
    EXPECT_FALSE (child<juce::Button> ("favourites").getToggleState());
    EXPECT_EQ (familyFilter().getText(), "All families");
    EXPECT_EQ (panel->getNumResults(), numFactorySounds);

    clickButton ("done");
    EXPECT_EQ (closes, 1);
    EXPECT_TRUE (loads.empty());
}

TEST_F (LibraryPanelTest, CurrentEntryIsSelectedOnlyWhileShowing)
{
    open();
    panel->setCurrentId (25);
    EXPECT_TRUE (panel->hasCurrentEntry());
    EXPECT_EQ (list().getSelectedRow(), 24);

    // Filtering keeps the current row selected when it is among the results.
    panel->setSearchText ("glass keys");
    // The same sound is now in row 0 instead of 24, so the selection has to follow the ID and not
    // the row number.
    EXPECT_EQ (list().getSelectedRow(), 0);
    panel->setSearchText ("telegraph");
    // The current sound is filtered out, so no row is selected, yet the panel still knows it as
    // the current entry.
    EXPECT_EQ (list().getSelectedRow(), -1);
    EXPECT_TRUE (panel->hasCurrentEntry());
    panel->setSearchText ({});

    // 999 lies between the last factory ID, 138, and the first user ID, 1001, so it fits no entry.
    panel->setCurrentId (999);
    EXPECT_FALSE (panel->hasCurrentEntry());
    EXPECT_FALSE (panel->isCurrentFavourite());
    EXPECT_EQ (list().getSelectedRow(), -1);

    panel->setVisible (false);
    // While hidden the panel takes note of the ID but selects no row; the row for ID 3, index 2,
    // is selected once it is shown again.
    panel->setCurrentId (3);
    EXPECT_TRUE (panel->hasCurrentEntry());
    EXPECT_EQ (list().getSelectedRow(), -1);
    EXPECT_TRUE (loads.empty());
    panel->setVisible (true);
    EXPECT_EQ (list().getSelectedRow(), 2);
    // Selecting rows from code loads nothing.
    EXPECT_TRUE (loads.empty());
}

TEST_F (LibraryPanelTest, RowsShowCurrentSelectedAlternatingAndStars)
{
    open();
    panel->toggleFavourite (1);
    panel->setCurrentId (3);
    // Moves the selection off the current sound in row 2, so that the two backgrounds can be seen
    // in different rows.
    list().selectRow (4);

    const juce::Colour current { 0xff30384b }, selected { 0xff202d48 }, odd { 0xff151e30 }, even { 0xff0c1a23 };
    const juce::Colour amber { 0xFFFFBC79 };
    struct Case
    {
        int row;
        juce::Colour background;
        bool filledStar;
    };
    // Being current or selected wins over the alternating colours: rows 2 and 4 would both be even
    // otherwise.
    const Case cases[] = {
        { 0, even, false }, { 1, odd, true }, { 2, current, false }, { 3, odd, false }, { 4, selected, false },
    };
    for (const auto& c : cases)
    {
        auto* row = rowComponent (c.row);
        ASSERT_NE (row, nullptr);
        const auto image = row->createComponentSnapshot (row->getLocalBounds());
        // Taken near the top right corner, away from the star and the texts, where only the
        // background is painted.
        EXPECT_EQ (image.getPixelAt (image.getWidth() - 2, 1), c.background) << c.row;
        // The star's centre: filled for a favourite, the background inside an outline otherwise.
        EXPECT_EQ (image.getPixelAt (20, 18), c.filledStar ? amber : c.background) << c.row;
        // The outline itself is drawn in every row: somewhere on the star's rim is not background.
        bool rim = false;
        // Looks at three pixels straight above the centre, as the exact height of the star's tip
        // depends on how its edge is smoothed.
        for (int y = 8; y <= 10 && ! rim; ++y)
            rim = image.getPixelAt (20, y) != c.background;
        EXPECT_TRUE (rim) << c.row;
    }
}
