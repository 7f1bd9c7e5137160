/*
 * Checks what SqliteStore keeps in its database when the file has another layout, two stores write
 * at once, another connection holds the lock or the process is killed. The tests set up or disturb
 * the file with plain sqlite3 calls, threads or a forked child, then judge the store by what it
 * reads back or reports. Tests that need a file work in a temporary directory of their own, so no
 * state passes between them.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <random>
#include <thread>

#include "platform/store/SqliteStore.h"
#include "support/TestWorld.h"

using testing::HasSubstr;

namespace {

// Reads in binary mode so that two copies can be compared byte for byte. A file that cannot be
// opened gives an empty string.
std::string readAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Makes a database file by hand, as another program or another build would.
void makeDatabase(const std::filesystem::path& file, const char* sql) {
    sqlite3* db = nullptr;
    // A failed ASSERT leaves only this helper, and the calling test goes on.
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* err = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
    // SQLite allocates the message, so it is freed with sqlite3_free, which accepts null, and only
    // after it was streamed above.
    sqlite3_free(err);
    sqlite3_close(db);
}

// The file a store moved aside, read whole.
std::string keptAside(const platform::SqliteStore& store) {
    return store.damagedFileKept().empty() ? std::string("(nothing kept)") : readAll(store.damagedFileKept());
}

TEST(StoreLayoutTest, OlderStoresAreBroughtUpToDateAndForeignOrNewerFilesAreLeftUntouched) {
    struct Case {
        const char* what;
        const char* sql;
        const char* refusal;  // empty: the store opens and keeps its values; "aside": moved aside
    };
    const Case cases[] = {
        {"a store of the builds before the layout had a version",
         "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID;"
         "INSERT INTO prefs VALUES ('STORECOINS', 75);",
         ""},
        {"a store of a newer build",
         "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value NOT NULL, changed INTEGER);"
         "PRAGMA user_version = 7;",
         "was written by a newer build of the game (layout 7, this build knows up to 1); it is left as it is"},
        {"another program's database", "CREATE TABLE songs (title TEXT, artist TEXT);", "aside"},
        {"a prefs table of another shape", "CREATE TABLE prefs (name TEXT, amount INTEGER, changed INTEGER);", "aside"},
    };
    for (const Case& c : cases) {
        testing_support::TempDir dir;
        const auto file = dir.path() / "progress.db";
        makeDatabase(file, c.sql);
        // Taken before a store opens the file, as the reference for both the moved and the refused
        // cases.
        const std::string before = readAll(file);
        // The inner block closes the first store, so the 80 seen by the second one must have come
        // from the file.
        if (*c.refusal == '\0') {
            {
                platform::SqliteStore store(file);
                EXPECT_EQ(store.getInt("STORECOINS", 0), 75) << c.what;
                store.setInt("STORECOINS", 80);
            }
            platform::SqliteStore again(file);
            EXPECT_EQ(again.getInt("STORECOINS", 0), 80) << c.what;
            continue;
        }
        // The foreign file must survive byte for byte under its new name, with no values taken
        // from it, and a working store must stand in its place.
        if (std::string(c.refusal) == "aside") {
            platform::SqliteStore store(file);
            EXPECT_EQ(keptAside(store), before) << c.what;
            EXPECT_EQ(store.valuesRecovered(), 0) << c.what;
            store.setInt("STORECOINS", 5);
            EXPECT_EQ(store.getInt("STORECOINS", 0), 5) << c.what;
            continue;
        }
        // Refusal is an exception from the constructor, so ADD_FAILURE is reached only if the
        // store opened. The message must name both the file and the layout problem.
        try {
            platform::SqliteStore store(file);
            ADD_FAILURE() << "opened " << c.what;
        } catch (const platform::StoreError& e) {
            EXPECT_THAT(e.what(), HasSubstr(file.string())) << c.what;
            EXPECT_THAT(e.what(), HasSubstr(c.refusal)) << c.what;
        }
        EXPECT_EQ(readAll(file), before) << c.what << ": the file changed";
        // A leftover write-ahead log would show that the refused database had been opened for
        // writing.
        EXPECT_FALSE(std::filesystem::exists(file.string() + "-wal")) << c.what;
    }
}

TEST(StoreLayoutTest, ANumberBeyond32BitsReadsAsTheDefaultInsteadOfBeingCut) {
    testing_support::TempDir dir;
    const auto file = dir.path() / "progress.db";
    { platform::SqliteStore store(file); }
    // The numbers lie just outside 32 bits: 4294967321 is 2^32 + 25 and would be cut to 25, not
    // the default 5. The store above was opened and closed first so that the prefs table exists
    // for this insert.
    makeDatabase(file, "INSERT INTO prefs VALUES ('STORECOINS', 4294967321), ('SessionCount', -4294967296);");
    platform::SqliteStore store(file);
    EXPECT_EQ(store.getInt("STORECOINS", 5), 5);
    EXPECT_EQ(store.getInt("SessionCount", 0), 0);
    EXPECT_EQ(store.addInt("SessionCount", 1, 0), 1);
}

// Each thread opens its own store, so the two meet only in the database file. If addInt read and
// wrote in separate steps, one thread could overwrite the other's increment and the total would
// fall short of 300.
TEST(StoreConcurrencyTest, TwoGamesAddingToOneCountLoseNoIncrement) {
    testing_support::TempDir dir;
    const auto file = dir.path() / "progress.db";
    { platform::SqliteStore create(file); }
    constexpr int kEach = 150;
    auto count = [&] {
        platform::SqliteStore store(file);
        for (int i = 0; i < kEach; ++i) {
            store.addInt("SessionCount", 1, 0);
            store.setInt("last", i);  // plain writes between, as a game makes
        }
    };
    std::thread first(count), second(count);
    first.join();
    second.join();
    platform::SqliteStore store(file);
    EXPECT_EQ(store.getInt("SessionCount", 0), 2 * kEach);
}

TEST(StoreConcurrencyTest, AddingSaturatesAndReplacesAValueOfTheOtherType) {
    platform::SqliteStore store(":memory:");
    struct Case {
        const char* what;
        std::function<void()> before;
        int32_t delta;
        int32_t expected;
    };
    // Each case sets its own starting value, so their order does not matter. Where no number is
    // stored the fallback of 100 is the base, giving 105 and 101. INT32_MAX - 1 plus 10 stops at
    // INT32_MAX instead of wrapping round.
    const Case cases[] = {
        {"an absent key starts from the fallback", [&] { store.deleteKey("k"); }, 5, 105},
        {"to the top", [&] { store.setInt("k", INT32_MAX - 1); }, 10, INT32_MAX},
        {"to the bottom", [&] { store.setInt("k", INT32_MIN + 1); }, -10, INT32_MIN},
        {"a string under the key", [&] { store.setString("k", "x"); }, 1, 101},
    };
    for (const Case& c : cases) {
        c.before();
        EXPECT_EQ(store.addInt("k", c.delta, 100), c.expected) << c.what;
        EXPECT_EQ(store.getInt("k", 0), c.expected) << c.what;
    }
}

TEST(StoreFailureTest, AWriteThatCannotBeStoredIsReportedAndTheStoreGoesOnAfterwards) {
    testing_support::TempDir dir;
    const auto file = dir.path() / "progress.db";
    platform::SqliteStore store(file, platform::SqliteStore::Options{20});
    std::vector<std::string> failures;
    store.onWriteFailure([&](const std::string& reason) { failures.push_back(reason); });
    store.setInt("STORECOINS", 10);
    ASSERT_TRUE(failures.empty());

    // Another game holds the file for longer than a write waits.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    // The transaction takes the write lock at once and holds it until the ROLLBACK, so both writes
    // below must fail.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    store.setInt("STORECOINS", 20);
    store.addInt("SessionCount", 1, 0);
    ASSERT_EQ(failures.size(), 2u);
    EXPECT_THAT(failures[0], HasSubstr(file.string()));
    EXPECT_THAT(failures[0], HasSubstr("key 'STORECOINS'"));
    EXPECT_THAT(failures[1], HasSubstr("key 'SessionCount'"));
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    store.setInt("STORECOINS", 30);
    EXPECT_EQ(failures.size(), 2u);
    EXPECT_EQ(store.getInt("STORECOINS", 0), 30);
}

// A child writes progress and tells the parent after each finished write; the parent kills it at
// a random moment. Every write the child finished must be in the file, and the file sound.
TEST(StoreDurabilityTest, KillingTheGameMidWriteKeepsEveryFinishedWrite) {
    const char* env = std::getenv("PINFLOW_STORE_KILLS");
    const int kills = env ? std::atoi(env) : 30;
    // A fixed seed repeats the same delays on every run, though the point where a kill lands still
    // depends on scheduling.
    std::mt19937 random(12345);
    testing_support::TempDir dir;
    const auto file = dir.path() / "progress.db";
    // The file is shared by all rounds, so this carries the last stored number into the next one.
    int expected = 0;
    for (int round = 0; round < kills; ++round) {
        int pipeEnds[2];
        ASSERT_EQ(::pipe(pipeEnds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeEnds[0]);
            // The child opens its store after the fork, because an SQLite connection must not be
            // carried across one. It leaves this block only by being killed or through _exit, so
            // it does not run on into the parent's test code.
            platform::SqliteStore store(file);
            for (int i = store.getInt("written", 0) + 1;; ++i) {
                store.setInt("written", i);
                store.setString("note", "write " + std::to_string(i));
                if (::write(pipeEnds[1], &i, sizeof i) != sizeof i) ::_exit(1);
            }
        }
        ::close(pipeEnds[1]);
        // Kill only once the child is writing, however slow the machine is to start it.
        int finished = expected, value = 0;
        // This read blocks until the child reports its first finished write.
        if (::read(pipeEnds[0], &value, sizeof value) == sizeof value) finished = value;
        std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 20000)(random)));
        ::kill(child, SIGKILL);
        // The child is reaped before the pipe is drained. With both write ends closed by then, the
        // loop ends at end of file and the last number read is the last write reported.
        int status = 0;
        ::waitpid(child, &status, 0);
        while (::read(pipeEnds[0], &value, sizeof value) == sizeof value) finished = value;
        ::close(pipeEnds[0]);

        platform::SqliteStore store(file);
        ASSERT_EQ(store.checkIntegrity(), "ok") << "after kill " << round;
        const int stored = store.getInt("written", 0);
        // The write in flight may or may not have landed; every finished one has.
        EXPECT_GE(stored, finished) << "after kill " << round;
        // The child stores the number before it reports it. Killed between the two, it leaves 8 in
        // the file when the parent has heard only of 7.
        EXPECT_LE(stored, finished + 1) << "after kill " << round;
        expected = stored;
    }
    EXPECT_GE(expected, kills) << "every round waits for at least one write";
}

}  // namespace
