#pragma once

#include <array>
#include <chrono>
#include <mutex>
#include <string>
#include <unordered_map>

namespace sevenfold::server {

// A token bucket per client address: `burst` requests at once, refilled at `perSecond`.
// Thread-safe; the table is split in shards so that threads rarely wait for each other, and
// forgets addresses whose bucket has refilled once it grows large.
class RateLimiter {
public:
    using Clock = std::chrono::steady_clock;

    // perSecond 0 lets every request through.
    RateLimiter(double perSecond, double burst);

    // Whether a request from `address` at `now` may be served (and takes its token).
    bool Allow(const std::string& address, Clock::time_point now = Clock::now());

private:
    struct Bucket {
        double tokens = 0;
        Clock::time_point updated;
    };
    struct Shard {
        std::mutex mutex;
        std::unordered_map<std::string, Bucket> buckets;
    };
    static constexpr std::size_t kShards = 16;
    static constexpr std::size_t kForgetAbove = 4096;  // addresses per shard before pruning

    const double perSecond_;
    const double burst_;
    std::array<Shard, kShards> shards_;
};

}  // namespace sevenfold::server
