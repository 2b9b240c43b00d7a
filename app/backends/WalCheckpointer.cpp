#include "app/backends/WalCheckpointer.hpp"

#include <sqlite3.h>

#include <system_error>
#include <utility>

namespace sevenfold {

WalCheckpointer::WalCheckpointer(std::filesystem::path path) : path_(std::move(path)) {}

WalCheckpointer::~WalCheckpointer() {
    if (!thread_.joinable()) {
        return;
    }
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

std::optional<std::string> WalCheckpointer::Failure() const {
    if (!failed_.load(std::memory_order_acquire)) {
        return std::nullopt;
    }
    return failure_;
}

void WalCheckpointer::LogGrew(int pages) {
    if (pages < lastPages_) {
        copied_.store(0, std::memory_order_release);
    }
    lastPages_ = pages;
    // Asking again before the log has grown would only sync the same pages once more. From
    // kMostPages on the writer checkpoints itself, which it can only do while this thread
    // is not.
    if (pages - copied_.load(std::memory_order_acquire) < kPages || pages >= kMostPages ||
        failed_.load(std::memory_order_acquire)) {
        return;
    }
    {
        const std::lock_guard lock(mutex_);
        requested_ = true;
    }
    if (!thread_.joinable()) {
        try {
            thread_ = std::thread([this] { Loop(); });
        } catch (const std::system_error& error) {
            failure_ = std::string("no thread: ") + error.what();
            failed_.store(true, std::memory_order_release);
        }
        return;
    }
    wake_.notify_one();
}

void WalCheckpointer::Loop() {
    sqlite3* db = nullptr;
    // Never creates the file: it is the writer's, and already there. The connection is this
    // thread's alone.
    if (sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) !=
            SQLITE_OK ||
        sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr) != SQLITE_OK) {
        failure_ = db ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close(db);
        failed_.store(true, std::memory_order_release);
        return;
    }
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [this] { return requested_ || stopping_; });
        if (stopping_) {
            break;
        }
        requested_ = false;
        lock.unlock();
        // Busy (another checkpoint, a reader on an old snapshot) only means less was copied;
        // the next request goes on from there.
        int copied = 0;
        if (sqlite3_wal_checkpoint_v2(db, "main", SQLITE_CHECKPOINT_PASSIVE, nullptr, &copied) ==
                SQLITE_OK &&
            copied > 0) {
            copied_.store(copied, std::memory_order_release);
        }
        runs_.fetch_add(1, std::memory_order_acq_rel);
        lock.lock();
    }
    lock.unlock();
    sqlite3_close(db);
}

}  // namespace sevenfold
