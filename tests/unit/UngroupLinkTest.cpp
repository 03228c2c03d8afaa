#include "groups/GroupLine.h"
#include "items/LinkItem.h"
#include "TestUtil.h"
#include "GroupTestSupport.h"

#include <gtest/gtest.h>

#include <shellapi.h>

// A file a drop took off the desktop goes back there when its item leaves the group, without ever
// replacing a desktop file of the same name.
TEST(UngroupLink, MovedFileGoesBackUnderAFreeName) {
    clTestEnvironment env;
    TempDir dir;
    const std::string desktop = dir.File("Desktop"), files = dir.File("files");
    CreateDirectoryA(desktop.c_str(), nullptr);
    CreateDirectoryA(files.c_str(), nullptr);
    WriteFileBytes(desktop + "\\notes.txt", "already on the desktop");
    WriteFileBytes(files + "\\notes.txt", "the dropped file");

    clGroupLine group{env};
    clLinkItem* item = CreateLinkItem(files + "\\notes.txt");
    ASSERT_NE(item, nullptr);
    item->SetSourcePath(desktop + "\\notes.txt");
    group.AppendItem(item);
    clLinkItem* plain = CreateLinkItem(desktop + "\\notes.txt");  // never moved: stays where it is
    group.AppendItem(plain);

    clUngroupTarget target{desktop, files, FOF_NOCONFIRMATION | FOF_SILENT | FOF_NOERRORUI};
    group.UngroupAllItemsTo(target);

    EXPECT_EQ(group.GetItemCount(), 0);
    EXPECT_EQ(ReadFileBytes(desktop + "\\notes.txt"), "already on the desktop");
    EXPECT_EQ(ReadFileBytes(desktop + "\\notes (2).txt"), "the dropped file");
    EXPECT_FALSE(PathExists(files + "\\notes.txt"));
}
