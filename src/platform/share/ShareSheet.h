#pragma once

#include <memory>
#include <string>

namespace platform {

// The platform's share sheet: hands a title and a text to whatever the player shares with.
class ShareSheet {
public:
    enum class Result {
        Shown,     // the system's sheet is up
        Copied,    // the text went to the clipboard for the player to paste
        Failed,
    };

    virtual ~ShareSheet() = default;
    virtual Result share(const std::string& title, const std::string& text) = 0;
};

// What a share sheet is asked, kept for whoever wants to look (tests).
class RecordingShareSheet final : public ShareSheet {
public:
    Result result = Result::Shown;
    int calls = 0;
    std::string lastTitle;
    std::string lastText;

    Result share(const std::string& title, const std::string& text) override {
        ++calls;
        lastTitle = title;
        lastText = text;
        return result;
    }
};

ShareSheet& shareSheet();
// Replaces the share sheet; null restores the default, which only logs. Returns the previous one.
std::unique_ptr<ShareSheet> setShareSheet(std::unique_ptr<ShareSheet> sheet);

}  // namespace platform
