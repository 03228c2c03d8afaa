#include "store/GroupStore.h"
#include "groups/GroupEnvironment.h"
#include "groups/Group.h"
#include "groups/GroupCircle.h"
#include "groups/GroupLine.h"
#include "groups/GroupVertical.h"
#include "groups/GroupPlacement.h"
#include "store/GroupPlacesStore.h"
#include "store/ItemRecords.h"
#include "store/StoreXml.h"
#include "styles/StyleLibrary.h"
#include "core/CodePages.h"

#include <cstdlib>

const char kGroupStoreVersion[] = "2.00";

std::unique_ptr<clGroup> CreateGroup(const std::string& typeName, clIGroupEnvironment& environment) {
    if (lstrcmpiA(typeName.c_str(), "group_circle") == 0) return std::make_unique<clGroupCircle>(environment);
    if (lstrcmpiA(typeName.c_str(), "group_line") == 0) return std::make_unique<clGroupLine>(environment);
    if (lstrcmpiA(typeName.c_str(), "group_vertical") == 0)
        return std::make_unique<clGroupVertical>(environment);
    return nullptr;
}

namespace {

// The own icon size is normally chosen within these bounds; a stored size outside them (an edited or
// damaged file) would give pictures of no or of enormous size.
constexpr int kOwnIconSizeMin = 16;
constexpr int kOwnIconSizeMax = 48;

// The window's top-left as the system reports it; a host without a real window answers with the
// position it keeps, and a group without any host with the one it was read with.
POINT WindowTopLeft(const clIGroupHost* window, POINT readPosition) {
    POINT p = {0, 0};
    if (!window) return readPosition;
    RECT r;
    HWND handle = window->GetHandle();
    if (handle && GetWindowRect(handle, &r)) {
        p.x = r.left;
        p.y = r.top;
        return p;
    }
    return window->GetStoredPosition();
}

// The own-or-global pair of item_frame and item_reflection: the own value is written only while the
// group does not follow the global setting.
void WriteModePair(TiXmlElement& data, const char* name, int followGlobal, const char* ownName, int own) {
    TiXmlElement* element = AddElement(data, name);
    element->SetAttribute("use_global_settings", followGlobal);
    if (followGlobal == 0) element->SetAttribute(ownName, own);
}

} // namespace

void clGroup::SaveToElement(TiXmlElement* element) {
    if (!element) return;
    TiXmlElement& data = *element;
    AddElement(data, "name")->SetAttribute("name", m_name);
    AddElement(data, "lock_position")->SetAttribute("enable", m_positionLocked);
    const POINT pos = WindowTopLeft(m_window, m_readPosition);
    TiXmlElement* posElement = AddElement(data, "pos");
    posElement->SetAttribute("x", pos.x);
    posElement->SetAttribute("y", pos.y);
    TiXmlElement* iconSize = AddElement(data, "item_icon_size");
    iconSize->SetAttribute("mode", m_iconSizeMode);
    iconSize->SetAttribute("size", m_ownIconSize);
    TiXmlElement* style = AddElement(data, "style");
    style->SetAttribute("mode", m_styleMode);
    if (m_styleMode != -1) style->SetAttribute("name", m_ownStyle.name);
    WriteModePair(data, "item_frame", m_frameFollowsGlobal, "show_frame", m_showFrame);
    WriteModePair(data, "item_reflection", m_reflectionFollowsGlobal, "show_reflection", m_showReflection);
    TiXmlElement* items = AddElement(data, "items");
    for (const clItem* item : GetItems())
        WriteItemRecord(*items, DescribeItem(*item));
    if (m_window) RememberCurrentPlace(*this, *m_window);
    WritePlaces(data, m_places, pos);
}

void clGroup::LoadFromElement(TiXmlElement* element) {
    LoadFromElement(element, CreateItemFromRecord);
}

void clGroup::LoadFromElement(TiXmlElement* element, const clItemMaker& makeItem) {
    if (!element) return;
    const TiXmlElement& data = *element;

    if (const TiXmlElement* name = data.FirstChildElement("name")) SetName(TextAttribute(name, "name"));
    SetPositionLocked(IntAttribute(data.FirstChildElement("lock_position"), "enable"));

    if (const TiXmlElement* items = data.FirstChildElement("items")) {
        for (const clItemRecord& record : ReadItemList(*items)) {
            if (clItem* item = makeItem ? makeItem(record) : nullptr) AppendItem(item);
        }
    }

    const TiXmlElement* pos = data.FirstChildElement("pos");
    const int x = IntAttribute(pos, "x");
    const int y = IntAttribute(pos, "y");
    m_readPosition = {x, y};
    ReadPlaces(data, {x, y}, m_places);

    if (const TiXmlElement* iconSize = data.FirstChildElement("item_icon_size")) {
        // The mode is kept as stored: any value but 0 follows the global size.
        m_iconSizeMode = IntAttribute(iconSize, "mode");
        int size = IntAttribute(iconSize, "size");
        if (size < kOwnIconSizeMin) size = kOwnIconSizeMin;
        if (size > kOwnIconSizeMax) size = kOwnIconSizeMax;
        SetOwnIconSize(size);
        MarkModified();
    }

    if (const TiXmlElement* style = data.FirstChildElement("style")) {
        m_styleMode = IntAttribute(style, "mode");
        MarkBackgroundChanged();
        MarkModified();
        if (m_styleMode == 0) {
            clGroupStyle own = GetStyle();
            m_environment.StyleLibrary().FindStyle(GetLayoutIndex(), TextAttribute(style, "name"), own);
            SetStyle(own);
        }
    }

    if (const TiXmlElement* frame = data.FirstChildElement("item_frame")) {
        SetFrameMode(IntAttribute(frame, "use_global_settings"));
        if (GetFrameMode() == 0) SetShowFrame(IntAttribute(frame, "show_frame"));
    } else {
        SetShowFrame(0);
    }

    if (const TiXmlElement* reflection = data.FirstChildElement("item_reflection")) {
        SetReflectionMode(IntAttribute(reflection, "use_global_settings"));
        if (GetReflectionMode() == 0) SetShowReflection(IntAttribute(reflection, "show_reflection"));
    } else {
        SetShowReflection(0);
    }

    if (m_window) {
        const RECT size = GetSize();
        RECT r = {x, y, x + (size.right - size.left), y + (size.bottom - size.top)};
        m_window->SetPosition(r, true);
        // A group on the screen goes where it belongs on the monitors of now.
        if (m_window->GetHandle()) PlaceForCurrentDisplays(*this, *m_window);
    }
}

namespace {

// The older form's text as the data element it stands for. A text that does not parse completely still
// gives what was read before the fault; one nested too deep gives nothing.
void ElementFromText(const std::string& text, TiXmlElement& group) {
    TiXmlDocument doc;
    ParseXmlText(text, doc);
    for (const TiXmlNode* node = doc.FirstChild(); node; node = node->NextSibling())
        group.LinkEndChild(node->Clone());
}

} // namespace

void clGroup::LoadFromText(const std::string& text) {
    TiXmlElement group("group");
    ElementFromText(text, group);
    LoadFromElement(&group);
}

std::string clGroup::SaveToText() {
    TiXmlElement group("group");
    SaveToElement(&group);
    TiXmlDocument doc;
    for (const TiXmlNode* node = group.FirstChild(); node; node = node->NextSibling())
        doc.LinkEndChild(node->Clone());
    return PrintXml(doc);
}

void BuildStoreDocument(TiXmlDocument& doc, const std::vector<clGroup*>& groups) {
    doc.Clear();
    // Readers before the code page was recorded look only at the version text.
    AddTextElement(doc, "version", kGroupStoreVersion)
        ->SetAttribute("codepage", static_cast<int>(ProcessCodePage()));
    for (clGroup* group : groups) {
        TiXmlElement* element = AddElement(doc, "group");
        element->SetAttribute("type", group->GetTypeName());
        group->SaveToElement(AddElement(*element, "data"));
    }
}

int ReadStoreDocument(TiXmlDocument& doc, const clGroupMaker& makeGroup) {
    return ReadStoreDocument(doc, makeGroup, CreateItemFromRecord);
}

int ReadStoreDocument(TiXmlDocument& doc, const clGroupMaker& makeGroup, const clItemMaker& makeItem) {
    const bool elementForm = ElementText(doc.FirstChildElement("version")) == kGroupStoreVersion;
    int count = 0;
    for (TiXmlElement* element = doc.FirstChildElement("group"); element;
         element = element->NextSiblingElement()) {
        TiXmlElement* data = element->FirstChildElement("data");
        if (!data || !data->FirstChild()) continue;
        // A damaged inner text nested too deep to parse loses only its own group.
        if (!elementForm && !XmlTextWithinBounds(data->FirstChild()->ValueStr())) continue;
        clGroup* group = makeGroup ? makeGroup(TextAttribute(element, "type")) : nullptr;
        if (!group) continue;
        if (elementForm) {
            group->LoadFromElement(data, makeItem);
        } else {
            TiXmlElement inner("group");
            ElementFromText(data->FirstChild()->ValueStr(), inner);
            group->LoadFromElement(&inner, makeItem);
        }
        ++count;
    }
    return count;
}

void SetStoreJournalMark(TiXmlDocument& doc, uint64_t lastJournalId) {
    if (TiXmlElement* version = doc.FirstChildElement("version"))
        version->SetAttribute("journal", std::to_string(lastJournalId));
}

uint64_t StoreJournalMark(const TiXmlDocument& doc) {
    const std::string text = TextAttribute(doc.FirstChildElement("version"), "journal");
    if (text.empty() || text.size() > 19 || text.find_first_not_of("0123456789") != std::string::npos)
        return 0;
    return std::strtoull(text.c_str(), nullptr, 10);
}

uint64_t StoreJournalMarkOfText(const std::string& text) {
    TiXmlDocument doc;
    return StoreDocumentFromText(text, doc) ? StoreJournalMark(doc) : 0;
}

std::string StoreDocumentToText(const TiXmlDocument& doc) {
    return PrintXml(doc, "\r\n");
}

bool StoreDocumentFromText(const std::string& text, TiXmlDocument& doc) {
    return StoreDocumentFromText(text, doc, LegacyCodePage(), ProcessCodePage());
}

bool StoreDocumentFromText(const std::string& text, TiXmlDocument& doc, unsigned legacyCodePage,
                           unsigned processCodePage) {
    if (!ParseXmlText(text, doc)) return false;
    TiXmlElement* version = doc.FirstChildElement("version");
    const int recorded = IntAttribute(version, "codepage");
    const unsigned from = recorded > 0 ? static_cast<unsigned>(recorded) : legacyCodePage;
    if (from == processCodePage) return true;
    // The markup is ASCII in every code page a store is written in, so the text converts as a whole. A
    // code page that is unknown here or breaks the markup (a hand-edited record) leaves the text as it
    // was: a store that could be read never becomes unreadable by its conversion.
    bool converted = false;
    const std::string convertedText = ConvertCodePage(text, from, processCodePage, &converted);
    if (!converted || !ParseXmlText(convertedText, doc)) return ParseXmlText(text, doc);
    version = doc.FirstChildElement("version");
    if (version) version->SetAttribute("codepage", static_cast<int>(processCodePage));
    return true;
}
