/*
 * Checks that the in-memory and the SQLite key-value stores answer alike, that the SQLite one
 * keeps its data on disk, reports its commits and replaces a file that is no database, and that
 * the settings reader accepts or refuses files as it should. Store tests use ":memory:" or a file
 * in a temporary directory, which a second store or a second connection then opens. The settings
 * tests write small files, load them against a map of known keys and match the text of the error
 * thrown. The commit listener is shared by every SqliteStore, so a test that sets it must also
 * clear it.
 */
#include <fstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <sqlite3.h>

#include "platform/settings/Settings.h"
#include "platform/store/MemoryStore.h"
#include "platform/store/SqliteStore.h"
#include "support/TestWorld.h"

using testing::HasSubstr;

namespace {

std::string readAll(const std::filesystem::path& file) {
    // Binary mode gives back the exact bytes, which the byte-for-byte comparison needs. A file
    // that cannot be opened reads as an empty string.
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The same rules for both stores.
template <class Store>
void checkTypedReads(Store& store) {
    EXPECT_EQ(store.getInt("missing", 7), 7);
    EXPECT_EQ(store.getString("missing", "dflt"), "dflt");
    store.setInt("n", -42);
    // The quotes and the SQL would break or change a statement pasted together from text, so this
    // value must come back exactly as written.
    store.setString("s", "text with 'quotes'; DROP TABLE prefs;");
    EXPECT_EQ(store.getInt("n", 0), -42);
    EXPECT_EQ(store.getString("s", ""), "text with 'quotes'; DROP TABLE prefs;");
    // A read of the other type gives the default, not a conversion.
    EXPECT_EQ(store.getString("n", "dflt"), "dflt");
    EXPECT_EQ(store.getInt("s", 5), 5);
    // A write of the other type replaces the old value instead of standing beside it: getInt now
    // falls back to 3, and a single deleteKey leaves nothing under the key.
    store.setString("n", "now a string");
    EXPECT_EQ(store.getInt("n", 3), 3);
    EXPECT_TRUE(store.hasKey("n"));
    store.deleteKey("n");
    EXPECT_FALSE(store.hasKey("n"));
}

TEST(StoreTest, ReadsReturnTheDefaultForMissingKeysAndForTheOtherType) {
    platform::MemoryStore memory;
    checkTypedReads(memory);
    platform::SqliteStore sqlite(":memory:");
    checkTypedReads(sqlite);
}

TEST(StoreTest, EveryWriteIsThereAfterTheFileIsReopened) {
    testing_support::TempDir dir;
    const auto file = dir.path() / "progress.db";
    {
        // The inner scope destroys this store before the file is opened again, so the values read
        // below can only come from disk. The second write of STORECOINS must win over the first.
        platform::SqliteStore store(file);
        store.setInt("STORECOINS", 150);
        store.setInt("UnlockedLevel", 4);
        store.setString("IsRated", "true");
        store.setInt("STORECOINS", 175);
    }
    platform::SqliteStore again(file);
    EXPECT_EQ(again.getInt("STORECOINS", 0), 175);
    EXPECT_EQ(again.getInt("UnlockedLevel", 1), 4);
    EXPECT_EQ(again.getString("IsRated", "false"), "true");
}

TEST(StoreTest, KeysAreListedByTheirExactBeginning) {
    platform::MemoryStore memory;
    platform::SqliteStore sqlite(":memory:");
    for (platform::KeyValueStore* store : std::initializer_list<platform::KeyValueStore*>{&memory, &sqlite}) {
        // In an SQL LIKE pattern "_" and "%" are wildcards. Unescaped, the prefix "a_" would also
        // find "ab" and "a%", and the prefix "a%" would find all four keys that begin with "a".
        for (const char* key : {"a_1", "a_2", "ab", "a%", "b"}) store->setInt(key, 1);
        EXPECT_EQ(store->keysStartingWith("a_"), (std::vector<std::string>{"a_1", "a_2"}));
        EXPECT_EQ(store->keysStartingWith("a%"), std::vector<std::string>{"a%"});
        EXPECT_EQ(store->keysStartingWith("c"), std::vector<std::string>{});
    }
}

// The browser copies the store out to the page's storage whenever a write has committed: the
// listener hears every committed write of every kind, and nothing else.
TEST(StoreTest, TheCommitListenerHearsEachCommittedWriteAndNotReadsOrFailedWrites) {
    testing_support::TempDir dir;
    const auto file = dir.path() / "progress.db";
    std::vector<std::filesystem::path> heard;
    platform::SqliteStore::setCommitListener([&](const std::filesystem::path& f) { heard.push_back(f); });
    // The destructor clears the listener even when an ASSERT leaves the test early. It is declared
    // after heard and so runs before heard is destroyed; otherwise the shared listener would keep
    // a reference to a dead vector.
    struct Reset {
        ~Reset() { platform::SqliteStore::setCommitListener({}); }
    } reset;
    platform::SqliteStore store(file, platform::SqliteStore::Options{50});
    heard.clear();  // opening may write the layout
    store.setInt("STORECOINS", 150);
    store.setString("IsRated", "true");
    store.addInt("STORECOINS", 25, 0);
    store.deleteKey("IsRated");
    EXPECT_EQ(store.getInt("STORECOINS", 0), 175);
    EXPECT_FALSE(store.hasKey("IsRated"));
    // Two sets, one add and one delete make four calls, each with the path the store was opened
    // with. The two reads just above add none.
    EXPECT_EQ(heard, std::vector<std::filesystem::path>(4, file));

    // Another connection holds the file: the writes fail and nothing is copied out.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    // An exclusive transaction locks the store's own connection out of the file until the
    // ROLLBACK, so neither write below can commit.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    heard.clear();
    {
        testing_support::LogCapture quiet;
        store.setInt("STORECOINS", 1);
        store.addInt("STORECOINS", 1, 0);
    }
    EXPECT_TRUE(heard.empty());
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    platform::SqliteStore memory(":memory:");
    // The listener is still set at this point, so an empty list shows that the in-memory store
    // does not call it at all.
    memory.setInt("STORECOINS", 1);
    EXPECT_TRUE(heard.empty()) << "a store in memory has no file to copy";
}

TEST(StoreTest, AFileThatIsNotADatabaseIsKeptAsideByteForByteAndAFreshStoreTakesItsPlace) {
    testing_support::TempDir dir;
    const std::string text = "these are somebody's notes, not a database\n";
    const auto file = dir.write("progress.db", text);
    platform::SqliteStore store(file);
    // ASSERT, because the next checks use this path and mean nothing when it is empty.
    ASSERT_FALSE(store.damagedFileKept().empty());
    EXPECT_EQ(store.damagedFileKept().parent_path(), file.parent_path());
    EXPECT_EQ(readAll(store.damagedFileKept()), text);
    // The default shows that the new store starts empty, and the write and read after it show that
    // it can be used at once.
    EXPECT_EQ(store.getInt("STORECOINS", 0), 0);
    store.setInt("STORECOINS", 3);
    EXPECT_EQ(store.getInt("STORECOINS", 0), 3);
}

TEST(SettingsTest, ReadsKeyValueLinesAndRejectsUnknownKeysAndBadLines) {
    testing_support::TempDir dir;
    const std::map<std::string, std::string> known = {{"promotion_endpoint", ""}, {"retries", ""}};
    platform::Settings settings;
    // The comment line is skipped, the blank after the address is trimmed, and "=" works with or
    // without blanks around it.
    settings.loadFile(dir.write("ok.ini", "# deployment\npromotion_endpoint = https://cdn.example.test \nretries=3\n"), known);
    EXPECT_EQ(settings.get("promotion_endpoint"), "https://cdn.example.test");
    EXPECT_EQ(settings.getInt("retries", 0), 3);
    settings.set("retries", "three");
    // The default of getInt is for a missing value only: text that is no number throws instead of
    // quietly giving 0.
    EXPECT_THROW(settings.getInt("retries", 0), platform::SettingsError);
    settings.loadFile(dir.path() / "absent.ini", known);  // no file: nothing changes

    struct Case {
        const char* content;
        const char* message;
    };
    for (const Case& c : {Case{"promotoin_endpoint = x\n", "bad.ini:1: unknown setting 'promotoin_endpoint'"},
                          Case{"\n\nretries\n", "bad.ini:3: expected 'key = value'"},
                          Case{"retries\x1b[2J\n", "bad.ini:1: expected 'key = value', found 'retries\\x1b[2J'"},
                          Case{"\a" "bell = 1\n", "unknown setting '\\x07bell'"},
                          // An 8-bit control (a terminal's CSI) and broken UTF-8 are shown as bytes; real text stays.
                          Case{"csi\xc2\x9b" "2J = 1\n", "unknown setting 'csi\\xc2\\x9b2J'"},
                          Case{"raw\x9b\xff = 1\n", "unknown setting 'raw\\x9b\\xff'"},
                          Case{"caf\xc3\xa9 = 1\n", "unknown setting 'caf\xc3\xa9'"}}) {
        platform::Settings s;
        try {
            s.loadFile(dir.write("bad.ini", c.content), known);
            // Reached only when loadFile did not throw. ADD_FAILURE does not end the test, so the
            // remaining cases still run.
            ADD_FAILURE() << "accepted " << c.content;
        } catch (const platform::SettingsError& e) {
            EXPECT_THAT(e.what(), HasSubstr(c.message));
        }
    }
}

TEST(SettingsTest, OnlyARegularFileOfModestSizeIsRead) {
    testing_support::TempDir dir;
    const std::map<std::string, std::string> known = {{"retries", ""}};
    const auto fifo = dir.path() / "fifo.ini";
    // Opening a pipe for reading waits for a writer, and none ever comes here; /dev/zero never
    // ends. A reader that opened or read before looking at the kind of file would hang on these
    // cases.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::filesystem::create_directories(dir.path() / "folder.ini");
    struct Case {
        std::filesystem::path file;
        const char* message;
    };
    // The large file holds 102400 bytes against a limit of 65536. It is one long comment line, so
    // nothing but its size can be the reason for refusing it.
    const Case cases[] = {
        {"/dev/zero", "is not a regular file"},
        {fifo, "is not a regular file"},
        {dir.path() / "folder.ini", "is not a regular file"},
        {dir.write("huge.ini", std::string(100 * 1024, '#')), "is larger than 64 KiB"},
    };
    for (const Case& c : cases) {
        platform::Settings s;
        try {
            s.loadFile(c.file, known);
            ADD_FAILURE() << "read " << c.file;
        } catch (const platform::SettingsError& e) {
            // The error must name the file as well as the reason, so that a user can tell which
            // one was refused.
            EXPECT_THAT(e.what(), HasSubstr(c.file.string()));
            EXPECT_THAT(e.what(), HasSubstr(c.message));
        }
    }
}

}  // namespace
