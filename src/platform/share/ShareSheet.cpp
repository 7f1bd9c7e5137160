#include "platform/share/ShareSheet.h"

#include "platform/log/Log.h"

namespace platform {
namespace {

// With no share sheet installed (a headless run), a share goes nowhere and says so.
class LogShareSheet final : public ShareSheet {
public:
    Result share(const std::string& title, const std::string& text) override {
        log::info("share (no share sheet here): " + title + ": " + text);
        return Result::Failed;
    }
};

std::unique_ptr<ShareSheet>& current() {
    static std::unique_ptr<ShareSheet> sheet = std::make_unique<LogShareSheet>();
    return sheet;
}

}  // namespace

ShareSheet& shareSheet() { return *current(); }

std::unique_ptr<ShareSheet> setShareSheet(std::unique_ptr<ShareSheet> sheet) {
    std::unique_ptr<ShareSheet> previous = std::move(current());
    current() = sheet ? std::move(sheet) : std::make_unique<LogShareSheet>();
    return previous;
}

}  // namespace platform
