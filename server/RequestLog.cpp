/*
 * Gathers log lines in memory and writes them to a descriptor in batches. Add only appends; the
 * thread, or a caller of Flush, swaps the buffer out and writes it. Where both mutexes are needed,
 * writeMutex_ is taken first.
 */
#include "server/RequestLog.hpp"

#include <unistd.h>

#include <cerrno>

namespace sevenfold::server {

RequestLog::RequestLog(int fd) : fd_(fd), thread_([this] { Run(); }) {}

RequestLog::~RequestLog() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
    // Lines added while Run was in its last write are still pending here.
    Flush();
}

void RequestLog::Add(std::string_view line) {
    bool full = false;
    {
        std::lock_guard lock(mutex_);
        pending_.append(line);
        full = pending_.size() >= kFlushBytes;
    }
    if (full) {
        wake_.notify_one();
    }
}

void RequestLog::Flush() {
    std::lock_guard writing(writeMutex_);
    std::string lines;
    {
        std::lock_guard lock(mutex_);
        lines.swap(pending_);
    }
    std::size_t written = 0;
    while (written < lines.size()) {
        const ssize_t n = ::write(fd_, lines.data() + written, lines.size() - written);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return;  // a log that cannot be written loses its lines, never a request
        }
        written += static_cast<std::size_t>(n);
    }
}

void RequestLog::Run() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        wake_.wait_for(lock, kFlushInterval,
                       [this] { return stopping_ || pending_.size() >= kFlushBytes; });
        // Flush locks mutex_ itself, and Add must not wait for the write.
        lock.unlock();
        Flush();
        lock.lock();
    }
}

}  // namespace sevenfold::server
