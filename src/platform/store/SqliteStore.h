#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>

#include "platform/store/KeyValueStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

// Raised when the store file cannot be opened or is not a store; the message names the file.
class StoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The player's progress on SQLite. Every write outside a batch is committed at once (WAL journal,
// synchronous=FULL), so nothing written is lost when the game is killed. A second game on the
// same file waits its turn for each write (a busy timeout) instead of failing it.
//
// A write the disk refuses is kept: reads return it for the rest of the run, and it is tried
// again with the next write and when the store closes, until it lands.
//
// The file carries its layout's version (SQLite's user_version). A store of an older build is
// brought up to date; a file of a newer build is left exactly as it is and reported through
// StoreError. A damaged file, or a database that is not a progress store, is moved aside under a
// name with the time in it, and what can still be read from it is copied into a fresh store.
class SqliteStore final : public KeyValueStore {
public:
    static constexpr int kSchemaVersion = 1;

    struct Options {
        int busyTimeoutMs = 5000;  // how long a write waits for another game holding the file
        const char* fileLayer = nullptr;  // SQLite's name of the file layer (VFS); null: the default
    };

    // Opens or creates the file. A file that is not a database is left as it is and
    // reported through StoreError. ":memory:" opens a private in-memory store.
    explicit SqliteStore(const std::filesystem::path& file) : SqliteStore(file, Options{}) {}
    SqliteStore(const std::filesystem::path& file, const Options& options);
    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    int32_t getInt(std::string_view key, int32_t fallback) const override;
    std::string getString(std::string_view key, std::string_view fallback) const override;
    void setInt(std::string_view key, int32_t value) override;
    void setString(std::string_view key, std::string_view value) override;
    bool hasKey(std::string_view key) const override;
    void deleteKey(std::string_view key) override;
    int32_t addInt(std::string_view key, int32_t delta, int32_t fallback) override;
    std::vector<std::string> keysStartingWith(std::string_view prefix) const override;

    void beginBatch() override;
    void endBatch() override;

    const std::filesystem::path& file() const { return file_; }
    // Where a damaged file found at open was moved to; empty when the file was sound.
    const std::filesystem::path& damagedFileKept() const { return damagedKept_; }
    // Values copied from the damaged file into the fresh store.
    int valuesRecovered() const { return recovered_; }
    // Called with the file after every committed write of every store on a file. Where files
    // live in memory until they are copied out (the browser), this is when the copy is made.
    static void setCommitListener(std::function<void(const std::filesystem::path&)> listener);
    // SQLite's own check of the file: "ok" when it is sound.
    std::string checkIntegrity() const;

private:
    // A value written and not yet on disk.
    struct Pending {
        enum class Kind { Number, Text, Deleted } kind;
        int64_t number = 0;
        std::string text;
    };

    void open(const Options& options);
    void close();
    sqlite3_stmt* prepare(const char* sql);
    void exec(const char* sql);
    void checkLayout();
    void quickCheck();
    void moveAsideAndRecover(const Options& options, const std::string& damage);
    void keep(std::string_view key, Pending value);
    // Writes every pending value in one transaction, retrying while another connection holds the
    // file; false when they could not be stored (the failure is logged and reported, naming `key`).
    bool flush(std::string_view key);
    bool writeOne(const std::string& key, const Pending& value);
    const Pending* pending(std::string_view key) const;
    void reportFailure(const char* what) const;
    void committed() const;
    std::string describe(const char* what) const;

    std::filesystem::path file_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* add_ = nullptr;
    std::map<std::string, Pending, std::less<>> pending_;
    int batchDepth_ = 0;
    std::filesystem::path damagedKept_;
    int recovered_ = 0;
};

}  // namespace platform
