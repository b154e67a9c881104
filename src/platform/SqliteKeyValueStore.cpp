#include "platform/SqliteKeyValueStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <condition_variable>
#include <cstring>
#include <ctime>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>

#include <sqlite3.h>

#include "platform/DataPaths.h"
#include "platform/Debug.h"

namespace nw {

namespace {

constexpr int kBusyTimeoutMs = 1000;
constexpr int kKindString = 0;
constexpr int kKindInt = 1;
// Past this many WAL frames (about 4 MB) the WAL is checkpointed on a worker thread.
constexpr int kCheckpointFrames = 1000;
// After a checkpoint the WAL file is cut back to this size.
constexpr const char* kWalSizeLimit = "PRAGMA journal_size_limit=8388608";
constexpr const char* kCompanionSuffixes[] = {"-wal", "-shm", "-journal"};

// Owns a prepared statement.
class Statement {
public:
    Statement() = default;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement() { sqlite3_finalize(stmt_); }

    int Prepare(sqlite3* db, const char* sql) {
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
        return sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr);
    }
    sqlite3_stmt* get() const { return stmt_; }
    sqlite3_stmt* release() {
        sqlite3_stmt* s = stmt_;
        stmt_ = nullptr;
        return s;
    }

private:
    sqlite3_stmt* stmt_ = nullptr;
};

std::string ErrorText(sqlite3* db) {
    return db != nullptr ? std::string(sqlite3_errmsg(db)) : std::string("out of memory");
}

// Runs a constant statement (no parameters) to completion. Returns the SQLite result code.
int Exec(sqlite3* db, const char* sql) {
    Statement stmt;
    int rc = stmt.Prepare(db, sql);
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

bool IsCorruption(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

void MakePrivate(const std::filesystem::path& file) {
    if (::chmod(file.c_str(), 0600) != 0 && errno != ENOENT) {
        Debug::LogWarning("Cannot set mode 0600 on " + file.string() + ": " + std::strerror(errno));
    }
}

void MakeCompanionsPrivate(const std::filesystem::path& file) {
    for (const char* suffix : kCompanionSuffixes) MakePrivate(file.string() + suffix);
}

std::string LocalTimestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    char text[32] = "unknown-time";
    if (::localtime_r(&now, &local) != nullptr) std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// Reads every row `sql` yields (key, kind, value) into `values`; rows of no known kind are counted in
// `skipped`. Rows read before a failure are kept. Returns the SQLite result code.
int ReadRows(sqlite3* db, const char* sql, BufferedKeyValueStore::ValueMap& values, int& skipped) {
    Statement select;
    int rc = select.Prepare(db, sql);
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
        sqlite3_stmt* row = select.get();
        const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
        if (keyText == nullptr) {
            ++skipped;
            continue;
        }
        std::string key(keyText, static_cast<std::size_t>(sqlite3_column_bytes(row, 0)));
        const int kind = sqlite3_column_int(row, 1);
        if (kind == kKindString) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 2));
            std::string value;
            if (text != nullptr) value.assign(text, static_cast<std::size_t>(sqlite3_column_bytes(row, 2)));
            values.insert_or_assign(std::move(key), BufferedKeyValueStore::Value(std::move(value)));
        } else if (kind == kKindInt && sqlite3_column_type(row, 2) == SQLITE_INTEGER) {
            const sqlite3_int64 number = sqlite3_column_int64(row, 2);
            if (number < INT_MIN || number > INT_MAX) {
                ++skipped;
                continue;
            }
            values.insert_or_assign(std::move(key), BufferedKeyValueStore::Value(static_cast<int>(number)));
        } else {
            ++skipped;
        }
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Rows this store cannot read would be replaced by the next write of their key: their value is kept
// first, as text, under "Unreadable_Row_<key>".
constexpr const char* kUnreadableRow =
    "NOT (kind = 0 OR (kind = 1 AND typeof(value) = 'integer' AND value BETWEEN -2147483648 AND 2147483647))";

int KeepUnreadableRows(sqlite3* db, const std::filesystem::path& file) {
    Statement count;
    int rc = count.Prepare(db, (std::string("SELECT count(*) FROM kv WHERE key IS NOT NULL AND ") +
                                kUnreadableRow + " AND key NOT LIKE 'Unreadable\\_Row\\_%' ESCAPE '\\'")
                                   .c_str());
    if (rc != SQLITE_OK) return rc;
    if ((rc = sqlite3_step(count.get())) != SQLITE_ROW) return rc;
    const int rows = sqlite3_column_int(count.get(), 0);
    if (rows == 0) return SQLITE_OK;
    rc = Exec(db,
              (std::string("INSERT OR IGNORE INTO kv(key, kind, value) SELECT 'Unreadable_Row_' || key, 0, "
                           "CAST(value AS TEXT) FROM kv WHERE key IS NOT NULL AND ") +
               kUnreadableRow + " AND key NOT LIKE 'Unreadable\\_Row\\_%' ESCAPE '\\'")
                  .c_str());
    if (rc == SQLITE_OK) {
        Debug::LogWarning("Key-value store " + file.string() + ": " + std::to_string(rows) +
                          " row(s) of an unknown kind kept as text under \"Unreadable_Row_<key>\"");
    }
    return rc;
}

// A broken index leaves the table itself readable: takes what a plain scan of it still finds.
void Salvage(sqlite3* db, BufferedKeyValueStore::ValueMap& values) {
    int skipped = 0;
    ReadRows(db, "SELECT key, kind, value FROM kv NOT INDEXED", values, skipped);
}

enum class OpenStatus { Ok, Unusable, Failed };

struct OpenAttempt {
    OpenStatus status = OpenStatus::Failed;
    std::string error;
    sqlite3* db = nullptr;
    Statement upsert;
    Statement remove;
    BufferedKeyValueStore::ValueMap values;

    OpenAttempt() = default;
    OpenAttempt(const OpenAttempt&) = delete;
    OpenAttempt& operator=(const OpenAttempt&) = delete;
    ~OpenAttempt() {
        // Statements must go before the connection; close_v2 defers until they are finalized anyway.
        sqlite3_finalize(upsert.release());
        sqlite3_finalize(remove.release());
        sqlite3_close_v2(db);
    }

    OpenStatus Fail(int rc, const std::string& what) {
        error = what + ": " + (db != nullptr ? ErrorText(db) : std::string(sqlite3_errstr(rc)));
        status = IsCorruption(rc) ? OpenStatus::Unusable : OpenStatus::Failed;
        return status;
    }
};

// Creates the database file with mode 0600 (or tightens an existing one) before SQLite opens it;
// SQLite then gives its -wal/-shm files the same mode.
bool PrepareFile(const std::filesystem::path& file, std::string& error) {
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = "cannot create " + file.string() + ": " + std::strerror(errno);
        return false;
    }
    const bool ok = ::fchmod(fd, 0600) == 0;
    if (!ok) error = "cannot set mode 0600 on " + file.string() + ": " + std::strerror(errno);
    ::close(fd);
    return ok;
}

OpenStatus TryOpen(const std::filesystem::path& file, OpenAttempt& attempt) {
    if (!PrepareFile(file, attempt.error)) return attempt.status = OpenStatus::Failed;

    int rc = sqlite3_open_v2(file.c_str(), &attempt.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return attempt.Fail(rc, "cannot open");
    sqlite3_busy_timeout(attempt.db, kBusyTimeoutMs);
    // The WAL stays between sessions and closing does not checkpoint: otherwise every session pays
    // for a new WAL's header and folder syncs, and every close for a checkpoint's.
    int persist = 1;
    sqlite3_file_control(attempt.db, "main", SQLITE_FCNTL_PERSIST_WAL, &persist);
    sqlite3_db_config(attempt.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, static_cast<int*>(nullptr));

    // The first statement reads the header: this is where a file that is not a database shows.
    {
        Statement wal;
        rc = wal.Prepare(attempt.db, "PRAGMA journal_mode=WAL");
        if (rc == SQLITE_OK) rc = sqlite3_step(wal.get());
        if (rc != SQLITE_ROW) return attempt.Fail(rc, "cannot set journal_mode=WAL");
        const auto* mode = reinterpret_cast<const char*>(sqlite3_column_text(wal.get(), 0));
        if (mode == nullptr || std::strcmp(mode, "wal") != 0) {
            Debug::LogWarning("Key-value store " + file.string() + ": WAL journal not available, using " +
                              (mode != nullptr ? mode : "?"));
        }
    }
    if ((rc = Exec(attempt.db, "PRAGMA synchronous=FULL")) != SQLITE_OK) {
        return attempt.Fail(rc, "cannot set synchronous=FULL");
    }
    if ((rc = Exec(attempt.db, kWalSizeLimit)) != SQLITE_OK) {
        return attempt.Fail(rc, "cannot bound the WAL");
    }
    {
        Statement check;
        rc = check.Prepare(attempt.db, "PRAGMA quick_check");
        if (rc == SQLITE_OK) rc = sqlite3_step(check.get());
        if (rc != SQLITE_ROW) {
            if (IsCorruption(rc)) Salvage(attempt.db, attempt.values);
            return attempt.Fail(rc, "integrity check failed");
        }
        const auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
        if (verdict == nullptr || std::strcmp(verdict, "ok") != 0) {
            attempt.error = std::string("integrity check failed: ") + (verdict != nullptr ? verdict : "?");
            std::replace(attempt.error.begin(), attempt.error.end(), '\n', ' ');  // keep it one log line
            Salvage(attempt.db, attempt.values);
            return attempt.status = OpenStatus::Unusable;
        }
    }
    rc = Exec(attempt.db,
              "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)");
    if (rc != SQLITE_OK) return attempt.Fail(rc, "cannot create table");

    // A valid database whose kv table has another layout is not ours to read: treat it as unusable.
    {
        Statement probe;
        if ((rc = probe.Prepare(attempt.db, "SELECT key, kind, value FROM kv LIMIT 0")) != SQLITE_OK) {
            attempt.Fail(rc, "unexpected layout");
            return attempt.status = IsCorruption(rc) || (rc & 0xff) == SQLITE_ERROR ? OpenStatus::Unusable
                                                                                    : OpenStatus::Failed;
        }
    }
    if ((rc = KeepUnreadableRows(attempt.db, file)) != SQLITE_OK) return attempt.Fail(rc, "cannot keep rows");
    int skipped = 0;
    if ((rc = ReadRows(attempt.db, "SELECT key, kind, value FROM kv", attempt.values, skipped)) !=
        SQLITE_OK) {
        return attempt.Fail(rc, "cannot read");
    }
    if (skipped > 0) {
        Debug::LogWarning("Key-value store " + file.string() + ": ignored " + std::to_string(skipped) +
                          " unreadable row(s)");
    }

    rc = attempt.upsert.Prepare(attempt.db, "INSERT OR REPLACE INTO kv(key, kind, value) VALUES(?1, ?2, ?3)");
    if (rc != SQLITE_OK) return attempt.Fail(rc, "cannot prepare write");
    rc = attempt.remove.Prepare(attempt.db, "DELETE FROM kv WHERE key = ?1");
    if (rc != SQLITE_OK) return attempt.Fail(rc, "cannot prepare delete");

    MakeCompanionsPrivate(file);
    return attempt.status = OpenStatus::Ok;
}

// Moves an unusable database (and its journal files) aside under a name that is not taken yet.
bool MoveAside(const std::filesystem::path& file, std::filesystem::path& movedTo, std::string& error) {
    const std::string base = file.string() + ".corrupt-" + LocalTimestamp();
    std::error_code ec;
    movedTo = base;
    for (int n = 2; std::filesystem::exists(movedTo, ec) || std::filesystem::is_symlink(movedTo, ec); ++n) {
        movedTo = base + "-" + std::to_string(n);
    }
    if (::rename(file.c_str(), movedTo.c_str()) != 0) {
        error = std::strerror(errno);
        return false;
    }
    // A stale journal next to a fresh database would be replayed into it: move those along.
    for (const char* suffix : kCompanionSuffixes) {
        const std::string from = file.string() + suffix;
        const std::string to = movedTo.string() + suffix;
        if (::rename(from.c_str(), to.c_str()) != 0 && errno != ENOENT) {
            error = "cannot move " + from + ": " + std::strerror(errno);
            return false;
        }
    }
    return true;
}

}  // namespace

std::unique_ptr<SqliteKeyValueStore> SqliteKeyValueStore::Open(const std::filesystem::path& file) {
    const auto parent = file.parent_path();
    std::error_code ec;
    if (!parent.empty() && !std::filesystem::is_directory(parent, ec) && !EnsurePrivateDirectory(parent)) {
        Debug::LogError("Cannot open key-value store " + file.string() + ": no directory for it");
        return nullptr;
    }

    BufferedKeyValueStore::ValueMap salvaged;
    for (int round = 0; round < 2; ++round) {
        OpenAttempt attempt;
        const OpenStatus status = TryOpen(file, attempt);
        if (status == OpenStatus::Ok) {
            std::unique_ptr<SqliteKeyValueStore> store(new SqliteKeyValueStore(
                file, attempt.db, attempt.upsert.release(), attempt.remove.release()));
            attempt.db = nullptr;
            store->MutableCommitted() = std::move(attempt.values);
            if (!salvaged.empty()) store->WriteSalvaged(std::move(salvaged));
            return store;
        }
        if (status == OpenStatus::Failed || round > 0) {
            Debug::LogError("Cannot open key-value store " + file.string() + ": " + attempt.error);
            return nullptr;
        }
        // Unusable: close it, keep it for inspection under another name, and start afresh with what a
        // plain scan of it could still read.
        salvaged = std::move(attempt.values);
        sqlite3_finalize(attempt.upsert.release());
        sqlite3_finalize(attempt.remove.release());
        sqlite3_close_v2(attempt.db);
        attempt.db = nullptr;
        std::filesystem::path movedTo;
        std::string error;
        if (!MoveAside(file, movedTo, error)) {
            Debug::LogError("Key-value store " + file.string() + " is not a usable database (" +
                            attempt.error + ") and cannot be moved aside: " + error);
            return nullptr;
        }
        Debug::LogError("Key-value store " + file.string() + " is not a usable database (" + attempt.error +
                        "); moved it to " + movedTo.string() + " and starting a fresh one");
    }
    return nullptr;
}

/// Checkpoints the WAL on its own thread and connection, so that no flush waits for one. A passive
/// checkpoint never blocks the store's writes; the thread starts with the first checkpoint.
class SqliteKeyValueStore::Checkpointer {
public:
    explicit Checkpointer(std::filesystem::path file) : file_(std::move(file)) {}
    Checkpointer(const Checkpointer&) = delete;
    Checkpointer& operator=(const Checkpointer&) = delete;

    ~Checkpointer() {
        {
            const std::lock_guard lock(mutex_);
            stopping_ = true;  // a checkpoint asked for and not begun is dropped: none at close
        }
        wake_.notify_one();
        if (worker_.joinable()) worker_.join();
    }

    void Request() {
        {
            const std::lock_guard lock(mutex_);
            requested_ = true;
            if (!worker_.joinable()) worker_ = std::thread([this] { Run(); });
        }
        wake_.notify_one();
    }

private:
    void Run() {
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(file_.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
            int persist = 1;
            sqlite3_file_control(db, "main", SQLITE_FCNTL_PERSIST_WAL, &persist);
            sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, static_cast<int*>(nullptr));
            sqlite3_busy_timeout(db, kBusyTimeoutMs);
            // A connection finds the WAL only once it has read the database.
            Exec(db, "PRAGMA journal_mode=WAL");
        }
        std::unique_lock lock(mutex_);
        while (true) {
            wake_.wait(lock, [this] { return requested_ || stopping_; });
            if (stopping_) break;
            requested_ = false;
            lock.unlock();
            // A failed checkpoint loses nothing: the frames stay in the WAL for the next one.
            sqlite3_wal_checkpoint_v2(db, "main", SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
            lock.lock();
        }
        lock.unlock();
        sqlite3_close_v2(db);
    }

    std::filesystem::path file_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool requested_ = false;
    bool stopping_ = false;
    std::thread worker_;
};

SqliteKeyValueStore::SqliteKeyValueStore(std::filesystem::path file, sqlite3* db, sqlite3_stmt* upsert,
                                         sqlite3_stmt* remove)
    : file_(std::move(file)),
      db_(db),
      upsert_(upsert),
      delete_(remove),
      checkpointer_(std::make_unique<Checkpointer>(file_)) {
    // Replaces SQLite's own checkpoint inside the commit that crosses the limit.
    sqlite3_wal_hook(db_, &SqliteKeyValueStore::OnWalCommit, this);
}

int SqliteKeyValueStore::OnWalCommit(void* self, sqlite3* /*db*/, const char* /*schema*/, int frames) {
    if (frames >= kCheckpointFrames) static_cast<SqliteKeyValueStore*>(self)->checkpointer_->Request();
    return SQLITE_OK;
}

void SqliteKeyValueStore::WriteSalvaged(ValueMap values) {
    const std::size_t count = values.size();
    for (auto& [key, value] : values) {
        if (HasKey(key)) continue;
        if (auto* text = std::get_if<std::string>(&value)) {
            SetString(key, *text);
        } else {
            SetInt(key, std::get<int>(value));
        }
    }
    if (Flush()) {
        Debug::LogWarning("Key-value store " + file_.string() + ": recovered " + std::to_string(count) +
                          " entr" + (count == 1 ? "y" : "ies") + " from the damaged file");
    }
}

SqliteKeyValueStore::~SqliteKeyValueStore() {
    if (PendingCount() > 0) {
        Debug::LogWarning("Key-value store " + file_.string() + " closed with " +
                          std::to_string(PendingCount()) + " unflushed change(s); they are discarded");
    }
    checkpointer_.reset();  // its connection goes before this one
    sqlite3_finalize(upsert_);
    sqlite3_finalize(delete_);
    sqlite3_close_v2(db_);
}

bool SqliteKeyValueStore::Commit(const ChangeMap& changes) {
    if (changes.empty()) return true;

    std::string failure;
    auto fail = [&](const std::string& what) {
        failure = what + ": " + ErrorText(db_);
        return false;
    };
    auto bindText = [](sqlite3_stmt* stmt, int index, std::string_view text) {
        if (text.size() > static_cast<std::size_t>(INT_MAX)) return SQLITE_TOOBIG;
        return sqlite3_bind_text(stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    };
    auto writeAll = [&]() {
        if (Exec(db_, "BEGIN IMMEDIATE") != SQLITE_OK) return fail("cannot begin transaction");
        for (const auto& [key, change] : changes) {
            sqlite3_stmt* stmt = change ? upsert_ : delete_;
            sqlite3_reset(stmt);
            sqlite3_clear_bindings(stmt);
            int rc = bindText(stmt, 1, key);
            if (rc == SQLITE_OK && change) {
                if (const auto* text = std::get_if<std::string>(&*change)) {
                    rc = sqlite3_bind_int(stmt, 2, kKindString);
                    if (rc == SQLITE_OK) rc = bindText(stmt, 3, *text);
                } else {
                    rc = sqlite3_bind_int(stmt, 2, kKindInt);
                    if (rc == SQLITE_OK) rc = sqlite3_bind_int(stmt, 3, std::get<int>(*change));
                }
            }
            if (rc == SQLITE_OK) rc = sqlite3_step(stmt);
            sqlite3_reset(stmt);
            if (rc != SQLITE_DONE) return fail("cannot write key '" + key + "'");
        }
        if (Exec(db_, "COMMIT") != SQLITE_OK) return fail("cannot commit");
        return true;
    };

    if (!writeAll()) {
        if (sqlite3_get_autocommit(db_) == 0) Exec(db_, "ROLLBACK");
        Debug::LogError("Key-value store " + file_.string() + ": flush failed, " +
                        std::to_string(changes.size()) + " change(s) kept for a retry (" + failure + ")");
        SetFlushError(sqlite3_errmsg(db_));
        return false;
    }
    return true;
}

}  // namespace nw
