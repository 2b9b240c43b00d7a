/*
 * Limits requests per address with token buckets, spread over shards so that addresses in
 * different shards do not wait for each other.
 */
#include "server/RateLimiter.hpp"

#include <algorithm>
#include <functional>
#include <iterator>

namespace sevenfold::server {

// With a burst below 1 no bucket could ever hold the whole token a request costs.
RateLimiter::RateLimiter(double perSecond, double burst)
    : perSecond_(perSecond), burst_(std::max(1.0, burst)) {}

bool RateLimiter::Allow(const std::string& address, Clock::time_point now) {
    if (perSecond_ <= 0) {
        return true;
    }
    Shard& shard = shards_[std::hash<std::string>{}(address) % kShards];
    std::lock_guard lock(shard.mutex);
    const auto refill = [this, now](Bucket& bucket) {
        const double seconds = std::chrono::duration<double>(now - bucket.updated).count();
        bucket.tokens = std::min(burst_, bucket.tokens + std::max(0.0, seconds) * perSecond_);
        bucket.updated = now;
    };
    // A full bucket can be forgotten, since a new one starts full as well.
    if (shard.buckets.size() >= kForgetAbove) {
        for (auto it = shard.buckets.begin(); it != shard.buckets.end();) {
            refill(it->second);
            it = it->second.tokens >= burst_ ? shard.buckets.erase(it) : std::next(it);
        }
    }
    auto [it, inserted] = shard.buckets.try_emplace(address, Bucket{burst_, now});
    if (!inserted) {
        refill(it->second);
    }
    // At 2 per second and a burst of 5, a sixth request at once is refused, and half a second
    // later one passes.
    if (it->second.tokens < 1) {
        return false;
    }
    it->second.tokens -= 1;
    return true;
}

}  // namespace sevenfold::server
