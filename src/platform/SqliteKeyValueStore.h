#pragma once

#include <filesystem>
#include <memory>

#include "platform/KeyValueStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace nw {

/// KeyValueStore kept in an SQLite database file (WAL journal, synchronous=FULL: one sync per flush).
///
/// Everything is loaded into memory at Open (the store is small); reads never touch the file. Flush()
/// writes all pending changes in one transaction, so a process killed at any moment leaves either the
/// old or the new values on disk, never a mix. The file is private: its directory is created with mode
/// 0700 and the database gets mode 0600 when it is created, which its -wal/-shm companions inherit.
/// The WAL is kept between sessions; it is checkpointed when it passes about 4 MB, on a thread of the
/// store's own (so no flush waits for it), and never at close.
///
/// The destructor does NOT flush: changes not flushed are discarded (a warning line says how many).
/// Flushing is explicit by design so the game decides when a consistent state is saved.
///
/// Not thread-safe: use one store from one thread at a time (its checkpoint thread is its own business).
class SqliteKeyValueStore final : public BufferedKeyValueStore {
public:
    /// Opens (or creates) the store in `file`. A file that is not a valid database, is corrupt, or holds
    /// a database of another layout is not deleted: it is renamed to `<file>.corrupt-<YYYYmmdd-HHMMSS>`
    /// (a line names both paths) and a fresh store is created in its place, holding every entry that a
    /// scan of the damaged table ignoring its indexes could still read. Rows of an unknown kind are kept
    /// as text under "Unreadable_Row_<key>" before anything could overwrite them. Returns nullptr, after an
    /// error line, when the store cannot be opened at all (no permission, locked by another process...).
    static std::unique_ptr<SqliteKeyValueStore> Open(const std::filesystem::path& file);

    ~SqliteKeyValueStore() override;
    SqliteKeyValueStore(const SqliteKeyValueStore&) = delete;
    SqliteKeyValueStore& operator=(const SqliteKeyValueStore&) = delete;

    const std::filesystem::path& File() const { return file_; }

protected:
    bool Commit(const ChangeMap& changes) override;

private:
    class Checkpointer;
    static int OnWalCommit(void* self, sqlite3* db, const char* schema, int frames);
    void WriteSalvaged(ValueMap values);
    SqliteKeyValueStore(std::filesystem::path file, sqlite3* db, sqlite3_stmt* upsert, sqlite3_stmt* remove);

    std::filesystem::path file_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    std::unique_ptr<Checkpointer> checkpointer_;
};

}  // namespace nw
