#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/backends/Letterbox.hpp"
#include "app/backends/SqliteStore.hpp"
#include "board/BoardConfig.hpp"
#include "common/ChildProcess.hpp"
#include "common/ReadText.hpp"
#include "common/TempDir.hpp"
#include "common/VirtualDisplay.hpp"
#include "progress/GameState.hpp"
#include "progress/SavedGameFit.hpp"
#include "progress/StoreKeys.hpp"
#include "shell/GameScreenLayout.hpp"

namespace sevenfold {
namespace {

using namespace std::chrono_literals;
using test::ChildProcess;

constexpr Float2 kCanvas{1080, 1920};

// The real program in a window on an X server of the test's own, played with real X pointer
// events.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(display.Ready()) << test::ReadText(dir / "xvfb.log"); }

    std::vector<std::string> Env() const {
        // Windowed sanitizer runs: the X and D-Bus libraries leak on purpose. The game's
        // cache folder is the test's own.
        return {"DISPLAY=" + display.Name(), "ASAN_OPTIONS=detect_leaks=0",
                "WAYLAND_DISPLAY",           "SDL_VIDEODRIVER",
                "SDL_RENDER_DRIVER",         "XDG_CACHE_HOME=" + (dir.Path() / "cache").string()};
    }
    static std::string Program() { return std::string(SEVENFOLD_BIN_DIR) + "/sevenfold"; }
    std::string Store() const { return (dir / "store.sqlite3").string(); }

    // Runs xdotool on the test's display; answers what it printed.
    std::string Xdotool(const std::vector<std::string>& args) {
        std::vector<std::string> argv{"xdotool"};
        argv.insert(argv.end(), args.begin(), args.end());
        const auto out = dir / "xdotool.out";
        std::filesystem::remove(out);
        EXPECT_EQ(ChildProcess::Run(argv, Env(), out, 20s), 0) << test::ReadText(out);
        return test::ReadText(out);
    }

    struct Window {
        std::string id;
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
    };

    Window FindWindow() {
        Window window;
        // Only once it is mapped: before that its place on the screen is not yet final.
        std::istringstream ids(
            Xdotool({"search", "--sync", "--onlyvisible", "--name", "^Sevenfold$"}));
        ids >> window.id;
        if (window.id.empty()) {
            ADD_FAILURE() << "the game's window did not show";
            return window;
        }
        std::istringstream shell(Xdotool({"getwindowgeometry", "--shell", window.id}));
        for (std::string line; std::getline(shell, line);) {
            const auto equals = line.find('=');
            if (equals == std::string::npos) {
                continue;
            }
            const std::string key = line.substr(0, equals);
            const int value = std::stoi(line.substr(equals + 1));
            if (key == "X") {
                window.x = value;
            } else if (key == "Y") {
                window.y = value;
            } else if (key == "WIDTH") {
                window.width = value;
            } else if (key == "HEIGHT") {
                window.height = value;
            }
        }
        return window;
    }

    // A canvas point as a point of the X screen.
    static std::pair<std::string, std::string> ScreenPoint(const Window& w, Float2 canvas) {
        const Letterbox box(kCanvas, w.width, w.height, w.width, w.height);
        const Float2 pixel = box.ToPixels(canvas);
        return {std::to_string(w.x + static_cast<int>(pixel.x)),
                std::to_string(w.y + static_cast<int>(pixel.y))};
    }

    // Presses at `from`, moves to `to` in steps a frame apart, lets go.
    void Drag(const Window& window, Float2 from, Float2 to) {
        std::vector<std::string> args;
        auto [fx, fy] = ScreenPoint(window, from);
        args = {"mousemove", fx, fy, "sleep", "0.1", "mousedown", "1"};
        constexpr int kSteps = 20;
        for (int i = 1; i <= kSteps; ++i) {
            auto [x, y] =
                ScreenPoint(window, from + (to - from) * (static_cast<float>(i) / kSteps));
            args.insert(args.end(), {"sleep", "0.02", "mousemove", x, y});
        }
        args.insert(args.end(), {"sleep", "0.1", "mouseup", "1"});
        Xdotool(args);
    }

    std::shared_ptr<GameState> SavedGame() {
        SqliteStore store(Store());
        return GameState::FromJson(store.GetString("Classic"), "saved game");
    }

    test::TempDir dir;
    test::VirtualDisplay display{dir.Path()};
};

TEST_F(WindowTest, ADraggedPieceLandsOnTheBoardIsSavedAndShowsInAScreenshot) {
    // The how-to-play screen was closed on an earlier start.
    SqliteStore(Store()).SetInt(StoreKeys::IntroClosed, 1);
    ChildProcess game({Program(), "--store", Store(), "--seed", "1"}, Env(), dir / "game.log");
    ASSERT_TRUE(game.Started());
    const Window window = FindWindow();
    ASSERT_GT(window.width, 0);
    ASSERT_GT(window.height, window.width) << "a portrait window";

    // Drop the piece so that it is held over the middle of the board.
    const BoardConfig config;
    const Float2 board = GameScreenLayout::BoardAreaCenter();
    Drag(window, GameScreenLayout::kPieceRestPosition, board - Float2{0, config.verticalOffset});
    std::this_thread::sleep_for(1s);

    // Any size, however small or odd, is drawn without a fault.
    for (const char* size : {"1 1", "40 700", "900 120", "3 3", "600 900"}) {
        std::istringstream wh(size);
        std::string w;
        std::string h;
        wh >> w >> h;
        Xdotool({"windowsize", window.id, w, h});
        std::this_thread::sleep_for(150ms);
        ASSERT_TRUE(game.Running()) << size << "\n" << test::ReadText(dir / "game.log");
    }
    // Closing quits cleanly (SDL turns the termination signal into a quit request).
    game.Signal(SIGTERM);
    ASSERT_EQ(game.Wait(10s), 0) << test::ReadText(dir / "game.log");
    // Every picture the screen names is one the game draws.
    EXPECT_EQ(test::ReadText(dir / "game.log").find("no picture named"), std::string::npos)
        << test::ReadText(dir / "game.log");

    const auto saved = SavedGame();
    ASSERT_NE(saved, nullptr) << test::ReadText(dir / "game.log");
    std::vector<Int2> bricks;
    const int rows = 5;
    for (int i = 0; i < static_cast<int>(saved->GetField().size()); ++i) {
        if (saved->GetField()[i] != 0) {
            bricks.push_back({i / rows, i % rows});
        }
    }
    ASSERT_GE(bricks.size(), 1u) << "the dropped bricks";
    ASSERT_LE(bricks.size(), 2u);
    EXPECT_FALSE(saved->GetNextBricks().empty()) << "a new piece was dealt";

    // The same store shows the board with the bricks.
    const auto shot = dir / "shot.png";
    ASSERT_EQ(ChildProcess::Run({Program(), "--store", Store(), "--seed", "1", "--screenshot",
                                 shot.string(), "--frames", "10", "--size", "450x800"},
                                Env(), dir / "shot.log"),
              0)
        << test::ReadText(dir / "shot.log");
    SDL_Surface* loaded = IMG_Load(shot.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    SDL_Surface* image = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_EQ(image->w, 450);
    ASSERT_EQ(image->h, 800);
    auto pixel = [&](Float2 canvas) {
        const Letterbox box(kCanvas, image->w, image->h, image->w, image->h);
        const Float2 p = box.ToPixels(canvas);
        const auto* row =
            static_cast<const Uint8*>(image->pixels) + static_cast<int>(p.y) * image->pitch;
        const Uint8* c = row + static_cast<int>(p.x) * 4;
        return (c[0] << 16) | (c[1] << 8) | c[2];
    };
    std::set<int> colours;
    for (float x = 20; x < kCanvas.x; x += 40) {
        for (float y = 20; y < kCanvas.y; y += 40) {
            colours.insert(pixel({x, y}));
        }
    }
    EXPECT_GT(colours.size(), 8u) << "not one flat colour";
    // A cell holding a brick looks unlike an empty cell.
    const Float2 origin = board - Float2{2.5f, 2.5f} * config.cellSize;
    auto cellCentre = [&](Int2 cell) {
        return origin + Float2{cell.x + 0.5f, cell.y + 0.5f} * config.cellSize;
    };
    Int2 empty{0, 0};
    while (std::find(bricks.begin(), bricks.end(), empty) != bricks.end()) {
        ++empty.x;
    }
    // Beside the digit: the brick's body colour.
    const Float2 side{config.cellSize * 0.35f, 0};
    EXPECT_NE(pixel(cellCentre(bricks[0]) + side), pixel(cellCentre(empty) + side));
    SDL_FreeSurface(image);
}

TEST_F(WindowTest, TheFirstFramesPicturesAreNotedForTheNextStartAndADamagedListIsHarmless) {
    const auto list = dir / "cache" / "sevenfold" / "first-frame-pictures";
    const std::vector<std::string> run{Program(),  "--store", Store(),  "--seed", "1",
                                       "--frames", "3",       "--size", "450x800"};
    ASSERT_EQ(ChildProcess::Run(run, Env(), dir / "first.log"), 0)
        << test::ReadText(dir / "first.log");
    const std::string noted = test::ReadText(list);
    EXPECT_EQ(noted.rfind("sevenfold first-frame pictures 1\n", 0), 0u) << noted;
    // The screen's background at the window's size in pixels.
    EXPECT_NE(noted.find("\n450 800 0 Backgrounds/"), std::string::npos) << noted;

    // Damaged or stale: the game starts as without a list and notes the right one again.
    std::ofstream(list, std::ios::trunc)
        << "sevenfold first-frame pictures 1\n99999 3 0 Coin\n\x01\x02 garbage\n12 12 0 Coin\n";
    ASSERT_EQ(ChildProcess::Run(run, Env(), dir / "again.log"), 0)
        << test::ReadText(dir / "again.log");
    EXPECT_EQ(test::ReadText(list), noted);
}

// The theme panel with the mouse: the palette button opens it, a tile makes its theme
// current, the close button stores it as the game's theme.
TEST_F(WindowTest, AWindowWithNothingToDoSleepsUntilTheNextInput) {
    // Once the board is drawn nothing on it moves: the advertisement manager's count of
    // seconds, the banner and the silent sound ask for no frames, so the loop must not wake
    // at all. The player's own leaderboard settings stay out (their name prompt blinks).
    SqliteStore(Store()).SetInt(StoreKeys::IntroClosed, 1);
    const std::filesystem::path frames = dir / "frames.log";
    std::vector<std::string> env = Env();
    env.insert(env.end(), {"XDG_CONFIG_HOME=" + dir.Path().string(), "SEVENFOLD_LEADERBOARD_URL",
                           "SEVENFOLD_LEADERBOARD_KEY"});
    ChildProcess game({Program(), "--store", Store(), "--frame-log", frames.string()}, env,
                      dir / "game.log");
    ASSERT_TRUE(game.Started());
    FindWindow();
    std::this_thread::sleep_for(3500ms);
    game.Signal(SIGTERM);
    ASSERT_EQ(game.Wait(10s), 0) << test::ReadText(dir / "game.log");

    // One line a turn of the loop, its time first; "# ended <seconds>" at the end.
    std::vector<double> turns;
    double ended = -1;
    std::istringstream log(test::ReadText(frames));
    for (std::string line; std::getline(log, line);) {
        if (line.rfind("# ended ", 0) == 0) {
            ended = std::stod(line.substr(8));
        } else if (!line.empty() && line[0] != '#') {
            turns.push_back(std::stod(line));
        }
    }
    ASSERT_GT(ended, 2.5) << test::ReadText(frames);
    ASSERT_FALSE(turns.empty());
    turns.pop_back();  // the turn the quit woke
    const auto woken = std::count_if(turns.begin(), turns.end(),
                                     [&](double seconds) { return seconds > ended - 2; });
    EXPECT_EQ(woken, 0) << test::ReadText(frames);
}

// A process that forks while its other threads load libraries or hold locks can hang before
// the child runs its program (once, the window never opened). The start may fork (SDL looks
// for the desktop's session bus by starting a helper when none is announced), but only
// while it is still one thread; programs started later (the web browser) share the parent's
// memory until they run, which is safe.
TEST_F(WindowTest, TheStartForksOnlyWhileItIsOneThread) {
    const auto trace = dir / "clones.txt";
    std::vector<std::string> env = Env();
    env.push_back("DBUS_SESSION_BUS_ADDRESS");  // none announced: SDL starts its helper
    // A sound server named, though absent, is never started by the sound library (which it
    // may do for a player without one): the test watches the game's own forks.
    env.push_back("PULSE_SERVER=unix:" + (dir / "no-sound-server").string());
    const auto log = dir / "game.log";
    ASSERT_EQ(ChildProcess::Run({"strace", "-f", "-qq", "-e", "trace=clone,clone3,fork,vfork", "-o",
                                 trace.string(), Program(), "--store", Store(), "--frames", "5"},
                                env, log),
              0)
        << test::ReadText(log);
    std::istringstream lines(test::ReadText(trace));
    int threads = 0;
    for (std::string line; std::getline(lines, line);) {
        if (line.find("flags=") == std::string::npos) {
            continue;  // a call's second half, a signal, an exit
        }
        if (line.find("CLONE_THREAD") != std::string::npos) {
            ++threads;
        } else if (line.find("CLONE_VM") == std::string::npos) {
            EXPECT_EQ(threads, 0) << "a fork beside other threads: " << line;
        }
    }
    EXPECT_GT(threads, 0) << test::ReadText(trace);
}

TEST_F(WindowTest, TheThemePanelIsPlayedWithTheMouse) {
    // The how-to-play screen was closed on an earlier start.
    SqliteStore(Store()).SetInt(StoreKeys::IntroClosed, 1);
    ChildProcess game({Program(), "--store", Store(), "--seed", "1"}, Env(), dir / "game.log");
    ASSERT_TRUE(game.Started());
    const Window window = FindWindow();
    // Each click waits for the panel's animation to end; a loaded machine (the sanitizer build
    // under a full parallel test run) draws few frames a second, and the game time of a frame
    // is capped, so the wait is generous.
    auto click = [&](Float2 canvas) {
        auto [x, y] = ScreenPoint(window, canvas);
        Xdotool({"mousemove", x, y, "sleep", "0.1", "mousedown", "1", "sleep", "0.05", "mouseup",
                 "1", "sleep", "1.0"});
    };
    // Where Screens/Game.json puts them: the toggle in the top-left corner, the second tile of
    // the grid's first row, the card's close button.
    click({70, 1830});
    click({430, 1225});
    click({930, 1440});
    game.Signal(SIGTERM);
    ASSERT_EQ(game.Wait(10s), 0) << test::ReadText(dir / "game.log");
    const auto saved = SavedGame();
    ASSERT_NE(saved, nullptr) << test::ReadText(dir / "game.log");
    EXPECT_EQ(saved->ThemeId(), "Contrast") << test::ReadText(dir / "game.log");
}

// However the game is closed while a cascade is still animating (closed by the player, its
// window destroyed by another program, its display connection cut), it ends without an X
// error, and the store holds one whole save that the next start resumes.
TEST_F(WindowTest, ClosingDuringACascadeLeavesOneWholeSave) {
    // Dropping the 1 on the middle cell merges four times in a row: 1s from the right, 2s from
    // above, 3s from the left, 4s from below (cell (x, y) at x × 5 + y).
    std::vector<int> field(25, 0);
    for (const auto& [cell, number] : std::vector<std::pair<int, int>>{
             {17, 1}, {22, 1}, {13, 2}, {14, 2}, {7, 3}, {2, 3}, {11, 4}, {10, 4}}) {
        field[cell] = number;
    }
    GameState start;
    start.SetField(field);
    start.SetNextBricks({1});
    struct Case {
        const char* how;
        std::vector<std::string> xdotool;  // empty: the termination signal
    };
    const Case cases[] = {
        {"closed by the player", {}},
        {"window destroyed from outside", {"windowclose"}},
        {"display connection killed", {"windowkill"}},
    };
    int run = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        const std::string store = (dir / ("cascade" + std::to_string(run) + ".sqlite3")).string();
        const auto log = dir / ("cascade" + std::to_string(run++) + ".log");
        SqliteStore(store).SetString("Classic", start.ToJson());
        SqliteStore(store).SetInt(StoreKeys::IntroClosed, 1);

        ChildProcess game({Program(), "--store", store, "--seed", "1"}, Env(), log);
        ASSERT_TRUE(game.Started());
        const Window window = FindWindow();
        const BoardConfig config;
        Drag(window, GameScreenLayout::kPieceRestPosition,
             GameScreenLayout::BoardAreaCenter() - Float2{0, config.verticalOffset});
        std::this_thread::sleep_for(300ms);
        if (c.xdotool.empty()) {
            game.Signal(SIGTERM);
        } else {
            std::vector<std::string> args = c.xdotool;
            args.push_back(window.id);
            Xdotool(args);
        }
        ASSERT_EQ(game.Wait(10s), 0) << test::ReadText(log);
        const std::string text = test::ReadText(log);
        EXPECT_EQ(text.find("X Error"), std::string::npos) << text;
        EXPECT_EQ(text.find("error:"), std::string::npos) << text;

        const auto saved = GameState::FromJson(SqliteStore(store).GetString("Classic"), "saved");
        ASSERT_NE(saved, nullptr) << text;
        EXPECT_NE(SavedGameFit::Of(*saved, {5, 5}, 2).verdict, SavedGameFit::Verdict::Unusable)
            << saved->ToJson();
        EXPECT_GT(saved->Score(), 0) << "the drop was played: " << saved->ToJson();

        // The next start resumes it without a word about the save.
        const auto again = dir / ("again" + std::to_string(run) + ".log");
        ASSERT_EQ(ChildProcess::Run({Program(), "--store", store, "--frames", "5"}, Env(), again),
                  0)
            << test::ReadText(again);
        EXPECT_EQ(test::ReadText(again).find("Classic.backup"), std::string::npos)
            << test::ReadText(again);
    }
}

TEST_F(WindowTest, DamagedContentStopsTheProgramBeforeItsFirstFrame) {
    // A copy of the program finds the content folder beside it: the shipped one, with an
    // animation clip whose key is short of values (it once crashed the first drop).
    namespace fs = std::filesystem;
    fs::create_directories(dir / "bin");
    fs::copy_file(Program(), dir / "bin" / "sevenfold");
    fs::copy(fs::path(SEVENFOLD_SOURCE_DIR) / "content", dir / "content",
             fs::copy_options::recursive);
    std::string brick = test::ReadText(dir / "content" / "Animations" / "Brick.json");
    const std::string key = "[0, 1.14, 0.8, 1]";
    ASSERT_NE(brick.find(key), std::string::npos);
    brick.replace(brick.find(key), key.size(), "[0, 1.14]");
    std::ofstream(dir / "content" / "Animations" / "Brick.json") << brick;

    const auto log = dir / "content.log";
    const auto shot = dir / "never.png";
    EXPECT_EQ(ChildProcess::Run({(dir / "bin" / "sevenfold").string(), "--store", Store(),
                                 "--frames", "5", "--screenshot", shot.string()},
                                Env(), log),
              1);
    const std::string text = test::ReadText(log);
    EXPECT_NE(text.find("Brick.json: clips[1].tracks[0].keys[0]"), std::string::npos) << text;
    EXPECT_FALSE(fs::exists(shot)) << "no frame was drawn";
}

TEST_F(WindowTest, WithoutADisplayTheProgramSaysSoAndStops) {
    const auto log = dir / "nodisplay.log";
    const auto status = ChildProcess::Run(
        {Program(), "--store", Store(), "--frames", "5"},
        {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "ASAN_OPTIONS=detect_leaks=0"}, log);
    EXPECT_EQ(status, 1);
    const std::string text = test::ReadText(log);
    EXPECT_NE(text.find("Window: no display"), std::string::npos) << text;
}

TEST_F(WindowTest, AStoreThatCannotBeWrittenIsReportedOnceAndTheGameGoesOn) {
    // A folder that cannot be made (a file stands in its place), for every user, root too.
    const auto blocker = dir / "not-a-folder";
    std::ofstream(blocker) << "x";
    const auto log = dir / "locked.log";
    const auto status = ChildProcess::Run(
        {Program(), "--store", (blocker / "store.sqlite3").string(), "--frames", "20"}, Env(), log);
    const std::string text = test::ReadText(log);
    EXPECT_EQ(status, 0) << text;
    std::size_t errors = 0;
    for (std::size_t at = text.find("error:"); at != std::string::npos;
         at = text.find("error:", at + 1)) {
        ++errors;
    }
    EXPECT_EQ(errors, 1u) << text;
    EXPECT_NE(text.find("not-a-folder"), std::string::npos) << text;
}

TEST_F(WindowTest, UnusableArgumentsAreRefusedWithTheUsage) {
    const auto log = dir / "args.log";
    EXPECT_EQ(ChildProcess::Run({Program(), "--frames", "many"}, Env(), log), 2);
    const std::string text = test::ReadText(log);
    EXPECT_NE(text.find("--frames needs a whole number"), std::string::npos) << text;
    EXPECT_NE(text.find("usage: sevenfold"), std::string::npos);
}

}  // namespace
}  // namespace sevenfold
