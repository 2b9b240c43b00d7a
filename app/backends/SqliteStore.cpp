#include "app/backends/SqliteStore.hpp"

#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <limits>
#include <memory>
#include <optional>
#include <system_error>
#include <utility>
#include <variant>

#include "platform/Log.hpp"
#include "platform/StoredText.hpp"

namespace sevenfold {
namespace {

namespace fs = std::filesystem;

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL "
    "CHECK (kind IN ('int', 'string')), value NOT NULL) WITHOUT ROWID";
constexpr const char* kUpsert =
    "INSERT INTO prefs (key, kind, value) VALUES (?1, ?2, ?3) "
    "ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value";

// Long enough to ride out another program's short write (a sqlite3 shell, a second copy of
// the game), short enough that a stuck lock does not freeze a frame for long.
constexpr int kBusyTimeoutMs = 100;

// Files SQLite keeps beside a database; they belong to it and move with it.
constexpr std::array<const char*, 3> kCompanionSuffixes = {"-wal", "-shm", "-journal"};

using Statement = std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)>;

Statement Prepare(sqlite3* db, const char* sql, int& rc) {
    sqlite3_stmt* statement = nullptr;
    rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    return Statement(statement, &sqlite3_finalize);
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    const int bytes = sqlite3_column_bytes(statement, column);
    return text ? std::string(text, static_cast<size_t>(bytes)) : std::string();
}

// Runs a statement and returns the first column of its first row ("" when it has none).
std::optional<std::string> QueryText(sqlite3* db, const char* sql, int& rc) {
    Statement statement = Prepare(db, sql, rc);
    if (rc != SQLITE_OK) {
        return std::nullopt;
    }
    std::string first;
    bool gotRow = false;
    while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW) {
        if (!gotRow) {
            first = ColumnText(statement.get(), 0);
            gotRow = true;
        }
    }
    if (rc != SQLITE_DONE) {
        return std::nullopt;
    }
    rc = SQLITE_OK;
    return first;
}

const char* StorageClassName(int type) {
    switch (type) {
        case SQLITE_INTEGER:
            return "an integer";
        case SQLITE_FLOAT:
            return "a real";
        case SQLITE_TEXT:
            return "a text";
        case SQLITE_BLOB:
            return "a blob";
        default:
            return "a null";
    }
}

bool SameWord(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           sqlite3_strnicmp(a.data(), b.data(), static_cast<int>(a.size())) == 0;
}

fs::path HomeDirectory() {
    if (const char* home = std::getenv("HOME"); home && home[0] != '\0') {
        return home;
    }
    if (const passwd* user = getpwuid(getuid()); user && user->pw_dir) {
        return user->pw_dir;
    }
    return ".";
}

std::string LocalTimestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// Whether the file may be handed to SQLite. Opening a foreign file can make SQLite delete or
// create companions beside it, and those must reach the moved-aside copy untouched.
bool LooksLikeSqlite(const fs::path& path) {
    static constexpr std::string_view kMagic("SQLite format 3\0", 16);
    std::ifstream file(path, std::ios::binary);
    char header[kMagic.size()] = {};
    file.read(header, sizeof header);
    // Missing, unreadable (SQLite will say why) or empty (a valid empty database).
    if (!file && file.gcount() == 0) {
        return true;
    }
    return std::string_view(header, static_cast<size_t>(file.gcount())) == kMagic;
}

bool Exists(const fs::path& path) {
    std::error_code error;
    return fs::symlink_status(path, error).type() != fs::file_type::not_found;
}

fs::path WithSuffix(const fs::path& path, std::string_view suffix) {
    return fs::path(path.string() + std::string(suffix));
}

// A name beside `path` that neither it nor its companions use yet, so an earlier file moved
// aside (even within the same second) is never replaced.
fs::path UnusedAsideName(const fs::path& path) {
    const std::string base = path.string() + ".unreadable-" + LocalTimestamp();
    for (int attempt = 1;; ++attempt) {
        fs::path candidate =
            attempt == 1 ? fs::path(base) : fs::path(base + "-" + std::to_string(attempt));
        bool taken = Exists(candidate);
        for (const char* suffix : kCompanionSuffixes) {
            taken = taken || Exists(WithSuffix(candidate, suffix));
        }
        if (!taken) {
            return candidate;
        }
    }
}

// The path as the path part of an SQLite file: URI (characters that end or escape it are
// percent-encoded).
std::string UriPath(const fs::path& path) {
    std::string uri;
    for (const char c : fs::absolute(path).string()) {
        if (c == '%' || c == '?' || c == '#') {
            static constexpr char kHex[] = "0123456789ABCDEF";
            const auto byte = static_cast<unsigned char>(c);
            uri += '%';
            uri += kHex[byte >> 4];
            uri += kHex[byte & 0xF];
        } else {
            uri += c;
        }
    }
    return uri;
}

}  // namespace

fs::path SqliteStore::DefaultPath() {
    // Relative values of XDG_DATA_HOME are invalid and to be ignored.
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    const fs::path base =
        dataHome && dataHome[0] == '/' ? fs::path(dataHome) : HomeDirectory() / ".local" / "share";
    return base / "sevenfold" / "store.sqlite3";
}

SqliteStore::SqliteStore(fs::path path) : path_(std::move(path)) {
    Open();
    // Copies of mistyped rows, and the rows read by their value, written at once (the backups
    // before the keys they were copied from, in one transaction). A store that cannot be
    // written keeps them for the run, as every value.
    BeginBatch();
    for (const std::string& key : rewrites_) {
        Persist(key);
    }
    EndBatch();
    rewrites_.clear();
}

SqliteStore::~SqliteStore() {
    if (batchDepth_ > 0) {
        Flush();
    }
    Close();
}

void SqliteStore::EndBatch() {
    if (batchDepth_ > 0 && --batchDepth_ == 0) {
        Flush();
    }
}

bool SqliteStore::HasKey(std::string_view key) const {
    return values_.HasKey(key);
}

int SqliteStore::GetInt(std::string_view key, int defaultValue) const {
    return values_.GetInt(key, defaultValue);
}

std::string SqliteStore::GetString(std::string_view key, std::string_view defaultValue) const {
    return values_.GetString(key, defaultValue);
}

void SqliteStore::SetInt(std::string_view key, int value) {
    const auto it = values_.Values().find(key);
    const int* held = it == values_.Values().end() ? nullptr : std::get_if<int>(&it->second);
    if (held != nullptr && *held == value) {
        Unchanged();
        return;
    }
    values_.SetInt(key, value);
    Persist(key);
}

void SqliteStore::SetString(std::string_view key, std::string_view value) {
    const auto it = values_.Values().find(key);
    const std::string* held =
        it == values_.Values().end() ? nullptr : std::get_if<std::string>(&it->second);
    if (held != nullptr && *held == value) {
        Unchanged();
        return;
    }
    values_.SetString(key, value);
    Persist(key);
}

void SqliteStore::Unchanged() {
    // The file already holds the value, or will with the keys still unsaved; a write outside
    // a batch still retries those, as any write does.
    if (batchDepth_ == 0) {
        Flush();
    }
}

void SqliteStore::Open() {
    // SQLite would take an empty name for a temporary file that vanishes on close.
    if (path_.empty()) {
        ReportFailure("no file was named; values are kept in memory for this run");
        return;
    }
    const fs::path folder = path_.parent_path();
    std::error_code error;
    if (!folder.empty()) {
        fs::create_directories(folder, error);
    }
    if (error) {
        ReportFailure("cannot create the folder " + folder.string() + " (" + error.message() +
                      "); values are kept in memory for this run");
        return;
    }
    OpenResult result = TryOpen();
    if (result.outcome == OpenOutcome::Unusable) {
        if (!MoveAside(result.reason)) {
            return;
        }
        result = TryOpen();
    }
    if (result.outcome != OpenOutcome::Opened) {
        Close();
        if (Exists(path_) && LoadReadOnly()) {
            failureReported_ = true;
            Log::Warning("store: " + path_.string() + " can be read but not written (" +
                         result.reason +
                         "); the saved game is played, but progress will not be kept");
            return;
        }
        ReportFailure("cannot open " + path_.string() + " (" + result.reason +
                      "); values are kept in memory for this run");
    }
}

bool SqliteStore::LoadReadOnly() {
    // Without write access to the folder SQLite cannot make the shared-memory file a
    // write-ahead log needs; an immutable open reads the database file alone, which is whole
    // once the last writer closed it. The plain read-only open comes first, so that a log left
    // by a writer that was killed is still read.
    for (const char* options : {"?mode=ro", "?mode=ro&immutable=1"}) {
        const std::string uri = "file:" + UriPath(path_) + options;
        if (sqlite3_open_v2(uri.c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) ==
            SQLITE_OK) {
            bool tableExists = false;
            MemoryStore loaded;
            std::vector<std::string> rewrites;
            if (CheckShape(tableExists).outcome == OpenOutcome::Opened &&
                (!tableExists || LoadRows(loaded, rewrites).outcome == OpenOutcome::Opened)) {
                values_ = std::move(loaded);
                rewrites_ = std::move(rewrites);
                Close();
                return true;
            }
        }
        Close();
    }
    return false;
}

SqliteStore::OpenResult SqliteStore::ResultOf(sqlite3* db, int rc) {
    // Only a file SQLite itself calls damaged or foreign is moved aside; a lock, a permission
    // or an I/O error says nothing about the file's contents.
    const int primary = rc & 0xff;
    const bool damaged = primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
    return {damaged ? OpenOutcome::Unusable : OpenOutcome::Failed,
            db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)};
}

SqliteStore::OpenResult SqliteStore::TryOpen() {
    if (!LooksLikeSqlite(path_)) {
        return {OpenOutcome::Unusable, "not an SQLite file"};
    }
    // One thread uses the connection (the main one), so SQLite need not lock it per call.
    int rc =
        sqlite3_open_v2(path_.c_str(), &db_,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        return ResultOf(db_, rc);
    }
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);

    // Reading every page now finds damage at start, where the file can still be moved aside,
    // rather than in the middle of a game. The store is small, so this is cheap.
    const std::optional<std::string> check = QueryText(db_, "PRAGMA quick_check", rc);
    if (!check) {
        return ResultOf(db_, rc);
    }
    if (*check != "ok") {
        return {OpenOutcome::Unusable, "damaged: " + *check};
    }
    bool tableExists = false;
    if (OpenResult shape = CheckShape(tableExists); shape.outcome != OpenOutcome::Opened) {
        return shape;
    }

    const bool readOnly = sqlite3_db_readonly(db_, "main") == 1;
    if (!readOnly) {
        const std::optional<std::string> mode = QueryText(db_, "PRAGMA journal_mode=WAL", rc);
        if (!mode) {
            return ResultOf(db_, rc);
        }
        if (*mode != "wal") {
            Log::Warning("store: " + path_.string() + " cannot use a write-ahead log; using " +
                         *mode + " journaling");
        } else {
            // Replaces SQLite's own checkpoint at commit, which would sync the disk on the main
            // thread every thousand pages.
            checkpointer_ = std::make_unique<WalCheckpointer>(path_);
            sqlite3_wal_hook(db_, &SqliteStore::OnLogCommit, this);
        }
        if (!Exec("PRAGMA synchronous=NORMAL") || !Exec(kCreateTable)) {
            return ResultOf(db_, sqlite3_errcode(db_));
        }
        tableExists = true;
        // Prepared once for the whole run: a move's commit parses no SQL.
        for (auto [sql, statement] :
             {std::pair{kUpsert, &upsert_}, std::pair{"BEGIN IMMEDIATE", &begin_},
              std::pair{"COMMIT", &commit_}, std::pair{"ROLLBACK", &rollback_}}) {
            if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr) !=
                SQLITE_OK) {
                return ResultOf(db_, sqlite3_errcode(db_));
            }
        }
    }

    MemoryStore loaded;
    std::vector<std::string> rewrites;
    if (tableExists) {
        if (OpenResult rows = LoadRows(loaded, rewrites); rows.outcome != OpenOutcome::Opened) {
            return rows;
        }
    }
    values_ = std::move(loaded);
    rewrites_ = std::move(rewrites);
    if (readOnly) {
        return {OpenOutcome::Failed, "the file is read-only"};
    }
    return {OpenOutcome::Opened, ""};
}

SqliteStore::OpenResult SqliteStore::CheckShape(bool& tableExists) {
    tableExists = false;
    int rc = SQLITE_OK;
    const std::optional<std::string> type = QueryText(db_,
                                                      "SELECT type FROM sqlite_schema WHERE name = "
                                                      "'prefs' COLLATE NOCASE AND type IN "
                                                      "('table', 'view', 'index')",
                                                      rc);
    if (!type) {
        return ResultOf(db_, rc);
    }
    if (type->empty()) {
        return {OpenOutcome::Opened, ""};
    }
    if (*type != "table") {
        return {OpenOutcome::Unusable, "its prefs is not a table but " + *type};
    }
    tableExists = true;

    // The value column must have no declared type: any type affinity would turn a string
    // that looks like a number into a number.
    struct Column {
        std::string_view name;
        std::string_view type;
        int primaryKey;
    };
    constexpr std::array<Column, 3> kColumns = {
        {{"key", "TEXT", 1}, {"kind", "TEXT", 0}, {"value", "", 0}}};
    Statement columns = Prepare(db_, "PRAGMA table_info(prefs)", rc);
    if (rc != SQLITE_OK) {
        return ResultOf(db_, rc);
    }
    size_t count = 0;
    bool matches = true;
    while ((rc = sqlite3_step(columns.get())) == SQLITE_ROW) {
        ++count;
        const std::string name = ColumnText(columns.get(), 1);
        const std::string declared = ColumnText(columns.get(), 2);
        const int primaryKey = sqlite3_column_int(columns.get(), 5);
        bool known = false;
        for (const Column& column : kColumns) {
            known = known || (SameWord(name, column.name) && SameWord(declared, column.type) &&
                              primaryKey == column.primaryKey);
        }
        matches = matches && known;
    }
    if (rc != SQLITE_DONE) {
        return ResultOf(db_, rc);
    }
    if (!matches || count != kColumns.size()) {
        return {OpenOutcome::Unusable,
                "its prefs table is not (key TEXT PRIMARY KEY, kind TEXT, value)"};
    }
    return {OpenOutcome::Opened, ""};
}

SqliteStore::OpenResult SqliteStore::LoadRows(MemoryStore& loaded,
                                              std::vector<std::string>& rewrites) {
    int rc = SQLITE_OK;
    Statement rows = Prepare(db_, "SELECT key, kind, value FROM prefs", rc);
    if (rc != SQLITE_OK) {
        return ResultOf(db_, rc);
    }
    // Copies of the rows whose kind and value disagree; put in after every row is read, so
    // that each replaces an older copy under its backup key whatever the order of the rows.
    std::vector<std::pair<std::string, MemoryStore::Value>> copies;
    std::vector<std::string> retyped;
    while ((rc = sqlite3_step(rows.get())) == SQLITE_ROW) {
        sqlite3_stmt* row = rows.get();
        if (const int keyType = sqlite3_column_type(row, 0); keyType != SQLITE_TEXT) {
            Log::Warning("store: skipped a row of " + path_.string() + " whose key is " +
                         StorageClassName(keyType) + " value, not text");
            continue;
        }
        const std::string key = ColumnText(row, 0);
        const std::string kind = ColumnText(row, 1);
        const int valueType = sqlite3_column_type(row, 2);
        std::optional<int> number;
        if (valueType == SQLITE_INTEGER) {
            const sqlite3_int64 wide = sqlite3_column_int64(row, 2);
            if (wide >= std::numeric_limits<int>::min() &&
                wide <= std::numeric_limits<int>::max()) {
                number = static_cast<int>(wide);
            }
        }
        if (kind == "int" && number) {
            loaded.SetInt(key, *number);
            continue;
        }
        if (kind == "string" && valueType == SQLITE_TEXT) {
            loaded.SetString(key, ColumnText(row, 2));
            continue;
        }
        // The game never writes such a row; another program did, and its value is likelier
        // meant than its kind: a text or an integer the game can hold is read as what it is,
        // anything else as no value. Either way the value is kept under the backup key first,
        // so that nothing written to the key later loses it; a value read is written back
        // with its kind, so the row is told of only once.
        const std::string backup = BackupKeyOf(key);
        const std::string problem = "kind '" + kind + "' with " +
                                    (valueType == SQLITE_INTEGER && !number
                                         ? std::string("an integer beyond 32 bits")
                                         : StorageClassName(valueType) + std::string(" value"));
        std::string outcome;
        std::string shown;
        if (number) {
            loaded.SetInt(key, *number);
            retyped.push_back(key);
            copies.emplace_back(backup, *number);
            outcome = "read as an integer";
            shown = "the integer " + std::to_string(*number);
        } else {
            std::string text = ColumnText(row, 2);
            shown = StoredTextPrefix(text);
            if (valueType == SQLITE_TEXT) {
                loaded.SetString(key, text);
                retyped.push_back(key);
                outcome = "read as a text";
            } else {
                outcome = "read as no value";
            }
            copies.emplace_back(backup, std::move(text));
        }
        Log::Warning("store: the key \"" + key + "\" of " + path_.string() + " has " + problem +
                     "; " + outcome + ", and the stored value is kept under \"" + backup +
                     "\": " + shown);
    }
    if (rc != SQLITE_DONE) {
        return ResultOf(db_, rc);
    }
    for (auto& [key, value] : copies) {
        if (const int* copied = std::get_if<int>(&value)) {
            loaded.SetInt(key, *copied);
        } else {
            loaded.SetString(key, std::get<std::string>(value));
        }
        rewrites.push_back(key);
    }
    rewrites.insert(rewrites.end(), retyped.begin(), retyped.end());
    return {OpenOutcome::Opened, ""};
}

bool SqliteStore::MoveAside(const std::string& reason) {
    Close();
    const fs::path aside = UnusedAsideName(path_);
    std::error_code error;
    fs::rename(path_, aside, error);
    // A companion left behind would be read as part of the fresh file, so it must move too.
    for (const char* suffix : kCompanionSuffixes) {
        const fs::path companion = WithSuffix(path_, suffix);
        if (!error && Exists(companion)) {
            fs::rename(companion, WithSuffix(aside, suffix), error);
        }
    }
    if (error) {
        ReportFailure(path_.string() + " is not a usable store (" + reason +
                      ") and cannot be moved aside (" + error.message() +
                      "); values are kept in memory for this run");
        return false;
    }
    Log::Warning("store: " + path_.string() + " is not a usable store (" + reason +
                 "); moved it to " + aside.string() + " and started a fresh store");
    return true;
}

void SqliteStore::Close() {
    // The checkpointer's connection goes first, so that this one is the last to close and
    // folds the log back into the file.
    checkpointer_.reset();
    for (sqlite3_stmt** statement : {&upsert_, &begin_, &commit_, &rollback_}) {
        sqlite3_finalize(*statement);
        *statement = nullptr;
    }
    sqlite3_close(db_);
    db_ = nullptr;
}

void SqliteStore::Persist(std::string_view key) {
    if (!db_) {
        return;
    }
    if (std::find(unsaved_.begin(), unsaved_.end(), key) == unsaved_.end()) {
        unsaved_.emplace_back(key);
    }
    if (batchDepth_ == 0) {
        Flush();
    }
}

void SqliteStore::Flush() {
    if (!db_ || unsaved_.empty()) {
        return;
    }
    // Keys left unsaved by a failed write are written again with these.
    if (const std::optional<std::string> failure = WriteUnsaved()) {
        behind_ = true;
        ReportFailure("cannot write " + path_.string() + " (" + *failure +
                      "); values are kept in memory until writing works again");
        return;
    }
    unsaved_.clear();
    ++commits_;
    if (std::exchange(behind_, false)) {
        Log::Info("store: writing " + path_.string() +
                  " works again; values kept in memory "
                  "are saved");
    }
}

std::optional<std::string> SqliteStore::WriteUnsaved() {
    // Several keys go in one transaction, so the catch-up lands whole or not at all.
    const bool batch = unsaved_.size() > 1;
    const auto fail = [this, batch]() -> std::optional<std::string> {
        std::string reason = sqlite3_errmsg(db_);
        if (batch && !sqlite3_get_autocommit(db_)) {
            Run(rollback_);
        }
        return reason;
    };
    if (batch && !Run(begin_)) {
        return fail();
    }
    for (const std::string& key : unsaved_) {
        if (!Upsert(key, values_.Values().find(key)->second)) {
            return fail();
        }
    }
    if (batch && !Run(commit_)) {
        return fail();
    }
    return std::nullopt;
}

bool SqliteStore::Upsert(const std::string& key, const MemoryStore::Value& value) {
    // The bound buffers outlive the step; the bindings are cleared before they could dangle.
    sqlite3_bind_text64(upsert_, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    if (const int* number = std::get_if<int>(&value)) {
        sqlite3_bind_text(upsert_, 2, "int", -1, SQLITE_STATIC);
        sqlite3_bind_int(upsert_, 3, *number);
    } else {
        const std::string& text = std::get<std::string>(value);
        sqlite3_bind_text(upsert_, 2, "string", -1, SQLITE_STATIC);
        sqlite3_bind_text64(upsert_, 3, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
    }
    const int rc = sqlite3_step(upsert_);
    sqlite3_reset(upsert_);
    sqlite3_clear_bindings(upsert_);
    return rc == SQLITE_DONE;
}

bool SqliteStore::Run(sqlite3_stmt* statement) {
    const int rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    return rc == SQLITE_DONE;
}

bool SqliteStore::Exec(const char* sql) {
    return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

int SqliteStore::OnLogCommit(void* self, sqlite3* db, const char* schema, int pages) {
    auto& store = *static_cast<SqliteStore*>(self);
    store.checkpointer_->LogGrew(pages);
    const std::optional<std::string> failure = store.checkpointer_->Failure();
    if (failure && !std::exchange(store.checkpointFailureReported_, true)) {
        Log::Warning("store: cannot checkpoint " + store.path_.string() + " in the background (" +
                     *failure + "); the game does it itself");
    }
    // Busy while the background checkpoint runs; the next commit tries again.
    if (pages >= (failure ? WalCheckpointer::kPages : WalCheckpointer::kMostPages)) {
        sqlite3_wal_checkpoint_v2(db, schema, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    }
    return SQLITE_OK;
}

void SqliteStore::ReportFailure(const std::string& what) {
    if (failureReported_) {
        return;
    }
    failureReported_ = true;
    Log::Error("store: " + what);
}

}  // namespace sevenfold
