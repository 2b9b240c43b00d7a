// Random pointer gestures at a high rate on the real game screen, headless, for a bounded time:
// presses, drags, releases and taps anywhere (mostly on the piece and the board, many while a
// cascade or an explosion runs), aimed drops, frames of varying length, screen reloads and app
// restarts. After every step the game must be whole: the grid and the brick views agree, the
// numbers are in range, the piece is a valid piece, and what the store holds reads back as a
// valid record of this board. The sanitizer build runs it too (shorter), so a dangling
// reference or a leak in any of those paths is reported there.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/cli/AutoplayPolicy.hpp"
#include "app/cli/BoardNumbers.hpp"
#include "board/GameController_Merged.hpp"
#include "board/NextBrickController.hpp"
#include "board/NumberedBrick.hpp"
#include "common/GameScreenFixture.hpp"
#include "platform/Json.hpp"
#include "platform/RND.hpp"
#include "platform/Time.hpp"
#include "progress/StoreKeys.hpp"

namespace sevenfold::testing {
namespace {

// How long the monkey plays: SEVENFOLD_MONKEY_SECONDS, else 30 s (12 s under the sanitizers,
// which run everything several times slower).
std::chrono::seconds Budget() {
#if defined(__SANITIZE_ADDRESS__)
    long seconds = 12;
#else
    long seconds = 30;
#endif
    if (const char* setting = std::getenv("SEVENFOLD_MONKEY_SECONDS")) {
        char* end = nullptr;
        const long parsed = std::strtol(setting, &end, 10);
        if (end != setting && *end == '\0' && parsed > 0) {
            seconds = parsed;
        }
    }
    return std::chrono::seconds(seconds);
}

// A brick view may stay off the grid this long (game time) while it slides into a merge or
// plays its destroy animation; longer, it is a ghost left behind.
constexpr double kOrphanSeconds = 3.0;

// A board rich in 6s and 7s next to each other, so that drops cascade and explode often.
const std::vector<std::tuple<int, int, int>> kExplosive = {
    {0, 0, 7}, {1, 0, 7}, {3, 0, 6}, {4, 0, 6}, {0, 1, 6}, {1, 1, 6}, {3, 1, 5},
    {4, 1, 5}, {0, 3, 4}, {1, 3, 4}, {3, 3, 3}, {4, 3, 3}, {0, 4, 2}, {4, 4, 1}};

class GameScreenMonkeyTest : public GameScreenFixture {
protected:
    GameController_Merged* Game() { return Selector().CurrentGame(); }
    NextBrickController* Piece() { return Selector().CurrentPiece(); }

    Float2 CellCentre(const GameController_Merged& game, Int2 cell) const {
        const auto corners = game.fieldTransform->Rect().WorldCorners();
        const Float2 size{(corners[2].x - corners[0].x) / static_cast<float>(game.bricksCount.x),
                          (corners[2].y - corners[0].y) / static_cast<float>(game.bricksCount.y)};
        return {corners[0].x + (static_cast<float>(cell.x) + 0.5f) * size.x,
                corners[0].y + (static_cast<float>(cell.y) + 0.5f) * size.y};
    }

    static Float2 Centre(const Component& component) {
        const auto corners = component.GetElement().Rect().WorldCorners();
        return {(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f};
    }

    float Uniform(float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng); }
    int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }

    // A point worth pressing: the piece's bricks most often, then the board, then anywhere.
    Float2 Target() {
        GameController_Merged* game = Game();
        NextBrickController* piece = Piece();
        const int roll = Below(10);
        if (roll < 5 && piece && !piece->bricks.empty()) {
            const auto& brick = piece->bricks[static_cast<std::size_t>(
                Below(static_cast<int>(piece->bricks.size())))];
            if (brick) {
                return Centre(*brick) + Float2{Uniform(-40, 40), Uniform(-40, 40)};
            }
        }
        if (roll < 9 && game) {
            return CellCentre(*game, {Below(game->bricksCount.x), Below(game->bricksCount.y)});
        }
        return {Uniform(0, 1080), Uniform(0, 1920)};
    }

    // A drop aimed by the bot, released at once: the next steps land while it resolves.
    void AimedDrop() {
        GameController_Merged* game = Game();
        NextBrickController* piece = Piece();
        if (!game || !piece || piece->bricks.empty() || !piece->bricks.front()) {
            return;
        }
        const std::vector<int> cells = BoardNumbers(*game);
        const std::vector<int> numbers = PieceNumbers(*piece);
        if (numbers.size() != piece->bricks.size()) {
            return;
        }
        AutoplayPolicy policy(AutoplayPolicy::Kind::Greedy, game->bricksCount, game->bricksToMerge);
        const auto drop = policy.Choose(cells, numbers);
        if (!drop || runner.GetEngine().IsPointerPressed(0)) {
            return;
        }
        const Float2 start = Centre(*piece->bricks.front());
        // A change of game waiting for the last move to settle may come in any frame.
        const WeakRef<GameController_Merged> aimedAt = game;
        runner.Press(start);
        runner.DragTo(start + Float2{0, 60});
        if (aimedAt && Piece() && !Piece()->bricks.empty() && Piece()->bricks.front()) {
            const Float2 miss = CellCentre(*game, drop->cell) - Centre(*Piece()->bricks.front());
            runner.DragTo(runner.PointerPosition() + miss);
        }
        runner.Release();
    }

    void Step(std::ostringstream& trail) {
        const int roll = Below(1000);
        if (roll < 250) {
            trail << "drop ";
            AimedDrop();
        } else if (roll < 450) {
            const Float2 at = Target();
            trail << "press " << at.x << "," << at.y << " ";
            runner.Press(at);
        } else if (roll < 630) {
            const Float2 to = Target();
            trail << "drag " << to.x << "," << to.y << " ";
            runner.DragTo(to, 1 + Below(3));
        } else if (roll < 760) {
            trail << "release ";
            runner.Release();
        } else if (roll < 880) {
            const Float2 at = Target();
            trail << "tap " << at.x << "," << at.y << " ";
            runner.Tap(at);
        } else if (roll < 970) {
            static constexpr float kFrames[] = {1.0f / 60, 1.0f / 30, 0.1f, 0.25f};
            runner.SetFrameSeconds(kFrames[Below(4)]);
            const int frames = 1 + Below(12);
            trail << "frames " << frames << "x" << runner.FrameSeconds() << " ";
            runner.Frames(frames);
        } else if (roll < 985) {
            trail << "reload ";
            runner.GetEngine().ReloadScreen();
            runner.Frame();
        } else if (roll < 993) {
            // As after a restart of the app on a save that explodes a lot.
            trail << "relaunch ";
            if (Game() && !Game()->State()->IsGameOver()) {
                StoreGame(Game()->GameId(), Game()->bricksCount, kExplosive, {7});
            }
            ResetInstances();
            runner.GetEngine().ReloadScreen();
            runner.Frame();
        } else {
            trail << "restart ";
            if (Game()) {
                Game()->State()->SetIsGameOver(true);
                UserProgress::Current().SaveGameState(Game()->GameId());
            }
            runner.GetEngine().ReloadScreen();
            runner.Frame();
        }
    }

    // Every invariant of a whole game; the first one broken, or nothing.
    std::optional<std::string> Broken() {
        if (!Game()) {
            // A tap on the pause screen's restart reloads the screen: its game is built in the
            // new screen's first frame.
            runner.Frame();
        }
        GameController_Merged* game = Game();
        NextBrickController* piece = Piece();
        if (!game || !piece || !game->State()) {
            return "no game on the screen";
        }
        const Int2 size = game->bricksCount;
        Element* field = game->fieldTransform.Get();
        if (!field) {
            return "the board has no field";
        }
        std::set<const NumberedBrick*> onGrid;
        for (int x = 0; x < size.x; ++x) {
            for (int y = 0; y < size.y; ++y) {
                const NumberedBrick* brick = game->BrickAt({x, y});
                if (!brick) {
                    continue;
                }
                const std::string at = " at (" + std::to_string(x) + ", " + std::to_string(y) + ")";
                if (brick->IsDestroyed() || !brick->GetElement().IsAlive()) {
                    return "a destroyed brick on the grid" + at;
                }
                if (brick->Number() < 1 || brick->Number() > GameController_Merged::MaxNumber) {
                    return "number " + std::to_string(brick->Number()) + " on the grid" + at;
                }
                if (brick->GetElement().Parent() != field) {
                    return "a grid brick that is not on the field" + at;
                }
                const Int2 shown = game->BrickPositionToCoords(brick->Rect().WorldPosition(),
                                                               brick->Rect().Pivot());
                if (!(shown == Int2{x, y})) {
                    return "a grid brick shown at (" + std::to_string(shown.x) + ", " +
                           std::to_string(shown.y) + ")" + at;
                }
                if (!onGrid.insert(brick).second) {
                    return "one brick in two cells" + at;
                }
            }
        }
        // Views off the grid are sliding or dying; one that lingers is a ghost.
        const double now = Time::GameTime();
        std::map<const Element*, double> seen;
        for (const auto& child : field->Children()) {
            const auto* brick = child->IsAlive() ? child->GetComponent<NumberedBrick>() : nullptr;
            if (!brick || brick->IsDestroyed() || onGrid.count(brick)) {
                continue;
            }
            const auto it = orphans.find(child.get());
            const double since = it == orphans.end() ? now : it->second;
            if (now - since > kOrphanSeconds) {
                return "brick view " + std::to_string(brick->Number()) +
                       " off the grid for more than 3 s of game time";
            }
            seen.emplace(child.get(), since);
        }
        orphans = std::move(seen);

        if (piece->bricks.size() > 2) {
            return "a piece of " + std::to_string(piece->bricks.size()) + " bricks";
        }
        std::set<int> pieceNumbers;
        for (const auto& brick : piece->bricks) {
            const auto* numbered = dynamic_cast<const NumberedBrick*>(brick.Get());
            if (!numbered || numbered->IsDestroyed()) {
                return "a dead brick in the piece";
            }
            if (numbered->Number() < 1 || numbered->Number() > GameController_Merged::MaxNumber ||
                !pieceNumbers.insert(numbered->Number()).second) {
                return "piece numbers out of range or repeated";
            }
        }
        Watch(game->State());
        const GameState& live = *game->State();
        if (live.Score() < 0 || live.TopScore() < live.Score()) {
            return "score " + std::to_string(live.Score()) + " above best " +
                   std::to_string(live.TopScore());
        }

        // What a relaunch would read.
        const auto saved = GameState::FromJson(store.GetString(game->GameId()), "monkey");
        if (!saved) {
            return "the stored game does not read back";
        }
        const std::vector<int> savedField = saved->GetField();
        if (savedField.size() != static_cast<std::size_t>(size.x * size.y)) {
            return "the stored board has " + std::to_string(savedField.size()) + " cells";
        }
        if (std::any_of(savedField.begin(), savedField.end(),
                        [](int v) { return v < 0 || v > GameController_Merged::MaxNumber; })) {
            return "the stored board holds a number out of range";
        }
        const std::vector<int> savedPiece = saved->GetNextBricks();
        if (savedPiece.size() > 2 ||
            std::set<int>(savedPiece.begin(), savedPiece.end()).size() != savedPiece.size()) {
            return "the stored piece is not a piece";
        }
        const auto progress =
            json::Json::parse(store.GetString(StoreKeys::UserProgress, "{}"), nullptr, false);
        if (!progress.is_object()) {
            return "the stored progress does not read back";
        }
        return std::nullopt;
    }

    // Counts the merges and explosions of the current game's record, so the run can show that
    // it played through them.
    void Watch(const std::shared_ptr<GameState>& state) {
        if (state == watched) {
            return;
        }
        watched = state;
        lastScore = state->Score();
        watch = state->StateUpdate.Scoped([this] {
            const int rise = watched->Score() - lastScore;
            lastScore = watched->Score();
            merges += rise > 0 ? 1 : 0;
            explosions += rise > GameController_Merged::MaxNumber ? 1 : 0;
        });
    }

    std::shared_ptr<GameState> watched;
    Event<>::Subscription watch;
    int lastScore = 0;
    int merges = 0;
    int explosions = 0;
    std::mt19937_64 rng;
    std::map<const Element*, double> orphans;
};

TEST_F(GameScreenMonkeyTest, FastRandomGesturesKeepTheGameWhole) {
    // A failure names its seed; SEVENFOLD_MONKEY_SEED replays it.
    const char* replay = std::getenv("SEVENFOLD_MONKEY_SEED");
    const std::uint64_t seed = replay ? std::strtoull(replay, nullptr, 10) : RND::FreshSeed();
    SCOPED_TRACE("monkey seed " + std::to_string(seed));
    rng.seed(seed);
    RND::Seed(seed);
    StoreGame("Classic", {5, 5}, kExplosive, {7});
    LoadShipped();

    std::int64_t steps = 0;
    const auto budget = Budget();
    const auto end = std::chrono::steady_clock::now() + budget;
    std::ostringstream trail;
    while (std::chrono::steady_clock::now() < end) {
        // The last gestures before a fault, to replay it by hand.
        if (steps % 32 == 0) {
            trail.str({});
        }
        Step(trail);
        ++steps;
        if (const auto broken = Broken()) {
            FAIL() << *broken << " after step " << steps << "; last steps: " << trail.str();
        }
    }
    std::printf("monkey: %lld steps, %d merges, %d explosions in %lld s\n",
                static_cast<long long>(steps), merges, explosions,
                static_cast<long long>(budget.count()));
    EXPECT_GT(explosions, 0) << "the run never reached an explosion";
}

}  // namespace
}  // namespace sevenfold::testing
