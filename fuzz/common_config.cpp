// Fuzz target: the common configuration document, from its bytes to the configuration it reads,
// the way a download reaches them.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "ads/config/ConfigDocument.h"
#include "ads/config/ConfigReaders.h"
#include "engine/core/Random.h"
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
    if (std::string_view(root.name()) != "GameData") return 0;
    int menuScene = 0;
    CommonConfigActions actions{[&] { ++menuScene; }};
    engine::Random random;
    const CommonConfigReading reading = readCommonConfig(root, CommonConfig{}, actions, random);
    const CommonConfig& config = reading.config;
    // What the image chain and the pages rely on.
    if (config.MgImgList.size() != config.MgImgLinkList.size() || config.MgLinkToList.size() > config.MgImgLinkList.size() ||
        config.MgImgLinkList.size() > 10 || (reading.startImageChain && config.MgImgLinkList.empty()))
        __builtin_trap();
    return 0;
}
