/*
 * Plays a small JSON-defined controller in a headless engine that advances 0.125 seconds a frame,
 * and checks the current clip and the values its tracks write to the elements. A trigger set
 * between frames is acted on when the next frame runs, so the tests count frames to reach a known
 * clip time. A separate test feeds malformed controllers to the reader and collects the log lines.
 */
#include "platform/Animator.hpp"

#include <gtest/gtest.h>

#include "platform/AlphaGroup.hpp"
#include "platform/HeadlessRunner.hpp"
#include "platform/Log.hpp"
#include "platform/Time.hpp"

namespace sevenfold {
namespace {

constexpr const char* kBrickController = R"({
  "default": "Default",
  "clips": [
    {"name": "Default", "duration": 0},
    {"name": "Merge", "duration": 0.5, "next": "Default",
     "tracks": [{"path": "Body", "property": "scale", "keys": [[0, 1, 1, 1], [0.5, 2, 2, 1]]}]},
    {"name": "Destroy", "duration": 0.5,
     "tracks": [{"path": "", "property": "alpha", "keys": [[0, 1], [0.5, 0]]}]}
  ],
  "transitions": [
    {"from": "", "trigger": "Merge", "to": "Merge"},
    {"from": "Default", "trigger": "Destroy", "to": "Destroy"}
  ]
})";

class Animation : public ::testing::Test {
protected:
    // Declared first because the references below are taken from its engine. Four steps cover a
    // 0.5 second clip.
    HeadlessRunner runner{0.125f};
    Element& brick = runner.GetEngine().ActiveScreen().CreateRoot("Brick");
    Element& body = brick.CreateChild("Body");
    Animator& animator = brick.AddComponent<Animator>();

    void SetUp() override {
        auto data = json::Parse(kBrickController, "test");
        ASSERT_TRUE(data);
        auto controller = AnimatorController::FromJson(*data, "Brick");
        ASSERT_TRUE(controller);
        animator.SetController(std::make_shared<AnimatorController>(*controller));
        runner.Frame();
    }
};

TEST_F(Animation, TriggerPlaysItsClipOnGameTimeAndGoesOnToTheNextClip) {
    animator.SetTrigger("Merge");
    runner.Frame();
    EXPECT_EQ(animator.CurrentClip(), "Merge");
    EXPECT_FALSE(animator.IsTriggerSet("Merge"));
    EXPECT_FLOAT_EQ(body.Rect().LocalScale().x, 1);
    // The frame that used the trigger showed time 0; two more reach 0.25 of 0.5 seconds, so x is
    // halfway from 1 to 2.
    runner.Frames(2);
    EXPECT_FLOAT_EQ(body.Rect().LocalScale().x, 1.5f);

    Time::SetTimeScale(0);
    runner.Frames(5);
    EXPECT_FLOAT_EQ(body.Rect().LocalScale().x, 1.5f);
    Time::SetTimeScale(1);
    // The frozen frames added nothing, so three more make 0.625 seconds, past the clip's end.
    runner.Frames(3);
    EXPECT_EQ(animator.CurrentClip(), "Default");
}

TEST_F(Animation, TriggersStaySetUntilUsedOrReset) {
    animator.SetTrigger("Merge");
    runner.Frame();
    // Destroy only leaves Default: it waits while Merge plays.
    animator.SetTrigger("Destroy");
    runner.Frame();
    EXPECT_EQ(animator.CurrentClip(), "Merge");
    EXPECT_TRUE(animator.IsTriggerSet("Destroy"));
    // Left set, the trigger would be used once Default plays again, and the clip checked below
    // would be Destroy.
    animator.ResetTrigger("Destroy");
    runner.Frames(4);
    EXPECT_EQ(animator.CurrentClip(), "Default");

    animator.SetTrigger("Destroy");
    runner.Frames(3);
    EXPECT_FLOAT_EQ(brick.GetComponent<AlphaGroup>()->Alpha(), 0.5f);
}

TEST(AnimatorControllerJson, BadShapesAreRefusedWithAWarning) {
    std::vector<std::string> warnings;
    auto previous =
        Log::SetSink([&](LogLevel, std::string_view line) { warnings.emplace_back(line); });
    // Each text is valid JSON, so it is the controller reader that has to refuse it, with one
    // warning apiece.
    for (const char* text :
         {R"([1, 2])", R"({"clips": 3})", R"({"clips": [{"tracks": [{"property": "spin"}]}]})",
          R"({"clips": [{"tracks": [{"property": "scale", "keys": [["a"]]}]}]})"}) {
        auto data = json::Parse(text, "test");
        ASSERT_TRUE(data);
        EXPECT_FALSE(AnimatorController::FromJson(*data, "Bad")) << text;
    }
    // The sink holds a reference to the local vector, so the earlier sink goes back before that
    // vector ends.
    Log::SetSink(previous);
    EXPECT_EQ(warnings.size(), 4u);
}

}  // namespace
}  // namespace sevenfold
