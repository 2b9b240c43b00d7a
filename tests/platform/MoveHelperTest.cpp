/*
 * Steps tweens and delayed calls frame by frame and checks their values, end frames and callbacks.
 * A routine takes its first step inside StartRoutine using the current frame's delta, so the
 * fixture runs one frame beforehand to make that delta known. Later steps come from the runner's
 * frames. The cases also cover a stopped time scale and the destruction of the owner or the
 * target.
 */
#include "platform/MoveHelper.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "platform/HeadlessRunner.hpp"
#include "platform/Time.hpp"
#include "platform/WeakRef.hpp"

namespace sevenfold {
namespace {

// Has no behaviour of its own; it is the component that owns and runs the routines.
class Host : public Component {};

class Tweens : public ::testing::Test {
protected:
    // 1/32 is exact in binary, so sums of deltas carry no rounding and the tests can compare
    // positions for equality.
    HeadlessRunner runner{1.0f / 32.0f};
    Element& element = runner.GetEngine().ActiveScreen().CreateRoot("Root").CreateChild("Box");
    Host& host = element.AddComponent<Host>();

    void SetUp() override { runner.Frame(); }  // the current frame's delta is 1/32 s
};

TEST_F(Tweens, LerpStepsFromTheFirstFramesDeltaAndLandsExactlyOnTheTarget) {
    std::vector<float> xs;
    host.StartRoutine(MoveHelper::DoLerp({0, 0}, {10, 0}, [&](Float2 v) { xs.push_back(v.x); }));
    // One step has already run inside StartRoutine: 10 * (1/32) / 0.1 = 3.125. The fourth step
    // would reach 12.5 and is held at 10, after which the remaining frames add no values.
    EXPECT_EQ(xs, (std::vector<float>{3.125f}));
    runner.Frames(5);
    EXPECT_EQ(xs, (std::vector<float>{3.125f, 6.25f, 9.375f, 10.0f}));
}

TEST_F(Tweens, LocalMoveStartsFromTheValueAtItsFirstStepAndCallsBackOnce) {
    element.Rect().SetAnchoredPosition({100, 0});
    int completions = 0;
    auto routine =
        MoveHelper::DoLocalMove(element.Rect(), {200, 40}, 0.25f, [&] { ++completions; });
    element.Rect().SetAnchoredPosition({0, 0});  // read when started, not when built
    host.StartRoutine(std::move(routine));
    // The first step covers (1/32) / 0.25 = 1/8 of the way from (0, 0), giving (25, 5). Had the
    // start been read at build time, x would begin from 100.
    EXPECT_EQ(element.Rect().AnchoredPosition(), (Float2{25, 5}));
    runner.Frames(6);
    EXPECT_EQ(completions, 0);
    runner.Frame();  // t = 8/32 = 0.25
    EXPECT_EQ(element.Rect().AnchoredPosition(), (Float2{200, 40}));
    EXPECT_EQ(completions, 1);
}

TEST_F(Tweens, RotationTakesTheShorterArcAndEndsOnTheTarget) {
    element.Rect().SetLocalEulerAngles({0, 0, 350});
    bool done = false;
    host.StartRoutine(
        MoveHelper::DoRotation(element.Rect(), Quat::FromEuler(0, 0, 80), [&] { done = true; }));
    // After 1/32 s of 0.15 s about a fifth of the 90 degrees, counter-clockwise through 0.
    EXPECT_NEAR(element.Rect().LocalEulerAngles().z, 350 + 90 * (1 / 32.0f) / 0.15f - 360, 1.5f);
    // 0.15 s is 4.8 steps of 1/32 s, so the fifth step finishes: one at the start and four here.
    runner.Frames(4);
    EXPECT_TRUE(done);
    EXPECT_TRUE(Quat::SameRotation(element.Rect().LocalRotation(), Quat::FromEuler(0, 0, 80), 0));
}

TEST_F(Tweens, ADurationNotAboveTheFirstDeltaJumpsAtOnce) {
    // The duration equals the first delta, so the first step already covers the whole way. A null
    // completion callback is accepted.
    host.StartRoutine(MoveHelper::DoLocalMove(element.Rect(), {5, 5}, 1.0f / 32.0f, nullptr));
    EXPECT_EQ(element.Rect().AnchoredPosition(), (Float2{5, 5}));
}

TEST_F(Tweens, StandStillAtTimeScaleZeroAndGoOnWhenTimeRunsAgain) {
    int calls = 0;
    MoveHelper::DelayedCall(host, 0.25f, [&] { ++calls; });
    host.StartRoutine(MoveHelper::DoLocalScale(element.Rect(), {2, 2, 2}));
    Time::SetTimeScale(0);
    runner.Frame();  // this frame still runs at scale 1
    const Float3 frozen = element.Rect().LocalScale();
    runner.Frames(20);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(element.Rect().LocalScale(), frozen);
    Time::SetTimeScale(1);
    runner.Frames(8);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(element.Rect().LocalScale(), (Float3{2, 2, 2}));
}

TEST_F(Tweens, DelayedCallNeverComesWhenItsOwnerIsDestroyedFirst) {
    int calls = 0;
    MoveHelper::DelayedCall(host, 0.25f, [&] { ++calls; });
    // Three frames are 3/32 s, still short of 0.25 s, so the call is pending when its owner goes.
    runner.Frames(3);
    element.Destroy();
    runner.Frames(10);
    EXPECT_EQ(calls, 0);
}

// Here the host survives and just the target goes. The routine has to notice that itself, end
// without touching the rectangle and skip the completion callback.
TEST_F(Tweens, TweenOfADestroyedRectangleEndsQuietly) {
    Element& other = element.CreateChild("Other");
    bool done = false;
    host.StartRoutine(MoveHelper::DoLocalMove(other.Rect(), {10, 0}, 0.25f, [&] { done = true; }));
    other.Destroy();
    runner.Frames(10);
    EXPECT_FALSE(done);
    EXPECT_EQ(host.RunningRoutineCount(), 0u);
}

TEST(TweenTiming, AGlideStartedWithAWaitOfTheSameLengthEndsNoLater) {
    // The release of a drop starts a 0.1 s glide and a 0.1 s game-time wait in the same frame;
    // the glide counts that frame, the wait does not.
    for (float frame : {1.0f / 60.0f, 1.0f / 30.0f, 0.03f, 0.07f}) {
        // Each frame length needs its own runner, which is why this test does without the fixture.
        // At 0.03 s the glide counts 0.03, 0.06, 0.09, 0.12 and ends three frames after the start,
        // while the wait needs four.
        HeadlessRunner runner(frame);
        Host& host = runner.GetEngine().ActiveScreen().CreateRoot("Root").AddComponent<Host>();
        runner.Frame();
        std::uint64_t glideEnd = 0;
        std::uint64_t waitEnd = 0;
        host.StartRoutine(MoveHelper::DoDelayedCall(0.1f, [&] { waitEnd = Time::FrameCount(); }));
        host.StartRoutine(MoveHelper::DoLerp({0, 0}, {1, 0}, [&](Float2 v) {
            // Exact comparison works because the last value of a lerp is the target itself, not a
            // rounded neighbour.
            if (v.x == 1) {
                glideEnd = Time::FrameCount();
            }
        }));
        runner.Frames(10);
        // Zero means the glide never arrived. A wait that never ended also leaves zero and fails
        // the comparison below.
        ASSERT_NE(glideEnd, 0u);
        EXPECT_LT(glideEnd, waitEnd) << "frame " << frame;
    }
}

}  // namespace
}  // namespace sevenfold
