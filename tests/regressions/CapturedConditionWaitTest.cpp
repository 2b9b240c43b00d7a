#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/HeadlessRunner.hpp"
#include "platform/TimedRoutine.hpp"

namespace sevenfold {
namespace {

// g++ 12 frees the captures of a lambda handed straight to co_await inside a coroutine body.
// The faulty form must not compile ...
template <typename W>
concept AwaitableAsIs = requires(W&& wait) {
    std::forward<W>(wait).operator co_await();
};
static_assert(!AwaitableAsIs<ConditionWait>, "a temporary condition wait must not be awaitable");
static_assert(AwaitableAsIs<const ConditionWait&>, "a named condition wait must be awaitable");

class Host : public Component {};

// ... and the named form keeps heap-held captures alive for the whole wait (the sanitizer
// build reports any use after free here).
TimedRoutine WaitOnCapturedState(int& checks, bool& finished) {
    std::string label(64, 'x');
    auto numbers = std::make_shared<std::vector<int>>(100, 7);
    const auto w = WaitWhile([label, numbers, &checks] {
        return label.size() == 64 && numbers->back() == 7 && ++checks < 5;
    });
    co_await w;
    finished = true;
}

TEST(CapturedConditionWait, ANamedWaitKeepsItsCapturesUntilItEnds) {
    HeadlessRunner runner{0.25f};
    Host& host = runner.GetEngine().ActiveScreen().CreateRoot("Root").AddComponent<Host>();
    int checks = 0;
    bool finished = false;
    host.StartRoutine(WaitOnCapturedState(checks, finished));
    runner.Frames(8);
    EXPECT_TRUE(finished);
    EXPECT_EQ(checks, 5);
}

}  // namespace
}  // namespace sevenfold
