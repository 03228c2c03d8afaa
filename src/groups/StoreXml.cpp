/*
 * Small helpers over TinyXML. The readers turn a missing element, attribute or text into 0 or an
 * empty string. The builders link new elements and text to a parent. Parsing normalises line ends
 * and keeps white space, and printing uses a four-space indent with a chosen line break.
 */
#include "groups/StoreXml.h"

#include <cctype>
#include <climits>
#include <cstdlib>

int LeadingInt(const char* text) {
    if (!text) return 0;
    // strtoll reads the same prefix as atoi but reports overflow instead of leaving it undefined.
    long long v = std::strtoll(text, nullptr, 10);
    // Out-of-range values are clamped rather than wrapped, so "99999999999" gives INT_MAX. Text
    // with no leading digits, such as "abc", gives 0, and "12px" gives 12.
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

int IntAttribute(const TiXmlElement* element, const char* name) {
    if (!element) return 0;
    return LeadingInt(element->Attribute(name));
}

std::string TextAttribute(const TiXmlElement* element, const char* name) {
    if (!element) return std::string();
    const char* value = element->Attribute(name);
    return value ? std::string(value) : std::string();
}

std::string ElementText(const TiXmlElement* element) {
    if (!element) return std::string();
    const char* text = element->GetText();
    return text ? std::string(text) : std::string();
}

bool HasText(const TiXmlElement* element) {
    return element && element->GetText() != nullptr;
}

TiXmlElement* AddTextElement(TiXmlNode& parent, const char* name, const std::string& text) {
    TiXmlElement* element = AddElement(parent, name);
    // An empty text adds no text node, so the element has no text and ElementText reads it back as
    // an empty string.
    if (!text.empty()) element->LinkEndChild(new TiXmlText(text));
    return element;
}

TiXmlElement* AddElement(TiXmlNode& parent, const char* name) {
    return parent.LinkEndChild(new TiXmlElement(name))->ToElement();
}

namespace {

// TinyXML keeps its white-space mode in one process-wide flag; restore it whatever happens.
class clKeepWhiteSpace {
public:
    clKeepWhiteSpace() : m_old(TiXmlBase::IsWhiteSpaceCondensed()) {
        TiXmlBase::SetCondenseWhiteSpace(false);
    }
    ~clKeepWhiteSpace() { TiXmlBase::SetCondenseWhiteSpace(m_old); }

private:
    bool m_old;
};

} // namespace

bool ParseXmlText(const std::string& text, TiXmlDocument& doc) {
    std::string normal;
    normal.reserve(text.size());
    // Both CR LF and a lone CR become LF, so "a\r\nb\rc" becomes "a\nb\nc". Because white space is
    // kept, a CR would otherwise stay inside text values.
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\r') {
            normal += '\n';
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            normal += c;
        }
    }
    // Clearing first keeps nodes from an earlier parse out of the result.
    doc.Clear();
    // The guard must live until Parse returns; it restores the previous mode when the function
    // exits.
    clKeepWhiteSpace keep;
    doc.Parse(normal.c_str(), nullptr, TIXML_DEFAULT_ENCODING);
    return !doc.Error();
}

std::string PrintXml(const TiXmlNode& node, const char* lineBreak) {
    TiXmlPrinter printer;
    printer.SetIndent("    ");
    printer.SetLineBreak(lineBreak);
    node.Accept(&printer);
    return printer.Str();
}
