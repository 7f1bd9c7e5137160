#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/desktop/ClipboardShareSheet.h"
#include "platform/desktop/GlWindow.h"

namespace {

// In a window the share message goes to the clipboard for the player to paste.
TEST(ClipboardShareSheetTest, TheMessageLandsOnTheClipboardAsItIs) {
    platform::GlWindow window(platform::WindowOptions{{64, 64}, true, false});
    const auto sheet = platform::makeClipboardShareSheet();
    const std::string message = "All New Exciting Game\nhttps://store.example/store/apps/details?id=org.example.pins";
    EXPECT_EQ(sheet->share("Pinflow", message), platform::ShareSheet::Result::Copied);
    char* text = SDL_GetClipboardText();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(std::string(text), message);
    SDL_free(text);
}

}  // namespace
