/*
 * Tests how the engine works out the real seconds until it next has something to do: 0 for work in
 * the next frame, infinity for none. A table of scheduled waits, delayed destroys and animating
 * components is checked against expected times, followed by tests for sleeping exactly that long,
 * for input and posted work, for an animator's clips and for waking from another thread. They
 * share a small scene whose frames have a fixed length, so the expected times can be worked out by
 * hand.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <functional>
#include <memory>
#include <thread>

#include "platform/Animator.hpp"
#include "platform/HeadlessRunner.hpp"
#include "platform/Time.hpp"

namespace sevenfold {
namespace {

// How long a window may sleep between frames: the engine says when it next has work of its
// own, so nothing due is drawn late and nothing is drawn while everything stands still.

constexpr float kNever = INFINITY;
constexpr float kFrame = 0.25f;

// Exists only to own the routines that a scene starts.
class Host : public Component {};

// Claims to animate at every moment, so that only its being active decides whether it counts.
class Spinner : public Component {
public:
    bool IsAnimating() const override { return true; }
};

// A scene with one host component, run in frames of kFrame real seconds.
struct Scene {
    // The members are initialised in this order and each builds on the ones before: the engine
    // comes from the runner, the root from the engine and the host from the root.
    HeadlessRunner runner{kFrame};
    Engine& engine = runner.GetEngine();
    Element& root = engine.ActiveScreen().CreateRoot("Root");
    Host& host = root.AddComponent<Host>();
    int resumed = 0;

    void Start(Wait wait) {
        // The lambda captures nothing and takes its values as parameters, because parameters are
        // kept in the coroutine's frame, while captures would vanish with the temporary lambda at
        // the end of this statement. The counter is still a reference, so the scene must outlive
        // the routine.
        host.StartRoutine([](int& counter, Wait w) -> TimedRoutine {
            co_await w;
            ++counter;
        }(resumed, std::move(wait)));
    }
    // A routine that waits the same way again and again, as a tween does every frame.
    void Repeat(Wait wait) {
        host.StartRoutine([](Wait w) -> TimedRoutine {
            for (;;) {
                co_await w;
            }
        }(std::move(wait)));
    }
};

struct Case {
    const char* what;
    float timeScale;
    std::function<void(Scene&)> arrange;
    // Real seconds of work-free time right after arranging (0: work in the next frame).
    float expected;
};

// Waits in game seconds are divided by the time scale: 2 seconds at half speed take 4 real ones,
// and at scale 0 they never come due. Real-second waits ignore the scale.
const Case kCases[] = {
    {"nothing scheduled", 1, [](Scene&) {}, kNever},
    {"a routine waiting for the next frame", 1, [](Scene& s) { s.Repeat(NextFrame()); }, 0},
    {"a routine polling a condition", 1, [](Scene& s) { s.Start(WaitWhile([] { return true; })); },
     0},
    {"game seconds at full speed", 1, [](Scene& s) { s.Start(WaitSeconds(2)); }, 2},
    {"game seconds at half speed", 0.5f, [](Scene& s) { s.Start(WaitSeconds(2)); }, 4},
    {"game seconds while game time stands still", 0, [](Scene& s) { s.Start(WaitSeconds(2)); },
     kNever},
    {"real seconds while game time stands still", 0,
     [](Scene& s) { s.Start(WaitRealSeconds(1.5f)); }, 1.5f},
    {"the soonest of two waits", 1,
     [](Scene& s) {
         s.Start(WaitRealSeconds(3));
         s.Start(WaitSeconds(0.75f));
     },
     0.75f},
    {"a delayed destroy", 1, [](Scene& s) { s.root.CreateChild("Doomed").Destroy(1.25f); }, 1.25f},
    {"a component that animates on its own", 1,
     [](Scene& s) { s.root.CreateChild("Spin").AddComponent<Spinner>(); }, 0},
    {"a hidden component that would animate", 1,
     [](Scene& s) {
         Element& hidden = s.root.CreateChild("Spin");
         hidden.AddComponent<Spinner>();
         hidden.SetActive(false);
     },
     kNever},
};

TEST(SecondsUntilWorkTest, FollowsTheSoonestWaitAndAnythingThatMovesEveryFrame) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        Scene scene;
        Time::SetTimeScale(c.timeScale);
        scene.runner.Frame();  // the time scale counts from this frame on
        c.arrange(scene);
        scene.runner.Frame();  // one frame of every wait passes
        const float left = scene.engine.SecondsUntilWork();
        // Zero and infinity are compared exactly, as infinity minus infinity is not a number and
        // would fail EXPECT_NEAR. Other times have already lost the one frame just run: an
        // expected 4 leaves 3.75.
        if (std::isinf(c.expected) || c.expected == 0) {
            EXPECT_EQ(left, c.expected);
        } else {
            EXPECT_NEAR(left, c.expected - kFrame, 1e-4f);
        }
    }
}

TEST(SecondsUntilWorkTest, SleepingTheReportedTimeThenOneFrameDoesTheWork) {
    for (float scale : {1.0f, 0.5f, 3.0f}) {
        Scene scene;
        Time::SetTimeScale(scale);
        scene.runner.Frame();
        // At half speed the tick of 0.1 uses up 0.05 of the 0.7 game seconds, and the remaining
        // 0.65 need 1.3 real seconds.
        scene.Start(WaitSeconds(0.7f));
        scene.engine.Tick(0.1f);
        const float left = scene.engine.SecondsUntilWork();
        ASSERT_GT(left, 0);
        // The window adds a millisecond, so rounding never leaves the wait a hair short.
        scene.engine.Tick(left + 0.001f);
        EXPECT_EQ(scene.resumed, 1) << scale;
    }
}

TEST(SecondsUntilWorkTest, InputAndPostedWorkAreDueAtOnce) {
    Scene scene;
    scene.runner.Frame();
    ASSERT_TRUE(std::isinf(scene.engine.SecondsUntilWork()));
    scene.engine.QueuePointer(PointerAction::Down, 0, {10, 10});
    EXPECT_EQ(scene.engine.SecondsUntilWork(), 0);
    // A frame between the checks consumes the queued event, so that each later zero comes from the
    // newly queued work alone.
    scene.runner.Frame();
    scene.engine.QueuePointer(PointerAction::Up, 0, {10, 10});
    scene.runner.Frame();
    scene.engine.QueueKeyDown(Key::Space);
    EXPECT_EQ(scene.engine.SecondsUntilWork(), 0);
    scene.runner.Frame();
    scene.engine.Post([] {});
    EXPECT_EQ(scene.engine.SecondsUntilWork(), 0);
    scene.runner.Frame();
    EXPECT_TRUE(std::isinf(scene.engine.SecondsUntilWork()));
}

// The clips cover the cases the animator must tell apart: "Idle" loops over two equal keys, "Land"
// runs once and passes on to "Idle", "Blink" loops with changing alpha, and "Gone" ends without a
// next clip. Only "Blink" has a transition for "Default".
constexpr const char* kController = R"({
  "default": "Idle",
  "clips": [
    {"name": "Idle", "duration": 1, "loop": true,
     "tracks": [{"path": "", "property": "scale", "keys": [[0, 1, 1, 1], [1, 1, 1, 1]]}]},
    {"name": "Land", "duration": 0.5, "next": "Idle",
     "tracks": [{"path": "", "property": "scale", "keys": [[0, 1, 1, 1], [0.5, 1.2, 1.2, 1]]}]},
    {"name": "Blink", "duration": 0.5, "loop": true,
     "tracks": [{"path": "", "property": "alpha", "keys": [[0, 1], [0.25, 0.4], [0.5, 1]]}]},
    {"name": "Gone", "duration": 0.5,
     "tracks": [{"path": "", "property": "alpha", "keys": [[0, 1], [0.5, 0]]}]}
  ],
  "transitions": [
    {"from": "", "trigger": "Land", "to": "Land"},
    {"from": "", "trigger": "Blink", "to": "Blink"},
    {"from": "", "trigger": "Gone", "to": "Gone"},
    {"from": "Blink", "trigger": "Default", "to": "Idle"}
  ]
})";

TEST(SecondsUntilWorkTest, AnAnimatorAnimatesWhileItsClipsChangeThePose) {
    Scene scene;
    auto data = json::Parse(kController, "test");
    ASSERT_TRUE(data);
    auto controller = AnimatorController::FromJson(*data, "test");
    ASSERT_TRUE(controller);
    Animator& animator = scene.root.AddComponent<Animator>();
    animator.SetController(std::make_shared<AnimatorController>(*controller));
    scene.runner.Frame();
    auto animating = [&] { return scene.engine.SecondsUntilWork() == 0; };

    EXPECT_FALSE(animating()) << "a loop that holds still";
    animator.SetTrigger("Default");
    EXPECT_FALSE(animating()) << "a trigger with no transition from here";
    // Withdrawn so that it can't be taken later, when "Blink" is the current clip and has a
    // transition for it.
    animator.ResetTrigger("Default");

    animator.SetTrigger("Land");
    EXPECT_TRUE(animating()) << "a trigger about to be taken";
    scene.runner.Frame();
    EXPECT_TRUE(animating()) << "a clip with time left";
    // "Land" lasts 0.5 seconds, or two frames of 0.25, so these frames carry it past its end and
    // into "Idle".
    scene.runner.Frames(2);
    EXPECT_EQ(animator.CurrentClip(), "Idle");
    EXPECT_FALSE(animating()) << "back in the still loop";

    animator.SetTrigger("Blink");
    // Six frames are 1.5 seconds, well past the clip's 0.5, so it is the looping that keeps it
    // animating.
    scene.runner.Frames(6);
    EXPECT_TRUE(animating()) << "a loop that moves";
    Time::SetTimeScale(0);
    scene.runner.Frame();
    EXPECT_FALSE(animating()) << "game time stands still";
    Time::SetTimeScale(1);
    scene.runner.Frame();

    animator.SetTrigger("Gone");
    // Three frames are 0.75 seconds, enough to pass the end of this clip of 0.5.
    scene.runner.Frames(3);
    EXPECT_EQ(animator.CurrentClip(), "Gone");
    EXPECT_FALSE(animating()) << "a clip that has ended and holds its last pose";
}

// A window sleeping with no timeout is woken by work posted from another thread.
TEST(SecondsUntilWorkWakeUp, PostingFromAnotherThreadWakesTheSleeperAndMakesWork) {
    Scene scene;
    // Atomic because the callback may run on the thread that posts.
    std::atomic<int> wakeUps{0};
    scene.engine.SetWakeUp([&wakeUps] { ++wakeUps; });
    scene.runner.Frame();
    EXPECT_EQ(scene.engine.SecondsUntilWork(), kNever);
    EXPECT_FALSE(scene.engine.HasPollingDevices());
    bool ran = false;
    // Joining first makes sure the post is complete before the checks. The flag needs no atomic,
    // since the posted work runs in the frame on this thread.
    std::thread([&] { scene.engine.Post([&ran] { ran = true; }); }).join();
    EXPECT_EQ(wakeUps.load(), 1);
    EXPECT_EQ(scene.engine.SecondsUntilWork(), 0);
    scene.runner.Frame();
    EXPECT_TRUE(ran);
    // The callback refers to the counter, which is destroyed before the scene, so it is removed
    // while both still exist.
    scene.engine.SetWakeUp({});
}

}  // namespace
}  // namespace sevenfold
