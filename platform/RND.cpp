#include "platform/RND.hpp"

#include <chrono>
#include <random>

namespace sevenfold {
namespace {

std::mt19937_64& Engine() {
    static std::mt19937_64 engine(RND::FreshSeed());
    return engine;
}

}  // namespace

int RND::GetInt(int a, int b, bool isIncludeV2) {
    const std::int64_t last = static_cast<std::int64_t>(b) - (isIncludeV2 ? 0 : 1);
    if (last <= a) {
        return a;
    }
    // Written out rather than std::uniform_int_distribution so that a seed replays the same
    // numbers whatever the standard library.
    const std::uint64_t span = static_cast<std::uint64_t>(last - a) + 1;
    const std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    std::uint64_t draw = Engine()();
    while (draw >= limit) {
        draw = Engine()();
    }
    return static_cast<int>(a + static_cast<std::int64_t>(draw % span));
}

float RND::GetFloat(float a, float b) {
    // 24 random bits over 2^24 - 1 steps reach both ends exactly.
    constexpr std::uint64_t steps = (1u << 24) - 1;
    const double unit = static_cast<double>(Engine()() >> 40) / static_cast<double>(steps);
    return static_cast<float>(a + (static_cast<double>(b) - a) * unit);
}

void RND::Seed(std::uint64_t seed) {
    Engine().seed(seed);
}

std::uint64_t RND::FreshSeed() {
    std::random_device device;
    const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
    return (static_cast<std::uint64_t>(device()) << 32) ^ static_cast<std::uint64_t>(now);
}

}  // namespace sevenfold
