// Fuzz target: the promotion document, from its bytes to the menu and exit ad links.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "ads/AdManager.h"
#include "ads/config/ConfigDocument.h"
#include "ads/config/ConfigReaders.h"
#include "platform/log/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        platform::log::setSink([](platform::log::Level, std::string_view) {});
        return true;
    }();
    (void)quiet;
    pugi::xml_document document;
    const ParsedDocument parsed =
        parseConfigDocument(std::string_view(reinterpret_cast<const char*>(data), size), document);
    if (!parsed.usable || !parsed.parseError.empty()) return 0;
    const pugi::xml_node root = document.document_element();
    if (std::string_view(root.name()) != "games") return 0;
    AdManager manager;
    const bool complete = readPromotion(root, "com.pinflow.game", manager);
    // A reading that stopped fetches nothing, so nothing may point at the exit image without its link.
    if (complete && manager.MenuAdImgLink.empty() && !root.find_child([](const pugi::xml_node& n) {
            return n.attribute("mimg");
        }))
        __builtin_trap();
    return 0;
}
