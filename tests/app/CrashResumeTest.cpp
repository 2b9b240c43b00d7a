// The real `sevenfold` plays on a store file (`sevenfold simulate --store`) and is killed with
// SIGKILL at random moments, again and again: while it starts, while it moves, while it writes.
// After each kill the store must open as it is (never moved aside as damaged), hold a whole
// progress record and a whole saved game, and a restart of the game on it must resume exactly
// that save, or begin a new game where the rules say so. The next run goes on from there.
// A move is saved whole: its coins never reach the file without its saved game.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "app/backends/SqliteStore.hpp"
#include "app/cli/BoardNumbers.hpp"
#include "common/GameScreenFixture.hpp"
#include "common/TempDir.hpp"
#include "platform/Json.hpp"
#include "platform/RND.hpp"
#include "progress/GameState.hpp"
#include "progress/StoreKeys.hpp"

namespace sevenfold::testing {
namespace {

constexpr int kKills = 60;
#if defined(__SANITIZE_ADDRESS__)
// The sanitized program starts several times slower; its kills spread over a longer run.
constexpr int kLongestRunMs = 700;
#else
constexpr int kLongestRunMs = 300;
#endif

class CrashResumeTest : public GameScreenFixture {
protected:
    // Starts `sevenfold simulate` on the store file; its log goes to ErrorsPath().
    pid_t StartPlaying(int run) const {
        const std::string program = std::string(SEVENFOLD_BIN_DIR) + "/sevenfold";
        const std::string seed = std::to_string(run + 1);
        const std::string path = StorePath();
        const std::string errors = ErrorsPath();
        const pid_t pid = fork();
        if (pid == 0) {
            dup2(::open("/dev/null", O_WRONLY), STDOUT_FILENO);
            dup2(::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), STDERR_FILENO);
            execl(program.c_str(), program.c_str(), "simulate", "--games", "100000000", "--seed",
                  seed.c_str(), "--store", path.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        return pid;
    }

    std::string StorePath() const { return (dir / "store.sqlite3").string(); }
    std::string ErrorsPath() const { return (dir / "errors.log").string(); }
    std::string Errors() const {
        std::ifstream in(ErrorsPath());
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    test::TempDir dir;
};

TEST_F(CrashResumeTest, EveryKillLeavesOneWholeSaveThatTheNextStartResumes) {
    std::mt19937 rng(static_cast<std::uint32_t>(RND::FreshSeed()));
    std::uniform_int_distribution<int> runMs(5, kLongestRunMs);
    runner.Register("Nothing", [](Screen&) {});
    int coins = 0;
    int topScore = 0;
    // The store as the last restart left it.
    std::string lastSave;
    int lastSaveCoins = 0;
    int resumed = 0;
    std::set<std::string> savesSeen;
    for (int run = 0; run < kKills; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        const pid_t child = StartPlaying(run);
        ASSERT_GT(child, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(runMs(rng)));
        ASSERT_EQ(kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the game stopped by itself, status " << status << ":\n"
                                         << Errors();

        // Opened as the game opens it after the crash.
        SqliteStore disk(StorePath());
        Services::SetStore(&disk);
        ResetInstances();
        ASSERT_EQ(log.Count(LogLevel::Warning, {"not a usable store"}), 0);
        if (!disk.HasKey("Classic")) {
            Services::SetStore(&store);
            continue;  // killed before the first move was saved
        }
        const auto progress = json::Parse(disk.GetString(StoreKeys::UserProgress), "progress");
        ASSERT_TRUE(progress && progress->is_object());
        EXPECT_EQ((*progress)["currentGameId"], "Classic");
        ASSERT_TRUE((*progress)["coins"].is_number_integer());
        EXPECT_GE((*progress)["coins"].get<int>(), coins) << "coins were lost";
        coins = (*progress)["coins"].get<int>();

        const std::string text = disk.GetString("Classic");
        const auto saved = GameState::FromJson(text, "saved game");
        ASSERT_TRUE(saved) << text;
        const std::vector<int> field = saved->GetField();
        // The same saved game means no move was saved since, unless a game ended and a new
        // one began that looks just like the last one seen (an empty board, the same piece).
        const bool freshGame = saved->Score() == 0 && std::all_of(field.begin(), field.end(),
                                                                  [](int v) { return v == 0; });
        if (text == lastSave && !freshGame) {
            EXPECT_EQ(coins, lastSaveCoins) << "coins were saved without their move: " << text;
        }
        const std::vector<int> piece = saved->GetNextBricks();
        ASSERT_EQ(field.size(), 25u) << text;
        EXPECT_TRUE(std::all_of(field.begin(), field.end(), [](int v) { return v >= 0 && v <= 7; }))
            << text;
        EXPECT_LE(piece.size(), 2u) << text;
        EXPECT_GE(saved->TopScore(), topScore) << "the best score went down";
        EXPECT_LE(saved->Score(), saved->TopScore());
        topScore = saved->TopScore();
        savesSeen.insert(text);

        // The restart: the game screen on this store, as the next launch builds it.
        LoadShipped();
        GameController_Merged& game = *Selector().CurrentGame();
        const GameState& live = *game.State();
        const std::vector<int> livePiece = PieceNumbers(*Selector().CurrentPiece());
        if (!saved->IsGameOver() && !piece.empty()) {
            ++resumed;
            EXPECT_EQ(BoardNumbers(game), field) << text;
            EXPECT_EQ(livePiece, piece) << text;
            EXPECT_EQ(live.Score(), saved->Score()) << text;
        } else {
            // Over, or saved while no piece was dealt: a new game, on an empty board when over,
            // on the saved bricks otherwise; the best score carries on either way.
            const std::vector<int> empty(25, 0);
            EXPECT_EQ(BoardNumbers(game), saved->IsGameOver() ? empty : field) << text;
            EXPECT_EQ(live.Score(), 0);
            EXPECT_FALSE(livePiece.empty());
        }
        EXPECT_EQ(live.TopScore(), saved->TopScore());
        // The screen goes before its store does, as when the app ends.
        runner.Load("Nothing");
        lastSave = disk.GetString("Classic");
        const auto after = json::Parse(disk.GetString(StoreKeys::UserProgress), "progress");
        lastSaveCoins = after && after->is_object() ? after->value("coins", 0) : 0;
        Services::SetStore(&store);
        ResetInstances();
    }
    // The kills fell while games were being played, not only before or between them.
    EXPECT_GT(resumed, kKills / 3);
    EXPECT_GT(savesSeen.size(), static_cast<std::size_t>(kKills / 3));
    std::printf("crash: %d kills, %d games resumed, %zu different saves\n", kKills, resumed,
                savesSeen.size());
}

}  // namespace
}  // namespace sevenfold::testing
