#pragma once

#include <string>
#include <string_view>

#include <pugixml.hpp>

// Parses a downloaded configuration document. pugixml never fetches or expands anything: there
// is no DTD processing and no entity but the five predefined ones and character references.
struct ParsedDocument {
    // False when the document is refused outright (a document type declaration, nesting deeper
    // than any configuration needs): nothing of it is to be read.
    bool usable = true;
    // The parser's complaint about a document that is not well-formed; the tree then holds
    // what was read up to that point, the last value possibly cut short.
    std::string parseError;
    std::string refusal;
};

inline constexpr int kLargestConfigDepth = 32;

ParsedDocument parseConfigDocument(std::string_view text, pugi::xml_document& document);
