/*
 * Shares a message by copying its text to the clipboard through SDL. The title goes only to the
 * log, and a refused copy is logged with SDL's reason and returned as Failed.
 */
#include "platform/desktop/ClipboardShareSheet.h"

#include <SDL.h>

#include "platform/log/Log.h"

namespace platform {
namespace {

class ClipboardShareSheet final : public ShareSheet {
public:
    Result share(const std::string& title, const std::string& text) override {
        if (SDL_SetClipboardText(text.c_str()) != 0) {
            log::error(std::string("cannot put the share message on the clipboard: ") + SDL_GetError());
            return Result::Failed;
        }
        log::info("share '" + title + "': the message is on the clipboard");
        return Result::Copied;
    }
};

}  // namespace

std::unique_ptr<ShareSheet> makeClipboardShareSheet() { return std::make_unique<ClipboardShareSheet>(); }

}  // namespace platform
