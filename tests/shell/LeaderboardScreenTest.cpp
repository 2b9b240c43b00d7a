// The leaderboard on the shipped game screen, headless, through taps and typing on its named
// elements: the nick-name prompt of the first launch, the list with the player's own row, the
// rename, the retry after a lost connection, and a device without settings.
#include <gtest/gtest.h>

#include "app/backends/CurlHttpClient.hpp"
#include "common/LeaderboardKit.hpp"
#include "common/ProgressFixture.hpp"
#include "online/LevelCompleted.hpp"
#include "online/WebHttpClient.hpp"
#include "platform/HeadlessRunner.hpp"
#include "platform/InputField.hpp"
#include "platform/ScriptedHttpClient.hpp"
#include "progress/StoreKeys.hpp"
#include "shell/GameBoot.hpp"
#include "shell/GameScreen.hpp"

namespace sevenfold {
namespace {

using namespace std::chrono_literals;

// The whole list panel. The tests take its being shown as the sign that a list has arrived, and
// its staying hidden as the sign that none has.
constexpr const char* kList = "Leaderboard/LeaderboardPanel";
// Parent of the rows, which are addressed by index from zero, so "/Row0" is the leading player.
constexpr const char* kRows = "Leaderboard/LeaderboardPanel/LeaderboardScroll/LeaderboardRows";

// The answer for an accepted upload or registration. Its id 5 is also the PlayerId that the tests
// starting with a registered player put into the store.
const std::string kAcceptedRow = R"({"state":true,"data":{"id":5,"userName":"Ann","total":9}})";
const std::string kOneRowList =
    R"({"state":true,"data":{"items":[{"id":5,"userName":"Ann","total":9,"order":1}]}})";

// The game screen over a store in memory, with the given HTTP client and settings.
class LeaderboardScreen {
public:
    // The devices are handed over by address, so the store, the client and the network must
    // outlive this object. A null `settings` is allowed and stands for a device on which no
    // leaderboard is set up. The screens are registered with the runner's engine first, because
    // the load on the next line asks for one of them by name.
    LeaderboardScreen(KeyValueStore& store, HttpClient& http, NetworkReachability& network,
                      const LeaderboardSettings* settings)
        : boot_({.devices =
                     {.store = &store, .http = &http, .network = &network, .leaderboard = settings},
                 .contentRoot = std::string(SEVENFOLD_SOURCE_DIR) + "/content"}) {
        boot_.RegisterScreens(runner.GetEngine());
        runner.Load(GameScreen::kName);
    }

    // A path that leads to no element counts as not shown, so a mistyped path would let an
    // EXPECT_FALSE pass. An element that is itself active but has an inactive parent is not shown
    // either.
    bool Shown(const std::string& path) const {
        const Element* element = runner.Find(path);
        return element != nullptr && element->ActiveInHierarchy();
    }
    // Unlike Shown, this needs the element to exist, since the result of the lookup is
    // dereferenced unchecked. The same holds for Interactable.
    std::string TextOf(const std::string& path) const { return runner.Find<Text>(path)->Value(); }
    bool Interactable(const std::string& path) const {
        return runner.Find<Button>(path)->Interactable();
    }
    // The tap gives the field the input before the text is typed, and the frame afterwards lets
    // the buttons that depend on the text catch up. Typing adds to what the field holds: "Zö"
    // followed by "e" leaves "Zöe".
    void TypeInto(const std::string& path, const std::string& text) {
        runner.Tap(path);
        runner.Type(text);
        runner.Frame();
    }
    // Runs frames (with real time passing, for real transfers) until `done` holds, at most 10 s.
    template <typename Done>
    bool RunUntil(Done done) {
        // The limit is measured on the steady clock and not in game time, because a real transfer
        // takes as long as it takes, however many frames are run.
        const auto giveUp = std::chrono::steady_clock::now() + 10s;
        while (!done() && std::chrono::steady_clock::now() < giveUp) {
            runner.Frame();
            // Gives the transfer a moment between frames instead of spinning through them.
            std::this_thread::sleep_for(1ms);
        }
        // Asks once more, so a timeout gives false unless the condition has come true in the
        // meantime.
        return done();
    }
    // Gives access to the component itself, for calling a click handler without going through a
    // tap.
    LevelCompleted& Screen() { return *runner.Find<LevelCompleted>("Leaderboard"); }

    HeadlessRunner runner;

private:
    // Declared after the runner, so it is built after it and destroyed before it: the engine that
    // the screens were registered with still exists while the boot object goes away.
    GameBoot boot_;
};

// The store belongs to the fixture and not to the screen. A test can therefore destroy one
// LeaderboardScreen and create another over the same store, which acts as closing the game and
// starting it again.
class LeaderboardScreenTest : public ProgressFixture {
protected:
    FixedReachability network;
    ScriptedHttpClient scripted;
    // A loopback address, which serves as a placeholder for the tests with scripted answers. The
    // test that talks to a running service replaces the url with that service's own.
    LeaderboardSettings settings{"http://127.0.0.1:9/api", test::kServiceKey};
};

// The body's "userName" value as written ("\"Ann\"" or "null").
std::string UserNameOf(const HttpRequest& request) {
    // The quotes are kept in the result so that a missing name, null, differs from a player called
    // "null". For {"userName":"Ann","total":9} the start is the opening quote and the end is one
    // past the closing quote, which gives "Ann" with its quotes. An unquoted value ends before the
    // next comma. A body without the key gives an empty string.
    const std::string key = "\"userName\":";
    const std::size_t at = request.body.find(key);
    if (at == std::string::npos) {
        return {};
    }
    const std::size_t start = at + key.size();
    const std::size_t end = request.body[start] == '"' ? request.body.find('"', start + 1) + 1
                                                       : request.body.find(',', start);
    return request.body.substr(start, end - start);
}

bool IsGuestName(const std::string& quoted) {
    const std::string prefix = "\"Guest_";
    // The prefix with its opening quote has 7 characters, so at least 9 are required: one digit
    // and the closing quote besides. The first non-digit after the prefix must be the last
    // character. For "Guest_42" in quotes the size is 10 and that first non-digit is at index 9,
    // so it passes; "Guest_4x" in quotes stops at index 8 and fails.
    return quoted.size() > prefix.size() + 1 && quoted.starts_with(prefix) &&
           quoted.back() == '"' &&
           quoted.find_first_not_of("0123456789", prefix.size()) == quoted.size() - 1;
}

TEST_F(LeaderboardScreenTest, APlayerRegistersSeesTheOwnRowInRedAndRenamesAgainstTheService) {
    test::LeaderboardService service;
    settings.url = service.BaseUrl();
    CurlHttpClient http;
    {
        LeaderboardScreen game(store, http, network, &settings);
        ASSERT_TRUE(game.Shown("LoginPanel")) << "no nick name stored: the prompt comes up";
        EXPECT_EQ(game.TextOf("Background/BestPlayer"), "BEST PLAYER\n");
        // "Zö" has two characters but three bytes in UTF-8. That the button stays off here and
        // comes on with the third character shows that the minimum length is counted in
        // characters.
        game.TypeInto("LoginPanel/NickNameInput", "Zö");
        EXPECT_FALSE(game.Interactable("LoginPanel/LoginConfirm"));
        game.TypeInto("LoginPanel/NickNameInput", "e");
        EXPECT_TRUE(game.Interactable("LoginPanel/LoginConfirm"));
        game.runner.Tap("LoginPanel/LoginConfirm");
        // The registration goes through a real HTTP transfer, so the test waits for the stored
        // confirmation instead of advancing a fixed time.
        ASSERT_TRUE(game.RunUntil([&] { return store.GetInt(StoreKeys::RegistrationConfirmed); }))
            << service.Log();
        EXPECT_FALSE(game.Shown("LoginPanel"));
        EXPECT_EQ(store.GetString(StoreKeys::PlayerName), "Zöe");

        // Put straight into the store in place of playing a game. The upload that opens the
        // leaderboard must pick it up, and the row checked below shows it as the total.
        store.SetInt(StoreKeys::BestScore, 77);
        game.runner.Tap("Background/LeaderboardButton");
        ASSERT_TRUE(game.RunUntil([&] { return game.Shown(kList); }));
        const std::string row = std::string(kRows) + "/Row0/";
        EXPECT_EQ(game.TextOf(row + "Order") + " " + game.TextOf(row + "Name") + " " +
                      game.TextOf(row + "Total"),
                  "1 Zöe 77");
        EXPECT_EQ(game.runner.Find<Text>(row + "Name")->Color(), (ColorRgba{1, 0, 0, 1}));

        game.runner.Tap("Leaderboard/ChangeNameOpen");
        ASSERT_TRUE(game.Shown("Leaderboard/ChangeNamePanel"));
        // The typed name has 28 characters and the field keeps the first 24, so the last four,
        // "name", are cut off. The shortened name is then the one expected in the row and in the
        // store.
        game.TypeInto("Leaderboard/ChangeNamePanel/ChangeNameInput",
                      "Zed-with-a-far-too-long-name");
        EXPECT_EQ(
            game.runner.Find<InputField>("Leaderboard/ChangeNamePanel/ChangeNameInput")->Value(),
            "Zed-with-a-far-too-long-");
        game.runner.Tap("Leaderboard/ChangeNamePanel/ChangeNameConfirm");
        ASSERT_TRUE(game.RunUntil([&] {
            return game.runner.Find<Text>(row + "Name")->Value() == "Zed-with-a-far-too-long-";
        }));
        EXPECT_FALSE(game.Shown("Leaderboard/ChangeNamePanel"));
        EXPECT_EQ(store.GetString(StoreKeys::DisplayName), "Zed-with-a-far-too-long-");
        game.runner.Tap("Leaderboard/LeaderboardClose");
        EXPECT_FALSE(game.Shown("Leaderboard"));
    }
    // A second start over the same store: the name is already known, so the prompt stays away and
    // the best-player line is filled without opening the leaderboard.
    LeaderboardScreen again(store, http, network, &settings);
    EXPECT_FALSE(again.Shown("LoginPanel"));
    EXPECT_EQ(again.TextOf("Background/BestPlayer"), "BEST PLAYER\nZed-with-a-far-too-long-");
}

TEST_F(LeaderboardScreenTest, AGuestNameIsRegisteredAgainAtEveryStartUntilConfirmed) {
    std::string guest;
    {
        LeaderboardScreen game(store, scripted, network, &settings);
        game.runner.Tap("LoginPanel/LoginGuest");
        ASSERT_EQ(scripted.Requests().size(), 1u);
        guest = UserNameOf(scripted.Requests()[0]);
        EXPECT_TRUE(IsGuestName(guest)) << guest;
        EXPECT_TRUE(game.Shown("LoginPanel/LoginLoading"));
        // The registration fails for lack of a connection. The prompt closes all the same, so the
        // player is not held up, but nothing is confirmed and the next start has to try again.
        scripted.AnswerPending(ScriptedHttpClient::Unreachable());
        game.runner.Advance(0.1f);
        EXPECT_FALSE(game.Shown("LoginPanel"));
    }
    {
        LeaderboardScreen game(store, scripted, network, &settings);
        EXPECT_FALSE(game.Shown("LoginPanel"));
        // The second request is sent by the start itself, without a tap, and must carry the same
        // guest name as the first instead of a newly made one.
        ASSERT_EQ(scripted.Requests().size(), 2u);
        EXPECT_EQ(UserNameOf(scripted.Requests()[1]), guest);
        scripted.AnswerPending(ScriptedHttpClient::Ok(kAcceptedRow));
        game.runner.Advance(0.1f);
        EXPECT_EQ(store.GetInt(StoreKeys::RegistrationConfirmed), 1);
    }
    LeaderboardScreen game(store, scripted, network, &settings);
    EXPECT_EQ(scripted.Requests().size(), 2u) << "a confirmed registration is not repeated";
}

TEST_F(LeaderboardScreenTest, TwoClicksDuringAnUploadUploadTwiceAndFetchTheListOnce) {
    // A name, an id and a confirmed registration in the store keep the start from sending a
    // request, so the counts below cover the leaderboard's own traffic alone.
    store.SetString(StoreKeys::PlayerName, "Ann");
    store.SetInt(StoreKeys::PlayerId, 5);
    store.SetInt(StoreKeys::RegistrationConfirmed, 1);
    LeaderboardScreen game(store, scripted, network, &settings);
    const auto count = [&](HttpMethod method) {
        return std::count_if(scripted.Requests().begin(), scripted.Requests().end(),
                             [method](const HttpRequest& r) { return r.method == method; });
    };
    game.runner.Tap("Background/LeaderboardButton");
    // The second click calls the handler directly, so it arrives while the first upload is still
    // open, whatever the button would accept by then.
    game.Screen().LeaderboardClick();
    game.runner.Advance(0.5f);
    EXPECT_EQ(count(HttpMethod::Post), 2);
    EXPECT_EQ(count(HttpMethod::Get), 0) << "the list waits for the upload";
    EXPECT_TRUE(game.Shown("Leaderboard/LeaderboardLoading"));
    // Answering the first upload is enough to start the list's fetch, although the second upload
    // is still open. That upload was sent before the fetch, so its answer is given before the
    // list's.
    scripted.AnswerPending(ScriptedHttpClient::Ok(kAcceptedRow));
    game.runner.Advance(0.3f);
    EXPECT_EQ(count(HttpMethod::Get), 1);
    scripted.AnswerPending(ScriptedHttpClient::Ok(kAcceptedRow));
    scripted.AnswerPending(ScriptedHttpClient::Ok(kOneRowList));
    game.runner.Advance(0.5f);
    // The end of the second upload must not start another fetch.
    EXPECT_EQ(count(HttpMethod::Get), 1);
    EXPECT_TRUE(game.Shown(std::string(kRows) + "/Row0"));
    EXPECT_EQ(store.GetString(StoreKeys::DisplayName), "Ann") << "one row leads alone";
}

TEST_F(LeaderboardScreenTest, CancellingARefusedRenameLeavesTheLeaderboardUsable) {
    store.SetString(StoreKeys::PlayerName, "Ann");
    store.SetInt(StoreKeys::PlayerId, 5);
    store.SetInt(StoreKeys::RegistrationConfirmed, 1);
    // Four answers in the order of the requests: the score upload, the list, the refused rename
    // and the list fetched again after the refusal. The count of 4 checked below depends on this
    // order.
    scripted.Script(ScriptedHttpClient::Ok(kAcceptedRow));
    scripted.Script(ScriptedHttpClient::Ok(kOneRowList));
    scripted.Script(ScriptedHttpClient::Ok(R"({"state":false,"code":104})"));
    scripted.Script(ScriptedHttpClient::Ok(kOneRowList));
    LeaderboardScreen game(store, scripted, network, &settings);
    game.runner.Tap("Background/LeaderboardButton");
    game.runner.Advance(0.3f);
    ASSERT_TRUE(game.Shown(kList));

    game.runner.Tap("Leaderboard/ChangeNameOpen");
    game.TypeInto("Leaderboard/ChangeNamePanel/ChangeNameInput", "Bea");
    game.runner.Tap("Leaderboard/ChangeNamePanel/ChangeNameConfirm");
    game.runner.Advance(0.3f);
    ASSERT_EQ(scripted.Requests().size(), 4u);
    EXPECT_EQ(game.TextOf("Leaderboard/LeaderboardError"), "THERE IS SUCH A USER!");
    EXPECT_TRUE(game.Shown("Leaderboard/ChangeNamePanel"));

    game.runner.Tap("Leaderboard/ChangeNamePanel/ChangeNameClose");
    // The panel and the shade behind it must both go. The taps that follow show that nothing is
    // left lying over the controls.
    EXPECT_FALSE(game.Shown("Leaderboard/ChangeNamePanel"));
    EXPECT_FALSE(game.Shown("Leaderboard/ChangeNameShade"));
    game.runner.Tap("Leaderboard/ChangeNameOpen");
    EXPECT_TRUE(game.Shown("Leaderboard/ChangeNamePanel")) << "CHANGE NAME still takes taps";
    game.runner.Tap("Leaderboard/ChangeNamePanel/ChangeNameClose");
    game.runner.Tap("Leaderboard/LeaderboardClose");
    EXPECT_FALSE(game.Shown("Leaderboard")) << "BACK still takes taps";
}

TEST_F(LeaderboardScreenTest, WithoutAConnectionTheRetryPanelsComeUpAndARetryFetchesTheList) {
    store.SetString(StoreKeys::PlayerName, "Ann");
    store.SetInt(StoreKeys::PlayerId, 5);
    store.SetInt(StoreKeys::RegistrationConfirmed, 1);
    network.Set(Reachability::NotReachable);
    LeaderboardScreen game(store, scripted, network, &settings);
    game.runner.Tap("Background/LeaderboardButton");
    game.runner.Advance(0.3f);
    EXPECT_TRUE(scripted.Requests().empty()) << "nothing is sent without a connection";
    EXPECT_TRUE(game.Shown("Leaderboard/NoConnection"));
    EXPECT_TRUE(game.Shown("Leaderboard/LeaderboardRetry"));
    EXPECT_FALSE(game.Shown(kList));
    EXPECT_FALSE(game.Interactable("Leaderboard/ChangeNameOpen"));

    // The connection is back before the retry is tapped. The retry repeats the whole sequence,
    // upload and then list, hence two answers and two requests.
    network.Set(Reachability::ViaLocalAreaNetwork);
    scripted.Script(ScriptedHttpClient::Ok(kAcceptedRow));
    scripted.Script(ScriptedHttpClient::Ok(kOneRowList));
    game.runner.Tap("Leaderboard/LeaderboardRetry");
    EXPECT_FALSE(game.Shown("Leaderboard/NoConnection"));
    game.runner.Advance(0.5f);
    EXPECT_EQ(scripted.Requests().size(), 2u);
    EXPECT_TRUE(game.Shown(kList));
    EXPECT_FALSE(game.Shown("Leaderboard/LeaderboardRetry"));
    EXPECT_TRUE(game.Interactable("Leaderboard/ChangeNameOpen"));
}

TEST_F(LeaderboardScreenTest, WithoutSettingsThereIsNoPromptAndTheLeaderboardSaysItIsNotSetUp) {
    // Null settings: the click ends in an error text, and no request reaches the client.
    LeaderboardScreen game(store, scripted, network, nullptr);
    EXPECT_FALSE(game.Shown("LoginPanel"));
    game.runner.Tap("Background/LeaderboardButton");
    game.runner.Advance(0.3f);
    EXPECT_EQ(game.TextOf("Leaderboard/LeaderboardError"), WebHttpClient::kNotSetUp);
    EXPECT_TRUE(scripted.Requests().empty());
}

}  // namespace
}  // namespace sevenfold
