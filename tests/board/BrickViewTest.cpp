/*
 * Checks the movement and animations of single bricks outside the grid. Time is advanced in known
 * steps, and a counter shows when a completion callback runs and that it runs once.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "common/BoardFixture.hpp"
#include "platform/Animator.hpp"

namespace sevenfold::testing {
namespace {

using BrickView = BoardFixture;

TEST_F(BrickView, APathIsWalkedOneMoveAPointAndReportedOnce) {
    Start({});
    NumberedBrick& brick = LooseBrick({540, 960});
    const Float2 start = brick.Rect().AnchoredPosition();
    int done = 0;
    // An empty path has no move to wait for, so the callback runs before the call returns and the
    // brick stays put.
    brick.DoLocalPath(std::make_shared<std::vector<Float2>>(), [&] { ++done; });
    EXPECT_EQ(done, 1);
    EXPECT_EQ(brick.Rect().AnchoredPosition(), start);

    auto path = std::make_shared<std::vector<Float2>>(
        std::vector<Float2>{start + Float2{100, 0}, start + Float2{100, 100}, {0, 0}});
    brick.DoLocalPath(path, [&] { ++done; });
    EXPECT_EQ(path->size(), 2u);  // each point is taken off as its move begins
    Advance(brick.moveDuration);
    EXPECT_EQ(path->size(), 1u);
    EXPECT_EQ(done, 1);
    // Two points are still to be walked after the first move, hence two more durations.
    Advance(2 * brick.moveDuration);
    EXPECT_EQ(path->size(), 0u);
    EXPECT_EQ(done, 2);
    EXPECT_EQ(brick.Rect().AnchoredPosition(), (Float2{0, 0}));
}

TEST_F(BrickView, AnimationsSetTheirTriggerAndCallBackAQuarterSecondLaterUnlessDestroyed) {
    Start({});
    NumberedBrick& merging = LooseBrick({300, 960});
    NumberedBrick& destroyed = LooseBrick({700, 960});
    int calls = 0;
    merging.DoMergingAnimation([&] { ++calls; });
    destroyed.DoDestroyAnimation([&] { ++calls; });
    Advance(1.0f / 60);
    EXPECT_EQ(merging.GetComponent<Animator>()->CurrentClip(), "Merge");
    EXPECT_EQ(destroyed.GetComponent<Animator>()->CurrentClip(), "Destroy");
    destroyed.GetElement().Destroy();
    // About 0.217 s have passed here, just short of the quarter second. The next 0.1 s crosses it,
    // and only the surviving brick calls back.
    Advance(0.2f);
    EXPECT_EQ(calls, 0);
    Advance(0.1f);
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace sevenfold::testing
