/*
 * Makes a progress write fail against a locked SQLite database and checks that the player sees the
 * app::kProgressNotSaved toast while logging is off. The warning is attached to the store before
 * the world is built on it. Scene 0 then runs for 4 seconds, and the toast must be hidden at that
 * point, so a toast seen later comes from the failed write.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sqlite3.h>

#include "session/SaveFailureWarning.h"
#include "boot/StaticVariables.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "platform/log/Log.h"
#include "platform/store/SqliteStore.h"
#include "screens/ToastHandler.h"
#include "support/TestWorld.h"

namespace {

// The start-up scene can switch the log off; a write that fails must still reach the player.
TEST(SaveFailureWarningTest, AFailedWriteShowsAToastEvenWithTheLogSwitchedOff) {
    testing_support::TempDir dir;
    const auto file = dir.path() / "progress.db";
    platform::SqliteStore store(file, platform::SqliteStore::Options{10});
    app::warnWhenProgressIsNotSaved(store);
    testing_support::TestWorld world(testing_support::shippedAssets(), &store);
    world.engine().scenes().loadSceneNow(0);
    world.seconds(4.0);
    ASSERT_NE(ToastHandler::Instance, nullptr);
    ASSERT_FALSE(ToastHandler::Instance->gameObject().activeSelf());
    platform::log::setEnabled(false);

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    // An exclusive transaction on a second connection keeps the store from writing when the coins
    // are added; the rollback and close then release the file.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    StaticVariables::AddStoreCoins(25);
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    platform::log::setEnabled(true);

    EXPECT_TRUE(ToastHandler::Instance->gameObject().activeSelf());
    ASSERT_TRUE(ToastHandler::Instance->ToastTxt);
    EXPECT_EQ(ToastHandler::Instance->ToastTxt->text, app::kProgressNotSaved);
}

}  // namespace
