/*
 * Tests saving and loading one group's settings and items as an XML element or as text, and
 * reading and writing the store document that holds many groups. clStoreTestGroup stubs out layout
 * and drawing with a size that grows with the item count. clStoreTestHost records every position
 * the group sets, and HostedGroup joins the two so loading can move a window. Configure moves
 * every setting off its start value. SavedText, LoadFromXml, SettingsOf and ExpectSame round-trip
 * a group and compare the results. Maker is the factory ReadStoreDocument calls for each group
 * type; it records what it was asked for and keeps the groups it makes.
 */
#include "core/CodePages.h"
#include "groups/Group.h"
#include "store/GroupStore.h"
#include "store/StoreXml.h"
#include "items/PlainItems.h"
#include "styles/StyleLibrary.h"
#include "GroupTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// A group with a fixed picture size and no drawing: the store only needs the common group data.
class clStoreTestGroup : public clGroup {
public:
    // All instances share SharedTestEnvironment. The type name and layout index are whatever the
    // test passes; the layout index selects the style kind.
    explicit clStoreTestGroup(const std::string& type = "group_line", int layout = 0)
        : clGroup(SharedTestEnvironment()), m_type(type), m_layout(layout) {}
    std::string GetTypeName() const override { return m_type; }
    int GetLayoutIndex() const override { return m_layout; }
    void Layout(const clPointD*) override {}
    void OnResize(const RECT&) override {}
    // Grows 10 px per item, so a group of four items measures 140 x 40.
    RECT GetSize() override { return RECT{0, 0, 100 + 10 * GetItemCount(), 40}; }
    clSizeD GetMagnifiedCellSize() override { return clSizeD{}; }
    clItem* ItemAt(const clPointD&) override { return nullptr; }
    void Paint() override {}

private:
    std::string m_type;
    int m_layout;
};

// A window stand-in that keeps the position the group gives it.
class clStoreTestHost : public clIGroupHost {
public:
    clPaintLock& GetPaintLock() override { return m_lock; }
    void StopRendering() override {}
    void StartRendering() override {}
    POINT GetStoredPosition() const override { return m_stored; }
    void SetStoredPosition(POINT p) override { m_stored = p; }
    // A move also overwrites the stored position with the rectangle's top-left. m_moves counts
    // calls, so tests can tell whether loading moved the window.
    void SetPosition(const RECT& r, bool repaint) override {
        m_stored = POINT{r.left, r.top};
        m_rect = r;
        m_repaint = repaint;
        ++m_moves;
    }
    HWND GetHandle() const override { return nullptr; }

    // Public so that tests can preset the stored position and inspect what loading did.
    POINT m_stored = {0, 0};
    RECT m_rect = {0, 0, 0, 0};
    bool m_repaint = false;
    int m_moves = 0;

private:
    clPaintLock m_lock;
};

// A group together with its window stand-in.
struct HostedGroup {
    clStoreTestHost host;
    clStoreTestGroup group;
    // host is declared before group, so it is built first and destroyed last, and the group's
    // window pointer stays valid for the group's whole life.
    explicit HostedGroup(const std::string& type = "group_line") : group(type) { group.SetWindow(&host); }
};

// The name of a style of the kind other than the first, so that finding it is visible.
std::string SomeStyleName(int kind) {
    // Takes the second style when the kind has more than one, so a lookup that falls back to the
    // first style would be visible. at(0) throws if the kind has no styles.
    std::vector<const clGroupStyle*> styles;
    SharedTestEnvironment().StyleLibrary().StylesOfKind(kind, styles);
    return styles.size() > 1 ? styles[1]->name : styles.at(0)->name;
}

// Every setting off its initial value, and delimiters around one item of each kind that is not kept
// (unless bare is false).
void Configure(HostedGroup& g, bool bare = true) {
    // The ampersand and angle brackets check that the name is escaped on writing and unescaped on
    // reading.
    g.group.SetName("Work & <play>");
    g.group.SetPositionLocked(1);
    g.group.SetIconSizeMode(0);
    g.group.SetOwnIconSize(32);
    clGroupStyle style;
    // Kind 0 matches the default layout index 0 of clStoreTestGroup.
    SharedTestEnvironment().StyleLibrary().FindStyle(0, SomeStyleName(0), style);
    g.group.SetStyle(style);
    g.group.SetStyleMode(0);
    g.group.SetFrameMode(0);
    g.group.SetShowFrame(1);
    g.group.SetReflectionMode(0);
    g.group.SetShowReflection(0);
    // With bare true the items are delimiter, clock, empty, delimiter. Only the delimiters survive
    // a round trip, and the other two are written as bare item elements. With bare false only the
    // two delimiters are added.
    g.group.AppendItem(new clDelimiterItem());
    if (bare) {
        g.group.AppendItem(new clClockItem());
        g.group.AppendItem(new clEmptyItem());
    }
    g.group.AppendItem(new clDelimiterItem());
    // A negative x shows that signed positions are written as they are.
    g.host.m_stored = POINT{-120, 345};
}

std::string SavedText(clGroup& group) {
    // Wraps the group's elements in a "data" element, matching what LoadFromXml and the store
    // read.
    TiXmlElement data("data");
    group.SaveToElement(&data);
    return PrintXml(data);
}

void LoadFromXml(clGroup& group, const std::string& xml) {
    TiXmlDocument doc;
    // ASSERT returns only from this helper. The calling test continues and then fails its own
    // comparisons.
    ASSERT_TRUE(ParseXmlText(xml, doc)) << xml;
    group.LoadFromElement(doc.FirstChildElement("data"));
}

struct Settings {
    std::string name;
    // Plain ints, so raw values such as lock 7 or mode 5 are compared unchanged.
    int locked, iconMode, ownSize, styleMode, frameMode, showFrame, reflectionMode, showReflection;
    std::string styleName;
    std::vector<bool> delimiters; // one per item: true for a delimiter
};

Settings SettingsOf(clGroup& g) {
    Settings s{g.GetName(),
               g.IsPositionLocked(),
               g.GetIconSizeMode(),
               g.GetOwnIconSize(),
               g.GetStyleMode(),
               g.GetFrameMode(),
               g.GetShowFrame(),
               g.GetReflectionMode(),
               g.GetShowReflection(),
               g.GetStyle().name,
               {}};
    // Records the item kinds in order, true for each delimiter, so item order is compared as well.
    for (clItem* item : g.GetItems())
        s.delimiters.push_back(dynamic_cast<clDelimiterItem*>(item) != nullptr);
    return s;
}

void ExpectSame(const Settings& a, const Settings& b) {
    EXPECT_EQ(a.name, b.name);
    EXPECT_EQ(a.locked, b.locked);
    EXPECT_EQ(a.iconMode, b.iconMode);
    EXPECT_EQ(a.ownSize, b.ownSize);
    EXPECT_EQ(a.styleMode, b.styleMode);
    EXPECT_EQ(a.styleName, b.styleName);
    EXPECT_EQ(a.frameMode, b.frameMode);
    EXPECT_EQ(a.showFrame, b.showFrame);
    EXPECT_EQ(a.reflectionMode, b.reflectionMode);
    EXPECT_EQ(a.showReflection, b.showReflection);
    EXPECT_EQ(a.delimiters, b.delimiters);
}

} // namespace

// ---- one group's content ----

TEST(GroupStore, WritesEveryElementInOrder) {
    HostedGroup g;
    Configure(g);
    const std::string style = g.group.GetStyle().name;
    // The style name is read back from the group because it depends on the style library. Every
    // other value is fixed, including the escaped name and the element order.
    EXPECT_EQ(SavedText(g.group),
              "<data>\n"
              "    <name name=\"Work &amp; &lt;play&gt;\" />\n"
              "    <lock_position enable=\"1\" />\n"
              "    <pos x=\"-120\" y=\"345\" />\n"
              "    <item_icon_size mode=\"0\" size=\"32\" />\n"
              "    <style mode=\"0\" name=\"" +
                  style +
                  "\" />\n"
                  "    <item_frame use_global_settings=\"0\" show_frame=\"1\" />\n"
                  "    <item_reflection use_global_settings=\"0\" show_reflection=\"0\" />\n"
                  "    <items>\n"
                  "        <item type=\"delimiter\" />\n"
                  "        <item />\n"
                  "        <item />\n"
                  "        <item type=\"delimiter\" />\n"
                  "    </items>\n"
                  "</data>\n");
}

TEST(GroupStore, FreshGroupLeavesOutTheOwnValues) {
    clStoreTestGroup group; // no window: position 0, 0
    // A fresh group writes modes of -1, icon size 24 and use_global_settings 1, and leaves out the
    // own style name, frame and reflection values.
    EXPECT_EQ(SavedText(group), "<data>\n"
                                "    <name name=\"\" />\n"
                                "    <lock_position enable=\"0\" />\n"
                                "    <pos x=\"0\" y=\"0\" />\n"
                                "    <item_icon_size mode=\"-1\" size=\"24\" />\n"
                                "    <style mode=\"-1\" />\n"
                                "    <item_frame use_global_settings=\"1\" />\n"
                                "    <item_reflection use_global_settings=\"1\" />\n"
                                "    <items />\n"
                                "</data>\n");
}

// A tool that reads the store and writes it back (returning files with no program running) has groups
// without windows: each keeps the place it was read with.
TEST(GroupStore, AGroupWithoutAWindowWritesBackThePlaceItWasReadWith) {
    clStoreTestGroup group;
    // No host is attached, yet saving writes back the loaded position rather than 0, 0.
    LoadFromXml(group, "<data><pos x=\"-120\" y=\"345\" /><items /></data>");
    EXPECT_NE(SavedText(group).find("<pos x=\"-120\" y=\"345\" />"), std::string::npos) << SavedText(group);
}

TEST(GroupStore, RoundTripThroughElementAndText) {
    HostedGroup original;
    Configure(original);
    // Only the two delimiters remain of the four configured items.
    const Settings expected = [&] {
        Settings s = SettingsOf(original.group);
        s.delimiters = {true, true}; // placeholder and clock are not kept
        return s;
    }();

    HostedGroup fromElement;
    LoadFromXml(fromElement.group, SavedText(original.group));
    ExpectSame(SettingsOf(fromElement.group), expected);
    // Loading moves the window exactly once, with repaint, to the saved corner, and sizes it by
    // GetSize.
    EXPECT_EQ(fromElement.host.m_moves, 1);
    EXPECT_TRUE(fromElement.host.m_repaint);
    const RECT r = fromElement.host.m_rect;
    const RECT size = fromElement.group.GetSize();
    EXPECT_EQ(r.left, -120);
    EXPECT_EQ(r.top, 345);
    EXPECT_EQ(r.right - r.left, size.right);
    EXPECT_EQ(r.bottom - r.top, size.bottom);

    HostedGroup fromText;
    // The text form holds the same elements without the data wrapper and must load the same
    // settings.
    fromText.group.LoadFromText(original.group.SaveToText());
    ExpectSame(SettingsOf(fromText.group), expected);
    EXPECT_EQ(fromText.host.m_rect.left, -120);
    EXPECT_EQ(fromText.host.m_rect.top, 345);

    // Written again, the loaded group gives the same content.
    HostedGroup again;
    // Saving a loaded group and loading that again gives identical text, so one round trip is
    // stable.
    LoadFromXml(again.group, SavedText(fromElement.group));
    EXPECT_EQ(SavedText(again.group), SavedText(fromElement.group));
}

TEST(GroupStore, SaveToTextHoldsTheContentElementsAtTopLevel) {
    clStoreTestGroup group;
    group.SetName("n");
    const std::string text = group.SaveToText();
    // rfind with start position 0 matches only at the start, making it a prefix test: the text
    // opens with the name element, not with a data element.
    EXPECT_EQ(text.rfind("<name name=\"n\" />\n<lock_position enable=\"0\" />\n", 0), 0u) << text;
    EXPECT_NE(text.find("\n<items />\n"), std::string::npos) << text;
}

TEST(GroupStore, ReadingDefaultsAndRawValues) {
    struct Case {
        const char* data;
        Settings expected;
    };
    // Start values of the loaded group (see below): name "old", locked 0, icon -1/24, style -1, frame 1/1,
    // reflection 1/1.
    const Case cases[] = {
        // An empty content resets only what the reader always sets.
        {"<data />", {"old", 0, -1, 24, -1, 1, 0, 1, 0, "", {}}},
        {"<data><name /><lock_position enable=\"7\" /></data>", {"", 7, -1, 24, -1, 1, 0, 1, 0, "", {}}},
        {"<data><lock_position /></data>", {"old", 0, -1, 24, -1, 1, 0, 1, 0, "", {}}},
        // No normalisation of the modes; a missing mode turns the own size on.
        {"<data><item_icon_size mode=\"5\" size=\"40\" /><style mode=\"3\" /></data>",
         {"old", 0, 5, 40, 3, 1, 0, 1, 0, "", {}}},
        {"<data><item_icon_size size=\"30\" /></data>", {"old", 0, 0, 30, -1, 1, 0, 1, 0, "", {}}},
        // Following the global frame leaves the own choice alone; without the element it is off.
        {"<data><item_frame use_global_settings=\"1\" show_frame=\"0\" />"
         "<item_reflection use_global_settings=\"1\" show_reflection=\"0\" /></data>",
         {"old", 0, -1, 24, -1, 1, 1, 1, 1, "", {}}},
        {"<data><item_frame /><item_reflection /></data>", {"old", 0, -1, 24, -1, 0, 0, 0, 0, "", {}}},
        {"<data><item_frame use_global_settings=\"0\" show_frame=\"1\" />"
         "<item_reflection use_global_settings=\"0\" show_reflection=\"1\" /></data>",
         {"old", 0, -1, 24, -1, 0, 1, 0, 1, "", {}}},
        // An own style that no longer exists leaves the own style as it was.
        {"<data><style mode=\"0\" name=\"no such style\" /></data>",
         {"old", 0, -1, 24, 0, 1, 0, 1, 0, "", {}}},
        {"<data><style mode=\"-1\" name=\"no such style\" /></data>",
         {"old", 0, -1, 24, -1, 1, 0, 1, 0, "", {}}},
        // Items: any element after the first item is examined by its type; other types are skipped.
        {"<data><items><x type=\"delimiter\" /><item type=\"clock\" /><item type=\"delimiter\" />"
         "<other type=\"delimiter\" /><item type=\"Delimiter\" /><item /></items></data>",
         {"old", 0, -1, 24, -1, 1, 0, 1, 0, "", {true, true}}},
    };
    // Every case starts from a hosted group named "old" with the frame shown. Because the cases
    // have no pos element, the window's corner stays at 0, 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data);
        HostedGroup g;
        g.group.SetName("old");
        g.group.SetShowFrame(1);
        LoadFromXml(g.group, c.data);
        ExpectSame(SettingsOf(g.group), c.expected);
        EXPECT_EQ(g.host.m_rect.left, 0);
        EXPECT_EQ(g.host.m_rect.top, 0);
    }
}

// For each layout index 0 to 2, the own style is looked up among the styles of that kind. A kind
// mismatch would leave the style name unchanged.
TEST(GroupStore, FindsTheOwnStyleOfTheGroupsLayoutKind) {
    for (int kind = 0; kind < 3; ++kind) {
        SCOPED_TRACE(kind);
        clStoreTestGroup group("group", kind);
        const std::string name = SomeStyleName(kind);
        LoadFromXml(group, "<data><style mode=\"0\" name=\"" + name + "\" /></data>");
        EXPECT_EQ(group.GetStyleMode(), 0);
        EXPECT_EQ(group.GetStyle().name, name);
    }
}

TEST(GroupStore, OwnIconSizeIsKeptWithinItsRange) {
    // Out-of-range sizes are clamped into [16, 48]: 0, -30 and 15 become 16, while 49 and 100000
    // become 48. Values inside the range are kept.
    const std::pair<const char*, int> cases[] = {{"0", 16},  {"-30", 16}, {"15", 16}, {"16", 16},
                                                 {"33", 33}, {"48", 48},  {"49", 48}, {"100000", 48}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        clStoreTestGroup group;
        LoadFromXml(group,
                    std::string("<data><item_icon_size mode=\"0\" size=\"") + c.first + "\" /></data>");
        EXPECT_EQ(group.GetOwnIconSize(), c.second);
        // With mode 0 the icon size in use equals the own size.
        EXPECT_EQ(group.GetIconSize(), c.second);
    }
}

TEST(GroupStore, NullElementChangesNothing) {
    HostedGroup g;
    g.group.SetName("kept");
    // A null element is ignored both when loading and when saving. The name is kept and the window
    // is never moved.
    g.group.LoadFromElement(nullptr);
    g.group.SaveToElement(nullptr);
    EXPECT_EQ(g.group.GetName(), "kept");
    EXPECT_EQ(g.host.m_moves, 0);
}

// ---- the container ----

namespace {

// Makes store-test groups for the three type names, ignoring case as the group list does, and keeps them.
struct Maker {
    // made owns every group handed back, so the pointers the reader receives stay valid for the
    // test. asked lists every type requested, in order, including ones that fail.
    std::vector<std::unique_ptr<clStoreTestGroup>> made;
    std::vector<std::string> asked;
    clGroupMaker Fn() {
        return [this](const std::string& type) -> clGroup* {
            asked.push_back(type);
            static const char* known[] = {"group_circle", "group_line", "group_vertical"};
            for (int i = 0; i < 3; ++i) {
                if (lstrcmpiA(type.c_str(), known[i]) == 0) {
                    made.emplace_back(new clStoreTestGroup(known[i], i == 0 ? 1 : i == 1 ? 0 : 2));
                    return made.back().get();
                }
            }
            // Unknown or empty types give nullptr, and such groups are not counted as read.
            return nullptr;
        };
    }
};

int ReadText(const std::string& text, Maker& maker) {
    TiXmlDocument doc;
    // Parses the text as a store document and returns how many groups ReadStoreDocument created.
    EXPECT_TRUE(StoreDocumentFromText(text, doc)) << text;
    return ReadStoreDocument(doc, maker.Fn());
}

std::string StoreTextOf(const std::vector<clGroup*>& groups) {
    TiXmlDocument doc;
    BuildStoreDocument(doc, groups);
    return StoreDocumentToText(doc);
}

} // namespace

TEST(GroupStoreDocument, WritesVersionThenGroupsWithCrLf) {
    clStoreTestGroup line("group_line", 0), vertical("group_vertical", 2);
    line.SetName("a");
    const std::string text = StoreTextOf({&line, &vertical});
    // The version element carries the process code page and the text 2.00.
    const std::string version =
        "<version codepage=\"" + std::to_string(ProcessCodePage()) + "\">2.00</version>\r\n";
    EXPECT_EQ(text.rfind(version + "<group type=\"group_line\">\r\n    <data>\r\n"
                                   "        <name name=\"a\" />\r\n",
                         0),
              0u)
        << text;
    EXPECT_NE(text.find("</group>\r\n<group type=\"group_vertical\">\r\n"), std::string::npos);
    EXPECT_EQ(text.substr(text.size() - 10), "</group>\r\n");
    // Every newline must be preceded by a carriage return, so the whole document uses CR LF line
    // endings.
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n') {
            ASSERT_EQ(text[i - 1], '\r') << i;
        }
    }

    // An empty group list writes only the version line.
    EXPECT_EQ(StoreTextOf({}), version);
}

TEST(GroupStoreDocument, RoundTripKeepsOrderTypesAndContent) {
    HostedGroup line("group_line");
    // Without a clock or empty item, the saved text of the original and of the read-back group can
    // match exactly.
    Configure(line, false);
    line.host.m_stored = POINT{0, 0}; // the groups read back have no window
    clStoreTestGroup circle("group_circle", 1);
    circle.SetName("second");
    circle.AppendItem(new clDelimiterItem());

    Maker maker;
    EXPECT_EQ(ReadText(StoreTextOf({&line.group, &circle}), maker), 2);
    ASSERT_EQ(maker.made.size(), 2u);
    EXPECT_EQ(maker.made[0]->GetTypeName(), "group_line");
    EXPECT_EQ(maker.made[1]->GetTypeName(), "group_circle");
    EXPECT_EQ(SavedText(*maker.made[0]), SavedText(line.group));
    EXPECT_EQ(SavedText(*maker.made[1]), SavedText(circle));
}

// The reader accepts only these as groups: "first", "capitals", and "odd", the last being an
// element after the first group whose name is not group. The "other" element before any group is
// never offered. Groups with no data, an empty data element or whitespace-only data are skipped
// before the maker is called. The bogus and untyped types reach the maker but yield nothing.
TEST(GroupStoreDocument, WhichElementsBecomeGroups) {
    Maker maker;
    const int read = ReadText("<version>2.00</version>"
                              "<other type=\"group_line\"><data><name name=\"before\" /></data></other>"
                              "<group type=\"group_line\"><data><name name=\"first\" /></data></group>"
                              "<group type=\"group_line\" />"
                              "<group type=\"group_line\"><data /></group>"
                              "<group type=\"group_line\"><data>   </data></group>"
                              "<group type=\"group_bogus\"><data><name name=\"bogus\" /></data></group>"
                              "<group><data><name name=\"untyped\" /></data></group>"
                              "<group type=\"GROUP_CIRCLE\"><data><name name=\"capitals\" /></data></group>"
                              "<odd type=\"group_vertical\"><data><name name=\"odd\" /></data></odd>",
                              maker);
    EXPECT_EQ(read, 3);
    ASSERT_EQ(maker.made.size(), 3u);
    EXPECT_EQ(maker.made[0]->GetName(), "first");
    EXPECT_EQ(maker.made[1]->GetName(), "capitals");
    EXPECT_EQ(maker.made[1]->GetTypeName(), "group_circle");
    EXPECT_EQ(maker.made[2]->GetName(), "odd");
    // Only elements with content are offered to the maker.
    EXPECT_EQ(maker.asked,
              (std::vector<std::string>{"group_line", "group_bogus", "", "GROUP_CIRCLE", "group_vertical"}));
}

// Builds a 1.00 document whose data element holds SaveToText as escaped text.
TEST(GroupStoreDocument, OlderTextFormReadsTheSameGroup) {
    HostedGroup original;
    Configure(original, false);
    original.host.m_stored = POINT{0, 0};
    TiXmlDocument doc;
    AddTextElement(doc, "version", "1.00");
    TiXmlElement* group = AddElement(doc, "group");
    group->SetAttribute("type", "group_line");
    AddTextElement(*group, "data", original.group.SaveToText());
    const std::string oldText = StoreDocumentToText(doc);
    // The name is escaped twice, once in the inner text and once in the outer document, and
    // newlines are written as character references.
    ASSERT_NE(oldText.find("<data>&lt;name name=&quot;Work &amp;amp; &amp;lt;play&amp;gt;&quot; /&gt;&#x0A;"),
              std::string::npos)
        << oldText;

    Maker fromOld, fromNew;
    EXPECT_EQ(ReadText(oldText, fromOld), 1);
    EXPECT_EQ(ReadText(StoreTextOf({&original.group}), fromNew), 1);
    ASSERT_EQ(fromOld.made.size(), 1u);
    ASSERT_EQ(fromNew.made.size(), 1u);
    ExpectSame(SettingsOf(*fromOld.made[0]), SettingsOf(original.group));
    // Both forms must produce identical saved content.
    EXPECT_EQ(SavedText(*fromOld.made[0]), SavedText(*fromNew.made[0]));
}

TEST(GroupStoreDocument, OnlyTheExactVersionSelectsTheElementForm) {
    const char* versions[] = {"2.00", "2.0", "2.00 ", " 2.00", "1.00", nullptr};
    for (const char* version : versions) {
        SCOPED_TRACE(version ? version : "no version");
        std::string text = version ? std::string("<version>") + version + "</version>" : std::string();
        text += "<group type=\"group_line\"><data><name name=\"element form\" /></data></group>";
        Maker maker;
        EXPECT_EQ(ReadText(text, maker), 1);
        ASSERT_EQ(maker.made.size(), 1u);
        // The text form reads the data's first child as text: here an element, which holds no content.
        const bool elementForm = version && std::string(version) == "2.00";
        EXPECT_EQ(maker.made[0]->GetName(), elementForm ? "element form" : "");
    }
}

TEST(GroupStoreDocument, DamagedDocumentsNeverCrash) {
    HostedGroup g;
    Configure(g);
    // The same group is written twice, so the document holds a version element and two groups.
    const std::string current = StoreTextOf({&g.group, &g.group});
    TiXmlDocument doc;
    AddTextElement(doc, "version", "1.00");
    TiXmlElement* group = AddElement(doc, "group");
    group->SetAttribute("type", "group_circle");
    AddTextElement(*group, "data", g.group.SaveToText());
    const std::string older = StoreDocumentToText(doc);

    for (const std::string* whole : {&current, &older}) {
        int parsed = 0;
        // Prefixes are taken every 7 bytes up to the full text. Only prefixes that parse are read,
        // and each group made from them is saved again to exercise its loaded state.
        for (size_t cut = 0; cut <= whole->size(); cut += 7) {
            const std::string text = whole->substr(0, cut);
            TiXmlDocument cutDoc;
            if (!StoreDocumentFromText(text, cutDoc)) continue;
            ++parsed;
            // Trailing CR and LF are stripped before the suffix check. If the text is only
            // newlines, npos + 1 wraps to 0 and closed is empty.
            const std::string closed = text.substr(0, text.find_last_not_of("\r\n") + 1);
            auto endsWith = [&closed](const std::string& end) {
                return closed.size() >= end.size() &&
                       closed.compare(closed.size() - end.size(), end.size(), end) == 0;
            };
            EXPECT_TRUE(endsWith("</version>") || endsWith("</group>")) << "cut at " << cut << ": " << text;
            Maker maker;
            ReadStoreDocument(cutDoc, maker.Fn());
            for (auto& made : maker.made)
                SavedText(*made);
        }
        // A cut document is never well-formed except when nothing at all is left open: right after the
        // version or a whole group.
        EXPECT_LE(parsed, 3);
    }

    // The older form's inner text, cut anywhere, still loads some group.
    const std::string inner = g.group.SaveToText();
    // Every 3-byte prefix of the inner text is loaded and saved again. There is no expectation
    // beyond finishing.
    for (size_t cut = 0; cut <= inner.size(); cut += 3) {
        clStoreTestGroup partial;
        partial.LoadFromText(inner.substr(0, cut));
        SavedText(partial);
    }

    // Each input is parsed as a store document and read if it parses, and is also fed directly to
    // LoadFromText.
    const char* garbage[] = {"",
                             "<",
                             "<<<>>>",
                             "<version>",
                             "</version>",
                             "<group type=\"group_line\"><data>",
                             "<?xml version=\"1.0\"?>",
                             "<!-- -->",
                             "&amp;",
                             "\xef\xbb\xbf",
                             "<a b=\"1\" b=\"2\"/>",
                             "<data><items><item type=\"link\"><path>",
                             "<version>1.00</version><group type=\"group_line\"><data>&lt;items&gt;&lt;item"
                             "</data></group>"};
    for (const char* text : garbage) {
        SCOPED_TRACE(text);
        TiXmlDocument bad;
        if (StoreDocumentFromText(text, bad)) {
            Maker maker;
            ReadStoreDocument(bad, maker.Fn());
        }
        clStoreTestGroup group;
        group.LoadFromText(text);
    }
}
