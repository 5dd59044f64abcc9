#pragma once

#include "files/UserFolders.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

// A folder of this test's own that stands in for the user's application-data folder, so that no
// test touches the real one or another test process's files.
struct TemporaryUserFolder
{
    explicit TemporaryUserFolder (const char* prefix = "tessary-user") : temp (prefix)
    {
        EXPECT_TRUE (temp.wasMade()) << "no temporary folder could be made";
        UserFolders::setApplicationDataFolder (folder);
    }

    ~TemporaryUserFolder() { UserFolders::setApplicationDataFolder ({}); }

    TempFolder temp;
    const juce::File folder = temp.folder;
};
