#pragma once

#include <filesystem>
#include <functional>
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

// The player's progress on SQLite. Every write is its own committed transaction (WAL journal,
// synchronous=FULL), so nothing written is lost when the game is killed. A second game on the
// same file waits its turn for each write (a busy timeout) instead of failing it.
//
// The file carries its layout's version (SQLite's user_version). A store of an older build is
// brought up to date; a file of a newer build, or a database that is not a progress store, is
// left exactly as it is and reported through StoreError.
class SqliteStore final : public KeyValueStore {
public:
    static constexpr int kSchemaVersion = 1;

    struct Options {
        int busyTimeoutMs = 5000;  // how long a write waits for another game holding the file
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

    const std::filesystem::path& file() const { return file_; }
    // Called with the file after every committed write of every store on a file. Where files
    // live in memory until they are copied out (the browser), this is when the copy is made.
    static void setCommitListener(std::function<void(const std::filesystem::path&)> listener);
    // SQLite's own check of the file: "ok" when it is sound.
    std::string checkIntegrity() const;

private:
    sqlite3_stmt* prepare(const char* sql);
    void exec(const char* sql);
    void checkLayout();
    // Runs a write statement, retrying while another connection holds the file; false when it
    // could not be stored (the failure is logged and reported).
    bool write(sqlite3_stmt* stmt, std::string_view key);
    void reportFailure(const char* what) const;
    void committed() const;
    std::string describe(const char* what) const;

    std::filesystem::path file_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* add_ = nullptr;
};

}  // namespace platform
