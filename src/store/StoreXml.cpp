#include "store/StoreXml.h"
#include "store/XmlNesting.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <cstring>

int LeadingInt(const char* text) {
    if (!text) return 0;
    // strtoll reads the same prefix as atoi but reports overflow instead of leaving it undefined.
    long long v = std::strtoll(text, nullptr, 10);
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
    if (!text.empty()) element->LinkEndChild(new TiXmlText(text));
    return element;
}

TiXmlElement* AddElement(TiXmlNode& parent, const char* name) {
    return parent.LinkEndChild(new TiXmlElement(name))->ToElement();
}

namespace {

// Longer than any UTF-8 sequence the parser steps over at once.
constexpr size_t kNulPadding = 4;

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

std::string PrepareXmlText(const std::string& text) {
    // The parser reads a C string, so a NUL ends the text for it, except that a UTF-8 lead byte just before
    // the NUL makes it step over it and read on. Ending the text at the NUL (and following it with a few more
    // when parsing) keeps every such step inside the buffer and on the text that was measured.
    const size_t length = std::min(text.size(), std::strlen(text.c_str()));
    std::string prepared;
    prepared.reserve(length + kNulPadding);
    for (size_t i = 0; i < length; ++i) {
        char c = text[i];
        if (c == '\r') {
            prepared += '\n';
            if (i + 1 < length && text[i + 1] == '\n') ++i;
        } else {
            prepared += c;
        }
    }
    return prepared;
}

bool XmlTextWithinBounds(const std::string& text) {
    return XmlWithinBounds(PrepareXmlText(text));
}

bool ParseXmlText(const std::string& text, TiXmlDocument& doc) {
    doc.Clear();
    std::string prepared = PrepareXmlText(text);
    // Deeper nesting than this would overflow the stack in the parser; nothing is parsed then.
    if (!XmlWithinBounds(prepared)) return false;
    prepared.append(kNulPadding, '\0');
    clKeepWhiteSpace keep;
    doc.Parse(prepared.c_str(), nullptr, TIXML_DEFAULT_ENCODING);
    return !doc.Error();
}

std::string PrintXml(const TiXmlNode& node, const char* lineBreak) {
    TiXmlPrinter printer;
    printer.SetIndent("    ");
    printer.SetLineBreak(lineBreak);
    node.Accept(&printer);
    return printer.Str();
}
