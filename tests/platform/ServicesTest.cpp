/*
 * Drives the device services from a headless engine, with scripted doubles for HTTP and ads and a
 * recording one for audio. The fixture puts the doubles into Services before a test and takes them
 * out afterwards, so code under test reaches them through the same static calls as a running
 * program. Answers travel through the frame loop: a call is made, runner.Frame() delivers the
 * result, and the test then reads what a routine or callback wrote down. The clock test at the end
 * uses neither the fixture nor the engine.
 */
#include "platform/Services.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/HeadlessAudio.hpp"
#include "platform/HeadlessRunner.hpp"
#include "platform/ScriptedAdProvider.hpp"
#include "platform/ScriptedHttpClient.hpp"
#include "platform/SoundEmitter.hpp"
#include "platform/Time.hpp"

namespace sevenfold {
namespace {

class Host : public Component {};

// Sends one request from a routine and keeps what came back.
TimedRoutine Fetch(HttpRequest request, std::optional<HttpResponse>& result, std::uint64_t& frame) {
    // Held as a local of the coroutine, the shared pointer keeps the operation alive during the
    // wait, so its response can be read after resuming.
    std::shared_ptr<HttpOperation> operation = Services::Http().Send(std::move(request));
    const auto done = operation->Completion();
    co_await done;
    result = operation->Response();
    frame = Engine::Current().Clock().FrameCount();
}

class DeviceServices : public ::testing::Test {
protected:
    // Members are built top down: root needs the runner's engine and host needs root. The doubles
    // are destroyed before the runner, and TearDown has taken them out of Services by then.
    HeadlessRunner runner;
    Element& root = runner.GetEngine().ActiveScreen().CreateRoot("Root");
    Host& host = root.AddComponent<Host>();
    ScriptedHttpClient http;
    ScriptedAdProvider ads;
    HeadlessAudio audio;

    void SetUp() override {
        Services::SetHttp(&http);
        Services::SetAds(&ads);
        Services::SetAudio(&audio);
    }
    void TearDown() override {
        Services::SetHttp(nullptr);
        Services::SetAds(nullptr);
        Services::SetAudio(nullptr);
    }
};

TEST_F(DeviceServices, HttpAnswerArrivesOnTheFrameLoopAfterTheSendingFrame) {
    http.Script(ScriptedHttpClient::Ok(R"({"state":true})"));
    std::optional<HttpResponse> result;
    std::uint64_t frame = 0;
    runner.Frame();
    const std::uint64_t sent = Time::FrameCount();
    HttpRequest request{HttpMethod::Post,
                        "https://example.test/api/score",
                        {{"Content-Type", "application/json"}},
                        "{}"};
    host.StartRoutine(Fetch(request, result, frame));
    // The answer is already scripted, yet nothing may arrive inside StartRoutine; the routine has
    // to be waiting at this point.
    EXPECT_FALSE(result);
    runner.Frame();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->outcome, HttpOutcome::Success);
    EXPECT_EQ(result->body, R"({"state":true})");
    // With one frame run before sending, sent is 1 and the routine resumes in frame 2.
    EXPECT_EQ(frame, sent + 1);
    ASSERT_EQ(http.Requests().size(), 1u);
    EXPECT_EQ(http.Requests()[0].headers[0].second, "application/json");
}

TEST_F(DeviceServices, PendingHttpRequestOfADestroyedScreenIsAbandonedSafely) {
    std::optional<HttpResponse> result;
    std::uint64_t frame = 0;
    host.StartRoutine(
        Fetch({HttpMethod::Get, "https://example.test/api/scorelist/0/2", {}, {}}, result, frame));
    runner.Frames(3);
    // Nothing was scripted, so the request is still open after three frames.
    EXPECT_EQ(http.PendingCount(), 1u);
    root.Destroy();
    // The client still holds the request and accepts an answer, but the routine went away with its
    // element. The two frames that follow would show a late resume as a filled result.
    EXPECT_TRUE(http.AnswerPending(ScriptedHttpClient::Status(500)));
    runner.Frames(2);
    EXPECT_FALSE(result);
}

TEST_F(DeviceServices, StandInsFailRequestsAndReportNoNetwork) {
    // Undoes what SetUp installed. Http() can still be called afterwards, and the request ends as
    // a ConnectionError instead of staying open.
    Services::SetHttp(nullptr);
    std::optional<HttpResponse> result;
    std::uint64_t frame = 0;
    host.StartRoutine(Fetch({HttpMethod::Get, "https://example.test/", {}, {}}, result, frame));
    runner.Frame();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->outcome, HttpOutcome::ConnectionError);
    EXPECT_FALSE(Services::Network().IsReachable());
    EXPECT_FALSE(Services::Leaderboard().IsSetUp());
}

TEST_F(DeviceServices, RewardedVideoAnswersOnceInALaterFrame) {
    std::vector<bool> answers;
    auto record = [&](bool earned) { answers.push_back(earned); };

    ads.ShowRewarded(record);  // nothing ready: refused
    ads.SetRewardedReady(true);
    ads.SetRewardEarned(false);
    ads.ShowRewarded(record);
    EXPECT_TRUE(answers.empty()) << "never inside the call";
    runner.Frame();
    // One false comes from the refused call, the other from the video that was shown without
    // earning its reward.
    EXPECT_EQ(answers, (std::vector<bool>{false, false}));

    // Without automatic answers the shown video stays open, so three frames add nothing until
    // FinishRewarded supplies the outcome, which again arrives a frame later.
    ads.SetAutoAnswer(false);
    ads.ShowRewarded(record);
    runner.Frames(3);
    EXPECT_EQ(answers.size(), 2u);
    ads.FinishRewarded(true);
    runner.Frame();
    EXPECT_EQ(answers, (std::vector<bool>{false, false, true}));
    // Three calls were made, but the refused one does not count as shown.
    EXPECT_EQ(ads.RewardedShown(), 2);
}

TEST_F(DeviceServices, EmitterRestartsItsClipAndStopsWithItsElement) {
    // 44100 samples at 44100 per second make a clip of one second.
    audio.LoadClip("land", std::vector<float>(44100), 44100);
    SoundEmitter& emitter = root.AddComponent<SoundEmitter>();
    emitter.SetClip("land");
    emitter.SetPitch(1.1f);
    emitter.Play();
    VoiceId first = audio.Played().back().voice;
    EXPECT_TRUE(emitter.IsPlaying());
    emitter.Play();
    EXPECT_FALSE(audio.IsPlaying(first));
    ASSERT_EQ(audio.Played().size(), 2u);
    EXPECT_FLOAT_EQ(audio.Played()[1].pitch, 1.1f);

    // At pitch 1.1 the second of sound lasts about 0.909 s; the extra 0.05 s carries the clock
    // past its end.
    runner.Advance(1.0f / 1.1f + 0.05f);  // the clip's length at that pitch
    EXPECT_FALSE(emitter.IsPlaying());
    emitter.Play();
    root.Destroy();
    // Counts the first voice, cut off by the restart, and the third, cut off by Destroy. The
    // second ran out by itself and is not in the list.
    EXPECT_EQ(audio.Stopped().size(), 2u);

    audio.TransitionToSnapshot("Off", 0);
    audio.TransitionToSnapshot("On", 0);
    EXPECT_EQ(audio.SnapshotHistory(), (std::vector<std::string>{"Off", "On"}));
    EXPECT_EQ(audio.CurrentSnapshot(), "On");
}

TEST(LocalClock, MillisecondPartStaysWithinASecond) {
    // A plain remainder keeps the sign in C++, so -1 % 1000 is -1. Instants before zero must be
    // wrapped up into 0 to 999, which makes -1 the last millisecond of the previous second.
    for (std::int64_t now : {0LL, 1234LL, 1700000000999LL, -1LL}) {
        int ms = FixedLocalClock(now).MillisecondOfSecond();
        EXPECT_GE(ms, 0);
        EXPECT_LT(ms, 1000);
    }
    EXPECT_EQ(FixedLocalClock(-1).MillisecondOfSecond(), 999);
    EXPECT_EQ(FixedLocalClock(1700000000056).MillisecondOfSecond(), 56);
}

}  // namespace
}  // namespace sevenfold
