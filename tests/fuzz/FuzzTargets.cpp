/*
 * Builds the fuzzer's targets. Each pairs a grammar and size limit for the mutator with a run
 * function that feeds one input to the program's own parsers and checks what they produced against
 * bounds the input's size allows; a failed check calls FailFuzzInput with a message. Store texts
 * go through the XML measure, the parser and real groups, while language files, clip texts,
 * picture headers, identifier lists and drop blocks go straight to their parsers. Style files and
 * internet shortcuts are first written to scratch files, reused in rings of 16 names, and read
 * back through the system's profile reader. The two store targets also count texts beyond the XML
 * bounds in a shared counter, and two targets add a structural mutation of their own.
 */
#include "FuzzTargets.h"
#include "FuzzGuard.h"

#include "core/ImageCheck.h"
#include "core/Languages.h"
#include "core/NetworkPath.h"
#include "groups/Group.h"
#include "groupwindow/GroupDropTarget.h"
#include "groupwindow/StandaloneEnvironment.h"
#include "store/GroupStore.h"
#include "store/ItemRecords.h"
#include "store/StoreXml.h"
#include "store/XmlNesting.h"
#include "items/IdList.h"
#include "items/ShellServices.h"
#include "items/PlainItems.h"
#include "items/StackItem.h"
#include "styles/GroupStyle.h"

#include <windows.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

namespace {

// ---- identifier lists ----

// Walks a list the holder owns, checking each item the way a shell walk would meet it.
size_t CheckedListBytes(const clIdList& list, size_t limit) {
    // An empty list is reported as zero bytes without reading its memory.
    if (list.IsEmpty()) return 0;
    const auto* p = reinterpret_cast<const unsigned char*>(list.Get());
    size_t offset = 0;
    for (;;) {
        // The test amounts to offset > limit. A count may start at limit itself, so items filling
        // exactly limit bytes, followed by their terminator, pass.
        if (offset + 2 > limit + 2) FailFuzzInput("a list runs past what it was read from");
        // Each item begins with its size in two bytes, low byte first, and that size includes the
        // two bytes, since the next item starts cb bytes on.
        const unsigned cb = p[offset] | (p[offset + 1] << 8);
        // A zero count ends the list. The result is the byte count of the items, without the
        // terminator.
        if (cb == 0) return offset;
        // Counts between zero and kSmallestIdItem fail the input.
        if (cb < kSmallestIdItem) FailFuzzInput("a list holds an empty item");
        offset += cb;
    }
}

// ---- XML stores ----

// The tree the parser built, walked without recursion: the same two figures the measure gives.
clXmlShape ShapeOfTree(const TiXmlNode& root) {
    clXmlShape shape;
    // The stack holds pairs of node and depth. Top-level children start at depth 1, so a lone root
    // element gives depth 1.
    std::vector<std::pair<const TiXmlNode*, size_t>> pending;
    for (const TiXmlNode* child = root.FirstChild(); child; child = child->NextSibling())
        pending.emplace_back(child, 1);
    while (!pending.empty()) {
        const auto [node, depth] = pending.back();
        pending.pop_back();
        const TiXmlElement* element = node->ToElement();
        // Non-element nodes are skipped together with anything under them, and they add no depth.
        if (!element) continue;
        shape.depth = std::max(shape.depth, depth);
        size_t attributes = 0;
        for (const TiXmlAttribute* a = element->FirstAttribute(); a; a = a->Next())
            ++attributes;
        // Attributes are counted per element, so this figure is the largest count on any one
        // element, not a total.
        shape.attributes = std::max(shape.attributes, attributes);
        for (const TiXmlNode* child = node->FirstChild(); child; child = child->NextSibling())
            pending.emplace_back(child, depth + 1);
    }
    return shape;
}

bool HasDeclaration(const std::string& text) {
    // The text is lowercased first, so "<?XML" counts too. The marker is found anywhere in the
    // text, not only at its start.
    std::string lower = text;
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower.find("<?xml") != std::string::npos;
}

// The measure against the parser on one text: never less than what the parser built, and on a well-formed
// text read in one encoding, exactly it. True when the text is within the bounds.
bool CheckMeasure(const std::string& text) {
    // The measure sees the prepared text and ParseXmlText the raw one, so the checks below compare
    // the two paths.
    const std::string prepared = PrepareXmlText(text);
    clXmlShape limits;
    limits.depth = kXmlDepthLimit;
    limits.attributes = kXmlAttributeLimit;
    const clXmlShape measured = MeasureXmlShape(prepared, limits);
    const bool within = measured.depth <= limits.depth && measured.attributes <= limits.attributes;
    TiXmlDocument doc;
    const bool read = ParseXmlText(text, doc);
    if (!within) {
        // Past the bounds, the parser must refuse the text and leave the document without any
        // child.
        if (read || doc.FirstChild()) FailFuzzInput("a text beyond the bounds was parsed");
        return false;
    }
    const clXmlShape built = ShapeOfTree(doc);
    // Within the bounds, the built tree may be shallower or narrower than measured, but never
    // deeper or wider.
    if (built.depth > measured.depth || built.attributes > measured.attributes)
        FailFuzzInput("the parser went deeper or wider than the measure said");
    // Exact agreement is required only for a successful read of a text without an XML declaration.
    // Texts with a declaration are held only to the upper bound above.
    if (read && !HasDeclaration(prepared) &&
        (built.depth != measured.depth || built.attributes != measured.attributes))
        FailFuzzInput("measure and parser disagree on a well-formed text");
    // A false return means the text was beyond the bounds; RunStore counts those.
    return true;
}

// The four strings of a record together must fit within the store's text, and its identifier list
// may not run past half the store's length.
void CheckLinkRecord(const clLinkRecord& link, size_t textSize) {
    const size_t held =
        link.path.size() + link.sourcePath.size() + link.caption.size() + link.iconPath.size();
    if (held > textSize) FailFuzzInput("a link record holds more text than the store");
    CheckedListBytes(link.idList, textSize / 2);
}

// Records become plain real items of their kind instead of links: the shell's name and icon look-ups each
// link makes (one per item, and seconds under Wine for lists of unknown items) stay out of the hot loop.
// What the records hold is checked instead.
clItem* MakeCheckedItem(const clItemRecord& record, size_t textSize) {
    // Link records are checked and replaced by delimiters. Stack records become real stack items
    // once each member link has been checked, and any other kind fails the input.
    switch (record.kind) {
    case clItemRecord::kLink:
        CheckLinkRecord(record.link, textSize);
        return new clDelimiterItem();
    case clItemRecord::kStack: {
        // At most one member is allowed per 16 bytes of text: a 160-byte store allows ten.
        if (record.stack.members.size() > textSize / 16)
            FailFuzzInput("more members than the store can hold");
        for (const clLinkRecord& member : record.stack.members)
            CheckLinkRecord(member, textSize);
        auto* stack = new clStackItem();
        // Only the caption and show mode are carried over; the members are checked but not added.
        stack->SetCaption(record.stack.caption);
        stack->SetShowMode(record.stack.showMode);
        return stack;
    }
    case clItemRecord::kDelimiter:
        return new clDelimiterItem();
    default:
        FailFuzzInput("a record of a kind that is never read");
    }
}

// The groups the fuzzer reads live in an environment of their own; never destroyed, since the process
// ends with it still in use.
clIGroupEnvironment& FuzzEnvironment() {
    // The environment is created on first use and shared by every group any run creates.
    static auto* environment = new clStandaloneGroupEnvironment();
    return *environment;
}

// The real reading path: the store's text, then real groups (without windows) reading their data.
bool RunStore(const std::string& text, uint64_t& beyondBounds) {
    // A text beyond the bounds is counted and then still read.
    if (!CheckMeasure(text)) ++beyondBounds;
    TiXmlDocument doc;
    // A text the store reader refuses ends the run as rejected.
    if (!StoreDocumentFromText(text, doc)) return false;
    std::vector<std::unique_ptr<clGroup>> groups;
    // Unknown group types come back null and are not kept. The groups that are made stay owned by
    // groups and are destroyed when RunStore returns.
    const auto makeGroup = [&](const std::string& type) -> clGroup* {
        std::unique_ptr<clGroup> group = CreateGroup(type, FuzzEnvironment());
        if (!group) return nullptr;
        groups.push_back(std::move(group));
        return groups.back().get();
    };
    const auto makeItem = [&](const clItemRecord& record) { return MakeCheckedItem(record, text.size()); };
    const int count = ReadStoreDocument(doc, makeGroup, makeItem);
    // The reader's count must equal the number of groups actually created, and a negative count
    // fails too.
    if (count < 0 || static_cast<size_t>(count) != groups.size()) FailFuzzInput("group count does not match");
    // A group element and an item record take more than a few bytes each, escaped or not.
    if (groups.size() > text.size() / 8) FailFuzzInput("more groups than the text can hold");
    for (const auto& group : groups) {
        // Each group may hold at most one item per 16 bytes of text: a 1600-byte text allows 100
        // items per group.
        if (static_cast<size_t>(group->GetItemCount()) > text.size() / 16)
            FailFuzzInput("more items than the text can hold");
        // What would be saved next must itself read back.
        const std::string saved = group->SaveToText();
        // The saved text is checked with XmlTextWithinBounds against the same bounds the input was
        // measured with.
        if (!XmlTextWithinBounds(saved)) FailFuzzInput("a read group saves beyond the bounds");
    }
    return true;
}

// The older text form: the same, with the nesting amplified inside the escaped data.
void AmplifyEscapedNesting(std::string& s, clFuzzRandom& r) {
    // Only "&lt;" followed by a letter counts as an escaped start tag, which leaves escaped end
    // tags, comments and declarations aside.
    std::vector<size_t> starts;
    for (size_t at = s.find("&lt;"); at != std::string::npos; at = s.find("&lt;", at + 1)) {
        if (at + 4 < s.size() && std::isalpha(static_cast<unsigned char>(s[at + 4]))) starts.push_back(at);
    }
    if (starts.empty()) return;
    const size_t at = starts[r.Below(starts.size())];
    const size_t gt = s.find("&gt;", at);
    // Without an escaped '>' after it, the text is left unchanged.
    if (gt == std::string::npos) return;
    size_t nameEnd = at + 4;
    // The name stops at the first character that is not a letter or digit, unlike the mutator's
    // XML path, which also takes underscores.
    while (nameEnd < gt && std::isalnum(static_cast<unsigned char>(s[nameEnd])))
        ++nameEnd;
    std::string open = s.substr(at, gt + 4 - at);
    // A self-closing tag ends in "/&gt;", with its '/' five characters from the end; removing the
    // '/' turns the copy into a start tag.
    if (open.size() > 5 && open[open.size() - 5] == '/') open.erase(open.size() - 5, 1);
    const std::string close = "&lt;/" + s.substr(at + 4, nameEnd - at - 4) + "&gt;";
    // Half the time this gives 40 to 139 copies, otherwise 2 to 5001. The loop also stops once the
    // start tags reach 200000 characters, whatever the count.
    const size_t times = r.OneIn(2) ? 40 + r.Below(100) : 2 + r.Below(5000);
    std::string opens, closes;
    for (size_t i = 0; i < times && opens.size() < 200000; ++i) {
        opens += open;
        closes += close;
    }
    // The end tags go right after the chosen start tag, and they are inserted first because they
    // lie after at. Example: "&lt;a&gt;x&lt;/a&gt;" with two copies becomes
    // "&lt;a&gt;&lt;a&gt;&lt;a&gt;&lt;/a&gt;&lt;/a&gt;x&lt;/a&gt;", still balanced.
    s.insert(gt + 4, closes);
    s.insert(at, opens);
}

std::vector<std::string> XmlTokens() {
    // The tokens are generic markup pieces, entity forms, a few raw high bytes and the store's own
    // elements. Several end just inside an attribute's opening quote, for later mutations to fill.
    return {"<",
            ">",
            "/>",
            "</",
            "<!--",
            "-->",
            "<![CDATA[",
            "]]>",
            "<?xml ",
            "?>",
            "<!DOCTYPE a>",
            "&amp;",
            "&lt;",
            "&gt;",
            "&quot;",
            "&#x41;",
            "&#65;",
            "&#x",
            "&#",
            "\"",
            "'",
            "=",
            "\xef\xbb\xbf",
            "encoding=\"UTF-8\"",
            "version=\"1.0\"",
            "<a>",
            "</a>",
            "<group type=\"group_line\"><data>",
            "</data></group>",
            "<items>",
            "</items>",
            "<item type=\"link\">",
            "<item type=\"stack\">",
            "<item type=\"delimiter\" />",
            "</item>",
            "<path>C:\\Windows</path>",
            "<idl idl=\"",
            "<special_folder id=\"",
            "<icon_source source=\"",
            "<version>2.00</version>",
            "<version>1.00</version>",
            "<layout>",
            "<pos x=\"",
            " y=\"",
            "<item_icon_size mode=\"0\" size=\"",
            "<style mode=\"0\" name=\"",
            "\xe2",
            "\xc3",
            "\xf0"};
}

std::vector<std::string> EscapedTokens() {
    std::vector<std::string> tokens = XmlTokens();
    // These add the escaped forms of the store's markup, for the older layout where it sits as
    // escaped text inside the data; the plain tokens stay for the outer document.
    for (const char* t : {"&lt;items&gt;", "&lt;/items&gt;", "&lt;item type=&quot;link&quot;&gt;",
                          "&lt;/item&gt;", "&lt;path&gt;", "&lt;/path&gt;", "&lt;!--", "--&gt;", "&amp;lt;",
                          "&lt;?xml ", "&lt;![CDATA[", "]]&gt;", "&lt;name name=&quot;", "&quot; /&gt;"})
        tokens.push_back(t);
    return tokens;
}

// ---- language files ----

bool RunLanguage(const std::string& bytes) {
    std::map<std::string, std::string> table;
    // The keys and values in the table together may not exceed the file's byte count.
    ParseLanguageBytes(bytes, table);
    size_t held = 0;
    for (const auto& entry : table)
        held += entry.first.size() + entry.second.size();
    if (held > bytes.size()) FailFuzzInput("the table holds more text than the file");
    // A file counts as read when it gave at least one entry.
    return !table.empty();
}

// ---- style.ini and the reflection clip ----

void CheckClip(const clClipFigure& figure, const std::string& text) {
    if (figure.kind == kClipPolyline) {
        if (figure.points.size() < 3) FailFuzzInput("a polyline with fewer than three points");
        // Each value takes at least its comma.
        if (figure.points.size() > text.size() / 2 + 1) FailFuzzInput("more points than the text can hold");
    } else if (figure.kind != kClipNone && figure.kind != kClipEllipse) {
        FailFuzzInput("an unknown clip kind");
    }
    // The figure is placed in a fixed 200-by-80 rectangle, and placing must keep every point. The
    // ellipse is placed from the insets whatever the kind.
    const RECT reference = {0, 0, 200, 80};
    const std::vector<POINT> placed = PlaceClipPoints(figure.points, reference, ReferenceScale(48));
    if (placed.size() != figure.points.size()) FailFuzzInput("placing lost points");
    PlaceClipEllipse(figure.insets, reference, ReferenceScale(16));
}

bool RunClip(const std::string& text) {
    const clClipFigure figure = ParseClipText(text);
    CheckClip(figure, text);
    return figure.kind != kClipNone;
}

// ---- picture headers and internet shortcuts ----

bool RunImage(const std::string& bytes) {
    const clImageHeader header = ReadImageHeader(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    const clImageVerdict verdict = CheckImageHeader(header);
    // An accepted header must have a known format, nonzero edges within kMaxImageEdge, a pixel
    // count within kMaxImagePixels, and a buffer size and stride that can be computed.
    if (verdict == clImageVerdict::kOk) {
        size_t buffer = 0;
        int stride = 0;
        if (header.format == clImageFormat::kUnknown) FailFuzzInput("an unknown format passed the check");
        // The product is taken in 64 bits, so two large edges cannot wrap around to a value under
        // the limit.
        if (header.width == 0 || header.height == 0 || header.width > kMaxImageEdge || header.height > kMaxImageEdge ||
            uint64_t(header.width) * header.height > kMaxImagePixels)
            FailFuzzInput("a size outside the limits passed the check");
        if (!PixelBufferBytes(header.width, header.height, buffer) || !PixelStride(header.width, stride))
            FailFuzzInput("a size that passed the check overflows");
    }
    return verdict == clImageVerdict::kOk;
}

// Internet shortcuts through the profile reader, as a dropped one is looked at; the lines' texts alone
// through the path test too.
class clUrlFiles {
public:
    explicit clUrlFiles(const std::string& folder) : m_folder(folder) {}

    bool Run(const std::string& bytes) {
        // Sixteen file names are reused in turn, link0.url to link15.url, and CREATE_ALWAYS
        // overwrites each one.
        const std::string path = m_folder + "\\link" + std::to_string(m_next++ % 16) + ".url";
        HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                                  nullptr);
        if (file == INVALID_HANDLE_VALUE) FailFuzzInput("the scratch .url cannot be written");
        DWORD written = 0;
        WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
        CloseHandle(file);
        // Whether the file reaches the network is the run's result.
        bool remote = ReachesNetwork(path);
        size_t start = 0;
        while (start < bytes.size()) {
            // Lines are split on '\n' only, so a line ending in "\r\n" keeps its '\r'.
            size_t end = bytes.find('\n', start);
            if (end == std::string::npos) end = bytes.size();
            const std::string line = bytes.substr(start, end - start);
            // Two backslashes not followed by '?' mark a server path; "\\?\" prefixes are left
            // out.
            const bool unc = line.size() > 2 && line[0] == '\\' && line[1] == '\\' && line[2] != '?';
            // The callback reports every drive as fixed, so only the path's own form can make it a
            // network path: "\\server\share" must still be taken as one.
            if (unc && !IsNetworkPathWith(line, [](const std::string&) { return UINT(DRIVE_FIXED); }))
                FailFuzzInput("a server path is taken for a local one");
            start = end + 1;
        }
        return remote;
    }

private:
    std::string m_folder;
    unsigned m_next = 0;
};

// Through the system's profile reader, as the styles are read. The reader keeps recently read files; a
// ring of folders makes every input a fresh read.
class clStyleFiles {
public:
    explicit clStyleFiles(const std::string& folder) : m_folder(folder) {}

    bool Run(const std::string& bytes) {
        const std::string dir = m_folder + "\\style" + std::to_string(m_next++ % 16) + "\\";
        // When the folder already exists, CreateDirectoryA fails and the failure is ignored; the
        // file inside is overwritten.
        CreateDirectoryA(dir.c_str(), nullptr);
        HANDLE file = CreateFileA((dir + "style.ini").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) FailFuzzInput("the scratch style.ini cannot be written");
        DWORD written = 0;
        WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
        CloseHandle(file);
        clGroupStyle style;
        const bool loaded = style.Load(dir);
        // The reader hands over at most 511 bytes per value.
        if (style.clipText.size() > 511) FailFuzzInput("a clip text longer than the reader gives");
        // The clip is parsed from the loaded text and then checked through the same CheckClip as
        // the clip target, against the text it came from.
        style.EnsureClipParsed();
        clClipFigure figure;
        figure.kind = style.clipKind;
        figure.points = style.clipPoints;
        std::copy(style.clipInsets, style.clipInsets + 4, figure.insets);
        CheckClip(figure, style.clipText);
        // The run counts as a read when Load succeeded, when any clip text was found, or when the
        // group number is nonzero.
        return loaded || !style.clipText.empty() || style.groupNumber != 0;
    }

private:
    std::string m_folder;
    unsigned m_next = 0;
};

bool RunIdList(const std::string& text) {
    clIdList list;
    list.FromHex(text);
    // Text that yields no list counts as rejected.
    if (list.IsEmpty()) return false;
    const size_t bytes = CheckedListBytes(list, text.size() / 2);
    // Walking the items, with half the text's length as the limit, must arrive at the byte size
    // the list reports.
    if (bytes != list.GetByteSize()) FailFuzzInput("the list's size disagrees with its items");
    clIdList again;
    // Writing the list as hex and reading that text back must give an equal list.
    again.FromHex(list.ToHex());
    if (!again.Equals(list)) FailFuzzInput("a list does not survive its own text");
    return true;
}

bool RunDrop(const std::string& block) {
    std::vector<clIdList> lists;
    const bool read = ParseShellIdListArray(block.data(), block.size(), lists);
    // A refused block must leave the vector empty.
    if (!read && !lists.empty()) FailFuzzInput("a refused block still gave lists");
    size_t built = 0;
    for (const clIdList& list : lists)
        built += CheckedListBytes(list, block.size() * 2) + 2;
    if (built > block.size() * 64) FailFuzzInput("the lists built outgrow the block");
    // Each list needs at least one four-byte offset in the block.
    if (lists.size() > block.size() / 4) FailFuzzInput("more lists than the block has offsets");
    return read;
}

// Drop block mutations that keep its frame: the count, and offsets pointing at one list or anywhere.
void MutateDropBlock(std::string& s, clFuzzRandom& r) {
    // Blocks under eight bytes, too short for a count and one offset, stay unchanged.
    if (s.size() < 8) return;
    // put writes a 32-bit value in the machine's byte order and skips writes that would pass the
    // end.
    auto put = [&](size_t at, uint32_t v) {
        if (at + 4 <= s.size()) std::memcpy(&s[at], &v, 4);
    };
    uint32_t count = 0;
    std::memcpy(&count, s.data(), 4);
    // slots is the number of offset words in use: count + 1 of them, but no more than the words
    // after the count. Example: a 40-byte block with count 3 gives 4 slots.
    const size_t slots = std::min<size_t>(count + 1, s.size() / 4 - 1);
    switch (r.Below(4)) {
    // Word 1 is left alone, and words 2 up to slots take the value of one existing offset.
    case 0: { // every child at one list
        uint32_t target = 0;
        std::memcpy(&target, s.data() + 4 * (1 + r.Below(slots)), 4);
        for (size_t i = 2; i <= slots; ++i)
            put(4 * i, target);
        break;
    }
    case 1: // a count far above or just above what the block holds
        // The count becomes either a random 32-bit value or the number of words after the count
        // minus 0 to 2.
        put(0, r.OneIn(2) ? static_cast<uint32_t>(r.Next())
                          : static_cast<uint32_t>(s.size() / 4 - 1 - r.Below(3)));
        break;
    case 2: // one offset anywhere, near the end or inside the table
        // The offset lands either anywhere up to eight bytes past the end, or at one of the last
        // few positions up to the end itself.
        put(4 * (1 + r.Below(slots)),
            static_cast<uint32_t>(r.OneIn(2) ? r.Below(s.size() + 8) : s.size() - r.Below(4)));
        break;
    default: { // many children made from one long list: more offsets, each inside it
        // New offset words go right after the existing table, and the count becomes slots - 1 +
        // extra. Each old offset moves by the inserted bytes so it still points at the same data,
        // and each new offset lands between the end of the enlarged table and the end of the
        // block. Example: slots 3 and extra 2 give count 4, old offsets plus 8, and new ones from
        // 24 to the end.
        const size_t extra = 1 + r.Below(2000);
        std::string table(4 * extra, '\0');
        s.insert(4 * (slots + 1), table);
        const uint32_t total = static_cast<uint32_t>(slots - 1 + extra);
        put(0, total);
        for (size_t i = 1; i <= slots; ++i) {
            uint32_t v = 0;
            std::memcpy(&v, s.data() + 4 * i, 4);
            put(4 * i, v + static_cast<uint32_t>(4 * extra));
        }
        for (size_t i = 0; i < extra; ++i)
            put(4 * (slots + 1 + i),
                static_cast<uint32_t>(4 * (total + 2) + r.Below(s.size() - 4 * (total + 2) + 1)));
        break;
    }
    }
}

} // namespace

std::vector<clFuzzTarget> MakeFuzzTargets(const std::string& scratchFolder) {
    std::vector<clFuzzTarget> targets;

    clFuzzTarget store;
    store.name = "store";
    store.grammar.tokens = XmlTokens();
    store.grammar.xml = true;
    store.maxSize = 64 * 1024;
    // The counter is shared by the target and its run lambda, so the count survives copies of the
    // target and can be read from outside.
    store.beyondBounds = std::make_shared<uint64_t>(0);
    store.run = [count = store.beyondBounds](const std::string& text) { return RunStore(text, *count); };
    targets.push_back(store);

    // In the older form the nesting that matters is inside the data texts, which the group reading
    // measures; the count here is of whole documents.
    clFuzzTarget older = store;
    older.name = "store_text";
    older.grammar.tokens = EscapedTokens();
    older.grammar.special = AmplifyEscapedNesting;
    older.beyondBounds = std::make_shared<uint64_t>(0);
    older.run = [count = older.beyondBounds](const std::string& text) { return RunStore(text, *count); };
    targets.push_back(older);

    clFuzzTarget language;
    language.name = "language";
    language.grammar.tokens = {"=",  "\r\n",   "\r",           "\n",
                               "==", "\r\r\n", "\xef\xbb\xbf", "Settings=Einstellungen"};
    language.maxSize = 16 * 1024;
    language.run = RunLanguage;
    targets.push_back(language);

    // One clStyleFiles is shared by every copy of the run function, so its ring of folders
    // advances once per input.
    auto styleFiles = std::make_shared<clStyleFiles>(scratchFolder);
    clFuzzTarget style;
    style.name = "style";
    style.grammar.tokens = {"[background]\r\n",
                            "[reflection]\r\n",
                            "[Name]\r\n",
                            "[StyleGroup]\r\n",
                            "clip_path=",
                            "polyline ",
                            "ellipse ",
                            "image=",
                            "left_offset=",
                            "bottom_offset=",
                            "=",
                            "\r\n",
                            ";",
                            ",",
                            "-",
                            " "};
    style.maxSize = 4 * 1024;
    style.run = [styleFiles](const std::string& bytes) { return styleFiles->Run(bytes); };
    targets.push_back(style);

    clFuzzTarget image;
    image.name = "image";
    // These are picture signatures and header fragments; several contain zero bytes and are
    // therefore built with explicit lengths.
    image.grammar.tokens = {std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), "BM", "GIF89a",
                            std::string("\xff\xd8\xff\xc0\0\x11\x08", 7), std::string("\0\0\x01\0\x01\0", 6),
                            std::string("\xff\xff\xff\x7f", 4), std::string("\0\0\0\x80", 4),
                            std::string("(\0\0\0", 4)};
    image.maxSize = 4 * 1024;
    image.run = RunImage;
    targets.push_back(image);

    // As with the style files, one clUrlFiles is shared by every copy of the run function, so its
    // ring of file names advances once per input.
    auto urlFiles = std::make_shared<clUrlFiles>(scratchFolder);
    clFuzzTarget url;
    url.name = "url";
    url.grammar.tokens = {"[InternetShortcut]\r\n", "URL=", "IconFile=", "IconIndex=0\r\n", "file://",
                          "\\\\", "\\\\?\\", "UNC\\", "localhost", "C:\\", "\r\n", "/"};
    url.maxSize = 4 * 1024;
    url.run = [urlFiles](const std::string& bytes) { return urlFiles->Run(bytes); };
    targets.push_back(url);

    clFuzzTarget clip;
    clip.name = "clip";
    clip.grammar.tokens = {"polyline", "ellipse", ",", " ", "-", "0", "polylinepolyline", "ellipse,"};
    clip.maxSize = 4 * 1024;
    clip.run = RunClip;
    targets.push_back(clip);

    clFuzzTarget idlist;
    idlist.name = "idlist";
    idlist.grammar.hex = true;
    // Hexadecimal fragments of item counts, written low byte first as they appear in a list.
    idlist.grammar.tokens = {"0000", "0200", "0300", "030000", "ffff", "1400", "1f50", "2f00"};
    idlist.maxSize = 8 * 1024;
    idlist.run = RunIdList;
    targets.push_back(idlist);

    clFuzzTarget drop;
    drop.name = "drop";
    // Tokens containing zero bytes are built with explicit lengths so they are not cut at the
    // first zero.
    drop.grammar.tokens = {std::string("\0\0", 2), std::string("\x03\0A", 3), std::string("\x02\0", 2),
                           std::string("\xff\xff\xff\xff", 4), std::string("\x01\0\0\0", 4)};
    // The drop target also gets frame-keeping edits of the count and offset table.
    drop.grammar.special = MutateDropBlock;
    drop.maxSize = 64 * 1024;
    drop.run = RunDrop;
    targets.push_back(drop);

    return targets;
}
