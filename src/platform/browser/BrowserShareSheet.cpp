#include "platform/browser/BrowserShareSheet.h"

#include <emscripten.h>

namespace platform {
namespace {

// 2: the sheet is asked for, 1: the text is being copied, 0: neither can be done here. A sheet
// the player cancels is left alone; one the browser refuses falls back to the clipboard.
EM_JS(int, browserShare, (const char* titleText, const char* bodyText), {
    const title = UTF8ToString(titleText);
    const text = UTF8ToString(bodyText);
    const copy = () => navigator.clipboard ? navigator.clipboard.writeText(text).catch(() => {}) : null;
    if (navigator.share && (!navigator.canShare || navigator.canShare({title, text}))) {
        navigator.share({title, text}).catch((e) => { if (e.name !== "AbortError") copy(); });
        return 2;
    }
    return copy() ? 1 : 0;
});

class BrowserShareSheet final : public ShareSheet {
public:
    Result share(const std::string& title, const std::string& text) override {
        switch (browserShare(title.c_str(), text.c_str())) {
            case 2: return Result::Shown;
            case 1: return Result::Copied;
            default: return Result::Failed;
        }
    }
};

}  // namespace

std::unique_ptr<ShareSheet> makeBrowserShareSheet() { return std::make_unique<BrowserShareSheet>(); }

}  // namespace platform
