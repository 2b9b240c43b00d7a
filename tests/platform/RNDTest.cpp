/*
 * Checks that a seed fixes the sequence of draws and that integer and float draws stay within
 * their bounds. The generator is shared state behind static calls, so the tests seed it before
 * drawing and don't depend on what ran earlier.
 */
#include "platform/RND.hpp"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace sevenfold {
namespace {

std::vector<int> Draws(std::uint64_t seed) {
    RND::Seed(seed);
    std::vector<int> draws;
    for (int i = 0; i < 50; ++i) {
        draws.push_back(RND::GetInt(1, 8));
    }
    return draws;
}

TEST(RND, TheSameSeedReplaysTheSameDraws) {
    EXPECT_EQ(Draws(42), Draws(42));
    EXPECT_NE(Draws(42), Draws(43));
}

TEST(RND, IntegerRangesExcludeOrIncludeTheUpperBound) {
    RND::Seed(7);
    // With 2000 draws from at most four values, a value absent from a set points to the range
    // rather than to chance.
    std::set<int> open;
    std::set<int> closed;
    for (int i = 0; i < 2000; ++i) {
        open.insert(RND::GetInt(1, 4));
        closed.insert(RND::GetInt(1, 4, true));
    }
    EXPECT_EQ(open, (std::set<int>{1, 2, 3}));
    EXPECT_EQ(closed, (std::set<int>{1, 2, 3, 4}));
    EXPECT_EQ(RND::GetInt(5, 5), 5);  // an empty range gives its lower bound
    EXPECT_EQ(RND::GetInt(5, 2), 5);
    EXPECT_EQ(RND::GetInt(3, 3, true), 3);
}

TEST(RND, FloatsStayInsideBothEnds) {
    RND::Seed(11);
    for (int i = 0; i < 10000; ++i) {
        const float f = RND::GetFloat(0.9f, 1.1f);
        ASSERT_GE(f, 0.9f);
        ASSERT_LE(f, 1.1f);
    }
    EXPECT_EQ(RND::GetFloat(1.0f, 1.0f), 1.0f);
}

}  // namespace
}  // namespace sevenfold
