#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "board/BoardConfig.hpp"
#include "board/BoardTemplate.hpp"
#include "board/GameController_Merged.hpp"
#include "board/NextBrickTemplate.hpp"
#include "platform/Element.hpp"
#include "platform/HeadlessAudio.hpp"
#include "platform/HeadlessRunner.hpp"
#include "platform/Log.hpp"
#include "platform/MemoryStore.hpp"
#include "platform/RND.hpp"
#include "platform/Resources.hpp"
#include "platform/Time.hpp"
#include "progress/BoostersController.hpp"
#include "progress/UserProgress.hpp"
#include "shell/GameBoot.hpp"
#include "sound/SoundCollectionContent.hpp"
#include "themes/ThemeController.hpp"

namespace sevenfold {
namespace {

// The Classic game on a headless screen (frames of 1/60 s), played by a bot with real pointer
// gestures: it drops the piece next to a brick of its first number where it can (so that
// merges and cascades happen), else on the first free cells. One move is everything from the
// press to the frame in which every routine has settled: lift, drag, drop, slides, merges and
// cascades, explosions, the deal and the saves to a MemoryStore. New games are not timed.
class BoardBot {
public:
    BoardBot() {
        ThemeController::ResetForTests();
        BoostersController::ResetForTests();
        UserProgress::ResetForTests();
        const auto game = Resources::LoadData("Games/Classic");
        config = BoardConfig::FromJson((*game)["gameTemplate"], "Classic");
        RND::Seed(7);
        runner.Register("Game", [this](Screen& screen) { Build(screen); });
        runner.Load("Game");
    }

    ~BoardBot() { Log::SetSink({}); }

    bool NeedsNewGame() const { return board->State()->IsGameOver() || !PlaceFor(); }

    void NewGame() {
        board->State()->SetIsGameOver(true);
        runner.Load("Game");
        ++newGames;
    }

    // One whole move: lift, drag, drop, and frames until every routine has settled.
    void Move() {
        const std::uint64_t firstFrame = Time::FrameCount();
        const Int2 cell = *PlaceFor();
        const Float2 start = Point(*piece->bricks.front());
        runner.Press(start);
        runner.DragTo(start + Float2{0, 60});
        runner.Advance(0.12f);
        runner.DragTo(runner.PointerPosition() +
                      (CellCentre(cell) - Point(*piece->bricks.front())));
        runner.Release();
        while (piece->bricks.empty() || runner.GetEngine().Routines().RunningCount() > 0) {
            runner.Frame();
        }
        frames += static_cast<long>(Time::FrameCount() - firstFrame);
        ++moves;
    }

    bool silenced = [] {
        Log::SetSink([](LogLevel, std::string_view) {});
        return true;
    }();
    MemoryStore store;
    HeadlessAudio audio;
    GameBoot boot{{.devices = {.store = &store, .audio = &audio},
                   .contentRoot = std::string(SEVENFOLD_SOURCE_DIR) + "/content"}};
    HeadlessRunner runner;
    BoardConfig config;
    WeakRef<GameController_Merged> board;
    WeakRef<NextBrickController> piece;
    long frames = 0;
    long moves = 0;
    long newGames = 0;

private:
    void Build(Screen& screen) {
        Element& canvas = screen.CreateCanvas("Canvas", 2);
        piece = NextBrickTemplate::Make(config, {0, -620}).Instantiate(canvas);
        BoardSceneLinks links;
        links.piece = piece;
        links.sounds = &SoundCollectionContent::BuildFromContent(canvas);
        links.fieldPosition = {0, 250};
        board = BoardTemplate::Make("Classic", config, links).InstantiateAtRoot();
    }

    bool Free(Int2 cell) const { return board->IsOnBoard(cell) && !board->BrickAt(cell); }

    // Where the first brick goes: the second lies to its right.
    std::optional<Int2> PlaceFor() const {
        const int first = dynamic_cast<const NumberedBrick&>(*piece->bricks.front()).Number();
        const bool pair = piece->bricks.size() > 1;
        std::optional<Int2> any;
        for (int x = 0; x < config.bricksCount.x; ++x) {
            for (int y = 0; y < config.bricksCount.y; ++y) {
                const Int2 cell{x, y};
                if (!Free(cell) || (pair && !Free({x + 1, y}))) {
                    continue;
                }
                for (const Int2 n : board->GetAdjacentCoords(cell)) {
                    if (const NumberedBrick* b = board->BrickAt(n); b && b->Number() == first) {
                        return cell;
                    }
                }
                if (!any) {
                    any = cell;
                }
            }
        }
        return any;
    }

    Float2 CellCentre(Int2 cell) const {
        const auto corners = board->fieldTransform->Rect().WorldCorners();
        const float w = (corners[2].x - corners[0].x) / config.bricksCount.x;
        const float h = (corners[2].y - corners[0].y) / config.bricksCount.y;
        return {corners[0].x + (cell.x + 0.5f) * w, corners[0].y + (cell.y + 0.5f) * h};
    }

    static Float2 Point(const Brick& brick) {
        const Float3 p = brick.Rect().WorldPosition();
        return {p.x, p.y};
    }
};

void BM_BoardMoveClassic5x5(benchmark::State& state) {
    BoardBot bot;
    const long gamesBefore = bot.newGames;
    for (auto _ : state) {
        if (bot.NeedsNewGame()) {
            state.PauseTiming();
            bot.NewGame();
            state.ResumeTiming();
        }
        bot.Move();
    }
    state.counters["frames/move"] =
        static_cast<double>(bot.frames) / static_cast<double>(std::max(1L, bot.moves));
    state.counters["new games"] = static_cast<double>(bot.newGames - gamesBefore);
    state.counters["score"] = bot.board->State()->TopScore();
}
BENCHMARK(BM_BoardMoveClassic5x5)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sevenfold
