#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/backends/WalCheckpointer.hpp"
#include "platform/KeyValueStore.hpp"
#include "platform/MemoryStore.hpp"

struct sqlite3;
struct sqlite3_stmt;

namespace sevenfold {

// The device's key-value store: one SQLite file holding one table, so a save can be inspected
// with any SQLite tool:
//
//   CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL,
//     kind TEXT NOT NULL CHECK (kind IN ('int', 'string')), value NOT NULL) WITHOUT ROWID;
//
// Implemented:
// - every value is read once at open and served from memory afterwards;
// - each write is one transaction (an upsert) in WAL mode with synchronous=NORMAL: once a
//   setter returns, the value survives the process being killed, and the file is never left
//   damaged. A power cut or system crash may roll back recent writes, never corrupt the file;
// - the writes of a batch (KeyValueStore::Batch) are one transaction, made when the outermost
//   batch ends (or the store closes): a kill before that loses them all, never some;
// - a value equal to the one the key holds is not written again (the file already has it);
// - the statements are prepared once at open; the log is copied back into the file (the
//   checkpoint, which waits for the disk) on a thread of its own (WalCheckpointer), so a
//   commit on the main thread only appends to the log (only a burst of thousands of writes
//   makes the writer checkpoint itself, see WalCheckpointer::kMostPages);
// - any SQLite file holding that table is used as it is, whatever else it holds. A row whose
//   kind and value disagree (written by another program) is read by its value: a text as a
//   string, an integer of 32 bits as an int, anything else as no value; its value is first
//   copied to "<key>.backup" (BackupKeyOf) in the file, a value read is written back with its
//   kind, and a warning names the key, what was wrong, the backup key and the start of the
//   value;
// - a file that is not a usable store (not SQLite, damaged, or a `prefs` other than exactly the
//   columns key TEXT PRIMARY KEY, kind TEXT and value without a type) is renamed to
//   "<name>.unreadable-<local time>" with its -wal/-shm/-journal companions, never deleted, and a
//   fresh store is started in its place, with a warning naming both paths;
// - when the file cannot be opened or written (read-only folder, full disk, locked by another
//   program) the game goes on: values stay in memory for the run and one error is logged for
//   the whole run. Once the file is open, writes that failed are retried with the next write,
//   so a store that becomes writable again catches up;
// - a file that can be read but not written (read-only, in a read-only folder) is read once
//   read-only: the game shows and plays what it holds, one warning says that progress will
//   not be kept, and nothing is ever written to it.
// Missing: deleting keys (the game never deletes one).
//
// Main thread only. Nothing is thrown.
class SqliteStore : public KeyValueStore {
public:
    // $XDG_DATA_HOME/sevenfold/store.sqlite3 when that variable holds an absolute path, else
    // ~/.local/share/sevenfold/store.sqlite3.
    static std::filesystem::path DefaultPath();

    // Opens the store at `path`, creating the file and its missing folders. Never fails: see
    // above for what happens to an unusable or unwritable file.
    explicit SqliteStore(std::filesystem::path path);
    ~SqliteStore() override;

    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    bool HasKey(std::string_view key) const override;
    int GetInt(std::string_view key, int defaultValue = 0) const override;
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const override;
    void SetInt(std::string_view key, int value) override;
    void SetString(std::string_view key, std::string_view value) override;

    const std::filesystem::path& Path() const { return path_; }
    // Whether every value set so far has reached the file.
    bool IsPersistent() const { return db_ != nullptr && unsaved_.empty(); }
    // Transactions written to the file so far: one per write outside a batch, one per
    // outermost batch, none for a value the key already held.
    int CommitCount() const { return commits_; }
    // Checkpoints made by the background thread so far (for tests).
    int BackgroundCheckpoints() const { return checkpointer_ ? checkpointer_->Runs() : 0; }

protected:
    void BeginBatch() override { ++batchDepth_; }
    void EndBatch() override;

private:
    enum class OpenOutcome { Opened, Unusable, Failed };
    struct OpenResult {
        OpenOutcome outcome;
        std::string reason;
    };

    void Open();
    OpenResult TryOpen();
    OpenResult CheckShape(bool& tableExists);
    // Appends to `rewrites` the keys to write once the file is open: the backup keys of the
    // rows whose kind and value disagree, then those of them that were read by their value.
    OpenResult LoadRows(MemoryStore& loaded, std::vector<std::string>& rewrites);
    // Unusable for SQLite's "damaged" and "not a database" codes, Failed for the rest.
    static OpenResult ResultOf(sqlite3* db, int rc);
    bool MoveAside(const std::string& reason);
    // Reads every value of an existing file that cannot be opened for writing; the file is
    // closed again. Whether it could be read.
    bool LoadReadOnly();
    void Close();

    void Persist(std::string_view key);
    // A setter found the value already held.
    void Unchanged();
    // Writes every unsaved key, reporting a failure once.
    void Flush();
    // Writes every unsaved key; returns why it failed, or nothing when all were written.
    std::optional<std::string> WriteUnsaved();
    bool Upsert(const std::string& key, const MemoryStore::Value& value);
    bool Exec(const char* sql);
    // Steps a prepared statement that returns no rows, and resets it.
    bool Run(sqlite3_stmt* statement);
    // SQLite's hook after each commit in WAL mode, on the main thread.
    static int OnLogCommit(void* self, sqlite3* db, const char* schema, int pages);
    // Logs `what` as the run's one store error; later failures stay quiet.
    void ReportFailure(const std::string& what);

    std::filesystem::path path_;
    MemoryStore values_;
    // Keys set since the last write that worked, in the order they were first set. A move
    // leaves a handful; the strings are short enough to need no allocation.
    std::vector<std::string> unsaved_;
    // Keys LoadRows found to write (see there), written once the file is open.
    std::vector<std::string> rewrites_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
    bool failureReported_ = false;
    // The last write failed: the next one that works says so.
    bool behind_ = false;
    int batchDepth_ = 0;
    int commits_ = 0;
    // Made once the file is open in WAL mode; ends before the connection closes.
    std::unique_ptr<WalCheckpointer> checkpointer_;
    bool checkpointFailureReported_ = false;
};

}  // namespace sevenfold
