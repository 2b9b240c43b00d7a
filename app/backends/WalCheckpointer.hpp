#pragma once

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace sevenfold {

// Copies the write-ahead log of an SQLite file back into the file on a thread of its own, so
// that the syncs to disk a checkpoint makes never hold up a commit of the main thread. A
// commit in WAL mode with synchronous=NORMAL only appends to the log; the checkpoint is where
// the waiting for the disk happens.
//
// The thread and its connection are made on the first request (a short run never has them)
// and end with this object. Checkpoints are passive: they copy what no reader still needs and
// never wait for or block the writer. When the thread cannot open the file, Failure() says
// why and the writer checkpoints itself, as SQLite would. The thread never logs (the log
// belongs to the main thread).
class WalCheckpointer {
public:
    // The log length, in pages, from which a checkpoint is asked for (SQLite's own default).
    static constexpr int kPages = 1000;
    // The log restarts from its beginning only when a write finds every page of it copied.
    // Writes that come faster than a checkpoint syncs (thousands in a row, as a simulation
    // makes them; never in play) always find a few new pages, so at this length the writer
    // checkpoints itself, which bounds the log.
    static constexpr int kMostPages = 4 * kPages;

    explicit WalCheckpointer(std::filesystem::path path);
    // Waits for a checkpoint under way, then closes the connection: call it before the
    // writer's connection closes, so that the writer's close is the last and removes the log.
    ~WalCheckpointer();

    WalCheckpointer(const WalCheckpointer&) = delete;
    WalCheckpointer& operator=(const WalCheckpointer&) = delete;

    // Writer's thread, after a commit that left `pages` pages in the log: once kPages pages
    // have been added since the last checkpoint (or since the log restarted), and while the
    // log is shorter than kMostPages, asks for one. Never waits for it.
    void LogGrew(int pages);
    // Why the thread could not open the file; nothing while it works or has not started.
    std::optional<std::string> Failure() const;
    // Checkpoints run so far, whole or in part (for tests).
    int Runs() const { return runs_.load(std::memory_order_acquire); }

private:
    void Loop();

    std::filesystem::path path_;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool requested_ = false;
    bool stopping_ = false;
    // Written by the thread before failed_ is set, read only after.
    std::string failure_;
    std::atomic<bool> failed_{false};
    std::atomic<int> runs_{0};
    // Pages of the log the last checkpoint copied into the file; the log restarts from its
    // beginning once all are copied.
    std::atomic<int> copied_{0};
    // Writer's thread only: the log's length after the previous commit.
    int lastPages_ = 0;
};

}  // namespace sevenfold
