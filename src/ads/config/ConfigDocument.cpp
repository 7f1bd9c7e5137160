/*
 * Parses configuration text into the caller's document and decides whether it may be used.
 * Malformed text fills parseError but leaves usable true, so the caller can still read the partial
 * tree; a document type or too much nesting clears usable and gives the reason in refusal.
 */
#include "ads/config/ConfigDocument.h"

#include <algorithm>

namespace {

// The deepest element, walked without recursion so that any depth costs no stack.
int depthOf(const pugi::xml_node& root) {
    int depth = 0, deepest = 0;
    pugi::xml_node node = root.first_child();
    if (!node) return 0;
    depth = 1;
    while (node) {
        deepest = std::max(deepest, depth);
        if (node.first_child()) {
            node = node.first_child();
            ++depth;
            continue;
        }
        // Climbs until a node with a next sibling is found. Reaching the root again ends the walk.
        while (node && !node.next_sibling()) {
            node = node.parent();
            --depth;
            if (node == root) return deepest;
        }
        if (node) node = node.next_sibling();
    }
    return deepest;
}

}  // namespace

ParsedDocument parseConfigDocument(std::string_view text, pugi::xml_document& document) {
    ParsedDocument result;
    const pugi::xml_parse_result parsed =
        document.load_buffer(text.data(), text.size(), pugi::parse_default | pugi::parse_doctype);
    if (!parsed) result.parseError = std::string(parsed.description()) + " at byte " + std::to_string(parsed.offset);
    for (const pugi::xml_node& child : document.children()) {
        if (child.type() == pugi::node_doctype) {
            result.usable = false;
            result.refusal = "it declares a document type (<!DOCTYPE ...>), which a configuration never needs";
            return result;
        }
    }
    if (depthOf(document) > kLargestConfigDepth) {
        result.usable = false;
        result.refusal = "its elements nest deeper than " + std::to_string(kLargestConfigDepth) + " levels";
    }
    return result;
}
