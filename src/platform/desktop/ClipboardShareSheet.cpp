#include "platform/desktop/ClipboardShareSheet.h"

#include <SDL.h>

#include "platform/log/Log.h"

namespace platform {
namespace {

class ClipboardShareSheet final : public ShareSheet {
public:
    Result share(const std::string& title, const std::string& text) override {
        if (!writeClipboard(text)) return Result::Failed;
        log::info("share '" + title + "': the message is on the clipboard");
        return Result::Copied;
    }
};

}  // namespace

bool writeClipboard(const std::string& text) {
    if (SDL_SetClipboardText(text.c_str()) == 0) return true;
    log::error(std::string("cannot put a text on the clipboard: ") + SDL_GetError());
    return false;
}

std::unique_ptr<ShareSheet> makeClipboardShareSheet() { return std::make_unique<ClipboardShareSheet>(); }

}  // namespace platform
