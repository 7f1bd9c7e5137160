/*
 * Shares a message by putting its text on the SDL clipboard, with the outcome both logged and
 * returned.
 */
#include "app/ClipboardShareSheet.h"

#include <SDL.h>

#include "platform/log/Log.h"

namespace app {
namespace {

class ClipboardShareSheet final : public platform::ShareSheet {
public:
    // Only the text is copied; the title appears just in the log. SDL returns 0 on success, so
    // another value gives Failed.
    Result share(const std::string& title, const std::string& text) override {
        if (SDL_SetClipboardText(text.c_str()) != 0) {
            platform::log::error(std::string("cannot put the share message on the clipboard: ") + SDL_GetError());
            return Result::Failed;
        }
        platform::log::info("share '" + title + "': the message is on the clipboard");
        return Result::Copied;
    }
};

}  // namespace

std::unique_ptr<platform::ShareSheet> makeClipboardShareSheet() { return std::make_unique<ClipboardShareSheet>(); }

}  // namespace app
