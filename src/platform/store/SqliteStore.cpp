#include "platform/store/SqliteStore.h"

#include <sqlite3.h>

#include <cstdint>
#include <vector>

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

// Tries of a write that meets a file held by another game, each after the busy timeout.
constexpr int kWriteTries = 3;

bool transient(int rc) { return (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED; }

}  // namespace

SqliteStore::SqliteStore(const std::filesystem::path& file, const Options& options) : file_(file) {
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(file.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
        std::string message = describe("cannot open the progress store");
        sqlite3_close(db_);
        db_ = nullptr;
        throw StoreError(message);
    }
    sqlite3_busy_timeout(db_, options.busyTimeoutMs);
    try {
        // Only reads until the layout is known to be ours: a file of a newer build or of some other
        // program must come out of this untouched. The first read fails on a file that is not a
        // database at all.
        checkLayout();
        exec("PRAGMA journal_mode=WAL");
        exec("PRAGMA synchronous=FULL");
        select_ = prepare("SELECT value FROM prefs WHERE key = ?1");
        upsert_ = prepare("INSERT INTO prefs (key, value) VALUES (?1, ?2)"
                          " ON CONFLICT(key) DO UPDATE SET value = excluded.value");
        delete_ = prepare("DELETE FROM prefs WHERE key = ?1");
        // One statement, so that two games adding to the same count never lose an increment.
        add_ = prepare("INSERT INTO prefs (key, value) VALUES (?1, MIN(MAX(?3 + ?2, -2147483648), 2147483647))"
                       " ON CONFLICT(key) DO UPDATE SET value = CASE"
                       "   WHEN typeof(value) = 'integer' AND value BETWEEN -2147483648 AND 2147483647"
                       "   THEN MIN(MAX(value + ?2, -2147483648), 2147483647)"
                       "   ELSE MIN(MAX(?3 + ?2, -2147483648), 2147483647) END"
                       " RETURNING value");
    } catch (...) {
        sqlite3_finalize(select_);
        sqlite3_finalize(upsert_);
        sqlite3_finalize(delete_);
        sqlite3_finalize(add_);
        sqlite3_close(db_);
        db_ = nullptr;
        throw;
    }
}

void SqliteStore::checkLayout() {
    auto single = [&](const char* sql) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr) != SQLITE_OK)
            throw StoreError(describe("cannot use the progress store"));
        std::vector<std::string> rows;
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
            rows.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
        sqlite3_finalize(stmt);
        if (rc != SQLITE_DONE) throw StoreError(describe("cannot use the progress store"));
        return rows;
    };
    const int version = std::stoi(single("PRAGMA user_version").at(0));
    if (version > kSchemaVersion)
        throw StoreError("the progress store '" + file_.string() + "' was written by a newer build of the game (layout " +
                         std::to_string(version) + ", this build knows up to " + std::to_string(kSchemaVersion) +
                         "); it is left as it is. Start this build with another --data-dir, or a newer build.");
    const std::vector<std::string> tables = single("SELECT name FROM sqlite_schema WHERE type = 'table' ORDER BY name");
    const std::vector<std::string> columns = single("SELECT name FROM pragma_table_info('prefs') ORDER BY cid");
    const bool empty = tables.empty();
    const bool ours = tables == std::vector<std::string>{"prefs"} && columns == std::vector<std::string>{"key", "value"};
    if (!empty && !ours) {
        std::string names;
        for (const auto& t : tables) names += (names.empty() ? "" : ", ") + t;
        throw StoreError("the file '" + file_.string() + "' is a database but not a progress store (it holds " +
                         names + "); it is left as it is");
    }
    if (version == kSchemaVersion && ours) return;
    // A new file, or a store of the builds before the layout had a version: the same table.
    exec("BEGIN IMMEDIATE");
    try {
        // The value column has no declared type, so SQLite keeps integers and texts apart.
        exec("CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID");
        exec(("PRAGMA user_version = " + std::to_string(kSchemaVersion)).c_str());
        exec("COMMIT");
    } catch (...) {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

SqliteStore::~SqliteStore() {
    sqlite3_finalize(select_);
    sqlite3_finalize(upsert_);
    sqlite3_finalize(delete_);
    sqlite3_finalize(add_);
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

namespace {
std::function<void(const std::filesystem::path&)>& commitListener() {
    static std::function<void(const std::filesystem::path&)> listener;
    return listener;
}
}  // namespace

void SqliteStore::setCommitListener(std::function<void(const std::filesystem::path&)> listener) {
    commitListener() = std::move(listener);
}

void SqliteStore::committed() const {
    if (commitListener() && file_ != ":memory:") commitListener()(file_);
}

void SqliteStore::reportFailure(const char* what) const { log::error(describe(what)); }

bool SqliteStore::write(sqlite3_stmt* stmt, std::string_view key) {
    int rc = SQLITE_OK;
    for (int attempt = 0; attempt < kWriteTries; ++attempt) {
        rc = sqlite3_step(stmt);
        if (rc == SQLITE_DONE || rc == SQLITE_ROW) {
            committed();
            return true;
        }
        sqlite3_reset(stmt);
        if (!transient(rc)) break;
    }
    const std::string reason = describe("cannot write to") + " (key '" + std::string(key) + "')";
    log::error(reason);
    reportWriteFailure(reason);
    return false;
}

int32_t SqliteStore::getInt(std::string_view key, int32_t fallback) const {
    StatementUse use{select_};
    bindKey(select_, key);
    const int rc = sqlite3_step(select_);
    if (rc == SQLITE_ROW && sqlite3_column_type(select_, 0) == SQLITE_INTEGER) {
        const int64_t value = sqlite3_column_int64(select_, 0);
        if (value >= INT32_MIN && value <= INT32_MAX) return static_cast<int32_t>(value);
        // Cutting it to 32 bits would make up a number; the key is as good as another type.
        log::error("the progress store '" + file_.string() + "' holds " + std::to_string(value) + " under '" +
                   std::string(key) + "', beyond a 32-bit number: reading the default");
        return fallback;
    }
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
    write(upsert_, key);
}

void SqliteStore::setString(std::string_view key, std::string_view value) {
    StatementUse use{upsert_};
    bindKey(upsert_, key);
    sqlite3_bind_text(upsert_, 2, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    write(upsert_, key);
}

bool SqliteStore::hasKey(std::string_view key) const {
    StatementUse use{select_};
    bindKey(select_, key);
    return sqlite3_step(select_) == SQLITE_ROW;
}

void SqliteStore::deleteKey(std::string_view key) {
    StatementUse use{delete_};
    bindKey(delete_, key);
    write(delete_, key);
}

int32_t SqliteStore::addInt(std::string_view key, int32_t delta, int32_t fallback) {
    StatementUse use{add_};
    bindKey(add_, key);
    sqlite3_bind_int64(add_, 2, delta);
    sqlite3_bind_int64(add_, 3, fallback);
    int rc = SQLITE_OK;
    for (int attempt = 0; attempt < kWriteTries; ++attempt) {
        rc = sqlite3_step(add_);
        if (rc == SQLITE_ROW) {
            const auto value = static_cast<int32_t>(sqlite3_column_int64(add_, 0));
            // Step on to the end so the statement's transaction commits now.
            if (sqlite3_step(add_) == SQLITE_DONE) {
                committed();
                return value;
            }
            rc = sqlite3_errcode(db_);
        }
        sqlite3_reset(add_);
        if (!transient(rc)) break;
    }
    const std::string reason = describe("cannot write to") + " (key '" + std::string(key) + "')";
    log::error(reason);
    reportWriteFailure(reason);
    return saturatingAdd(getInt(key, fallback), delta);
}

std::string SqliteStore::checkIntegrity() const {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_, "PRAGMA integrity_check", -1, &stmt, nullptr) != SQLITE_OK) return sqlite3_errmsg(db_);
    std::string result;
    while (sqlite3_step(stmt) == SQLITE_ROW)
        result += (result.empty() ? "" : "; ") + std::string(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
    sqlite3_finalize(stmt);
    return result;
}

}  // namespace platform
