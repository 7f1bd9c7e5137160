/*
 * Checks how SqliteStore copes with a full disk and with damaged files, and that a batch becomes
 * visible in one piece. The full disk is played by FaultyDisk, which the store reaches through its
 * file layer option. Most checks close the store and open the file again, so that they see what
 * was really stored.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/store/SqliteStore.h"
#include "support/FaultyDisk.h"
#include "support/TestWorld.h"

using testing::HasSubstr;

namespace {

// Sends the store's file access through the layer registered as FaultyDisk::kName. The tests
// create the FaultyDisk before the store and keep it until the store is closed.
platform::SqliteStore::Options onFaultyDisk() {
    platform::SqliteStore::Options options;
    options.busyTimeoutMs = 20;
    options.fileLayer = testing_support::FaultyDisk::kName;
    return options;
}

std::string readAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(StoreFaultTest, WhatTheDiskRefusesIsReadBackAndLandsOnceThereIsRoom) {
    testing_support::FaultyDisk disk;
    testing_support::TempDir dir;
    const auto file = dir.path() / "progress.db";
    std::vector<std::string> failures;
    {
        platform::SqliteStore store(file, onFaultyDisk());
        store.onWriteFailure([&](const std::string& reason) { failures.push_back(reason); });
        store.setInt("STORECOINS", 100);
        store.setString("Gone", "x");
        disk.setFull(true);
        // The sum builds on the 100 already stored, although the result cannot be written now.
        EXPECT_EQ(store.addInt("STORECOINS", 250, 0), 350);
        store.setInt("UnlockedLevel", 5);
        store.setString("Name", "kept");
        store.deleteKey("Gone");
        // The game reads what it wrote, not what the disk holds.
        EXPECT_EQ(store.getInt("STORECOINS", 0), 350);
        EXPECT_EQ(store.getInt("UnlockedLevel", 1), 5);
        EXPECT_EQ(store.getString("Name", ""), "kept");
        EXPECT_FALSE(store.hasKey("Gone"));
        EXPECT_EQ(store.getInt("Name", -1), -1) << "a text read as a number gives the default";
        // A key listing must take the waiting changes into account: the deleted "Gone" is left
        // out, and "Name", which has not reached the disk, is found.
        EXPECT_EQ(store.keysStartingWith("G"), std::vector<std::string>{});
        EXPECT_EQ(store.keysStartingWith("N"), std::vector<std::string>{"Name"});
        // One failure for each of addInt, setInt, setString and deleteKey. By the second,
        // STORECOINS and UnlockedLevel are both waiting, hence the "2 values" below.
        ASSERT_EQ(failures.size(), 4u) << "the player is told at every write while the disk is full";
        EXPECT_THAT(failures[1], HasSubstr("key 'UnlockedLevel'"));
        EXPECT_THAT(failures[1], HasSubstr("2 values wait to be written"));

        // Room again: the next write takes the waiting ones with it.
        disk.setFull(false);
        EXPECT_EQ(store.addInt("SessionCount", 1, 0), 1);
        EXPECT_EQ(failures.size(), 4u);
    }
    // Opened without the faulty layer, so these values come from the file itself.
    platform::SqliteStore again(file);
    EXPECT_EQ(again.getInt("STORECOINS", 0), 350);
    EXPECT_EQ(again.getInt("UnlockedLevel", 1), 5);
    EXPECT_EQ(again.getString("Name", ""), "kept");
    EXPECT_FALSE(again.hasKey("Gone"));
    EXPECT_EQ(again.getInt("SessionCount", 0), 1);
}

// Closing the store at the end of the block is the last chance for the waiting value, so the disk
// must have room before then.
TEST(StoreFaultTest, WritesStillWaitingWhenTheGameEndsAreTriedOnceMore) {
    testing_support::FaultyDisk disk;
    testing_support::TempDir dir;
    const auto file = dir.path() / "progress.db";
    {
        platform::SqliteStore store(file, onFaultyDisk());
        disk.setFull(true);
        store.setInt("STORECOINS", 40);
        disk.setFull(false);  // room came back, but nothing was written since
    }
    platform::SqliteStore again(file);
    EXPECT_EQ(again.getInt("STORECOINS", 0), 40);
}

TEST(StoreFaultTest, ABatchReachesTheDiskAsOneCommit) {
    testing_support::TempDir dir;
    const auto file = dir.path() / "progress.db";
    platform::SqliteStore store(file);
    {
        // The batch lasts until the end of this block. Inside it the store sees its own changes,
        // so adding 2 to the 1 just set gives 3.
        const platform::StoreBatch batch(store);
        store.setInt("a", 1);
        EXPECT_EQ(store.addInt("a", 2, 0), 3);
        store.setString("b", "two");
        // Another connection sees nothing of the batch until it ends.
        platform::SqliteStore other(file);
        EXPECT_FALSE(other.hasKey("a"));
        EXPECT_EQ(store.getInt("a", 0), 3);
    }
    platform::SqliteStore other(file);
    EXPECT_EQ(other.getInt("a", 0), 3);
    EXPECT_EQ(other.getString("b", ""), "two");
}

// Progress files damaged in the ways a crash, a bad disk or a copy cut short leave them.
TEST(StoreFaultTest, ADamagedFileIsMovedAsideAndWhatCanBeReadIsKept) {
    struct Case {
        const char* what;
        std::function<void(const std::filesystem::path&)> damage;
        bool someValuesKept;
    };
    // The sizes go by pages of 4096 bytes. Cutting at 5000 leaves 904 bytes of the second page,
    // and the noise covers bytes 8292 to 11291, inside the third.
    const Case cases[] = {
        {"cut inside its second page", [](const std::filesystem::path& f) { std::filesystem::resize_file(f, 5000); }, false},
        {"its last page cut short",
         [](const std::filesystem::path& f) { std::filesystem::resize_file(f, std::filesystem::file_size(f) - 2048); }, true},
        {"a page overwritten with noise",
         [](const std::filesystem::path& f) {
             // Opening for both reading and writing keeps the contents, where writing alone would
             // empty the file.
             std::fstream io(f, std::ios::binary | std::ios::in | std::ios::out);
             io.seekp(4096 * 2 + 100);
             const std::string noise(3000, '\x5a');
             io.write(noise.data(), static_cast<std::streamsize>(noise.size()));
         },
         true},
    };
    for (const Case& c : cases) {
        testing_support::TempDir dir;
        const auto file = dir.path() / "progress.db";
        {
            platform::SqliteStore store(file);
            const platform::StoreBatch batch(store);
            // 400 values of 40 characters fill several pages, so damage to one can leave others
            // readable. Starting at 1000 gives all keys the same length, so key1000 sorts first.
            for (int i = 0; i < 400; ++i) store.setString("key" + std::to_string(1000 + i), std::string(40, 'v'));
        }
        // With no log left beside it, the main file holds all the values, and the damage cannot be
        // made good from a log.
        ASSERT_FALSE(std::filesystem::exists(file.string() + "-wal"));
        c.damage(file);
        const std::string damaged = readAll(file);

        platform::SqliteStore store(file);
        ASSERT_FALSE(store.damagedFileKept().empty()) << c.what;
        EXPECT_THAT(store.damagedFileKept().filename().string(), HasSubstr("progress.db.damaged-")) << c.what;
        EXPECT_EQ(readAll(store.damagedFileKept()), damaged) << c.what << ": the damaged bytes are kept as found";
        EXPECT_EQ(store.checkIntegrity(), "ok") << c.what;
        if (c.someValuesKept) {
            EXPECT_GT(store.valuesRecovered(), 0) << c.what;
            EXPECT_EQ(store.getString("key1000", ""), std::string(40, 'v')) << c.what;
        }
        store.setInt("STORECOINS", 9);
        EXPECT_EQ(store.getInt("STORECOINS", 0), 9) << c.what;
        // Only the one file was moved aside: the next start finds a sound store.
        platform::SqliteStore again(file);
        EXPECT_TRUE(again.damagedFileKept().empty()) << c.what;
    }
}

}  // namespace
