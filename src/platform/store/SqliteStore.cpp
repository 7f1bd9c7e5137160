#include "platform/store/SqliteStore.h"

#include <sqlite3.h>

#include "platform/log/Log.h"

namespace platform {
namespace {

// Resets a statement when a read or write is done with it, whatever path leaves the scope.
struct StatementUse {
    sqlite3_stmt* stmt;
    ~StatementUse() {
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
    }
};

void bindKey(sqlite3_stmt* stmt, std::string_view key) {
    sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
}

}  // namespace

SqliteStore::SqliteStore(const std::filesystem::path& file) : file_(file) {
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(file.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
        std::string message = describe("cannot open the progress store");
        sqlite3_close(db_);
        db_ = nullptr;
        throw StoreError(message);
    }
    try {
        // The first statement reads the file header: a file that is not a database fails here,
        // before anything could be written to it.
        exec("PRAGMA journal_mode=WAL");
        exec("PRAGMA synchronous=FULL");
        // The value column has no declared type, so SQLite keeps integers and texts apart.
        exec("CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value NOT NULL)"
             " WITHOUT ROWID");
        select_ = prepare("SELECT value FROM prefs WHERE key = ?1");
        upsert_ = prepare("INSERT INTO prefs (key, value) VALUES (?1, ?2)"
                          " ON CONFLICT(key) DO UPDATE SET value = excluded.value");
        delete_ = prepare("DELETE FROM prefs WHERE key = ?1");
    } catch (...) {
        sqlite3_finalize(select_);
        sqlite3_finalize(upsert_);
        sqlite3_finalize(delete_);
        sqlite3_close(db_);
        db_ = nullptr;
        throw;
    }
}

SqliteStore::~SqliteStore() {
    sqlite3_finalize(select_);
    sqlite3_finalize(upsert_);
    sqlite3_finalize(delete_);
    sqlite3_close(db_);
}

std::string SqliteStore::describe(const char* what) const {
    std::string message = std::string(what) + " '" + file_.string() + "'";
    if (db_) message += std::string(": ") + sqlite3_errmsg(db_);
    return message;
}

void SqliteStore::exec(const char* sql) {
    char* err = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        std::string message = "cannot use the progress store '" + file_.string() + "': " +
                              (err ? err : sqlite3_errmsg(db_));
        sqlite3_free(err);
        throw StoreError(message);
    }
}

sqlite3_stmt* SqliteStore::prepare(const char* sql) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) != SQLITE_OK)
        throw StoreError(describe("cannot prepare the progress store"));
    return stmt;
}

void SqliteStore::reportFailure(const char* what) const { log::error(describe(what)); }

int32_t SqliteStore::getInt(std::string_view key, int32_t fallback) const {
    StatementUse use{select_};
    bindKey(select_, key);
    const int rc = sqlite3_step(select_);
    if (rc == SQLITE_ROW && sqlite3_column_type(select_, 0) == SQLITE_INTEGER)
        return static_cast<int32_t>(sqlite3_column_int64(select_, 0));
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) reportFailure("cannot read from");
    return fallback;
}

std::string SqliteStore::getString(std::string_view key, std::string_view fallback) const {
    StatementUse use{select_};
    bindKey(select_, key);
    const int rc = sqlite3_step(select_);
    if (rc == SQLITE_ROW && sqlite3_column_type(select_, 0) == SQLITE_TEXT) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select_, 0));
        return std::string(text, static_cast<size_t>(sqlite3_column_bytes(select_, 0)));
    }
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) reportFailure("cannot read from");
    return std::string(fallback);
}

void SqliteStore::setInt(std::string_view key, int32_t value) {
    StatementUse use{upsert_};
    bindKey(upsert_, key);
    sqlite3_bind_int64(upsert_, 2, value);
    if (sqlite3_step(upsert_) != SQLITE_DONE) reportFailure("cannot write to");
}

void SqliteStore::setString(std::string_view key, std::string_view value) {
    StatementUse use{upsert_};
    bindKey(upsert_, key);
    sqlite3_bind_text(upsert_, 2, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(upsert_) != SQLITE_DONE) reportFailure("cannot write to");
}

bool SqliteStore::hasKey(std::string_view key) const {
    StatementUse use{select_};
    bindKey(select_, key);
    return sqlite3_step(select_) == SQLITE_ROW;
}

void SqliteStore::deleteKey(std::string_view key) {
    StatementUse use{delete_};
    bindKey(delete_, key);
    if (sqlite3_step(delete_) != SQLITE_DONE) reportFailure("cannot write to");
}

}  // namespace platform
