#include "store/XmlNesting.h"

#include <cctype>
#include <cstdint>
#include <cstring>

namespace {

// The parser's text encodings: until a byte order mark or the first top-level declaration decides, it reads
// single bytes; in UTF-8 it steps over whole sequences (a lead byte takes the next bytes with it, whatever
// they are) and takes byte order marks for white space.
enum class clEncoding { kUnknown, kUtf8, kLegacy };

constexpr size_t kEnd = SIZE_MAX;

// Length of the sequence a byte starts, as the parser counts it in UTF-8.
int Utf8Length(unsigned char lead) {
    if (lead >= 0xc2 && lead <= 0xdf) return 2;
    if (lead >= 0xe0 && lead <= 0xef) return 3;
    if (lead >= 0xf0 && lead <= 0xf4) return 4;
    return 1;
}

// The parser's character classes: the C library's, with every byte from 127 up a letter.
bool IsWhite(char c) {
    return std::isspace(static_cast<unsigned char>(c)) || c == '\n' || c == '\r';
}
bool IsNameStart(unsigned char c) {
    return (c < 127 ? std::isalpha(c) != 0 : true) || c == '_';
}
bool IsNameChar(unsigned char c) {
    return (c < 127 ? std::isalnum(c) != 0 : true) || c == '_' || c == '-' || c == '.' || c == ':';
}
bool IsHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// One reading of the text in one encoding. Positions past the end read as NUL, the way the parser's padded
// buffer does; kEnd stands for the parser giving up.
class clShapeReader {
public:
    clShapeReader(const char* text, size_t size, const clXmlShape& limits)
        : m_text(text), m_size(size), m_limits(limits) {}

    // Reads from position start on; at a top-level declaration read in an undecided encoding, stops and
    // gives its end in fork, because the rest is read differently in each encoding it may select.
    clXmlShape Read(size_t start, clEncoding encoding, size_t* fork);

private:
    char At(size_t i) const { return i < m_size ? m_text[i] : '\0'; }
    unsigned char Byte(size_t i) const { return static_cast<unsigned char>(At(i)); }
    bool Done(size_t i) const { return i == kEnd || At(i) == '\0'; }
    bool Over() const { return m_shape.depth > m_limits.depth || m_shape.attributes > m_limits.attributes; }

    bool Equal(size_t i, const char* tag, bool ignoreCase) const;
    size_t SkipWhite(size_t i) const;
    size_t SkipName(size_t i) const;
    size_t NextChar(size_t i) const;
    size_t SkipReference(size_t i) const;
    size_t ReadTextTo(size_t i, const char* endTag) const;
    size_t SkipAttribute(size_t i) const;
    size_t SkipDeclaration(size_t i) const;
    size_t SkipComment(size_t i) const;
    size_t SkipCData(size_t i) const;
    size_t SkipUnknown(size_t i) const;
    size_t SkipText(size_t i) const;
    size_t SkipStartTag(size_t i, bool& empty);
    size_t SkipEndTag(size_t i) const;

    const char* m_text;
    size_t m_size;
    clXmlShape m_limits;
    clXmlShape m_shape;
    clEncoding m_encoding = clEncoding::kUnknown;
};

bool clShapeReader::Equal(size_t i, const char* tag, bool ignoreCase) const {
    if (Done(i)) return false;
    for (; *tag; ++tag, ++i) {
        const char c = At(i);
        if (c == '\0') return false;
        if (ignoreCase) {
            // The parser lowers the byte as a plain char, so bytes above 127 go in negative, in either
            // encoding; the same call gives the same answer.
            if (std::tolower(c) != std::tolower(*tag)) return false;
        } else if (c != *tag) {
            return false;
        }
    }
    return true;
}

size_t clShapeReader::SkipWhite(size_t i) const {
    if (Done(i)) return kEnd;
    while (At(i) != '\0') {
        if (m_encoding == clEncoding::kUtf8 && Byte(i) == 0xef &&
            ((Byte(i + 1) == 0xbb && Byte(i + 2) == 0xbf) || (Byte(i + 1) == 0xbf && Byte(i + 2) == 0xbe) ||
             (Byte(i + 1) == 0xbf && Byte(i + 2) == 0xbf))) {
            i += 3;
            continue;
        }
        if (!IsWhite(At(i))) break;
        ++i;
    }
    return i;
}

size_t clShapeReader::SkipName(size_t i) const {
    if (At(i) == '\0' || !IsNameStart(Byte(i))) return kEnd;
    while (At(i) != '\0' && IsNameChar(Byte(i)))
        ++i;
    return i;
}

// One character of text or of an attribute value.
size_t clShapeReader::NextChar(size_t i) const {
    const int length = m_encoding == clEncoding::kUtf8 ? Utf8Length(Byte(i)) : 1;
    if (length > 1) return i + length;
    return At(i) == '&' ? SkipReference(i) : i + 1;
}

// A character reference runs to the first ';' and is checked backwards only down to the nearest 'x' or
// '#', so whatever lies before that (tags included) is swallowed with it.
size_t clShapeReader::SkipReference(size_t i) const {
    if (At(i + 1) == '#' && At(i + 2) != '\0') {
        const bool hex = At(i + 2) == 'x';
        const size_t from = hex ? i + 3 : i + 2;
        if (hex && At(i + 3) == '\0') return kEnd;
        size_t semicolon = from;
        while (At(semicolon) != '\0' && At(semicolon) != ';')
            ++semicolon;
        if (At(semicolon) != ';') return kEnd;
        for (size_t q = semicolon - 1; At(q) != (hex ? 'x' : '#'); --q) {
            if (hex ? !IsHexDigit(At(q)) : !(At(q) >= '0' && At(q) <= '9')) return kEnd;
        }
        return semicolon + 1;
    }
    for (const char* name : {"&amp;", "&lt;", "&gt;", "&quot;", "&apos;"}) {
        if (Equal(i, name, false)) return i + std::strlen(name);
    }
    return i + 1;
}

// Characters up to endTag, then past it; the end when nothing follows it.
size_t clShapeReader::ReadTextTo(size_t i, const char* endTag) const {
    while (!Done(i) && !Equal(i, endTag, false))
        i = NextChar(i);
    if (Done(i)) return kEnd;
    i += std::strlen(endTag);
    return Done(i) ? kEnd : i;
}

size_t clShapeReader::SkipAttribute(size_t i) const {
    i = SkipWhite(i);
    if (Done(i)) return kEnd;
    i = SkipName(i);
    if (Done(i)) return kEnd;
    i = SkipWhite(i);
    if (Done(i) || At(i) != '=') return kEnd;
    i = SkipWhite(i + 1);
    if (Done(i)) return kEnd;
    if (At(i) == '\'') return ReadTextTo(i + 1, "'");
    if (At(i) == '"') return ReadTextTo(i + 1, "\"");
    while (!Done(i) && !IsWhite(At(i)) && At(i) != '/' && At(i) != '>') {
        if (At(i) == '\'' || At(i) == '"') return kEnd;
        ++i;
    }
    return i;
}

// "<?xml": its version, encoding and standalone values are read as attributes (quoted '>' included),
// anything else word by word up to the first '>'.
size_t clShapeReader::SkipDeclaration(size_t i) const {
    i += 5;
    while (!Done(i)) {
        if (At(i) == '>') return i + 1;
        i = SkipWhite(i);
        if (Done(i)) break;
        if (Equal(i, "version", true) || Equal(i, "encoding", true) || Equal(i, "standalone", true)) {
            i = SkipAttribute(i);
        } else {
            while (!Done(i) && At(i) != '>' && !IsWhite(At(i)))
                ++i;
        }
    }
    return kEnd;
}

size_t clShapeReader::SkipComment(size_t i) const {
    i += 4;
    while (!Done(i) && !Equal(i, "-->", false))
        ++i;
    return Done(i) ? i : i + 3;
}

size_t clShapeReader::SkipCData(size_t i) const {
    i += 9;
    while (!Done(i) && !Equal(i, "]]>", false))
        ++i;
    return ReadTextTo(i, "]]>");
}

// "<!..." other than a comment or CDATA, and "<" followed by anything that cannot start a name: up to the
// first '>', quotes or not.
size_t clShapeReader::SkipUnknown(size_t i) const {
    ++i;
    while (!Done(i) && At(i) != '>')
        ++i;
    return Done(i) ? i : i + 1;
}

// Text inside an element, up to the next '<' the character reading stops at.
size_t clShapeReader::SkipText(size_t i) const {
    i = ReadTextTo(i, "<");
    return i == kEnd ? kEnd : i - 1;
}

size_t clShapeReader::SkipStartTag(size_t i, bool& empty) {
    empty = false;
    i = SkipWhite(i + 1);
    if (Done(i)) return kEnd;
    i = SkipName(i);
    if (Done(i)) return kEnd;
    size_t attributes = 0;
    for (;;) {
        i = SkipWhite(i);
        if (Done(i)) return kEnd;
        if (At(i) == '/') {
            if (At(i + 1) != '>') return kEnd;
            empty = true;
            return i + 2;
        }
        if (At(i) == '>') return i + 1;
        i = SkipAttribute(i);
        if (Done(i)) return kEnd;
        if (++attributes > m_shape.attributes) {
            m_shape.attributes = attributes;
            if (Over()) return kEnd;
        }
    }
}

// "</name" with optional white space before the '>'. The parser also wants the name of the open element;
// a different name stops it there, which reading on covers.
size_t clShapeReader::SkipEndTag(size_t i) const {
    i += 2;
    while (At(i) != '\0' && IsNameChar(Byte(i)))
        ++i;
    i = SkipWhite(i);
    if (Done(i) || At(i) != '>') return kEnd;
    return i + 1;
}

clXmlShape clShapeReader::Read(size_t start, clEncoding encoding, size_t* fork) {
    m_encoding = encoding;
    m_shape = clXmlShape();
    *fork = kEnd;
    size_t depth = 0;
    for (size_t i = start;;) {
        i = SkipWhite(i);
        if (Done(i)) break;
        if (At(i) != '<') {
            // Outside every element the parser stops at anything but a tag.
            if (depth == 0) break;
            i = SkipText(i);
            continue;
        }
        if (depth > 0 && Equal(i, "</", false)) {
            i = SkipEndTag(i);
            --depth;
            continue;
        }
        if (Equal(i, "<?xml", true)) {
            i = SkipDeclaration(i);
            if (depth == 0 && m_encoding == clEncoding::kUnknown) {
                *fork = i;
                break;
            }
        } else if (Equal(i, "<!--", false)) {
            i = SkipComment(i);
        } else if (Equal(i, "<![CDATA[", false)) {
            i = SkipCData(i);
        } else if (Equal(i, "<!", false) || !IsNameStart(Byte(i + 1))) {
            i = SkipUnknown(i);
        } else {
            if (++depth > m_shape.depth) {
                m_shape.depth = depth;
                if (Over()) break;
            }
            bool empty = false;
            i = SkipStartTag(i, empty);
            if (Over()) break;
            if (empty) --depth;
        }
    }
    return m_shape;
}

clXmlShape Larger(const clXmlShape& a, const clXmlShape& b) {
    clXmlShape shape;
    shape.depth = a.depth > b.depth ? a.depth : b.depth;
    shape.attributes = a.attributes > b.attributes ? a.attributes : b.attributes;
    return shape;
}

} // namespace

clXmlShape MeasureXmlShape(const std::string& text, const clXmlShape& limits) {
    // The parser is handed a C string: it ends at the first NUL.
    const size_t size = std::strlen(text.c_str());
    clShapeReader reader(text.c_str(), size, limits);
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.c_str());
    const bool bom = size >= 3 && bytes[0] == 0xef && bytes[1] == 0xbb && bytes[2] == 0xbf;
    size_t fork = kEnd;
    clXmlShape shape = reader.Read(0, bom ? clEncoding::kUtf8 : clEncoding::kUnknown, &fork);
    if (fork == kEnd) return shape;
    // Which encoding the declaration selects depends on its value with references resolved; read the rest
    // both ways. Only depth 0 is open here, so the two readings simply continue the first.
    for (clEncoding encoding : {clEncoding::kUtf8, clEncoding::kLegacy}) {
        size_t unused = kEnd;
        shape = Larger(shape, reader.Read(fork, encoding, &unused));
    }
    return shape;
}

bool XmlWithinBounds(const std::string& text) {
    clXmlShape limits;
    limits.depth = kXmlDepthLimit;
    limits.attributes = kXmlAttributeLimit;
    const clXmlShape shape = MeasureXmlShape(text, limits);
    return shape.depth <= limits.depth && shape.attributes <= limits.attributes;
}
