/*
 * Runs one contract over the in-memory and the SQLite key-value stores, then tests what is
 * particular to the SQLite file and to the data directory helpers. The contract tests reach a
 * store through a fixture that also tells what has been committed and can make flushes fail. The
 * rule behind them is that a change is visible through its own store at once but becomes committed
 * only by a Flush that succeeds. The SQLite tests use plain sqlite3 connections and file writes to
 * inspect, seed or damage the database around the store's Open.
 */
#include <sys/stat.h>

#include <sqlite3.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <regex>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/DataPaths.h"
#include "platform/LogCapture.h"
#include "platform/MemoryKeyValueStore.h"
#include "platform/SqliteKeyValueStore.h"
#include "support/TempDirectory.h"

namespace nw {
namespace {

namespace fs = std::filesystem;

// Keeps the permission bits and drops the file type. A path that cannot be examined gives 0, which
// matches none of the modes the tests expect.
unsigned Mode(const fs::path& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? (info.st_mode & 07777u) : 0u;
}

// Reads in binary so that the bytes can be compared exactly. A file that cannot be opened gives an
// empty string.
std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// ---- The contract, run against both stores -------------------------------------------------------

// Each fixture makes a store, says what a flush has committed, and can make flushes fail.
class MemoryStoreFixture {
public:
    KeyValueStore& store() { return store_; }
    std::optional<std::string> CommittedString(std::string_view key) { return store_.CommittedString(key); }
    std::optional<int> CommittedInt(std::string_view key) { return store_.CommittedInt(key); }
    void BreakFlushes(bool broken) { store_.FailFlushes(broken); }

private:
    MemoryKeyValueStore store_;
};

// Keeps a real database file in a temporary directory and answers questions about committed state
// by opening that file a second time.
class SqliteStoreFixture {
public:
    SqliteStoreFixture() : store_(SqliteKeyValueStore::Open(File())) {}
    // A test that leaves early on a failed ASSERT may still hold the lock, so the extra connection
    // is closed here, before the members are destroyed.
    ~SqliteStoreFixture() { BreakFlushes(false); }

    KeyValueStore& store() { return *store_; }
    // Committed state is what a second, fresh store on the same file reads.
    std::optional<std::string> CommittedString(std::string_view key) {
        auto other = SqliteKeyValueStore::Open(File());
        // HasKey is true for either kind, so the kind is found through the fallback: a key that
        // holds an integer gives back "\x01" and counts as having no string. That one string
        // therefore cannot be used as a test value.
        if (!other->HasKey(key) || other->GetString(key, "\x01") == "\x01") return std::nullopt;
        return other->GetString(key);
    }
    std::optional<int> CommittedInt(std::string_view key) {
        auto other = SqliteKeyValueStore::Open(File());
        // Two different fallbacks tell a stored integer from a missing one. A stored 7 gives 7
        // both times, while a key holding a string gives -7 and then 7, so no integer value has to
        // be set aside.
        if (!other->HasKey(key) || other->GetInt(key, -7) != other->GetInt(key, 7)) return std::nullopt;
        return other->GetInt(key);
    }
    // Another connection holding the write lock makes the store's BEGIN IMMEDIATE time out.
    void BreakFlushes(bool broken) {
        // Asking for the state already in force does nothing, so the destructor can always call
        // this. The ASSERT macros return from the function on failure, which is why it returns
        // void.
        if (broken && locker_ == nullptr) {
            ASSERT_EQ(sqlite3_open(File().c_str(), &locker_), SQLITE_OK);
            ASSERT_EQ(sqlite3_exec(locker_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
        } else if (!broken && locker_ != nullptr) {
            sqlite3_exec(locker_, "ROLLBACK", nullptr, nullptr, nullptr);
            sqlite3_close(locker_);
            locker_ = nullptr;
        }
    }

private:
    fs::path File() const { return dir_.Path() / "store.db"; }

    // The order of these members matters: File needs the directory when the store is opened, and
    // in reverse order the store is closed before its directory goes away.
    test::TempDirectory dir_;
    sqlite3* locker_ = nullptr;
    std::unique_ptr<SqliteKeyValueStore> store_;
};

template <class Fixture>
class KeyValueContractTest : public ::testing::Test {
protected:
    ScopedStderrSilence quiet;  // failure paths log on purpose; declared first so it outlives the store
    Fixture fixture;
    // Has to come after fixture, since members are initialised in the order they are declared and
    // this one calls into it.
    KeyValueStore& store = fixture.store();
};

using StoreFixtures = ::testing::Types<MemoryStoreFixture, SqliteStoreFixture>;
// Instantiates each TYPED_TEST below once per fixture. The tests write this->store because names
// from a base class that depends on a template parameter are not found without it.
TYPED_TEST_SUITE(KeyValueContractTest, StoreFixtures);

TYPED_TEST(KeyValueContractTest, MissingKeysGiveTheFallbacks) {
    EXPECT_FALSE(this->store.HasKey("missing"));
    EXPECT_EQ(this->store.GetString("missing"), "");
    EXPECT_EQ(this->store.GetString("missing", "fallback"), "fallback");
    EXPECT_EQ(this->store.GetInt("missing"), 0);
    EXPECT_EQ(this->store.GetInt("missing", 42), 42);
    EXPECT_TRUE(this->store.Flush());  // nothing pending is a success
}

// The second half repeats the check for a key that already has a committed value: the new name is
// read from the store while the old one stays committed.
TYPED_TEST(KeyValueContractTest, WritesAreReadableAtOnceButCommittedOnlyByFlush) {
    this->store.SetString("name", "Khufu");
    this->store.SetInt("gold", 1200);
    EXPECT_EQ(this->store.GetString("name"), "Khufu");
    EXPECT_EQ(this->store.GetInt("gold"), 1200);
    EXPECT_EQ(this->fixture.CommittedString("name"), std::nullopt);
    EXPECT_EQ(this->fixture.CommittedInt("gold"), std::nullopt);

    ASSERT_TRUE(this->store.Flush());
    EXPECT_EQ(this->fixture.CommittedString("name"), "Khufu");
    EXPECT_EQ(this->fixture.CommittedInt("gold"), 1200);

    this->store.SetString("name", "Khafre");
    EXPECT_EQ(this->store.GetString("name"), "Khafre");
    EXPECT_EQ(this->fixture.CommittedString("name"), "Khufu");
}

// A pending delete hides the key from its own store at once, but the committed value stays until
// the flush.
TYPED_TEST(KeyValueContractTest, DeleteIsPendingUntilFlush) {
    this->store.SetString("temp", "x");
    ASSERT_TRUE(this->store.Flush());
    this->store.DeleteKey("temp");
    EXPECT_FALSE(this->store.HasKey("temp"));
    EXPECT_EQ(this->store.GetString("temp", "gone"), "gone");
    EXPECT_EQ(this->fixture.CommittedString("temp"), "x");
    ASSERT_TRUE(this->store.Flush());
    EXPECT_EQ(this->fixture.CommittedString("temp"), std::nullopt);

    // Two deletes with nothing committed behind them: a key that was never set, and one set and
    // deleted before any flush. Neither may make the flush fail.
    this->store.DeleteKey("never-there");
    this->store.SetString("back", "1");
    this->store.DeleteKey("back");
    EXPECT_TRUE(this->store.Flush());
    EXPECT_FALSE(this->store.HasKey("back"));
}

// A key holds one value of one kind. After text is replaced by 5, HasKey stays true but reading a
// string gives the fallback, and the same holds the other way round. It is checked after each
// flush too, so that the old kind does not survive in committed state.
TYPED_TEST(KeyValueContractTest, SettingTheOtherKindReplacesTheValue) {
    this->store.SetString("k", "text");
    this->store.SetInt("k", 5);
    EXPECT_TRUE(this->store.HasKey("k"));
    EXPECT_EQ(this->store.GetInt("k"), 5);
    EXPECT_EQ(this->store.GetString("k", "fb"), "fb");
    ASSERT_TRUE(this->store.Flush());
    EXPECT_EQ(this->fixture.CommittedInt("k"), 5);
    EXPECT_EQ(this->fixture.CommittedString("k"), std::nullopt);

    this->store.SetString("k", "again");
    EXPECT_EQ(this->store.GetInt("k", -1), -1);
    ASSERT_TRUE(this->store.Flush());
    EXPECT_EQ(this->fixture.CommittedString("k"), "again");
    EXPECT_EQ(this->fixture.CommittedInt("k"), std::nullopt);
}

TYPED_TEST(KeyValueContractTest, AwkwardKeysAndValuesRoundTrip) {
    // Would change the statement if a store pasted keys into its SQL instead of binding them. It
    // is used both as a key and as a value.
    const std::string sqlKey = "x'); DROP TABLE kv; --";
    // Mixes quotes, a backslash and two kinds of format placeholder, which must all come back as
    // plain text.
    const std::string quoted = "say \"hi\" and 'bye' \\ %s {}";
    static constexpr char kBinary[] = "nul\0inside \xF0\x93\x80\x80 hieroglyph";
    // The length is given because building a string from the pointer alone would stop at the
    // embedded zero byte after "nul". The array's size counts the closing terminator, hence the
    // minus one.
    const std::string binary(kBinary, sizeof kBinary - 1);
    this->store.SetString(sqlKey, quoted);
    this->store.SetString(quoted, sqlKey);
    this->store.SetString("binary", binary);
    // An empty key is a valid key, and an empty value differs from a missing one: the fixture must
    // return "" and not nullopt for it.
    this->store.SetString("", "empty key");
    this->store.SetString("empty value", "");
    this->store.SetInt("min", INT_MIN);
    this->store.SetInt("max", INT_MAX);
    ASSERT_TRUE(this->store.Flush());

    EXPECT_EQ(this->fixture.CommittedString(sqlKey), quoted);
    EXPECT_EQ(this->fixture.CommittedString(quoted), sqlKey);
    EXPECT_EQ(this->fixture.CommittedString("binary"), binary);
    EXPECT_EQ(this->fixture.CommittedString(""), "empty key");
    EXPECT_EQ(this->fixture.CommittedString("empty value"), "");
    EXPECT_EQ(this->fixture.CommittedInt("min"), INT_MIN);
    EXPECT_EQ(this->fixture.CommittedInt("max"), INT_MAX);
}

// A failed flush must lose nothing and commit nothing. With one changed key and one new key
// pending, the committed state still shows the old value and no extra, and a later flush writes
// both.
TYPED_TEST(KeyValueContractTest, FailedFlushKeepsChangesForARetry) {
    this->store.SetString("saved", "old");
    ASSERT_TRUE(this->store.Flush());

    this->store.SetString("saved", "new");
    this->store.SetInt("extra", 3);
    this->fixture.BreakFlushes(true);
    {
        LogCapture capture;
        EXPECT_FALSE(this->store.Flush());
        EXPECT_EQ(capture.Count("flush failed"), 1);
    }
    // The lock has to be released before the retry below, or that flush would fail as well.
    this->fixture.BreakFlushes(false);
    EXPECT_EQ(this->store.GetString("saved"), "new");  // still visible, still pending
    EXPECT_EQ(this->fixture.CommittedString("saved"), "old");
    EXPECT_EQ(this->fixture.CommittedInt("extra"), std::nullopt);

    ASSERT_TRUE(this->store.Flush());
    EXPECT_EQ(this->fixture.CommittedString("saved"), "new");
    EXPECT_EQ(this->fixture.CommittedInt("extra"), 3);
}

// ---- MemoryKeyValueStore test accessors --------------------------------------------------------

TEST(MemoryKeyValueStoreTest, CountsEveryFlushCall) {
    ScopedStderrSilence quiet;
    MemoryKeyValueStore store;
    EXPECT_TRUE(store.Flush());
    store.FailFlushes(true);
    EXPECT_FALSE(store.Flush());
    // The count includes the flush that failed.
    EXPECT_EQ(store.FlushCount(), 2);
}

// ---- SqliteKeyValueStore specifics -------------------------------------------------------------

class SqliteKeyValueStoreTest : public ::testing::Test {
protected:
    ScopedStderrSilence quiet;
    test::TempDirectory dir;
};

// The store is closed with a new level and a new key still pending, so the warning counts two
// changes and the reopened file shows level 7.
TEST_F(SqliteKeyValueStoreTest, ReopenSeesFlushedButNotUnflushedData) {
    const fs::path file = dir.Path() / "save.db";
    {
        auto store = SqliteKeyValueStore::Open(file);
        ASSERT_NE(store, nullptr);
        store->SetString("lastLogin", "2026-12-22T22:42:36+01:00");
        store->SetInt("level", 7);
        ASSERT_TRUE(store->Flush());
        store->SetInt("level", 8);
        store->SetString("unsaved", "lost");
        LogCapture capture;
        // Closed by hand while capture is alive. At the end of the block capture would be
        // destroyed first, as it was declared later, and the warning would be missed.
        store.reset();  // no implicit flush, but a warning
        EXPECT_TRUE(capture.Contains("2 unflushed change(s)"));
    }
    auto store = SqliteKeyValueStore::Open(file);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->GetString("lastLogin"), "2026-12-22T22:42:36+01:00");
    EXPECT_EQ(store->GetInt("level"), 7);
    EXPECT_FALSE(store->HasKey("unsaved"));
}

// Covers the directory, the database and the files SQLite puts beside it, which can hold the same
// data.
TEST_F(SqliteKeyValueStoreTest, FilesArePrivateAndTheJournalIsWal) {
    const fs::path file = dir.Path() / "nested" / "deeper" / "save.db";
    auto store = SqliteKeyValueStore::Open(file);
    ASSERT_NE(store, nullptr);
    store->SetInt("x", 1);
    ASSERT_TRUE(store->Flush());

    EXPECT_EQ(Mode(file.parent_path()), 0700u);
    EXPECT_EQ(Mode(file), 0600u);
    for (const char* suffix : {"-wal", "-shm"}) {
        const fs::path companion = file.string() + suffix;
        // Whether these files exist at a given moment is up to SQLite, so only those present are
        // checked.
        if (fs::exists(companion)) {
            EXPECT_EQ(Mode(companion), 0600u) << companion;
        }
    }

    // WAL mode is recorded in the database file, so a separate connection can report it while the
    // store is still open.
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &raw), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(raw, "PRAGMA journal_mode", -1, &stmt, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), "wal");
    // The statement goes before its connection, because sqlite3_close refuses to close while a
    // statement is left.
    sqlite3_finalize(stmt);
    sqlite3_close(raw);
}

// A file that is not a database must not stop the game from saving: Open gives an empty, working
// store, and the old bytes stay available under another name.
TEST_F(SqliteKeyValueStoreTest, GarbageFileIsMovedAsideAndAFreshStoreOpens) {
    const fs::path file = dir.Path() / "save.db";
    const std::string garbage(5000, 'G');
    { std::ofstream(file, std::ios::binary) << garbage; }

    LogCapture capture;
    auto store = SqliteKeyValueStore::Open(file);
    ASSERT_NE(store, nullptr);
    EXPECT_FALSE(store->HasKey("anything"));
    store->SetString("fresh", "yes");
    EXPECT_TRUE(store->Flush());

    std::vector<fs::path> moved;
    for (const auto& entry : fs::directory_iterator(dir.Path())) {
        if (entry.path().filename().string().rfind("save.db.corrupt-", 0) == 0) moved.push_back(entry.path());
    }
    // An ASSERT, because the checks below read moved[0]. The expected name ends in eight digits, a
    // dash and six digits.
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_TRUE(
        std::regex_match(moved[0].filename().string(), std::regex(R"(save\.db\.corrupt-\d{8}-\d{6})")));
    EXPECT_EQ(ReadFile(moved[0]), garbage);  // kept intact
    ASSERT_EQ(capture.Count("moved it to"), 1);
    EXPECT_TRUE(capture.Contains(file.string()));
    EXPECT_TRUE(capture.Contains(moved[0].string()));
}

// Here the file is a sound SQLite database, but its kv table has other columns. It is treated like
// a damaged file: set aside, with a new store in its place.
TEST_F(SqliteKeyValueStoreTest, DatabaseOfAnotherLayoutIsMovedAside) {
    const fs::path file = dir.Path() / "save.db";
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &raw), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(raw, "CREATE TABLE kv(name TEXT, data BLOB)", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(raw);

    auto store = SqliteKeyValueStore::Open(file);
    ASSERT_NE(store, nullptr);
    store->SetInt("x", 1);
    EXPECT_TRUE(store->Flush());
    int movedCount = 0;
    for (const auto& entry : fs::directory_iterator(dir.Path())) {
        // Its -wal and -shm companions go along with it.
        const std::string name = entry.path().filename().string();
        // The condition adds 1 or 0, so only the main database file is counted.
        movedCount +=
            name.starts_with("save.db.corrupt-") && !name.ends_with("-wal") && !name.ends_with("-shm");
    }
    EXPECT_EQ(movedCount, 1);
}

// Damages the index and leaves the table rows alone, so the entries can still be read although the
// file as a whole is broken.
TEST_F(SqliteKeyValueStoreTest, StoreWithOnlyItsIndexBrokenIsSalvagedIntoAFreshOne) {
    const fs::path file = dir.Path() / "save.db";
    const std::string record = R"({"playerXP": 12, "silverCoins": 50.0})";
    {
        auto store = SqliteKeyValueStore::Open(file);
        ASSERT_NE(store, nullptr);
        store->SetString("Save_Data", record);
        for (int i = 0; i < 50; ++i) store->SetInt("counter" + std::to_string(i), i);
        ASSERT_TRUE(store->Flush());
    }
    int indexPage = 0;
    int pageSize = 0;
    {
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &raw), SQLITE_OK);
        // Moves everything from the write-ahead log into the main file and empties the log.
        // Otherwise pages still in the log could be read in place of the bytes damaged below.
        ASSERT_EQ(sqlite3_exec(raw, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(raw, "SELECT rootpage FROM sqlite_master WHERE type = 'index'", -1, &stmt,
                           nullptr);
        ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
        indexPage = sqlite3_column_int(stmt, 0);
        sqlite3_finalize(stmt);
        sqlite3_prepare_v2(raw, "PRAGMA page_size", -1, &stmt, nullptr);
        ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
        pageSize = sqlite3_column_int(stmt, 0);
        sqlite3_finalize(stmt);
        sqlite3_close(raw);
    }
    // Page 1 holds the file header and the schema, so the index has to be on a later page. A value
    // still at 0 would also make the offset below negative.
    ASSERT_GT(indexPage, 1);
    {
        // Opened for both reading and writing, because opening for writing alone would empty the
        // file.
        std::fstream bytes(file, std::ios::in | std::ios::out | std::ios::binary);
        // SQLite numbers pages from 1, so page N starts at (N - 1) times the page size. For page 3
        // with pages of 4096 bytes the write starts at 8192 + 8 = 8200.
        bytes.seekp(static_cast<std::streamoff>(indexPage - 1) * pageSize + 8);
        const std::string garbage(64, '\x5a');
        bytes.write(garbage.data(), static_cast<std::streamsize>(garbage.size()));
    }

    LogCapture capture;
    auto store = SqliteKeyValueStore::Open(file);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->GetString("Save_Data"), record);
    EXPECT_EQ(store->GetInt("counter49"), 49);
    // The record and the 50 counters make 51.
    EXPECT_TRUE(capture.Contains("recovered 51 entries"));
    EXPECT_TRUE(capture.Contains("moved it to"));  // the damaged file is still kept
    // The first store is closed before the file is opened again, so what is read next can only
    // come from the file.
    store.reset();
    store = SqliteKeyValueStore::Open(file);  // and the salvage was written to the fresh store
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->GetString("Save_Data"), record);
}

// A row whose kind the store does not know is copied to a key of its own, so a later write to the
// original key cannot destroy its content.
TEST_F(SqliteKeyValueStoreTest, RowOfAnUnknownKindIsKeptBeforeItsKeyIsWritten) {
    const fs::path file = dir.Path() / "save.db";
    // Opening and closing once creates the file with the kv table that the raw INSERT below needs.
    SqliteKeyValueStore::Open(file).reset();
    {
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &raw), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(raw, "INSERT INTO kv VALUES('Save_Data', 7, 'from a newer version')", nullptr,
                               nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(raw);
    }
    // The first round finds the unknown row, reports it and then overwrites Save_Data. The second
    // finds an ordinary row there, so it reports nothing, and the copy must still be in the file.
    for (int round = 0; round < 2; ++round) {
        LogCapture capture;
        auto store = SqliteKeyValueStore::Open(file);
        ASSERT_NE(store, nullptr);
        EXPECT_EQ(store->GetString("Unreadable_Row_Save_Data"), "from a newer version");
        EXPECT_EQ(capture.Count("of an unknown kind kept"), round == 0 ? 1 : 0);
        store->SetString("Save_Data", "{}");
        ASSERT_TRUE(store->Flush());
    }
}

// A path that cannot be opened at all is not handled like a damaged database: there is no fresh
// store, only a null result and a log line.
TEST_F(SqliteKeyValueStoreTest, UnopenablePathGivesNullAndALine) {
    LogCapture capture;
    EXPECT_EQ(SqliteKeyValueStore::Open(dir.Path()), nullptr);  // a directory
    EXPECT_TRUE(capture.Contains("Cannot open key-value store"));
    EXPECT_TRUE(fs::is_directory(dir.Path()));  // and nothing moved aside
}

// ---- DataPaths ---------------------------------------------------------------------------------

TEST(DataPathsTest, DefaultDataDirectoryFollowsXdgThenHome) {
    // The two arguments are the XDG data directory and the home directory. An XDG value that is
    // relative, empty or null is passed over in favour of the home directory.
    EXPECT_EQ(DefaultDataDirectory("/xdg/data", "/home/ra"), fs::path("/xdg/data/nilework"));
    EXPECT_EQ(DefaultDataDirectory("relative/xdg", "/home/ra"), fs::path("/home/ra/.local/share/nilework"));
    EXPECT_EQ(DefaultDataDirectory("", "/home/ra"), fs::path("/home/ra/.local/share/nilework"));
    EXPECT_EQ(DefaultDataDirectory(nullptr, "/home/ra"), fs::path("/home/ra/.local/share/nilework"));

    ScopedStderrSilence quiet;
    LogCapture capture;
    // With no home directory either, null or empty, the result is a path relative to the working
    // directory, and each such call logs it once.
    EXPECT_EQ(DefaultDataDirectory(nullptr, nullptr), fs::path("./nilework-data"));
    EXPECT_EQ(DefaultDataDirectory(nullptr, ""), fs::path("./nilework-data"));
    EXPECT_EQ(capture.Count("nilework-data"), 2);
}

TEST(DataPathsTest, EnsurePrivateDirectoryCreatesParentsAndMode0700) {
    test::TempDirectory dir;
    const fs::path target = dir.Path() / "a" / "b" / "nilework";
    EXPECT_TRUE(EnsurePrivateDirectory(target));
    EXPECT_TRUE(fs::is_directory(target));
    EXPECT_EQ(Mode(target), 0700u);
    EXPECT_TRUE(EnsurePrivateDirectory(target));  // existing is fine

    // Joining an empty part gives a path that ends in a slash and has no file name. The directory
    // must still be created, and with the right mode.
    const fs::path trailing = dir.Path() / "slash" / "";
    EXPECT_TRUE(EnsurePrivateDirectory(trailing));
    EXPECT_EQ(Mode(dir.Path() / "slash"), 0700u);

    const fs::path file = dir.Path() / "file";
    { std::ofstream(file) << "x"; }
    ScopedStderrSilence quiet;
    LogCapture capture;
    // A plain file in the way is a failure, whether it is the target itself or the parent of the
    // target. Each of the two calls logs exactly one line.
    EXPECT_FALSE(EnsurePrivateDirectory(file));
    EXPECT_FALSE(EnsurePrivateDirectory(file / "below"));
    EXPECT_EQ(capture.Lines().size(), 2u);
}

}  // namespace
}  // namespace nw
