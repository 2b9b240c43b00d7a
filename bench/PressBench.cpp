#include <benchmark/benchmark.h>

#include <string>

#include "bench/BootedGame.hpp"
#include "board/Brick.hpp"
#include "board/NextBrickController.hpp"
#include "platform/Graphic.hpp"
#include "platform/HeadlessRunner.hpp"
#include "shell/GameScreen.hpp"
#include "shell/GameSelector.hpp"

namespace sevenfold {
namespace {

// The shipped game screen, built over an in-memory store with the log silenced, after its
// first frame: a board and a piece beside it.
class GameOnScreen {
public:
    GameOnScreen() {
        game_.Boot().RegisterScreens(runner_.GetEngine());
        runner_.Load(GameScreen::kName);
    }

    HeadlessRunner& Runner() { return runner_; }
    Engine& GetEngine() { return runner_.GetEngine(); }
    // The centre of the piece's first brick: where a player presses to turn or drag it.
    Float2 PieceCentre() {
        const auto* selector = runner_.GetEngine().FindComponent<GameSelector>();
        const auto corners =
            selector->CurrentPiece()->bricks.front()->GetElement().Rect().WorldCorners();
        return {(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f};
    }

private:
    BootedGame game_;
    HeadlessRunner runner_;
};

// What a press on the piece lands on, as pointer input finds it now: from the tree, with the
// pass over it kept from the last press (nothing has changed in between).
void BM_GamePressHitTest(benchmark::State& state) {
    GameOnScreen game;
    const Float2 point = game.PieceCentre();
    for (auto _ : state) {
        benchmark::DoNotOptimize(game.GetEngine().HitTestForInput(point));
    }
    state.counters["elements"] = static_cast<double>(game.GetEngine().ElementCount());
}
BENCHMARK(BM_GamePressHitTest)->Unit(benchmark::kNanosecond);

// The same press just after the screen's structure has changed (as after a move, when bricks
// have come and gone): the pass over the tree is made again before the graphics are tried.
void BM_GamePressHitTestAfterAChange(benchmark::State& state) {
    GameOnScreen game;
    Engine& engine = game.GetEngine();
    const Float2 point = game.PieceCentre();
    for (auto _ : state) {
        engine.NoteStructureChanged();
        benchmark::DoNotOptimize(engine.HitTestForInput(point));
    }
}
BENCHMARK(BM_GamePressHitTestAfterAChange)->Unit(benchmark::kNanosecond);

// The same press after a change at one element, as a move makes (a brick placed, shown, hidden
// or gone): only that element's subtree is passed over again before the graphics are tried.
void BM_GamePressHitTestAfterAChangeAtABrick(benchmark::State& state) {
    GameOnScreen game;
    Engine& engine = game.GetEngine();
    const Float2 point = game.PieceCentre();
    Graphic* brick = engine.FindComponent<GameSelector>()
                         ->CurrentPiece()
                         ->bricks.front()
                         ->GetElement()
                         .FirstGraphic();
    for (auto _ : state) {
        brick->SetRaycastTarget(!brick->RaycastTarget());
        brick->SetRaycastTarget(!brick->RaycastTarget());
        benchmark::DoNotOptimize(engine.HitTestForInput(point));
    }
}
BENCHMARK(BM_GamePressHitTestAfterAChangeAtABrick)->Unit(benchmark::kNanosecond);

// The same answer found as pointer input used to find it: the whole draw list built, then
// searched from the top. Side by side with the one above.
void BM_GamePressHitTestThroughDrawList(benchmark::State& state) {
    GameOnScreen game;
    Engine& engine = game.GetEngine();
    const Float2 point = game.PieceCentre();
    for (auto _ : state) {
        Element* hit = engine.BuildDrawList().HitTest(point);
        benchmark::DoNotOptimize(hit && engine.IsCoveredByModal(*hit) ? nullptr : hit);
    }
}
BENCHMARK(BM_GamePressHitTestThroughDrawList)->Unit(benchmark::kNanosecond);

// A tap on the piece, whole: the press frame and the release frame (routing, the click, the
// quarter turn it starts). The turn is played out untimed between taps.
void BM_GameTapOnThePiece(benchmark::State& state) {
    GameOnScreen game;
    HeadlessRunner& runner = game.Runner();
    Float2 point = game.PieceCentre();
    for (auto _ : state) {
        runner.Tap(point);
        state.PauseTiming();
        runner.Advance(0.5f);
        point = game.PieceCentre();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_GameTapOnThePiece)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sevenfold
