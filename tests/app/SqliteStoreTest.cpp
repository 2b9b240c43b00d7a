/*
 * Checks SqliteStore against real database files in a temporary folder: what it returns from
 * memory, what reaches the disk and when, and what it does with files it cannot use or write. The
 * fixture collects log lines by level, so tests count warnings and errors as well as values. What
 * is on disk is read back either by a second store on the same path or by a raw sqlite3 connection
 * that goes around the store. Tests that need a killed process or a user with fewer rights fork a
 * child and learn the outcome from a pipe and from the files it leaves.
 */
#include "app/backends/SqliteStore.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/Log.hpp"
#include "tests/common/TempDir.hpp"

namespace sevenfold {
namespace {

namespace fs = std::filesystem;

std::string ReadBytes(const fs::path& path) {
    // A file that cannot be opened gives an empty string, since the iterator is at its end from
    // the start.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
    // The temporary stream closes at the end of the statement, so the bytes are in the file before
    // the caller goes on.
    std::ofstream(path, std::ios::binary) << bytes;
}

void OverwriteBytes(const fs::path& path, std::streamoff at, const std::string& bytes) {
    // Opening for both reading and writing keeps the existing contents; writing alone would empty
    // the file first. The file must already exist.
    std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
    file.seekp(at);
    file << bytes;
}

// A connection of its own, as another program (the sqlite3 shell, say) would have.
class RawDatabase {
public:
    // Creates a missing file, which lets tests build a database before the store sees it.
    explicit RawDatabase(const fs::path& path) { sqlite3_open(path.c_str(), &db_); }
    ~RawDatabase() { sqlite3_close(db_); }
    // A copy would close the same handle a second time.
    RawDatabase(const RawDatabase&) = delete;
    RawDatabase& operator=(const RawDatabase&) = delete;

    // Runs one or more statements separated by semicolons. A failure is recorded against the test
    // but does not stop it.
    void Run(const std::string& sql) {
        char* message = nullptr;
        const int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message);
        EXPECT_EQ(rc, SQLITE_OK) << sql << ": " << (message ? message : "");
        // SQLite allocates the message, so it has to be released with SQLite's own function, which
        // accepts null when there was no error.
        sqlite3_free(message);
    }
    // The first column of every row, as text.
    std::vector<std::string> Column(const std::string& sql) {
        std::vector<std::string> values;
        // The lambda captures nothing, so it converts to the plain function pointer SQLite wants;
        // the result list travels through the void pointer instead. Returning 0 asks for the next
        // row, anything else would abort the query.
        sqlite3_exec(
            db_, sql.c_str(),
            [](void* out, int, char** row, char**) {
                // An SQL NULL arrives as a null pointer, from which no string may be built.
                static_cast<std::vector<std::string>*>(out)->push_back(row[0] ? row[0] : "NULL");
                return 0;
            },
            &values, nullptr);
        return values;
    }

private:
    sqlite3* db_ = nullptr;
};

// The table for tests that make the file themselves. The value column has no declared type, so
// SQLite keeps integers and text as they are inserted, and the CHECK looks at the kind alone. That
// is what lets a test insert rows whose kind and value disagree.
constexpr const char* kPrefsTable =
    "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL CHECK (kind IN "
    "('int', 'string')), value NOT NULL) WITHOUT ROWID;";

class SqliteStoreTest : public ::testing::Test {
protected:
    SqliteStoreTest() {
        // The sink captures this fixture, so it must not stay installed after the fixture is gone.
        previousSink_ = Log::SetSink(
            [this](LogLevel level, std::string_view line) { lines_[level].emplace_back(line); });
    }
    // The destructor body runs before the members are destroyed, so the old sink is back while
    // lines_ still exists.
    ~SqliteStoreTest() override { Log::SetSink(std::move(previousSink_)); }

    // Returns a reference to the live list, which grows as more is logged. A level that has logged
    // nothing gets an empty list on first use, which is why the method is not const.
    const std::vector<std::string>& Lines(LogLevel level) { return lines_[level]; }
    fs::path StorePath() const { return dir_ / "store.sqlite3"; }

    // Files beside the store whose names start with the moved-aside prefix.
    std::vector<fs::path> AsideFiles() const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(dir_.Path())) {
            if (entry.path().filename().string().starts_with("store.sqlite3.unreadable-")) {
                found.push_back(entry.path());
            }
        }
        // Directory order is unspecified. Once sorted, a moved database comes before its
        // companions, whose names are its own plus a suffix such as -wal, so front() is the
        // database itself.
        std::sort(found.begin(), found.end());
        return found;
    }

    test::TempDir dir_;

private:
    std::map<LogLevel, std::vector<std::string>> lines_;
    Log::Sink previousSink_;
};

// The same expectations run twice, on the store that wrote the values and on one that has just
// opened the file, so memory and disk have to agree.
TEST_F(SqliteStoreTest, ValuesOfBothKindsSurviveReopening) {
    const std::map<std::string, int> ints = {
        {"zero", 0}, {"negative", -7}, {"min", INT_MIN}, {"max", INT_MAX}};
    // The embedded NUL needs its length of 3 spelled out: built from the bare literal, the string
    // would end after the a.
    const std::map<std::string, std::string> strings = {
        {"empty", ""},
        {"json", R"({"coins":25,"purchasedItems":["Classic","Classic"]})"},
        {"unicode",
         "\xC3\xA7"
         "ay \xE2\x98\x95"},
        {"embeddedNul", std::string("a\0b", 3)},
        {"long", std::string(100000, 'x')}};
    // Neither parent folder exists yet, so the store has to create both.
    const fs::path path = dir_ / "missing" / "folders" / "store.sqlite3";

    // Each key is also asked for as the other kind and must then give the caller's default: a
    // value is not converted between int and string.
    const auto expectStored = [&](const SqliteStore& store) {
        for (const auto& [key, value] : ints) {
            EXPECT_TRUE(store.HasKey(key)) << key;
            EXPECT_EQ(store.GetInt(key, 99), value) << key;
            EXPECT_EQ(store.GetString(key, "default"), "default") << key;
        }
        for (const auto& [key, value] : strings) {
            EXPECT_TRUE(store.HasKey(key)) << key;
            EXPECT_EQ(store.GetString(key, "default"), value) << key;
            EXPECT_EQ(store.GetInt(key, 99), 99) << key;
        }
        // A key written as the other kind takes that kind.
        EXPECT_EQ(store.GetString("switched"), "now text");
        EXPECT_EQ(store.GetInt("switched", 5), 5);
        EXPECT_FALSE(store.HasKey("absent"));
        EXPECT_EQ(store.GetInt("absent", 3), 3);
    };
    {
        // Closed at the end of this scope, so the next store has nothing but the file to read
        // from.
        SqliteStore store(path);
        for (const auto& [key, value] : ints) {
            store.SetInt(key, value);
        }
        for (const auto& [key, value] : strings) {
            store.SetString(key, value);
        }
        store.SetInt("switched", 1);
        store.SetString("switched", "now text");
        EXPECT_TRUE(store.IsPersistent());
        expectStored(store);
    }
    expectStored(SqliteStore(path));

    // What the sqlite3 shell shows: integers as integers, in a write-ahead-logged file.
    RawDatabase raw(path);
    EXPECT_EQ(raw.Column("SELECT kind || ' ' || typeof(value) FROM prefs WHERE key = 'max'"),
              std::vector<std::string>{"int integer"});
    EXPECT_EQ(raw.Column("PRAGMA journal_mode"), std::vector<std::string>{"wal"});
    EXPECT_TRUE(Lines(LogLevel::Warning).empty());
    EXPECT_TRUE(Lines(LogLevel::Error).empty());
}

TEST_F(SqliteStoreTest, ABatchReachesTheFileWholeWhenItsOutermostScopeEnds) {
    SqliteStore store(StorePath());
    store.SetInt("coins", 1);
    RawDatabase raw(StorePath());
    // Uses a separate connection, which sees committed data only. The store's own getters would
    // show batched values as well.
    const auto onDisk = [&raw] {
        return raw.Column("SELECT key || '=' || value FROM prefs ORDER BY key");
    };
    {
        KeyValueStore::Batch move(store);
        store.SetString("game", "first");
        store.SetInt("coins", 2);
        {
            // When this inner scope ends nothing is written: the check after it still finds only
            // coins=1 on disk. Both keys arrive together when the outer batch ends.
            KeyValueStore::Batch inner(store);
            store.SetString("game", "second");
        }
        // Read back at once, on disk only as the batch ends.
        EXPECT_EQ(store.GetString("game"), "second");
        // False because the batch holds values that the file does not have yet.
        EXPECT_FALSE(store.IsPersistent());
        EXPECT_EQ(onDisk(), std::vector<std::string>{"coins=1"});
    }
    EXPECT_TRUE(store.IsPersistent());
    EXPECT_EQ(onDisk(), (std::vector<std::string>{"coins=2", "game=second"}));

    // A store closed inside a batch writes it first; the batch's end then does nothing.
    auto closing = std::make_unique<SqliteStore>(StorePath());
    KeyValueStore::Batch open(*closing);
    closing->SetInt("coins", 3);
    closing.reset();
    EXPECT_EQ(SqliteStore(StorePath()).GetInt("coins"), 3);
    EXPECT_TRUE(Lines(LogLevel::Error).empty());
}

TEST_F(SqliteStoreTest, OneTransactionPerWriteOrBatchAndNoneForAValueAlreadyHeld) {
    SqliteStore store(StorePath());
    // Counts are compared with the value just after opening, so commits made while opening do not
    // disturb them.
    const int opened = store.CommitCount();
    store.SetInt("coins", 1);
    store.SetString("game", "board");
    EXPECT_EQ(store.CommitCount(), opened + 2);
    // Held already: nothing to write.
    store.SetInt("coins", 1);
    store.SetString("game", "board");
    EXPECT_EQ(store.CommitCount(), opened + 2);
    // The same digits as the other kind are a change.
    store.SetString("coins", "1");
    EXPECT_EQ(store.CommitCount(), opened + 3);
    {
        // Four calls, one of them repeating a held value and two writing the same key, make a
        // single commit, and the later value of game is the one kept.
        KeyValueStore::Batch move(store);
        store.SetString("game", "moved");
        store.SetInt("BestScore", 40);
        store.SetString("coins", "1");
        store.SetString("game", "moved again");
    }
    EXPECT_EQ(store.CommitCount(), opened + 4);
    {
        // A batch in which nothing changed must not commit at all.
        KeyValueStore::Batch unchanged(store);
        store.SetString("game", "moved again");
    }
    EXPECT_EQ(store.CommitCount(), opened + 4);
    EXPECT_TRUE(store.IsPersistent());

    SqliteStore reopened(StorePath());
    EXPECT_EQ(reopened.GetString("coins"), "1");
    EXPECT_EQ(reopened.GetString("game"), "moved again");
    EXPECT_EQ(reopened.GetInt("BestScore"), 40);
}

TEST_F(SqliteStoreTest, TheLogIsFoldedBackInTheBackgroundStaysBoundedAndGoesAtClose) {
    const fs::path log = StorePath().string() + "-wal";
    // Each write adds at least one page to the log: unbounded, it would reach ten times the
    // longest it may be.
    const int writes = 5 * WalCheckpointer::kMostPages;
    {
        SqliteStore store(StorePath());
        // Another program reading meanwhile, as the sqlite3 shell might.
        RawDatabase reader(StorePath());
        std::uintmax_t longest = 0;
        for (int i = 1; i <= writes; ++i) {
            // Two writes a round, each a transaction of its own as there is no batch: 5 *
            // kMostPages rounds give the ten times named above.
            store.SetInt("moves", i);
            store.SetString("game", "board " + std::to_string(i));
            // The size is sampled every hundredth round, that is after every 200 writes.
            if (i % 100 == 0) {
                longest = std::max(longest, fs::file_size(log));
            }
        }
        // A page of the log is the page and a 24-byte frame header. The writes made while a
        // checkpoint syncs let it run past kMostPages, by how much depends on the disk.
        EXPECT_LE(longest,
                  static_cast<std::uintmax_t>(3 * WalCheckpointer::kMostPages) * (4096 + 24));
        // A log within its bound does not show who kept it there; this asks for at least one
        // checkpoint made in the background.
        EXPECT_GE(store.BackgroundCheckpoints(), 1);
        EXPECT_EQ(reader.Column("SELECT value FROM prefs WHERE key = 'moves'"),
                  std::vector<std::string>{std::to_string(writes)});
    }
    // The last connection to close folds the log into the file and removes it.
    EXPECT_FALSE(fs::exists(log));
    EXPECT_FALSE(fs::exists(StorePath().string() + "-shm"));
    SqliteStore reopened(StorePath());
    EXPECT_EQ(reopened.GetInt("moves"), writes);
    EXPECT_EQ(reopened.GetString("game"), "board " + std::to_string(writes));
    EXPECT_TRUE(Lines(LogLevel::Warning).empty());
    EXPECT_TRUE(Lines(LogLevel::Error).empty());
}

TEST_F(SqliteStoreTest, FileMadeByAnotherProgramIsUsedWithItsOtherContents) {
    // Rows whose kind and value disagree: each value is read as what it is where the game
    // can hold it, and kept under its backup key as it was, whatever that key held before.
    struct Mistyped {
        const char* key;
        const char* value;  // SQL
        // At most one of asInt and asText is set in a row. Where both are empty, the key must
        // count as absent and each getter gives its default.
        std::optional<int> asInt;
        std::optional<std::string> asText;
        const char* backup;  // kind and value of "<key>.backup", as SQL shows them
    };
    // JSON text in an int row is read as text, and the 5 in a string row as an int. 10000000000 is
    // beyond INT_MAX and 2.5 is not whole, so neither can be held, and they live on only as text
    // under their backup keys.
    const std::vector<Mistyped> mistyped = {
        {"textAsInt", "'{\"coins\":500}'", {}, "{\"coins\":500}", "string {\"coins\":500}"},
        {"numberAsString", "5", 5, {}, "int 5"},
        {"tooBig", "10000000000", {}, {}, "string 10000000000"},
        {"realAsInt", "2.5", {}, {}, "string 2.5"},
    };
    {
        RawDatabase raw(StorePath());
        raw.Run(kPrefsTable);
        // A table the store knows nothing of; its row must still be there at the end.
        raw.Run("CREATE TABLE ads (flag TEXT); INSERT INTO ads VALUES ('consent');");
        raw.Run("INSERT INTO prefs VALUES ('coins', 'int', 25), ('PlayerName', 'string', 'Ann');");
        for (const Mistyped& row : mistyped) {
            // Only numberAsString is labelled a string; the other three rows claim to be ints.
            const std::string kind = std::string(row.key) == "numberAsString" ? "string" : "int";
            // The second row of each insert fills the backup key beforehand, so the last check can
            // tell a replaced backup from one left alone.
            raw.Run("INSERT INTO prefs VALUES ('" + std::string(row.key) + "', '" + kind + "', " +
                    row.value + "), ('" + row.key + ".backup', 'string', 'older');");
        }
    }
    {
        SqliteStore store(StorePath());
        EXPECT_EQ(store.GetInt("coins"), 25);
        EXPECT_EQ(store.GetString("PlayerName"), "Ann");
        const std::vector<std::string>& warnings = Lines(LogLevel::Warning);
        EXPECT_EQ(warnings.size(), mistyped.size());
        for (const Mistyped& row : mistyped) {
            SCOPED_TRACE(row.key);
            EXPECT_EQ(store.HasKey(row.key), row.asInt || row.asText);
            EXPECT_EQ(store.GetInt(row.key, -1), row.asInt.value_or(-1));
            EXPECT_EQ(store.GetString(row.key, "default"), row.asText.value_or("default"));
            // Exactly one warning has to name both the key and its backup key. The quotes matter:
            // without the closing one, "tooBig" would also be found inside "tooBig.backup".
            EXPECT_EQ(std::count_if(warnings.begin(), warnings.end(),
                                    [&](const std::string& line) {
                                        return line.find('"' + std::string(row.key) + '"') !=
                                                   std::string::npos &&
                                               line.find('"' + std::string(row.key) +
                                                         ".backup\"") != std::string::npos;
                                    }),
                      1);
        }
        store.SetInt("coins", 30);
        // Replaces one of the two rows that could not be read. Only realAsInt is left to be warned
        // of at the next opening, which makes 4 + 1 = 5 warnings in all.
        store.SetInt("tooBig", 3);
    }
    SqliteStore reopened(StorePath());
    EXPECT_EQ(reopened.GetInt("coins"), 30);
    EXPECT_EQ(reopened.GetInt("tooBig"), 3);
    EXPECT_TRUE(AsideFiles().empty());
    EXPECT_TRUE(Lines(LogLevel::Error).empty());
    // A value read as what it is was written back with its kind: only the row the game could
    // not read is told of again.
    EXPECT_EQ(Lines(LogLevel::Warning).size(), mistyped.size() + 1);
    RawDatabase raw(StorePath());
    EXPECT_EQ(raw.Column("SELECT flag FROM ads"), std::vector<std::string>{"consent"});
    // By now the file has been opened twice, so the second opening must also have left the backups
    // as the first one made them.
    for (const Mistyped& row : mistyped) {
        EXPECT_EQ(raw.Column("SELECT kind || ' ' || value FROM prefs WHERE key = '" +
                             std::string(row.key) + ".backup'"),
                  std::vector<std::string>{row.backup})
            << row.key;
    }
}

struct UnusableFile {
    const char* name;
    std::function<void(const fs::path&)> make;
};

// GoogleTest finds this overload through the argument's namespace and uses it to show the
// parameter; otherwise it would print the object's raw bytes.
void PrintTo(const UnusableFile& file, std::ostream* out) {
    *out << file.name;
}

// Each case's make function writes a file at the path it is given, and the test expects the store
// to turn that file away.
class UnusableFileTest : public SqliteStoreTest,
                         public ::testing::WithParamInterface<UnusableFile> {};

TEST_P(UnusableFileTest, IsMovedAsideWhole_AndAFreshStoreStarts) {
    GetParam().make(StorePath());
    std::map<std::string, std::string> original;  // file name suffix -> bytes
    // The empty suffix stands for the database itself. A companion left behind would lie beside
    // the fresh database under the very name SQLite looks for, so all four are recorded and must
    // move together.
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        const fs::path file = StorePath().string() + suffix;
        if (fs::exists(file)) {
            original[suffix] = ReadBytes(file);
        }
    }
    {
        SqliteStore store(StorePath());
        EXPECT_TRUE(store.IsPersistent());
        EXPECT_FALSE(store.HasKey("coins"));
        store.SetInt("coins", 7);
    }
    EXPECT_EQ(SqliteStore(StorePath()).GetInt("coins"), 7);

    const std::vector<fs::path> aside = AsideFiles();
    // An assertion that ends the test, because front() on an empty list is undefined.
    ASSERT_EQ(aside.size(), original.size());
    const fs::path moved = aside.front();
    for (const auto& [suffix, bytes] : original) {
        // Companions keep their suffix after the new name, so the moved set still opens as one
        // database would, with its log beside it.
        EXPECT_EQ(ReadBytes(moved.string() + suffix), bytes) << "companion '" << suffix << "'";
    }
    // The store was opened twice, yet there is one warning: the second opening finds the fresh
    // file usable.
    ASSERT_EQ(Lines(LogLevel::Warning).size(), 1u);
    const std::string& warning = Lines(LogLevel::Warning).front();
    // The space after the path matters. The moved file's name begins with the same path, so
    // without the space this would match even if the original were not named.
    EXPECT_NE(warning.find(StorePath().string() + " "), std::string::npos) << warning;
    EXPECT_NE(warning.find(moved.string()), std::string::npos) << warning;
    EXPECT_TRUE(Lines(LogLevel::Error).empty());
}

// The first two cases hold bytes that cannot be read as a database; the other three are valid
// databases whose prefs is not the table the store needs. The last argument names each test after
// its case, so a name may hold only letters, digits and underscores and must be unique.
INSTANTIATE_TEST_SUITE_P(
    SqliteStore, UnusableFileTest,
    ::testing::Values(
        UnusableFile{"NotSqlite_WithCompanions",
                     [](const fs::path& path) {
                         // A SQLite file starts with a fixed header text, which a run of G does
                         // not match.
                         WriteBytes(path, std::string(5000, 'G'));
                         WriteBytes(path.string() + "-wal", "stale log");
                     }},
        UnusableFile{"DamagedTablePage",
                     [](const fs::path& path) {
                         {
                             // Closed before its bytes are broken. Page 1 stays intact, so the
                             // file still passes for a database until the table itself is read.
                             // With pages of 4096 bytes, page 2 starts at byte 4096 and its cell
                             // pointers follow an 8-byte header, at 4104.
                             RawDatabase raw(path);
                             raw.Run(kPrefsTable);
                             raw.Run("INSERT INTO prefs VALUES ('a', 'int', 1), ('b', 'int', 2)");
                         }
                         // Page 2 holds the table; break its cell pointers.
                         OverwriteBytes(path, 4096 + 8, std::string(200, '\xFF'));
                     }},
        UnusableFile{"PrefsWithOtherColumns",
                     [](const fs::path& path) {
                         // The kind column is missing, so nothing says whether '5' is an int or a
                         // string.
                         RawDatabase raw(path);
                         raw.Run(
                             "CREATE TABLE prefs (key TEXT PRIMARY KEY, value TEXT);"
                             "INSERT INTO prefs VALUES ('coins', '5');");
                     }},
        UnusableFile{"PrefsValueWithAType",
                     [](const fs::path& path) {
                         // The column names are right, but a column declared INTEGER turns text
                         // such as '1' into a number, and a stored string would come back as the
                         // other kind.
                         RawDatabase raw(path);
                         raw.Run(
                             "CREATE TABLE prefs (key TEXT PRIMARY KEY, kind TEXT, value "
                             "INTEGER);");
                     }},
        UnusableFile{"PrefsIsAView",
                     [](const fs::path& path) {
                         // It can be queried like the real table and even has a row, but a plain
                         // view cannot be written to.
                         RawDatabase raw(path);
                         raw.Run(
                             "CREATE VIEW prefs AS SELECT 'k' AS key, 'int' AS kind, "
                             "1 AS value;");
                     }}),
    [](const ::testing::TestParamInfo<UnusableFile>& info) { return info.param.name; });

TEST_F(SqliteStoreTest, MovingAsideNeverReplacesAnEarlierMovedFile) {
    for (const char* garbage : {"first garbage", "second garbage"}) {
        // From the second round on this replaces the fresh database left by the round before, so
        // the same path goes bad twice.
        WriteBytes(StorePath(), garbage);
        SqliteStore store(StorePath());
        EXPECT_TRUE(store.IsPersistent());
    }
    const std::vector<fs::path> aside = AsideFiles();
    ASSERT_EQ(aside.size(), 2u);
    std::vector<std::string> contents = {ReadBytes(aside[0]), ReadBytes(aside[1])};
    // The names need not sort in the order the files were moved, so the contents are compared in
    // an order of their own.
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"first garbage", "second garbage"}));
}

TEST_F(SqliteStoreTest, UnwritableLocationKeepsValuesInMemoryAndLogsOneError) {
    // Permissions do not stop root, so there the folder is made impossible instead: its
    // place is taken by a regular file.
    fs::path folder = dir_ / "locked";
    if (geteuid() == 0) {
        WriteBytes(folder, "a file, not a folder");
    } else {
        fs::create_directory(folder);
        // The folder can be entered and listed, but no file can be created in it.
        fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    }
    SqliteStore store(folder / "store.sqlite3");
    // Ten writes that cannot reach a file, yet the log may hold one error only.
    for (int i = 0; i < 5; ++i) {
        store.SetInt("coins", i);
        store.SetString("UserProgress", "{\"coins\":" + std::to_string(i) + "}");
    }
    EXPECT_EQ(store.GetInt("coins"), 4);
    EXPECT_EQ(store.GetString("UserProgress"), "{\"coins\":4}");
    EXPECT_FALSE(store.IsPersistent());
    ASSERT_EQ(Lines(LogLevel::Error).size(), 1u);
    EXPECT_NE(Lines(LogLevel::Error).front().find(folder.string()), std::string::npos);
}

TEST_F(SqliteStoreTest, WritesRefusedMidRunAreKeptAndSavedOnceWritingWorksAgain) {
    SqliteStore store(StorePath());
    store.SetInt("before", 1);
    {
        RawDatabase other(StorePath());
        // In this mode no other connection can write until the COMMIT below.
        other.Run("BEGIN EXCLUSIVE");  // holds the write lock, as a busy shell would
        store.SetInt("during", 2);
        store.SetString("duringText", "kept");
        EXPECT_EQ(store.GetInt("during"), 2);
        EXPECT_EQ(store.GetString("duringText"), "kept");
        EXPECT_FALSE(store.IsPersistent());
        other.Run("COMMIT");
    }
    // By the time this write returns, the two refused ones must be on file as well, as
    // IsPersistent and the reopened store show.
    store.SetInt("after", 3);
    EXPECT_TRUE(store.IsPersistent());
    EXPECT_EQ(Lines(LogLevel::Error).size(), 1u);

    SqliteStore reopened(StorePath());
    EXPECT_EQ(reopened.GetInt("before"), 1);
    EXPECT_EQ(reopened.GetInt("during"), 2);
    EXPECT_EQ(reopened.GetString("duringText"), "kept");
    EXPECT_EQ(reopened.GetInt("after"), 3);
}

// Reads one int from the pipe. A read may deliver fewer bytes than asked for, so it goes on until
// all have come. End of file, an error or a number cut short gives nullopt.
std::optional<int> ReadAck(int fd) {
    int value = 0;
    char* into = reinterpret_cast<char*>(&value);
    size_t got = 0;
    while (got < sizeof value) {
        const ssize_t n = read(fd, into + got, sizeof value - got);
        if (n <= 0) {
            return std::nullopt;
        }
        got += static_cast<size_t>(n);
    }
    return value;
}

// In each round the child stores its own key, then "last", and only then sends the round's number.
// A number i received by the parent therefore means that k0 to ki were already written, and all of
// them must outlive the kill.
TEST_F(SqliteStoreTest, EveryAcknowledgedWriteSurvivesTheProcessBeingKilled) {
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        // With no reader of its own left open, the child's write fails or raises SIGPIPE once the
        // parent is gone, which ends the endless loop.
        close(pipeEnds[0]);
        SqliteStore store(StorePath());
        for (int i = 0;; ++i) {
            const std::string key = "k" + std::to_string(i);
            if (i % 2 == 0) {
                store.SetInt(key, i);
            } else {
                store.SetString(key, "value " + std::to_string(i));
            }
            store.SetInt("last", i);
            if (write(pipeEnds[1], &i, sizeof i) != sizeof i) {
                // Leaves at once, without running the exit handlers the child inherited from the
                // test process.
                _exit(1);
            }
        }
    }
    // While the parent held this end, the pipe would never report end of file, and the draining
    // loop after the kill would hang.
    close(pipeEnds[1]);
    int lastAcknowledged = -1;
    // Lets the child get through round 400 first, so that there is plenty to check.
    while (lastAcknowledged < 400) {
        const std::optional<int> ack = ReadAck(pipeEnds[0]);
        ASSERT_TRUE(ack) << "the writer stopped early";
        lastAcknowledged = *ack;
    }
    // This signal cannot be caught, so the child's store gets no chance to close in order.
    kill(child, SIGKILL);
    // Writes acknowledged just before the kill are still in the pipe.
    while (const std::optional<int> ack = ReadAck(pipeEnds[0])) {
        lastAcknowledged = *ack;
    }
    close(pipeEnds[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Shows that the child really was killed and did not end by itself.
    ASSERT_TRUE(WIFSIGNALED(status));

    SqliteStore store(StorePath());
    EXPECT_TRUE(store.IsPersistent());
    // Not an equality: the child may have stored "last" for one more round and been killed before
    // it could send the number.
    EXPECT_GE(store.GetInt("last", -1), lastAcknowledged);
    for (int i = 0; i <= lastAcknowledged; ++i) {
        const std::string key = "k" + std::to_string(i);
        if (i % 2 == 0) {
            ASSERT_EQ(store.GetInt(key, -1), i) << key;
        } else {
            ASSERT_EQ(store.GetString(key), "value " + std::to_string(i)) << key;
        }
    }
    EXPECT_TRUE(Lines(LogLevel::Warning).empty());
    EXPECT_TRUE(AsideFiles().empty());
}

// Sets an environment variable (or removes it, for nullptr) for one scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            // Copies the text, because the pointer from getenv may no longer be valid once the
            // variable is set anew.
            old_ = old;
        }
        Set(value);
    }
    // A variable that did not exist before is removed again, not left empty.
    ~ScopedEnv() { Set(old_ ? old_->c_str() : nullptr); }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    void Set(const char* value) {
        // An empty string is a value like any other here; only nullptr removes the variable. The
        // path test below needs both.
        if (value) {
            setenv(name_, value, 1);
        } else {
            unsetenv(name_);
        }
    }
    // Only the pointer is kept, so the name has to outlive this object, as a literal does.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(SqliteStoreDefaultPath, FollowsXdgDataHomeWhenAbsoluteElseHome) {
    struct Case {
        const char* dataHome;
        const char* expected;
    };
    const Case cases[] = {
        {"/data", "/data/sevenfold/store.sqlite3"},
        {nullptr, "/home/ann/.local/share/sevenfold/store.sqlite3"},
        {"", "/home/ann/.local/share/sevenfold/store.sqlite3"},
        {"relative/data", "/home/ann/.local/share/sevenfold/store.sqlite3"},
    };
    ScopedEnv home("HOME", "/home/ann");
    for (const Case& c : cases) {
        // Made anew for each case and undone before the next, so no case sees the setting of
        // another.
        ScopedEnv dataHome("XDG_DATA_HOME", c.dataHome);
        EXPECT_EQ(SqliteStore::DefaultPath(), fs::path(c.expected))
            << (c.dataHome ? c.dataHome : "(unset)");
    }
}

}  // namespace
}  // namespace sevenfold

namespace sevenfold {
namespace {

// Opens the store at `path` in a child process of a user that may read the file but not
// write it or its folder (root ignores permissions, so as root the child becomes nobody),
// and reports what it read and logged, one item a line: the saved game, the coins, then
// "W " or "E " and each warning or error. The child also sets values, which must not reach
// the file.
std::vector<std::string> OpenAsReader(const fs::path& path) {
    int out[2];
    if (pipe(out) != 0) {
        // An empty list stands for failure. The caller requires at least three lines, so it cannot
        // pass for a good run.
        return {};
    }
    const pid_t child = fork();
    if (child == 0) {
        close(out[0]);
        std::string report;
        // Replaces the sink in the child's copy of the process only; the fixture in the parent
        // keeps its own.
        Log::SetSink([&report](LogLevel level, std::string_view line) {
            report +=
                std::string(level == LogLevel::Error ? "E " : "W ") + std::string(line) + "\n";
        });
        // The group has to change first: once the user is nobody, the process may no longer change
        // its group.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) {
            _exit(3);
        }
        {
            SqliteStore store(path);
            // Whatever was logged while opening is already in the report, so the two values are
            // put in front of it. Lines logged by the writes below or at closing are added behind.
            report = store.GetString("Classic") + "\n" + std::to_string(store.GetInt("coins")) +
                     "\n" + report;
            store.SetString("Classic", "{}");
            store.SetInt("coins", 99);
        }
        // Sent after the scope above has closed the store, so messages from closing are included.
        const ssize_t written = write(out[1], report.data(), report.size());
        _exit(written == static_cast<ssize_t>(report.size()) ? 0 : 4);
    }
    close(out[1]);
    std::string text;
    char buffer[4096];
    // Reads to the end of the pipe before waiting for the child. The other way round, a report
    // larger than the pipe can hold would block the child while the parent waited for it.
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) {
        text.append(buffer, static_cast<size_t>(n));
    }
    close(out[0]);
    int status = 0;
    waitpid(child, &status, 0);
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) {
        lines.push_back(line);
    }
    // Exit codes 3 and 4, or death by a signal, discard whatever text did arrive.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? lines : std::vector<std::string>{};
}

// Takes a snapshot of the folder, file name to bytes, so that two moments can be compared.
std::map<std::string, std::string> FilesIn(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        std::ifstream in(entry.path(), std::ios::binary);
        files[entry.path().filename().string()] =
            std::string(std::istreambuf_iterator<char>(in), {});
    }
    return files;
}

TEST_F(SqliteStoreTest, AFileThatCanBeReadButNotWrittenIsPlayedAndNeverWritten) {
    const std::string saved = R"({"score":6,"field":[0,3,0,0],"nextBricks":[2]})";
    for (const bool writerStillOpen : {false, true}) {
        SCOPED_TRACE(writerStillOpen ? "a killed writer's log beside it" : "closed cleanly");
        const fs::path folder = dir_ / (writerStillOpen ? "open" : "closed");
        fs::create_directory(folder);
        const fs::path path = folder / "store.sqlite3";
        { SqliteStore(path).SetInt("coins", 25); }
        if (writerStillOpen) {
            // A game killed mid-run leaves its last writes in the log, not yet in the file.
            // (In a process of its own: a connection this process held would be shared with
            // the reader's after the fork.)
            const pid_t writer = fork();
            if (writer == 0) {
                RawDatabase db(path);
                // Keeps the insert below in the log, where a checkpoint would copy it into the
                // file.
                db.Run("PRAGMA wal_autocheckpoint=0");
                db.Run("INSERT INTO prefs VALUES ('Classic', 'string', '" + saved + "')");
                // Leaves without running the destructor of db. Closing the last connection would
                // fold the log into the file and remove it.
                _exit(0);
            }
            waitpid(writer, nullptr, 0);
            ASSERT_TRUE(fs::exists(path.string() + "-wal"));
        } else {
            SqliteStore(path).SetString("Classic", saved);
        }
        // The child may run as another user, who has to pass through this folder to reach the
        // file.
        fs::permissions(dir_.Path(), fs::perms::owner_all | fs::perms::group_read |
                                         fs::perms::group_exec | fs::perms::others_read |
                                         fs::perms::others_exec);
        const auto readOnly =
            fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
        for (const auto& entry : fs::directory_iterator(folder)) {
            fs::permissions(entry.path(), readOnly);
        }
        // Execute permission still lets files inside be opened, but without write permission no
        // log or other companion can be created.
        fs::permissions(folder, readOnly | fs::perms::owner_exec | fs::perms::group_exec |
                                    fs::perms::others_exec);
        // Taken once the permissions are set, so the only thing between the two snapshots is the
        // child's run.
        const auto before = FilesIn(folder);

        const std::vector<std::string> report = OpenAsReader(path);

        // Guards the indexing that follows; the exact count comes after the values, so that wrong
        // values are reported first.
        ASSERT_GE(report.size(), 3u);
        EXPECT_EQ(report[0], saved);
        EXPECT_EQ(report[1], "25");
        // The game, the coins and a single warning: the two refused writes add no line of their
        // own.
        ASSERT_EQ(report.size(), 3u) << report.back();
        EXPECT_TRUE(report[2].starts_with("W ")) << report[2];
        EXPECT_NE(report[2].find("progress will not be kept"), std::string::npos) << report[2];
        const auto after = FilesIn(folder);
        // Equal counts together with equal bytes for every earlier name mean that nothing was
        // added, removed or changed.
        EXPECT_EQ(after.size(), before.size());
        for (const auto& [name, bytes] : before) {
            EXPECT_TRUE(after.contains(name) && after.at(name) == bytes) << name << " changed";
        }
        // Deleting files needs write permission on their folder, so it is given back for the
        // cleanup.
        fs::permissions(folder, fs::perms::owner_all);
    }
}

}  // namespace
}  // namespace sevenfold
