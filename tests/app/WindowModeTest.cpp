/*
 * Checks the text form of a window mode and its way through a key-value store. The text is a word
 * for the mode, then x, y, width and height.
 */
#include <gtest/gtest.h>

#include "app/WindowMode.h"
#include "platform/store/MemoryStore.h"
#include "support/TestWorld.h"

namespace {

TEST(WindowModeTest, TheStoredTextReadsBackAndDamagedTextsAreRefused) {
    // A negative position is valid, as on a screen left of the main one; only the sizes must be
    // positive.
    const app::WindowMode full{true, {-20, 40}, {540, 960}};
    EXPECT_EQ(app::parseWindowMode(app::formatWindowMode(full)), full);
    EXPECT_EQ(app::formatWindowMode({false, {10, 20}, {480, 800}}), "window 10 20 480 800");
    // Besides wrong counts and words, sizes of zero, below zero or far too large are refused, and
    // so is a number too big for 32 bits.
    for (const char* bad :
         {"", "window", "window 1 2 3", "window 1 2 3 4 5", "maximised 0 0 540 960",
          "window 0 0 0 960", "window 0 0 540 -1", "window 0 0 99999 960", "window a 0 540 960",
          "window 0 0 540 960x", "window 0 0 99999999999 960"})
        EXPECT_EQ(app::parseWindowMode(bad), std::nullopt) << "'" << bad << "'";
}

TEST(WindowModeTest, ADamagedStoredModeIsLoggedAndLeftForTheNextSave) {
    testing_support::LogCapture log;
    platform::MemoryStore store;
    EXPECT_EQ(app::loadWindowMode(store), std::nullopt);
    EXPECT_TRUE(log.lines().empty()) << "no stored mode is no error";
    store.setString(app::kWindowModeKey, "window 0 0 540");
    EXPECT_EQ(app::loadWindowMode(store), std::nullopt);
    EXPECT_TRUE(log.contains(
        "the stored window 'window 0 0 540' is no window mode; the window opens as it is"));
    app::saveWindowMode(store, {true, {0, 0}, {540, 960}});
    EXPECT_EQ(store.getString(app::kWindowModeKey, ""), "fullscreen 0 0 540 960");
}

}  // namespace
