/*
 * Shares by copying text to the clipboard through SDL. The plugin's action goes to the share sheet
 * handler, while the share sheet made here does the copying and reports whether it worked.
 */
#include "app/ClipboardShareSheet.h"

#include <SDL.h>

#include "ads/AdManager.h"
#include "platform/log/Log.h"
#include "social/SocialBtnsController.h"

namespace app {
namespace {

class ClipboardShareSheet final : public platform::ShareSheet {
public:
    // The text alone is copied; the title appears just in the log line.
    Result share(const std::string& title, const std::string& text) override {
        if (!writeClipboard(text)) return Result::Failed;
        platform::log::info("share '" + title + "': the message is on the clipboard");
        return Result::Copied;
    }
};

}  // namespace

bool writeClipboard(const std::string& text) {
    if (SDL_SetClipboardText(text.c_str()) == 0) return true;
    platform::log::error(std::string("cannot put a text on the clipboard: ") + SDL_GetError());
    return false;
}

std::unique_ptr<platform::SharePlugin> makeDesktopSharePlugin() {
    return std::make_unique<platform::ShareSheetPlugin>(AdManager::kSharePluginClass, [] {
        // The handler is looked up at each call, so the plugin can be made before the handler
        // exists. A call without one raises a PluginError instead of following a null pointer.
        if (!ShareSheetHandler::Instance) throw platform::PluginError("nothing to share with: no share sheet handler");
        ShareSheetHandler::Instance->ShareSheetLink();
    });
}

std::unique_ptr<platform::ShareSheet> makeClipboardShareSheet() { return std::make_unique<ClipboardShareSheet>(); }

}  // namespace app
