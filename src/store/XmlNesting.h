// How deep and how wide the XML parser would go on a text, measured without building anything and without
// recursing. The parser recurses once per nested element (a damaged file thousands of levels deep overflows
// the stack) and checks each new attribute against all earlier ones of its element (a huge attribute list
// takes quadratic time), so texts are measured before they are parsed.
#pragma once
#include <cstddef>
#include <string>

struct clXmlShape {
    size_t depth = 0;      // most elements open at once, an element counting while its start tag is read
    size_t attributes = 0; // most attributes on one element
};

// The shape the parser meets reading text up to its first NUL, following the parser's own reading of
// comments, CDATA, declarations, quoted attribute values, character references and UTF-8 sequences, so
// that what it skips is exactly what the parser skips. Where the parser would stop with an error the
// measure may go on: it never reports less than the parser reaches. Measuring ends as soon as either
// figure passes its limit; the figure returned then exceeds the limit.
clXmlShape MeasureXmlShape(const std::string& text, const clXmlShape& limits);

// The bounds of any store or item text this program reads: a real one is about eight levels deep with a
// handful of attributes per element.
constexpr size_t kXmlDepthLimit = 64;
constexpr size_t kXmlAttributeLimit = 256;

// The text stays within both bounds.
bool XmlWithinBounds(const std::string& text);
