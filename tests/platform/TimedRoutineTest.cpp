/*
 * Exercises coroutines that belong to a component: when they start, in which frame their waits
 * end, and what stops them. StartRoutine runs a routine up to its first unfinished wait, and the
 * runner's frames then resume it. The routines write to a log or counter, which the tests compare
 * after a known number of frames. Stopping, hiding or destroying the owner must both prevent a
 * later resume and release what the coroutine holds, which Witness and the shared pointer counts
 * make visible.
 */
#include "platform/TimedRoutine.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/HeadlessRunner.hpp"
#include "platform/Time.hpp"
#include "platform/WeakRef.hpp"

namespace sevenfold {
namespace {

class Host : public Component {};

class Routines : public ::testing::Test {
protected:
    // Declared before the runner and so destroyed after it: routines still waiting at the end of a
    // test hold a reference to this log.
    std::vector<std::string> log;
    // A quarter second is exact in binary, so four frames add up to precisely one second.
    HeadlessRunner runner{0.25f};
    Element& root = runner.GetEngine().ActiveScreen().CreateRoot("Root");
    Host& host = root.AddComponent<Host>();
};

// One entry in the log means the routine is still waiting, two mean it has resumed; several tests
// rely on that count.
TimedRoutine Steps(std::vector<std::string>& log, Wait wait) {
    log.push_back("first");
    co_await wait;
    log.push_back("after frame " + std::to_string(Time::FrameCount()));
}

TEST_F(Routines, FirstStepRunsInsideStartAndNextFrameResumesInTheFollowingFrame) {
    runner.Frame();  // frame 1
    host.StartRoutine(Steps(log, NextFrame()));
    EXPECT_EQ(log, (std::vector<std::string>{"first"}));
    runner.Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"first", "after frame 2"}));
}

// How many frames after the frame it started in a wait ends, with frames of 0.25 s.
struct WaitCase {
    const char* what;
    Wait wait;
    float timeScale;
    int framesLater;  // 0: not within 8 frames
};

// A wait ends in the first frame whose summed time reaches it: 0.51 s needs three frames because
// two give only 0.5. At scale 0.5 a frame adds 0.125 s of game time, so half a second takes four.
const WaitCase kWaits[] = {
    {"half a second of game time", WaitSeconds(0.5f), 1, 2},
    {"a wait of zero still lasts one frame", WaitSeconds(0), 1, 1},
    {"a fraction over counts a whole frame more", WaitSeconds(0.51f), 1, 3},
    {"game time stands still at scale 0", WaitSeconds(0.5f), 0, 0},
    {"real time goes on at scale 0", WaitRealSeconds(0.5f), 0, 2},
    {"game time runs at half speed", WaitSeconds(0.5f), 0.5f, 4},
};

TEST_F(Routines, WaitsEndInTheFrameTheirTimeIsReached) {
    for (const WaitCase& c : kWaits) {
        Time::SetTimeScale(c.timeScale);
        runner.Frame();  // the scale applies from the next frame's delta on
        std::vector<std::string> steps;
        host.StartRoutine(Steps(steps, c.wait));
        int resumedAfter = 0;
        // Stops at the first frame that sees the second entry. If none does within eight frames,
        // resumedAfter keeps its 0, the table's value for a wait that does not end.
        for (int i = 1; i <= 8 && resumedAfter == 0; ++i) {
            runner.Frame();
            resumedAfter = steps.size() == 2 ? i : 0;
        }
        EXPECT_EQ(resumedAfter, c.framesLater) << c.what;
        // The case at scale 0 is still waiting here and refers to steps, which goes out of scope
        // with this iteration.
        host.StopAllRoutines();
    }
    Time::SetTimeScale(1);
}

TEST_F(Routines, WaitWhileGoesOnAtOnceWhenTheConditionIsAlreadyFalse) {
    bool busy = false;
    host.StartRoutine(Steps(log, WaitWhile([&] { return busy; })));
    // Both entries are there before any frame has run, so a condition that is already false does
    // not suspend the routine.
    EXPECT_EQ(log.size(), 2u);

    busy = true;
    log.clear();
    host.StartRoutine(Steps(log, WaitWhile([&] { return busy; })));
    runner.Frames(3);
    EXPECT_EQ(log.size(), 1u);
    busy = false;
    runner.Frame();
    EXPECT_EQ(log.size(), 2u);
}

// Records its own destruction, so that a test sees the coroutine's locals being released.
struct Witness {
    // Shared, because the coroutine may be destroyed together with the runner, after the test's
    // own locals are gone.
    std::shared_ptr<int> count;
    ~Witness() { ++*count; }
};

TimedRoutine WaitThenNote(std::shared_ptr<int> destroyed, std::vector<std::string>& log) {
    // A local of the coroutine, so it is destroyed when the routine finishes or when it is dropped
    // in the middle of its wait.
    Witness witness{destroyed};
    co_await WaitSeconds(1);
    log.push_back("resumed");
}

TEST_F(Routines, OwnerDestroyedWhileWaitingIsNeverResumed) {
    auto destroyed = std::make_shared<int>(0);
    host.StartRoutine(WaitThenNote(destroyed, log));
    runner.Frame();
    root.Destroy();
    // The locals are released inside Destroy, without waiting for a frame. The eight frames below
    // cover twice the wait, so a surviving routine would have logged.
    EXPECT_EQ(*destroyed, 1);
    runner.Frames(8);
    EXPECT_TRUE(log.empty());
}

TEST_F(Routines, StopRoutineEndsOnlyThatOne) {
    auto destroyed = std::make_shared<int>(0);
    RoutineHandle first = host.StartRoutine(WaitThenNote(destroyed, log));
    RoutineHandle second = host.StartRoutine(WaitThenNote(destroyed, log));
    host.StopRoutine(first);
    EXPECT_FALSE(first.IsRunning());
    EXPECT_TRUE(second.IsRunning());
    // Four frames are exactly the second that the remaining routine waits for.
    runner.Frames(4);
    EXPECT_EQ(log, (std::vector<std::string>{"resumed"}));
}

TEST_F(Routines, HidingTheOwnerStopsItsRoutinesAndAHiddenOwnerCannotStartOne) {
    auto destroyed = std::make_shared<int>(0);
    host.StartRoutine(WaitThenNote(destroyed, log));
    root.SetActive(false);
    EXPECT_EQ(*destroyed, 1);
    EXPECT_FALSE(host.StartRoutine(WaitThenNote(destroyed, log)).IsRunning());
    // Showing the owner again must not revive what hiding stopped, nor run the routine that was
    // refused.
    root.SetActive(true);
    runner.Frames(8);
    EXPECT_TRUE(log.empty());
}

// A step that destroys its own owner (a delayed call that removes its element) finishes the
// step, and the routine is never resumed again.
TimedRoutine DestroyOwnerThenWait(Element& owner, std::vector<std::string>& log) {
    co_await NextFrame();
    owner.Destroy();
    // The step goes on after Destroy, but from here it may touch only log; owner must not be used
    // any more.
    log.push_back("destroyed owner");
    co_await NextFrame();
    log.push_back("resumed after destroy");
}

TEST_F(Routines, DestroyingTheOwnerFromItsOwnStepIsSafe) {
    host.StartRoutine(DestroyOwnerThenWait(root, log));
    runner.Frames(3);
    EXPECT_EQ(log, (std::vector<std::string>{"destroyed owner"}));
}

TimedRoutine StopSelfThenWait(Component& owner, std::vector<std::string>& log) {
    // Runs inside StartRoutine, before the caller has its handle. Stopping does not cut off the
    // current step, so "stopped" is still logged, and the handle comes back as not running.
    owner.StopAllRoutines();
    log.push_back("stopped");
    co_await NextFrame();
    log.push_back("resumed");
}

TEST_F(Routines, ARoutineThatStopsItselfEndsAtItsNextWait) {
    RoutineHandle handle = host.StartRoutine(StopSelfThenWait(host, log));
    EXPECT_FALSE(handle.IsRunning());
    runner.Frames(2);
    EXPECT_EQ(log, (std::vector<std::string>{"stopped"}));
}

TimedRoutine AwaitCondition(ConditionWait condition, std::vector<std::string>& log) {
    co_await condition;
    log.push_back("resumed");
}

// A kept handle keeps no captures of its stopped routine's condition alive, and a condition
// that stops its own routine while it is being tested reads its captures safely to the end.
TEST_F(Routines, AConditionIsLetGoWhenItsRoutineEndsAndMayEndItItself) {
    auto token = std::make_shared<int>(0);
    RoutineHandle handle =
        host.StartRoutine(AwaitCondition(WaitWhile([token] { return *token == 0; }), log));
    // More than one owner shows that the waiting condition holds its own copy of token. Back at 1,
    // only the test's pointer is left.
    EXPECT_GT(token.use_count(), 1);
    host.StopRoutine(handle);
    runner.Frame();
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_EQ(token.use_count(), 1);

    // Tested first inside the start, then in the next frame's routine phase, where it stops.
    int tests = 0;
    handle = host.StartRoutine(AwaitCondition(WaitWhile([token, this, &tests] {
                                                  if (++tests == 2) {
                                                      host.StopAllRoutines();
                                                  }
                                                  // Reads a capture after StopAllRoutines has ended
                                                  // this very routine, so the condition must stay
                                                  // alive until it returns.
                                                  return *token == 0;
                                              }),
                                              log));
    EXPECT_TRUE(handle.IsRunning());
    runner.Frames(2);
    // The second frame must not test the condition again, or this would be 3.
    EXPECT_EQ(tests, 2);
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_EQ(token.use_count(), 1);
    EXPECT_TRUE(log.empty());
}

// Has no end of its own and runs until its owner stops it. count is a reference, so no frame may
// run after the caller's variable is gone.
TimedRoutine Counter(int& count) {
    for (;;) {
        co_await WaitRealSeconds(1);
        ++count;
    }
}

TEST_F(Routines, RealTimeCounterRisesWhileGameTimeIsStopped) {
    int count = 0;
    host.StartRoutine(Counter(count));
    // Set after the start but before the first frame, so the whole wait passes at scale 0. Twelve
    // frames make three real seconds and wake the counter at 1, 2 and 3.
    Time::SetTimeScale(0);
    runner.Advance(3);
    EXPECT_EQ(count, 3);
    Time::SetTimeScale(1);
}

}  // namespace
}  // namespace sevenfold
