// Damaged stores and drop blocks: what the readers refuse, and that refusing stops at the real limits.
#include "groups/Group.h"
#include "groupwindow/GroupDropTarget.h"
#include "store/GroupStore.h"
#include "store/StoreXml.h"
#include "store/XmlNesting.h"
#include "GroupTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

std::string Repeat(const std::string& s, size_t n) {
    std::string out;
    out.reserve(s.size() * n);
    for (size_t i = 0; i < n; ++i)
        out += s;
    return out;
}

// A store of one line group whose data holds a chain of elements, so the whole document is depth
// elements deep (version and group count as the first level, data as the second).
std::string StoreOfDepth(size_t depth) {
    const size_t chain = depth - 2;
    return "<version>2.00</version><group type=\"group_line\"><data><name name=\"deep\" />" +
           Repeat("<x>", chain) + Repeat("</x>", chain) + "</data></group>";
}

std::string Escape(const std::string& xml) {
    std::string out;
    for (char c : xml) {
        if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else if (c == '"')
            out += "&quot;";
        else if (c == '&')
            out += "&amp;";
        else
            out += c;
    }
    return out;
}

// Reads text as the program does at start, with real groups (no windows); -1 when the store is refused.
struct clReadStore {
    std::vector<std::unique_ptr<clGroup>> groups;
    int Read(const std::string& text) {
        TiXmlDocument doc;
        if (!StoreDocumentFromText(text, doc)) return -1;
        return ReadStoreDocument(doc, [&](const std::string& type) -> clGroup* {
            std::unique_ptr<clGroup> group = CreateGroup(type, SharedTestEnvironment());
            if (!group) return nullptr;
            groups.push_back(std::move(group));
            return groups.back().get();
        });
    }
};

// The tree the parser built: its deepest element.
size_t TreeDepth(const TiXmlNode& node) {
    size_t deepest = 0;
    for (const TiXmlNode* child = node.FirstChild(); child; child = child->NextSibling()) {
        if (child->ToElement()) deepest = std::max(deepest, 1 + TreeDepth(*child));
    }
    return deepest;
}

size_t Depth(const std::string& text) {
    return MeasureXmlShape(text, clXmlShape{1000, 1000}).depth;
}

} // namespace

TEST(StoreBounds, DeepStoresAreRefusedWithoutCrashAndRealDepthsAreRead) {
    struct Case {
        size_t depth;
        int groups; // -1: refused
    } cases[] = {{8, 1}, {kXmlDepthLimit, 1}, {kXmlDepthLimit + 1, -1}, {5000, -1}, {200000, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.depth);
        clReadStore store;
        EXPECT_EQ(store.Read(StoreOfDepth(c.depth)), c.groups);
        if (c.groups == 1) {
            EXPECT_EQ(store.groups.at(0)->GetName(), "deep");
        }
    }
    // Open tags only, as a file cut short would leave them.
    clReadStore cut;
    EXPECT_EQ(cut.Read("<version>2.00</version><group><data>" + Repeat("<a>", 100000)), -1);
}

TEST(StoreBounds, OlderTextFormSkipsOnlyTheGroupNestedTooDeep) {
    const std::string deep = "<name name=\"deep\" />" + Repeat("<x>", 5000) + Repeat("</x>", 5000);
    const std::string text = "<version>1.00</version>"
                             "<group type=\"group_line\"><data>" +
                             Escape(deep) +
                             "</data></group>"
                             "<group type=\"group_circle\"><data>" +
                             Escape("<name name=\"kept\" />") + "</data></group>";
    clReadStore store;
    EXPECT_EQ(store.Read(text), 1);
    ASSERT_EQ(store.groups.size(), 1u);
    EXPECT_EQ(store.groups[0]->GetName(), "kept");

    // Read directly, the deep text loads nothing and does not crash.
    std::unique_ptr<clGroup> group = CreateGroup("group_line", SharedTestEnvironment());
    const std::string before = group->GetName();
    group->LoadFromText(deep);
    EXPECT_EQ(group->GetName(), before);
}

TEST(StoreBounds, HugeAttributeListsAreRefused) {
    auto element = [](size_t attributes) {
        std::string text = "<version>2.00</version><group type=\"group_line\"><data><name name=\"n\"";
        for (size_t i = 0; i < attributes; ++i)
            text += " a" + std::to_string(i) + "=\"\"";
        return text + " /></data></group>";
    };
    clReadStore within, beyond;
    EXPECT_EQ(within.Read(element(kXmlAttributeLimit - 1)), 1);
    EXPECT_EQ(beyond.Read(element(50000)), -1);
}

// The measure skips exactly what the parser skips: never less (that would let a deep text through), and
// not more on real texts.
TEST(XmlMeasure, FollowsWhatTheParserSkips) {
    struct Case {
        const char* name;
        std::string text;
        size_t depth;
    } cases[] = {
        {"nested and empty", "<a><b><c/></b><d></d></a>", 3},
        {"tags in a comment", "<a><!-- <b><c><d> --></a>", 1},
        {"comment end only at -->", "<a><!-- --!> <b> --></a>", 1},
        {"tags in CDATA", "<a><![CDATA[<b><c>]]></a>", 1},
        {"quoted > and tags", "<a x=\"><b><c>\" y='<d>'><e/></a>", 2},
        {"unknown markup ends at its first >", "<a><!x \"<b>\"><c/></a>", 2},
        {"declaration with a quoted >", "<?xml version=\"1.0 > <!--\"?><a><b><c/></b></a>-->", 3},
        {"a reference swallows tags", "<a>&#x<b><c>x;<d/></a>", 2},
        {"a decimal reference swallows tags", "<a>&#<b><c>#;<d/></a>", 2},
        {"end tags with white space", "<a><b></b ></a >", 2},
        {"text outside elements ends the document", "<a/> text <b><c/></b>", 1},
        {"UTF-8 lead byte takes the next two bytes", "\xef\xbb\xbf<a>\xe2<b><c/></a>", 2},
        {"legacy bytes are single", "<a>\xe2<b><c/></b></a>", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Depth(c.text), c.depth);
        TiXmlDocument doc;
        ParseXmlText(c.text, doc);
        EXPECT_LE(TreeDepth(doc), Depth(c.text)) << "the parser went deeper than measured";
    }
}

namespace {

using Bytes = std::vector<unsigned char>;

Bytes List(const std::vector<Bytes>& payloads) {
    Bytes out;
    for (const Bytes& p : payloads) {
        out.push_back(static_cast<unsigned char>(p.size() + 2));
        out.push_back(0);
        out.insert(out.end(), p.begin(), p.end());
    }
    out.push_back(0);
    out.push_back(0);
    return out;
}

void Put(Bytes& b, size_t at, unsigned v) {
    std::memcpy(b.data() + at, &v, 4);
}

// A drop block whose offsets are given: count, the parent's offset, the children's, then the body.
Bytes Block(const std::vector<unsigned>& offsets, const Bytes& body) {
    Bytes out(4 * (offsets.size() + 1), 0);
    Put(out, 0, static_cast<unsigned>(offsets.size() - 1));
    for (size_t i = 0; i < offsets.size(); ++i)
        Put(out, 4 * (i + 1), offsets[i]);
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

} // namespace

TEST(DropBlockBounds, WhatABlockBuildsStaysBounded) {
    const Bytes parent = List({Bytes(60, 0x41), Bytes(60, 0x42)});
    const Bytes child = List({{0x31, 0x61}});
    // The count and two offsets (parent, one child) take 12 bytes.
    const unsigned p0 = 12, c0 = 12 + static_cast<unsigned>(parent.size());
    Bytes body = parent;
    body.insert(body.end(), child.begin(), child.end());
    std::vector<clIdList> lists;
    const Bytes good = Block({p0, c0}, body);
    ASSERT_TRUE(ParseShellIdListArray(good.data(), good.size(), lists));
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_EQ(lists[0].GetByteSize(), parent.size() - 2 + child.size() - 2);

    // 2000 children all naming the one child list: refused before anything is copied 2000 times.
    std::vector<unsigned> repeated(2001, 0);
    const unsigned header = 4 * 2002;
    repeated[0] = header;
    for (size_t i = 1; i < repeated.size(); ++i)
        repeated[i] = header + static_cast<unsigned>(parent.size());
    const Bytes same = Block(repeated, body);
    EXPECT_FALSE(ParseShellIdListArray(same.data(), same.size(), lists));
    EXPECT_TRUE(lists.empty());

    // Distinct offsets into one long list of small items: each is a valid list, together they would copy
    // the long parent thousands of times.
    const size_t items = 3000;
    const Bytes chain = List(std::vector<Bytes>(items, Bytes{0x61}));
    const Bytes longParent = List(std::vector<Bytes>(200, Bytes(198, 0x55)));
    std::vector<unsigned> overlapping(items + 1);
    const unsigned top = 4 * static_cast<unsigned>(items + 2);
    overlapping[0] = top;
    for (size_t i = 0; i < items; ++i)
        overlapping[i + 1] = top + static_cast<unsigned>(longParent.size() + 3 * i);
    Bytes joined = longParent;
    joined.insert(joined.end(), chain.begin(), chain.end());
    const Bytes overlap = Block(overlapping, joined);
    EXPECT_FALSE(ParseShellIdListArray(overlap.data(), overlap.size(), lists));

    struct Case {
        const char* name;
        Bytes block;
    } refused[] = {
        {"count far beyond the block",
         [&] {
             Bytes b = Block({p0, c0}, body);
             Put(b, 0, 0x40000000u);
             return b;
         }()},
        {"list inside the offset table", Block({p0, 4}, body)},
        {"list past the end", Block({p0, c0 + 1000}, body)},
        {"child with an empty item",
         [&] {
             Bytes b = parent;
             b.insert(b.end(), {2, 0, 4, 0, 0x31, 0x61, 0, 0}); // an item of just its count, then a real one
             return Block({p0, c0}, b);
         }()},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(ParseShellIdListArray(c.block.data(), c.block.size(), lists));
        EXPECT_TRUE(lists.empty());
    }
}
