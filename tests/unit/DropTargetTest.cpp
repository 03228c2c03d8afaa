/*
 * Tests dropping shell objects onto a group. It checks how a CIDA block of identifier lists is
 * split into absolute lists and which escape, desktop, name, image and per-object rules apply. It
 * then places real files and shell objects through PlaceDroppedObjects. Byte helpers build
 * identifier lists and CIDA blocks by hand, so each test controls every offset and size. The
 * DropPlacing fixture makes a scratch desktop, a files folder and another folder in SetUp. Its
 * context callbacks only record what would be sent to the bin and what a stack takes, so no file
 * is really deleted and stacked items stay owned by the test.
 */
#include "groupwindow/GroupDropTarget.h"
#include "files/GroupFiles.h"
#include "groups/GroupLine.h"
#include "items/LinkItem.h"

#include "GroupTestSupport.h"
#include "ShellTestSupport.h"
#include "TestUtil.h"

#include <gtest/gtest.h>

#include <shlobj.h>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// An identifier list of items with the given payloads, terminator included.
Bytes ListBytes(const std::vector<Bytes>& payloads) {
    // Each item is a little-endian 16-bit size that counts its own two bytes, then the payload;
    // the list ends with a zero size. Example: payload {0xA1, 0xA2} gives 04 00 A1 A2.
    Bytes out;
    for (const Bytes& p : payloads) {
        // The size covers the payload plus the two size bytes, so a one-byte payload gives 3.
        const unsigned short cb = static_cast<unsigned short>(p.size() + 2);
        // Low byte first, high byte second: little-endian order.
        out.push_back(cb & 0xFF);
        out.push_back(cb >> 8);
        out.insert(out.end(), p.begin(), p.end());
    }
    // Two zero bytes form the terminator, an item of size zero.
    out.push_back(0);
    out.push_back(0);
    return out;
}

// Two lowercase hex digits per byte, high nibble first: 0xA1 gives "a1". The tests compare these
// strings with clIdList::ToHex results, so the two formats must agree.
std::string Hex(const Bytes& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string s;
    for (unsigned char b : bytes) {
        s += digits[b >> 4];
        s += digits[b & 15];
    }
    return s;
}

// Writes v in native byte order at byte offset at; the caller must leave sizeof(unsigned) bytes of
// room there.
void PutUint(Bytes& out, size_t at, unsigned v) {
    std::memcpy(out.data() + at, &v, sizeof(v));
}

// A CIDA block holding parent and children, with gap filler bytes before every list (an odd gap puts
// the lists at odd offsets).
Bytes Cida(const Bytes& parent, const std::vector<Bytes>& children, size_t gap = 0) {
    // One unsigned for the count and one offset slot for the parent and for each child. With two
    // children that is 4 slots, or 16 bytes when unsigned is 4 bytes.
    const size_t header = sizeof(unsigned) * (children.size() + 2);
    Bytes out(header, 0);
    PutUint(out, 0, static_cast<unsigned>(children.size()));
    // For each list, the gap filler comes first. The slot then records where the list itself
    // starts, measured from the block's first byte, and the list follows. Slot 0 is the parent, so
    // its offset sits right after the count.
    auto add = [&](const Bytes& list, size_t slot) {
        out.insert(out.end(), gap, 0xEE);
        PutUint(out, sizeof(unsigned) * (slot + 1), static_cast<unsigned>(out.size()));
        out.insert(out.end(), list.begin(), list.end());
    };
    // The parent must be added first, because the children's slots follow its slot.
    add(parent, 0);
    for (size_t i = 0; i < children.size(); ++i)
        add(children[i], i + 1);
    return out;
}

// The parent has two items (payloads of 2 and 1 bytes); child A has one 3-byte item; child B has
// one 1-byte item, which gives it a first size byte of 3.
const Bytes kParent = ListBytes({{0xA1, 0xA2}, {0xB1}});
const Bytes kChildA = ListBytes({{0x11, 0x12, 0x13}});
const Bytes kChildB = ListBytes({{0x21}});

std::vector<std::string> HexOf(const std::vector<clIdList>& lists) {
    std::vector<std::string> out;
    for (const clIdList& l : lists)
        out.push_back(l.ToHex());
    return out;
}

// Absolute list = parent items followed by child items (one terminator).
std::string Absolute(const Bytes& parent, const Bytes& child) {
    // Drops the parent's two terminator bytes so the child's items and terminator follow directly.
    // An empty (desktop) parent is only a terminator, so the result is just the child.
    Bytes joined(parent.begin(), parent.end() - 2);
    joined.insert(joined.end(), child.begin(), child.end());
    return Hex(joined);
}

} // namespace

// Every well-formed block must parse, giving one absolute list per child in child order.
TEST(DropTargetCida, GoodBlocksGiveAbsoluteListsInOrder) {
    struct Case {
        const char* name;
        Bytes block;
        std::vector<std::string> expected;
    } cases[] = {
        {"two children",
         Cida(kParent, {kChildA, kChildB}),
         {Absolute(kParent, kChildA), Absolute(kParent, kChildB)}},
        {"odd offsets",
         Cida(kParent, {kChildA, kChildB}, 1),
         {Absolute(kParent, kChildA), Absolute(kParent, kChildB)}},
        {"desktop parent", Cida(ListBytes({}), {kChildA}), {Hex(kChildA)}},
        {"no children", Cida(kParent, {}), {}},
        {"trailing bytes",
         [] {
             // Seven filler bytes after child B's terminator; the expected result is unchanged.
             Bytes b = Cida(kParent, {kChildB});
             b.insert(b.end(), 7, 0x55);
             return b;
         }(),
         {Absolute(kParent, kChildB)}},
    };
    for (const Case& c : cases) {
        std::vector<clIdList> lists;
        // ASSERT stops at the first block that fails to parse, so the comparison below never runs
        // on a stale vector.
        ASSERT_TRUE(ParseShellIdListArray(c.block.data(), c.block.size(), lists)) << c.name;
        EXPECT_EQ(HexOf(lists), c.expected) << c.name;
    }
}

TEST(DropTargetCida, BrokenBlocksAreRefused) {
    // Each broken case starts from a valid block with gap 1. With overwrites one 32-bit field: the
    // count at byte 0, the parent offset at 4 or the first child offset at 8.
    const Bytes good = Cida(kParent, {kChildA, kChildB}, 1);
    auto with = [&](size_t at, unsigned v) {
        Bytes b = good;
        PutUint(b, at, v);
        return b;
    };
    struct Case {
        const char* name;
        Bytes block;
    } cases[] = {
        {"empty", {}},
        {"count only", Bytes(good.begin(), good.begin() + 4)},
        {"offsets cut", Bytes(good.begin(), good.begin() + 10)},
        {"last list cut", Bytes(good.begin(), good.end() - 1)},
        {"count too big", with(0, 1000)},
        {"count wraps", with(0, 0xFFFFFFFFu)},
        {"parent offset outside", with(4, static_cast<unsigned>(good.size()))},
        {"child offset outside", with(8, 0x7FFFFFFFu)},
        {"child item runs past the end",
         [&] {
             Bytes b = good;
             // Child B is the block's last list, so this index is the low byte of its first item's
             // size; 0xF0 (240) makes that item reach far past the block's end.
             const size_t last = b.size() - kChildB.size();
             b[last] = 0xF0; // the item count now points far beyond the block
             return b;
         }()},
        {"item count below two",
         [&] {
             // A size of 1 is smaller than the two bytes of the size field itself.
             Bytes b = good;
             b[b.size() - kChildB.size()] = 1;
             b[b.size() - kChildB.size() + 1] = 0;
             return b;
         }()},
    };
    for (const Case& c : cases) {
        // The output starts with one element, so the test also checks that a refused block leaves
        // the vector empty.
        std::vector<clIdList> lists(1);
        EXPECT_FALSE(ParseShellIdListArray(c.block.data(), c.block.size(), lists)) << c.name;
        EXPECT_TRUE(lists.empty()) << c.name;
    }
    std::vector<clIdList> lists;
    // A null pointer with a nonzero size is refused as well.
    EXPECT_FALSE(ParseShellIdListArray(nullptr, 100, lists));
}

// The cases expect an escape only for exactly one object with windows7 set, and only when the key
// is empty or the object's hex starts with the key. That rules out a longer key or a different
// prefix.
TEST(DropTargetRules, EscapeAfterDrop) {
    struct Case {
        size_t count;
        bool windows7;
        const char* key;
        const char* object;
        bool escape;
    } cases[] = {
        {1, true, "14001f", "14001f50e04fd020ea3a6910a2d8", true}, // inside the Control Panel
        {1, true, "14001f", "14001f", true},                       // the Control Panel itself
        {1, true, "", "1400aa", true},                             // no key known: always
        {1, true, "14001f", "1400aa", false},
        {2, true, "14001f", "14001f", false},
        {0, true, "", "", false},
        {1, false, "", "14001f", false},
        {1, true, "14001f50", "1400", false}, // shorter than the key
    };
    for (const Case& c : cases)
        EXPECT_EQ(NeedsEscapeAfterDrop(c.count, c.windows7, c.key, c.object), c.escape)
            << c.count << " " << c.windows7 << " " << c.key << " " << c.object;
}

// The cases expect true only for an entry directly inside the user or public desktop. Case and
// slash style are ignored and ".." is resolved. Deeper folders, similarly named sibling folders,
// the desktop itself, "." and empty inputs give false.
TEST(DropTargetRules, OnTheDesktopMeansDirectlyInTheUserOrPublicDesktop) {
    const char* user = "C:\\Users\\Ann\\Desktop";
    const char* common = "C:\\Users\\Public\\Desktop";
    struct Case {
        const char* path;
        const char* user;
        const char* common;
        bool inside;
    } cases[] = {
        {"C:\\Users\\Ann\\Desktop\\a.lnk", user, common, true},
        {"c:\\users\\ann\\DESKTOP\\a.lnk", user, "", true},
        {"C:/Users/Ann/Desktop//a.lnk", user, "", true},
        {"C:\\Users\\Public\\Desktop\\c.lnk", user, common, true},
        // Folders beside the desktop and inside it are not the desktop.
        {"C:\\Users\\Ann\\Desktop Old\\a.pdf", user, common, false},
        {"C:\\Users\\Ann\\Desktop.old\\a.pdf", user, common, false},
        {"C:\\Users\\Ann\\Desktop\\Clients\\2024\\b.txt", user, common, false},
        {"C:\\Users\\Ann\\Desktop\\sub\\..\\b.txt", user, common, true},
        {"C:\\Users\\Ann\\Desktop\\.", user, common, false},
        {"C:\\Users\\Ann\\Desktop", user, common, false},
        {"C:\\Users\\Ann\\Documents\\a.lnk", user, common, false},
        {"D:\\a.lnk", "D:\\", "", true}, // a desktop at a drive's root
        {"D:\\sub\\a.lnk", "D:\\", "", false},
        {"C:\\Users\\Ann\\Documents\\a.lnk", "", "", false}, // an unknown desktop is nowhere
        {"", user, "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LiesInDesktopFolder(c.path, c.user, c.common), c.inside) << c.path;
}

// The cases refuse any name component ending in a dot or space, the wildcards ? and *, and the
// empty string. Non-ASCII and UNC paths pass. The failure message streams only the length, because
// the path is wide.
TEST(DropTargetRules, NamesThatDoNotSurviveAreRefused) {
    struct Case {
        const wchar_t* full;
        bool survives;
    } cases[] = {
        {L"C:\\Users\\Ann\\Desktop\\report.pdf", true},
        {L"C:\\Users\\Ann\\Desktop\\\u65e5\u672c\u8a9e.txt", true},
        {L"\\\\server\\share\\a.txt", true},
        {L"C:\\Users\\Ann\\Desktop\\report.", false},
        {L"C:\\Users\\Ann\\Desktop\\report ", false},
        {L"C:\\Users\\Ann\\Desktop. \\report.pdf", false},
        {L"C:\\Users\\Ann\\Desktop\\a?b", false},
        {L"C:\\Users\\Ann\\Desktop\\*", false},
        {L"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PathSurvivesAsText(c.full), c.survives) << static_cast<int>(wcslen(c.full));
}

// The cases accept png, jpg, jpeg, jpe, bmp, gif, tif and tiff in any case, and only as the last
// component's extension; ico, a bare "png" and a folder named a.png do not count.
TEST(DropTargetRules, ImageExtensions) {
    struct Case {
        const char* path;
        bool image;
    } cases[] = {{"a.png", true},      {"C:\\x\\B.PNG", true},  {"c.Jpg", true},  {"d.jpeg", true},
                 {"e.JPE", true},      {"f.bmp", true},         {"g.gif", true},  {"h.tif", true},
                 {"i.TIFF", true},     {"j.ico", false},        {"k.lnk", false}, {"png", false},
                 {"l.png.txt", false}, {"C:\\m.png\\n", false}, {"", false}};
    for (const Case& c : cases)
        EXPECT_EQ(HasImageExtension(c.path), c.image) << c.path;
}

TEST(DropTargetRules, DecisionPerObject) {
    const std::string desk = "C:\\Users\\Ann\\Desktop\\a.lnk";
    // "C:\\" plus kDropPathLimit - 3 characters makes the path exactly kDropPathLimit long; the
    // ASSERT below pins that at 260.
    const std::string longPath = "C:\\" + std::string(kDropPathLimit - 3, 'x');
    using A = clDropAction;
    struct Case {
        const char* name;
        std::string path;
        bool exists, bin, remove, desktop;
        A action;
        // Defaults let most cases leave out the cut and lost flags.
        bool cut = false;
        bool lost = false;
    } cases[] = {
        {"desktop file, remove on", desk, true, false, true, true, A::kMoveIntoFiles},
        {"desktop file, remove off", desk, true, false, false, true, A::kMakeItem},
        {"file elsewhere", "C:\\Data\\a.lnk", true, false, true, false, A::kMakeItem},
        {"vanished desktop file", desk, false, false, true, true, A::kMakeItem},
        {"shell object", "", false, false, true, true, A::kMakeItem},
        {"onto the bin", desk, true, true, true, true, A::kDeleteToBin},
        {"onto the bin, setting off", "C:\\Data\\a.lnk", true, true, false, false, A::kDeleteToBin},
        {"shell object onto the bin", "", false, true, true, false, A::kSkip},
        {"260 characters", longPath, true, false, true, true, A::kMakeItem},
        {"260 characters, remove off", longPath, true, false, false, false, A::kMakeItem},
        {"260 characters onto the bin", longPath, true, true, false, false, A::kSkip},
        {"259 characters", longPath.substr(1), true, false, true, true, A::kMoveIntoFiles},
        {"path only in part", "", false, false, true, false, A::kSkip, true},
        {"path only in part, onto the bin", "", false, true, true, false, A::kSkip, true},
        {"name the program cannot hold", "", false, false, true, true, A::kSkip, false, true},
        {"such a name onto the bin", "", false, true, true, true, A::kSkip, false, true},
        {"vanished file onto the bin", desk, false, true, true, true, A::kSkip},
    };
    // Checks the length the 259 and 260 character cases rely on.
    ASSERT_EQ(longPath.size(), 260u);
    for (const Case& c : cases) {
        clDropObjectFacts facts;
        facts.path = c.path;
        facts.pathCut = c.cut;
        facts.nameLost = c.lost;
        facts.exists = c.exists;
        facts.ontoRecycleBin = c.bin;
        facts.removeFromSource = c.remove;
        facts.inDesktopFolder = c.desktop;
        // The enum is cast to int so a failure can print both values.
        EXPECT_EQ(static_cast<int>(DecideDropAction(facts)), static_cast<int>(c.action)) << c.name;
    }
}

// ---- placing real files ----

namespace {

// A real PNG picture expected in the output folder; one test copies it onto the scratch desktop.
std::string UnknownPng() {
    return OutFolder() + "\\unknown.png";
}

clIdList ListOf(const std::string& path) {
    clIdList list;
    // Attach takes ownership of the list that ILCreateFromPathA returns.
    list.Attach(ILCreateFromPathA(path.c_str()));
    return list;
}

bool SameText(const std::string& a, const std::string& b) {
    // Case-insensitive, because the same path can come back from the shell in different case.
    return lstrcmpiA(a.c_str(), b.c_str()) == 0;
}

struct PlacedLink {
    std::string path, source;
    // -1 marks a record not filled from a link item.
    int kind = -1;
};

// A scratch desktop, files folder and other folder, a group and recorders for the bin and stacks.
struct DropPlacing : testing::Test {
    clTestEnvironment env;
    TempDir root;
    // root is declared before these members, so the scratch folder exists before its paths are
    // built; members are built in declaration order.
    std::string desktop = root.File("Desktop"), files = root.File("files"), elsewhere = root.File("Data");
    clGroupLine group{env};
    std::vector<std::string> binned;
    std::vector<clItem*> stacked;
    // Cleared by a test to make the stack recorder refuse an item.
    bool stackTakes = true;
    clDropContext context;

    void SetUp() override {
        CreateDirectoryA(desktop.c_str(), nullptr);
        CreateDirectoryA(files.c_str(), nullptr);
        CreateDirectoryA(elsewhere.c_str(), nullptr);
        // Removal from the source is on by default; tests that need it off set it themselves.
        context.removeFromSource = true;
        context.userDesktop = desktop;
        context.filesFolder = files;
        // No progress, confirmation or error UI may appear while files move during a test.
        context.moveFlags = FOF_SILENT | FOF_NOCONFIRMATION | FOF_NOERRORUI;
        // Records the path instead of deleting it, so tests can check what would go to the bin
        // while the file stays.
        context.deleteToBin = [this](const std::string& path) { binned.push_back(path); };
        // Records the accepted item and reports success; when stackTakes is false it reports
        // refusal and records nothing.
        context.addToStack = [this](clItem*, clItem* item) {
            if (!stackTakes) return false;
            stacked.push_back(item);
            return true;
        };
    }
    void TearDown() override {
        // Only items the stack recorder accepted are owned here; the group never holds them.
        for (clItem* item : stacked)
            delete item;
    }

    std::string Shortcut(const std::string& folder, const std::string& name) {
        const std::string path = folder + "\\" + name;
        // Each shortcut points at the output folder; a failure is reported but the path is still
        // returned.
        EXPECT_TRUE(MakeShortcut(path, OutFolder())) << path;
        return path;
    }
    // A null target drops onto the group itself. The result is the count PlaceDroppedObjects
    // reports.
    int Place(const std::vector<std::string>& paths, clItem* target = nullptr) {
        std::vector<clIdList> lists;
        for (const std::string& p : paths)
            lists.push_back(ListOf(p));
        return PlaceDroppedObjects(group, target, lists, context);
    }
    // Only link items are collected, in group order, so items from AppendItems are left out.
    std::vector<PlacedLink> Links() const {
        std::vector<PlacedLink> out;
        for (clItem* item : group.GetItems()) {
            auto* link = dynamic_cast<clLinkItem*>(item);
            if (!link) continue;
            out.push_back({link->GetPath(), link->GetSourcePath(), link->GetTargetKind()});
        }
        return out;
    }
};

} // namespace

// With removal on, shortcuts lying directly on the desktop move into files. Each item then points
// at the new place, keeps the old path as its source and is made from its list.
TEST_F(DropPlacing, DesktopShortcutsMoveIntoFilesWhenRemovingFromSource) {
    std::vector<std::string> shortcuts;
    for (const char* name : {"one.lnk", "two.lnk", "three.lnk"})
        shortcuts.push_back(Shortcut(desktop, name));
    // The pre-existing item makes the expected count 4 and checks that new items are appended
    // after it.
    AppendItems(group, 1); // dropped items go after what is there

    EXPECT_EQ(Place(shortcuts), 3);

    ASSERT_EQ(group.GetItemCount(), 4);
    const std::vector<PlacedLink> links = Links();
    ASSERT_EQ(links.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        // The name is what follows the desktop path and its backslash.
        const std::string name = shortcuts[i].substr(desktop.size() + 1);
        EXPECT_TRUE(SameText(links[i].path, files + "\\" + name)) << links[i].path;
        EXPECT_TRUE(SameText(links[i].source, shortcuts[i])) << links[i].source;
        EXPECT_EQ(links[i].kind, clLinkItem::kIdList) << "a shortcut is made from its list";
        EXPECT_FALSE(PathExists(shortcuts[i]));
        EXPECT_TRUE(PathExists(files + "\\" + name));
    }
}

// First pass: removal off with one desktop and one outside shortcut. Second pass: removal on with
// only the outside one. Each file must stay put and be linked where it is.
TEST_F(DropPlacing, NothingMovesWithTheSettingOffOrFromOutsideTheDesktop) {
    const std::string onDesktop = Shortcut(desktop, "stay.lnk");
    const std::string outside = Shortcut(elsewhere, "outside.lnk");
    for (bool remove : {false, true}) {
        context.removeFromSource = remove;
        const std::vector<std::string> dropped =
            remove ? std::vector<std::string>{outside} : std::vector<std::string>{onDesktop, outside};
        // Clears the group so each pass counts only its own links.
        group.DeleteAllItems();
        EXPECT_EQ(Place(dropped), static_cast<int>(dropped.size()));
        const std::vector<PlacedLink> links = Links();
        ASSERT_EQ(links.size(), dropped.size());
        for (size_t i = 0; i < dropped.size(); ++i) {
            EXPECT_TRUE(SameText(links[i].path, dropped[i])) << links[i].path;
            EXPECT_TRUE(SameText(links[i].source, dropped[i])) << links[i].source;
            EXPECT_TRUE(PathExists(dropped[i]));
        }
    }
    EXPECT_FALSE(PathExists(files + "\\stay.lnk"));
    EXPECT_FALSE(PathExists(files + "\\outside.lnk"));
}

// note.txt and note (2).txt already exist in files, so the moved file must become note (3).txt and
// neither existing file may change.
TEST_F(DropPlacing, AMoveNeverReplacesAFileAlreadyInFiles) {
    WriteFileBytes(files + "\\note.txt", "kept");
    WriteFileBytes(files + "\\note (2).txt", "also kept");
    const std::string dropped = desktop + "\\note.txt";
    WriteFileBytes(dropped, "dropped");

    EXPECT_EQ(Place({dropped}), 1);

    EXPECT_EQ(ReadFileBytes(files + "\\note.txt"), "kept");
    EXPECT_EQ(ReadFileBytes(files + "\\note (2).txt"), "also kept");
    EXPECT_EQ(ReadFileBytes(files + "\\note (3).txt"), "dropped");
    EXPECT_FALSE(PathExists(dropped));
    const std::vector<PlacedLink> links = Links();
    ASSERT_EQ(links.size(), 1u);
    EXPECT_TRUE(SameText(links[0].path, files + "\\note (3).txt")) << links[0].path;
    EXPECT_TRUE(SameText(links[0].source, dropped)) << links[0].source;
}

// A file in a subfolder of the desktop and one in the sibling "Desktop Old" stay put. The Box
// folder directly on the desktop moves into files whole, with its contents.
TEST_F(DropPlacing, OnlyWhatLiesDirectlyOnTheDesktopMovesAndFoldersMoveWhole) {
    const std::string sub = desktop + "\\Projects";
    CreateDirectoryA(sub.c_str(), nullptr);
    const std::string deeper = Shortcut(sub, "deep.lnk");
    const std::string beside = root.File("Desktop Old");
    CreateDirectoryA(beside.c_str(), nullptr);
    const std::string old = Shortcut(beside, "old.lnk");
    CreateDirectoryA((desktop + "\\Box").c_str(), nullptr);
    WriteFileBytes(desktop + "\\Box\\in.txt", "in");

    EXPECT_EQ(Place({deeper, old, desktop + "\\Box"}), 3);

    EXPECT_TRUE(PathExists(deeper)) << "a file in a folder on the desktop stays where it is";
    EXPECT_TRUE(PathExists(old)) << "so does one in a folder beside the desktop";
    EXPECT_FALSE(PathExists(files + "\\deep.lnk"));
    EXPECT_EQ(ReadFileBytes(files + "\\Box\\in.txt"), "in");
    EXPECT_FALSE(PathExists(desktop + "\\Box"));
    const std::vector<PlacedLink> links = Links();
    ASSERT_EQ(links.size(), 3u);
    EXPECT_TRUE(SameText(links[0].path, deeper)) << links[0].path;
    EXPECT_TRUE(SameText(links[1].path, old)) << links[1].path;
    EXPECT_TRUE(SameText(links[2].path, files + "\\Box")) << links[2].path;
    EXPECT_TRUE(SameText(links[2].source, desktop + "\\Box")) << links[2].source;
}

// Only the real picture counts as an image file. A text file named .png, a folder named .png and a
// missing file do not.
TEST_F(DropPlacing, PicturesBecomeItemsMadeFromTheirPath) {
    const std::string picture = desktop + "\\Holiday.PNG";
    ASSERT_TRUE(CopyFileA(UnknownPng().c_str(), picture.c_str(), FALSE));
    const std::string fake = elsewhere + "\\broken.png";
    WriteFileBytes(fake, "not a picture");
    const std::string folder = elsewhere + "\\album.png";
    CreateDirectoryA(folder.c_str(), nullptr);

    EXPECT_TRUE(IsDroppedImageFile(picture));
    EXPECT_FALSE(IsDroppedImageFile(fake));
    EXPECT_FALSE(IsDroppedImageFile(folder));
    EXPECT_FALSE(IsDroppedImageFile(elsewhere + "\\missing.png"));

    // Links follow drop order: the picture moves and is made from its new path; the other two stay
    // items made from their lists.
    EXPECT_EQ(Place({picture, fake, folder}), 3);
    const std::vector<PlacedLink> links = Links();
    ASSERT_EQ(links.size(), 3u);
    // The picture was moved first, and is made from its new path.
    EXPECT_EQ(links[0].kind, clLinkItem::kPath);
    EXPECT_TRUE(SameText(links[0].path, files + "\\Holiday.PNG")) << links[0].path;
    EXPECT_TRUE(SameText(links[0].source, picture));
    EXPECT_EQ(links[1].kind, clLinkItem::kIdList);
    EXPECT_EQ(links[2].kind, clLinkItem::kIdList);
}

// Dropping onto the bin returns 0 and adds no item. Both file paths are recorded, including the
// one outside the desktop. The computer object has no path and is skipped, and nothing moves into
// files although a is on the desktop.
TEST_F(DropPlacing, OntoTheRecycleBinDeletesAndAddsNothing) {
    auto* bin = new clTestRecycleBin;
    group.AppendItem(bin);
    const std::string a = Shortcut(desktop, "gone.lnk");
    const std::string b = Shortcut(elsewhere, "also.lnk");
    clIdList computer;
    computer.FromSpecialFolder(CSIDL_DRIVES);

    std::vector<clIdList> lists = {ListOf(a), ListOf(b), computer};
    EXPECT_EQ(PlaceDroppedObjects(group, bin, lists, context), 0);

    EXPECT_EQ(group.GetItemCount(), 1);
    ASSERT_EQ(binned.size(), 2u) << "a shell object has nothing to delete";
    EXPECT_TRUE(SameText(binned[0], a));
    EXPECT_TRUE(SameText(binned[1], b));
    EXPECT_TRUE(PathExists(a)) << "nothing moves into files";
    EXPECT_FALSE(PathExists(files + "\\gone.lnk"));
}

// Items dropped onto a stack go to the stack, not the group, and the desktop shortcut still moves
// into files first.
TEST_F(DropPlacing, OntoAStackGoesIntoTheStack) {
    auto* stack = new clTestStack("stack");
    group.AppendItem(stack);
    const std::string a = Shortcut(desktop, "first.lnk");
    const std::string b = Shortcut(elsewhere, "second.lnk");

    EXPECT_EQ(Place({a, b}, stack), 2);
    EXPECT_EQ(group.GetItemCount(), 1);
    ASSERT_EQ(stacked.size(), 2u);
    auto* first = dynamic_cast<clLinkItem*>(stacked[0]);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(SameText(first->GetPath(), files + "\\first.lnk")) << "moving off the desktop still applies";
    EXPECT_TRUE(SameText(first->GetSourcePath(), a));

    // A stack that does not take an item (it holds it already) leaves nothing behind in the group.
    stackTakes = false;
    // A refused item is reported as 0 placed and appears neither in the group nor in the recorder.
    EXPECT_EQ(Place({b}, stack), 0);
    EXPECT_EQ(group.GetItemCount(), 1);
    EXPECT_EQ(stacked.size(), 2u);
}

// Shell objects have no file system path, so they become items made from their lists with an empty
// source. The recycle bin list is added only when one is available.
TEST_F(DropPlacing, ShellObjectsAreMadeFromTheirListAndNeverMoved) {
    clIdList computer, bin;
    computer.FromSpecialFolder(CSIDL_DRIVES);
    bin = clIdList::RecycleBinIdList();
    ASSERT_FALSE(computer.IsEmpty());
    EXPECT_EQ(FileSystemPathOf(computer), "");
    std::vector<clIdList> lists = {computer};
    if (!bin.IsEmpty()) lists.push_back(bin);

    EXPECT_EQ(PlaceDroppedObjects(group, nullptr, lists, context), static_cast<int>(lists.size()));
    ASSERT_EQ(group.GetItemCount(), static_cast<int>(lists.size()));
    auto* link = dynamic_cast<clLinkItem*>(group.GetItem(0));
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->GetTargetKind(), clLinkItem::kIdList);
    EXPECT_EQ(link->GetSourcePath(), "");
    if (lists.size() > 1) {
        EXPECT_TRUE(group.GetItem(1)->IsRecycleBin());
    }
}

namespace {

// Removes a chain of folders made through long-path names, deepest first (the scratch folder's own
// cleanup goes through the shell, which stops at 260 characters).
struct LongChain {
    std::vector<std::wstring> folders;
    std::wstring file;
    // The file goes first, then the folders deepest first, since a folder can only be removed once
    // empty.
    ~LongChain() {
        if (!file.empty()) DeleteFileW(file.c_str());
        for (auto it = folders.rbegin(); it != folders.rend(); ++it)
            RemoveDirectoryW(it->c_str());
    }
};

} // namespace

TEST_F(DropPlacing, PathsOf260CharactersAreNeitherMovedNorDeletedButBecomeItems) {
    // Build a real file whose path is 260 characters or more on the scratch desktop.
    LongChain chain;
    std::wstring folder = L"\\\\?\\" + std::wstring(desktop.begin(), desktop.end());
    std::string ansiFolder = desktop;
    // Each step adds 41 characters until the ANSI folder reaches 230.
    while (ansiFolder.size() < 230) {
        folder += L"\\" + std::wstring(40, L'd');
        ansiFolder += "\\" + std::string(40, 'd');
        // A folder left from an earlier run is accepted.
        ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS);
        chain.folders.push_back(folder);
    }
    // Sizes the name so folder + backslash + name + ".txt" is about 270 characters. Example: a
    // 235-character folder gives a 30-character name, and 235 + 1 + 30 + 4 = 270. The max keeps
    // the name at least one character long.
    const std::string name(std::max<int>(1, 265 - static_cast<int>(ansiFolder.size())), 'f');
    const std::wstring file = folder + L"\\" + std::wstring(name.begin(), name.end()) + L".txt";
    const std::string longPath = ansiFolder + "\\" + name + ".txt";
    ASSERT_GE(longPath.size(), 260u);
    HANDLE h = CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    // Recorded once the file exists, so the chain's destructor deletes it.
    chain.file = file;
    CloseHandle(h);

    // Both functions must refuse a path at or past 260 characters rather than act on it.
    EXPECT_FALSE(DeleteToRecycleBin(longPath));
    std::string moved;
    EXPECT_FALSE(MoveIntoFolder(longPath, files, context.moveFlags, moved));

    // The shell object as an Explorer window on its folder would offer it: the folder's list and the
    // file's item in it.
    clIdList list = ListOf(ansiFolder);
    ASSERT_FALSE(list.IsEmpty());
    IShellFolder* shellFolder = nullptr;
    ASSERT_TRUE(SUCCEEDED(SHBindToObject(nullptr, list.Get(), nullptr, IID_IShellFolder,
                                         reinterpret_cast<void**>(&shellFolder))));
    LPITEMIDLIST child = nullptr;
    IEnumIDList* items = nullptr;
    // The folder holds only the one file, so the first non-folder item is that file.
    if (shellFolder->EnumObjects(nullptr, SHCONTF_NONFOLDERS, &items) == S_OK && items) {
        ULONG got = 0;
        items->Next(1, &child, &got);
        items->Release();
    }
    shellFolder->Release();
    ASSERT_TRUE(child) << "the folder lists its file";
    clIdList childList;
    // Attach takes ownership of the child item from the enumerator.
    childList.Attach(child);
    // Folder list plus child item gives the file's absolute list, as a drop would carry it.
    list.Append(childList);
    // The path comes back whole, or the shell's partial name is recognised as such; a cut path would
    // name another object.
    bool cut = false;
    const std::string seen = FileSystemPathOf(list, &cut);
    EXPECT_TRUE(seen.size() >= 260u || (seen.empty() && cut)) << seen;
    // Returning here passes the test: a nameless object is neither placed nor checked further.
    if (seen.empty()) return; // the shell could not name it whole: nothing may be made of it
    // With removal on or off, the item must point at the file where it lies; nothing moves.
    for (bool remove : {true, false}) {
        context.removeFromSource = remove;
        EXPECT_EQ(PlaceDroppedObjects(group, nullptr, {list}, context), 1) << remove;
        ASSERT_EQ(group.GetItemCount(), 1) << remove;
        std::string path, source;
        ASSERT_TRUE(GetLinkPaths(group.GetItem(0), path, source));
        EXPECT_EQ(path, longPath) << "the item points at the object where it is";
        // Removed so the next pass starts from an empty group.
        group.RemoveItem(group.GetItem(0));
    }
    auto* bin = new clTestRecycleBin;
    group.AppendItem(bin);
    // Onto the bin the long path is skipped: nothing is recorded for deletion, the file remains
    // and no copy appears in files.
    EXPECT_EQ(PlaceDroppedObjects(group, bin, {list}, context), 0);
    EXPECT_TRUE(binned.empty());
    EXPECT_NE(GetFileAttributesW(file.c_str()), INVALID_FILE_ATTRIBUTES) << "the file stays where it was";
    EXPECT_EQ(GetFileAttributesA((files + "\\" + name + ".txt").c_str()), INVALID_FILE_ATTRIBUTES);
}
