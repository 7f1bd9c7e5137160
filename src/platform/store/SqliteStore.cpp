/*
 * Keeps integers and texts in one SQLite table that several running games may share. Opening
 * checks the layout and then the file's health; a damaged or foreign file is moved aside, a new
 * one is made and the readable rows are copied into it. Writes go into the pending map and leave
 * it when flush has committed them together, at once or when the outermost batch ends. Reads look
 * in that map before the file, so waiting writes are seen. addInt works on the file directly when
 * nothing waits and no batch is open.
 */
#include "platform/store/SqliteStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <set>
#include <utility>
#include <vector>

#include "platform/log/Log.h"

namespace platform {
namespace {

// Resets a statement when a read or write is done with it, whatever path leaves the scope.
struct StatementUse {
    // Borrowed: the statement is reset for its next use, not finalized. A select left unreset
    // would keep its read transaction open.
    sqlite3_stmt* stmt;
    ~StatementUse() {
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
    }
};

// The key is parameter 1 in each of the four kept statements. The length is passed because a view
// need not end in a null byte, and SQLITE_TRANSIENT makes SQLite take its own copy.
void bindKey(sqlite3_stmt* stmt, std::string_view key) {
    sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
}

// Tries of a write that meets a file held by another game, each after the busy timeout.
constexpr int kWriteTries = 3;

// The mask drops the extended part of a result code: 517, a busy snapshot, is 5 | 2 << 8 and so
// counts as SQLITE_BUSY.
bool transient(int rc) { return (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED; }

// What a damaged or foreign file gives; the file is then moved aside rather than refused.
bool damage(int rc) { return (rc & 0xff) == SQLITE_CORRUPT || (rc & 0xff) == SQLITE_NOTADB; }

// Marks the failures that the constructor answers by moving the file aside. A plain StoreError
// passes through it and leaves the file where it is.
class DamagedFile : public StoreError {
public:
    using StoreError::StoreError;
};

}  // namespace

SqliteStore::SqliteStore(const std::filesystem::path& file, const Options& options) : file_(file) {
    try {
        // A throwing constructor runs no destructor, so open() closes the connection itself on
        // each failure.
        open(options);
    } catch (const DamagedFile& e) {
        // The second open(), made in there, is outside this try: if the fresh file fails too, the
        // error goes to the caller and no second recovery starts.
        moveAsideAndRecover(options, e.what());
    }
}

void SqliteStore::open(const Options& options) {
    // SQLITE_OPEN_NOMUTEX leaves the connection without a lock of its own, so two threads must not
    // use one store at the same time.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(file_.c_str(), &db_, flags, options.fileLayer) != SQLITE_OK) {
        // The message and the damage test both need the handle, so they come before sqlite3_close.
        // A failed open may still leave a handle to close.
        std::string message = describe("cannot open the progress store");
        const bool damaged = db_ && damage(sqlite3_errcode(db_));
        sqlite3_close(db_);
        db_ = nullptr;
        if (damaged) throw DamagedFile(message);
        throw StoreError(message);
    }
    sqlite3_busy_timeout(db_, options.busyTimeoutMs);
    try {
        // Only reads until the layout is known to be ours: a file of a newer build must come out
        // of this untouched. The first read fails on a file that is not a database at all.
        checkLayout();
        // With a write-ahead log, readers carry on while another game writes; FULL syncs the log
        // at each commit, so a committed value survives a power cut.
        exec("PRAGMA journal_mode=WAL");
        exec("PRAGMA synchronous=FULL");
        quickCheck();
        // The statements name the prefs table, which a new file has only after checkLayout() has
        // made it.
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
        // Some statements may not be prepared yet; finalizing a null one does nothing.
        close();
        throw;
    }
}

void SqliteStore::close() {
    // The statements go first: sqlite3_close refuses a connection that still has any.
    for (sqlite3_stmt** stmt : {&select_, &upsert_, &delete_, &add_}) {
        sqlite3_finalize(*stmt);
        *stmt = nullptr;
    }
    sqlite3_close(db_);
    db_ = nullptr;
}

// Sorts the file into three cases. A sound one returns; damage, told by a result code or by the
// check's own text, throws DamagedFile and leads to recovery; any other error, such as a locked
// file, throws StoreError so that a sound file is not moved away.
void SqliteStore::quickCheck() {
    if (file_ == ":memory:") return;
    sqlite3_stmt* stmt = nullptr;
    std::string result;
    // The argument 1 ends the check at the first problem. A sound file gives the single row 'ok'.
    int rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check(1)", -1, &stmt, nullptr);
    if (rc == SQLITE_OK) {
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
            result += (result.empty() ? "" : "; ") + std::string(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
        if (rc == SQLITE_DONE) rc = SQLITE_OK;
    }
    // Copied before sqlite3_finalize, since the text belongs to the connection and a later call
    // may replace it.
    std::string error = rc == SQLITE_OK ? "" : sqlite3_errmsg(db_);
    sqlite3_finalize(stmt);
    if (rc != SQLITE_OK && !damage(rc)) throw StoreError("cannot use the progress store '" + file_.string() + "': " + error);
    // The check's text may span lines; the log message stays on one.
    std::replace(result.begin(), result.end(), '\n', ' ');
    if (rc != SQLITE_OK || result != "ok")
        throw DamagedFile("the progress store '" + file_.string() + "' is damaged: " + (rc != SQLITE_OK ? error : result));
}

// The order matters: the old file is renamed first, so that open() creates a new one under its
// name, and only then can rows be copied in through keep(). If the rename fails, the constructor
// fails and the old file stays in place.
void SqliteStore::moveAsideAndRecover(const Options& options, const std::string& damage) {
    if (file_ == ":memory:") throw StoreError(damage);
    // The damaged bytes stay, under a name that says when they were found.
    char stamp[32];
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
    std::filesystem::path aside = file_.string() + ".damaged-" + stamp;
    std::error_code ec;
    // Two finds within one second would share a stamp, so the second name gets '-2', the next
    // '-3'.
    for (int n = 2; std::filesystem::exists(aside, ec); ++n) aside = file_.string() + ".damaged-" + stamp + "-" + std::to_string(n);
    std::filesystem::rename(file_, aside, ec);
    if (ec) throw StoreError(damage + "; it cannot be moved aside: " + ec.message());
    // The side files carry the database's name. Left behind, the old log would lie beside the new
    // database; moved along, it still belongs to the kept one and may hold its latest commits.
    for (const char* part : {"-wal", "-shm"}) {
        const std::filesystem::path from = file_.string() + part;
        if (std::filesystem::exists(from, ec)) std::filesystem::rename(from, aside.string() + part, ec);
    }
    log::error(damage + "; it was moved to '" + aside.string() + "'");
    open(options);
    damagedKept_ = aside;

    // Read from a copy, so that opening it (which may replay or end its journal) leaves the kept
    // bytes as they were found. Rows are read until the damage stops the reading.
    const std::filesystem::path copy = aside.string() + ".reading";
    std::filesystem::copy_file(aside, copy, std::filesystem::copy_options::overwrite_existing, ec);
    if (!ec && std::filesystem::exists(aside.string() + "-wal"))
        std::filesystem::copy_file(aside.string() + "-wal", copy.string() + "-wal",
                                   std::filesystem::copy_options::overwrite_existing, ec);
    sqlite3* old = nullptr;
    if (!ec && sqlite3_open_v2(copy.c_str(), &old, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) == SQLITE_OK) {
        sqlite3_stmt* rows = nullptr;
        if (sqlite3_prepare_v2(old, "SELECT key, value FROM prefs", -1, &rows, nullptr) == SQLITE_OK) {
            // Collects the rows in the pending map and writes them in one commit when this block
            // ends, instead of one commit for each row.
            const StoreBatch batch(*this);
            while (sqlite3_step(rows) == SQLITE_ROW) {
                if (sqlite3_column_type(rows, 0) != SQLITE_TEXT) continue;
                const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(rows, 0));
                const std::string name(key, static_cast<size_t>(sqlite3_column_bytes(rows, 0)));
                if (sqlite3_column_type(rows, 1) == SQLITE_INTEGER) {
                    // The full 64 bits are kept, so a number too large for getInt is still copied
                    // unchanged.
                    keep(name, {Pending::Kind::Number, sqlite3_column_int64(rows, 1), {}});
                } else if (sqlite3_column_type(rows, 1) == SQLITE_TEXT) {
                    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(rows, 1));
                    keep(name, {Pending::Kind::Text, 0, std::string(text, static_cast<size_t>(sqlite3_column_bytes(rows, 1)))});
                } else {
                    // Reals, blobs and nulls are passed over and not counted: the store has no
                    // kind for them.
                    continue;
                }
                ++recovered_;
            }
        }
        sqlite3_finalize(rows);
    }
    sqlite3_close(old);
    // The working copy goes whether or not the reading succeeded; the kept file and its log stay.
    for (const char* part : {"", "-wal", "-shm"}) std::filesystem::remove(copy.string() + part, ec);
    log::error("the progress store '" + file_.string() + "' starts afresh with " + std::to_string(recovered_) +
               " values read from the damaged file");
}

// Accepts a current store as it is, stamps or creates the table in an older or empty file, and
// throws for the rest. A newer layout throws StoreError, so it is not moved aside; a foreign
// database throws DamagedFile, so it is.
void SqliteStore::checkLayout() {
    auto fail = [&](const char* what) {
        std::string message = describe(what);
        if (damage(sqlite3_errcode(db_))) throw DamagedFile(message);
        throw StoreError(message);
    };
    // Gives the first column of each row as text. fail() throws on both error paths, so the rows
    // returned are complete.
    auto single = [&](const char* sql) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr) != SQLITE_OK) fail("cannot use the progress store");
        std::vector<std::string> rows;
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
            rows.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
        sqlite3_finalize(stmt);
        if (rc != SQLITE_DONE) fail("cannot use the progress store");
        return rows;
    };
    // A file without a stored version reads 0. This test comes before the look at the tables,
    // because a newer layout with other tables would otherwise be taken for a foreign file and
    // moved aside.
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
        throw DamagedFile("the file '" + file_.string() + "' is a database but not a progress store (it holds " + names + ")");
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
        // The result is ignored: the first error is the one worth passing on.
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

SqliteStore::~SqliteStore() {
    batchDepth_ = 0;
    // The last chance for writes the disk refused so far.
    flush("");
    close();
}

std::string SqliteStore::describe(const char* what) const {
    std::string message = std::string(what) + " '" + file_.string() + "'";
    if (db_) message += std::string(": ") + sqlite3_errmsg(db_);
    return message;
}

// Turns an error into an exception, which suits the opening. The write path calls sqlite3_exec
// itself, since it needs the result code to decide on another try.
void SqliteStore::exec(const char* sql) {
    char* err = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        std::string message = "cannot use the progress store '" + file_.string() + "': " +
                              (err ? err : sqlite3_errmsg(db_));
        sqlite3_free(err);
        if (damage(sqlite3_errcode(db_))) throw DamagedFile(message);
        throw StoreError(message);
    }
}

sqlite3_stmt* SqliteStore::prepare(const char* sql) {
    sqlite3_stmt* stmt = nullptr;
    // The persistent flag tells SQLite that the statement will be kept for long; close() finalizes
    // it.
    if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) != SQLITE_OK)
        throw StoreError(describe("cannot prepare the progress store"));
    return stmt;
}

namespace {
// One listener serves all stores of the process, so setting it replaces the one before, and an
// empty one turns the calls off.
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

// Gives the write still waiting for a key, or null when the file has the last word. A waiting
// deletion is an entry too, so a reader must look at its kind. The pointer holds until the map
// drops the entry.
const SqliteStore::Pending* SqliteStore::pending(std::string_view key) const {
    auto it = pending_.find(key);
    return it == pending_.end() ? nullptr : &it->second;
}

// One entry for each key, the newest winning: 1 and then 2 under one key in a batch reach the file
// as a single write of 2. Outside a batch the flush also takes along whatever earlier failures
// left waiting.
void SqliteStore::keep(std::string_view key, Pending value) {
    auto it = pending_.find(key);
    if (it == pending_.end()) pending_.emplace(std::string(key), std::move(value));
    else it->second = std::move(value);
    if (batchDepth_ == 0) flush(key);
}

void SqliteStore::beginBatch() { ++batchDepth_; }

void SqliteStore::endBatch() {
    // Only the outermost end writes: from depth 2 to 1 nothing happens, from 1 to 0 all goes out.
    // An end without a beginning is ignored. The first key merely names something in a failure
    // message.
    if (batchDepth_ > 0 && --batchDepth_ == 0) flush(pending_.empty() ? "" : pending_.begin()->first);
}

// Runs inside the transaction that flush opened. A deletion binds the key alone, and deleting a
// missing key still counts as done.
bool SqliteStore::writeOne(const std::string& key, const Pending& value) {
    sqlite3_stmt* stmt = value.kind == Pending::Kind::Deleted ? delete_ : upsert_;
    StatementUse use{stmt};
    bindKey(stmt, key);
    if (value.kind == Pending::Kind::Number) sqlite3_bind_int64(stmt, 2, value.number);
    if (value.kind == Pending::Kind::Text)
        sqlite3_bind_text(stmt, 2, value.text.data(), static_cast<int>(value.text.size()), SQLITE_TRANSIENT);
    return sqlite3_step(stmt) == SQLITE_DONE;
}

// Writes all waiting values or none. If the third of five fails, the first two are rolled back and
// all five stay in the map for the next flush. The key serves only the failure message.
bool SqliteStore::flush(std::string_view key) {
    if (pending_.empty() || !db_) return true;
    int rc = SQLITE_OK;
    for (int attempt = 0; attempt < kWriteTries; ++attempt) {
        // Asks for the write lock before the first row, so a file held by another game usually
        // shows here, with nothing to undo.
        rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK) {
            bool written = true;
            for (const auto& [name, value] : pending_)
                if (!(written = writeOne(name, value))) break;
            rc = written ? sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) : sqlite3_errcode(db_);
            if (written && rc == SQLITE_OK) {
                // Emptied before the listener is told, so a read made from it goes to the
                // committed rows.
                pending_.clear();
                committed();
                return true;
            }
            // A busy COMMIT leaves the transaction open, and the next BEGIN would fail inside it.
            // After some errors SQLite has already rolled back by itself; autocommit is then on
            // and there is nothing to undo.
            if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        }
        // Waiting helps only against a lock. A full disk, say, ends the tries at once.
        if (!transient(rc)) break;
    }
    std::string reason = describe("cannot write to");
    if (!key.empty()) reason += " (key '" + std::string(key) + "')";
    if (pending_.size() > 1) reason += "; " + std::to_string(pending_.size()) + " values wait to be written";
    log::error(reason);
    reportWriteFailure(reason);
    return false;
}

int32_t SqliteStore::getInt(std::string_view key, int32_t fallback) const {
    // A waiting text or deletion gives the fallback without a look at the file, whose older value
    // no longer counts.
    if (const Pending* p = pending(key))
        // A number copied from a damaged file may lie beyond 32 bits; it reads as the default, as on disk.
        return p->kind == Pending::Kind::Number && std::in_range<int32_t>(p->number) ? static_cast<int32_t>(p->number)
                                                                                     : fallback;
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
    // A row of another type and a missing key are normal and pass silently; only a failed read is
    // logged.
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) reportFailure("cannot read from");
    return fallback;
}

std::string SqliteStore::getString(std::string_view key, std::string_view fallback) const {
    if (const Pending* p = pending(key)) return p->kind == Pending::Kind::Text ? p->text : std::string(fallback);
    StatementUse use{select_};
    bindKey(select_, key);
    const int rc = sqlite3_step(select_);
    if (rc == SQLITE_ROW && sqlite3_column_type(select_, 0) == SQLITE_TEXT) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select_, 0));
        // The copy is made before the reset, which ends the life of SQLite's pointer. Taking the
        // byte count keeps null bytes inside the text.
        return std::string(text, static_cast<size_t>(sqlite3_column_bytes(select_, 0)));
    }
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) reportFailure("cannot read from");
    return std::string(fallback);
}

void SqliteStore::setInt(std::string_view key, int32_t value) { keep(key, {Pending::Kind::Number, value, {}}); }

void SqliteStore::setString(std::string_view key, std::string_view value) {
    keep(key, {Pending::Kind::Text, 0, std::string(value)});
}

bool SqliteStore::hasKey(std::string_view key) const {
    // A number or a text counts alike, and a waiting deletion hides a row still in the file.
    if (const Pending* p = pending(key)) return p->kind != Pending::Kind::Deleted;
    StatementUse use{select_};
    bindKey(select_, key);
    return sqlite3_step(select_) == SQLITE_ROW;
}

void SqliteStore::deleteKey(std::string_view key) { keep(key, {Pending::Kind::Deleted, 0, {}}); }

int32_t SqliteStore::addInt(std::string_view key, int32_t delta, int32_t fallback) {
    // With writes waiting, or inside a batch, the sum joins them; otherwise it is one statement
    // on the file, so that two games adding to one count never lose an increment.
    if (!pending_.empty() || batchDepth_ > 0) {
        // Holds the sum to the same limits as the SQL statement, so both ways give the same
        // result.
        const int32_t value = saturatingAdd(getInt(key, fallback), delta);
        keep(key, {Pending::Kind::Number, value, {}});
        return value;
    }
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
        // Ends the failed statement's transaction but keeps its bindings, so the next try can step
        // again without binding.
        sqlite3_reset(add_);
        if (!transient(rc)) break;
    }
    // Kept, and tried again with the next write.
    const int32_t value = saturatingAdd(getInt(key, fallback), delta);
    keep(key, {Pending::Kind::Number, value, {}});
    return value;
}

std::vector<std::string> SqliteStore::keysStartingWith(std::string_view prefix) const {
    // A set, so that a key both in the file and waiting appears once, and the result comes out
    // sorted.
    std::set<std::string> keys;
    sqlite3_stmt* stmt = nullptr;
    // Compared byte for byte: LIKE would read '_' and '%' in the prefix as patterns.
    if (sqlite3_prepare_v2(db_, "SELECT key FROM prefs WHERE substr(key, 1, length(?1)) = ?1", -1, &stmt, nullptr) ==
        SQLITE_OK) {
        sqlite3_bind_text(stmt, 1, prefix.data(), static_cast<int>(prefix.size()), SQLITE_TRANSIENT);
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
            keys.emplace(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)),
                         static_cast<size_t>(sqlite3_column_bytes(stmt, 0)));
        if (rc != SQLITE_DONE) reportFailure("cannot read from");
    } else {
        reportFailure("cannot read from");
    }
    sqlite3_finalize(stmt);
    // Waiting writes are laid over the file's keys: a deletion takes its key out, a value puts it
    // in.
    for (auto it = pending_.lower_bound(prefix); it != pending_.end() && it->first.starts_with(prefix); ++it) {
        if (it->second.kind == Pending::Kind::Deleted) keys.erase(it->first);
        else keys.insert(it->first);
    }
    return {keys.begin(), keys.end()};
}

// Gives 'ok' for a sound file, else the problems joined by '; '. Unlike quickCheck() it runs the
// full check and throws nothing for damage. Values still waiting in memory are not covered.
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
