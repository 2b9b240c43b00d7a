#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace sevenfold::server {

// The per-request log lines, written to a file descriptor by a thread of their own, so that no
// request waits for a write: the lines gathered are written together within kFlushInterval
// (sooner when kFlushBytes have gathered), in the order they were added, and on Flush and
// destruction. Safe to call from many threads at once.
class RequestLog {
public:
    static constexpr std::chrono::milliseconds kFlushInterval{100};
    static constexpr std::size_t kFlushBytes = 64 * 1024;

    explicit RequestLog(int fd);
    // Writes what is left.
    ~RequestLog();
    RequestLog(const RequestLog&) = delete;
    RequestLog& operator=(const RequestLog&) = delete;

    // One whole line, its '\n' included.
    void Add(std::string_view line);
    // Returns once every line added so far is written.
    void Flush();

private:
    void Run();

    const int fd_;
    std::mutex writeMutex_;  // held while writing, so that gathered lines keep their order
    std::mutex mutex_;
    std::condition_variable wake_;
    std::string pending_;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace sevenfold::server
