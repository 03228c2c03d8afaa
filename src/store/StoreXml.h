// Small TinyXML helpers shared by the readers and writers of groups.txt.
#pragma once
#include <tinyxml.h>

#include <string>

// The leading decimal integer of text, the way the C library's string-to-integer conversion reads it
// (leading blanks, an optional sign, then digits; 0 when there are none). Values beyond the 32-bit range
// are clamped.
int LeadingInt(const char* text);

// The attribute as an integer; 0 when the element or the attribute is missing.
int IntAttribute(const TiXmlElement* element, const char* name);
// The attribute's text; empty when the element or the attribute is missing.
std::string TextAttribute(const TiXmlElement* element, const char* name);

// The text of the element's single text child; empty when there is none.
std::string ElementText(const TiXmlElement* element);
// True when the element's first child is text: the test for "has content".
bool HasText(const TiXmlElement* element);

// Appends <name>text</name>; an empty text gives an element without content.
TiXmlElement* AddTextElement(TiXmlNode& parent, const char* name, const std::string& text);
// Appends <name /> and returns it for its attributes.
TiXmlElement* AddElement(TiXmlNode& parent, const char* name);

// The text as the parser is given it: ended at its first NUL, with CR LF and a lone CR made LF.
std::string PrepareXmlText(const std::string& text);
// The prepared text stays within the nesting and attribute bounds of XmlNesting.h.
bool XmlTextWithinBounds(const std::string& text);

// Parses text as a document. Line ends are taken as a file load takes them (CR LF and a lone CR become LF),
// and white space inside text is kept as it is, so captions and paths come back byte for byte.
// Returns false (the document then holds whatever was read before the error) when the text is not
// well-formed XML, and false with nothing read when it is nested deeper or holds more attributes on one
// element than the bounds in XmlNesting.h allow. A NUL ends the text.
bool ParseXmlText(const std::string& text, TiXmlDocument& doc);
// The document as TinyXML prints it: four spaces per level, one node per line ending in lineBreak.
std::string PrintXml(const TiXmlNode& node, const char* lineBreak = "\n");
