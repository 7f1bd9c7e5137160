#pragma once

#include <filesystem>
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
// synchronous=FULL), so nothing written is lost when the game is killed.
class SqliteStore final : public KeyValueStore {
public:
    // Opens or creates the file. A file that is not a database is left as it is and
    // reported through StoreError. ":memory:" opens a private in-memory store.
    explicit SqliteStore(const std::filesystem::path& file);
    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    int32_t getInt(std::string_view key, int32_t fallback) const override;
    std::string getString(std::string_view key, std::string_view fallback) const override;
    void setInt(std::string_view key, int32_t value) override;
    void setString(std::string_view key, std::string_view value) override;
    bool hasKey(std::string_view key) const override;
    void deleteKey(std::string_view key) override;

    const std::filesystem::path& file() const { return file_; }

private:
    sqlite3_stmt* prepare(const char* sql);
    void exec(const char* sql);
    void reportFailure(const char* what) const;
    std::string describe(const char* what) const;

    std::filesystem::path file_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
};

}  // namespace platform
