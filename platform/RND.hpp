#pragma once

#include <cstdint>

namespace sevenfold {

// The one shared uniform generator. Every random draw of the game comes from here, so a run
// is replayed by seeding it with the same number.
class RND {
public:
    // Uniform integer in [a, b), or in [a, b] when isIncludeV2 is true. An empty range gives a.
    static int GetInt(int a, int b, bool isIncludeV2 = false);
    // Uniform float in [a, b], both ends included.
    static float GetFloat(float a, float b);

    static void Seed(std::uint64_t seed);
    // A seed that differs from run to run (clock and device entropy).
    static std::uint64_t FreshSeed();
};

}  // namespace sevenfold
