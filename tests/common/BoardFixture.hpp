#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "board/BoardConfig.hpp"
#include "board/BoardTemplate.hpp"
#include "board/GameController_Merged.hpp"
#include "board/MergedBrick.hpp"
#include "board/NextBrickController.hpp"
#include "board/NextBrickTemplate.hpp"
#include "common/ProgressFixture.hpp"
#include "platform/Element.hpp"
#include "platform/HeadlessAudio.hpp"
#include "platform/HeadlessRunner.hpp"
#include "platform/RND.hpp"
#include "platform/Screen.hpp"
#include "platform/Services.hpp"
#include "progress/GameState.hpp"
#include "shell/GameBoot.hpp"
#include "sound/SoundCollectionContent.hpp"

namespace sevenfold {

// Cells print as (x, y) in failure messages.
inline void PrintTo(Int2 cell, std::ostream* out) {
    *out << "(" << cell.x << ", " << cell.y << ")";
}

}  // namespace sevenfold

namespace sevenfold::testing {

// A board row by row, the top row first: a digit is a brick of that number, '.' an empty cell.
using Rows = std::vector<std::string>;

// What a test starts from. The board and piece reach the game the way a resumed game does:
// as the record stored under the game id.
struct BoardSetup {
    Rows board = {".....", ".....", ".....", ".....", "....."};
    // The saved piece; empty starts a new game (a random deal) on top of the board.
    std::vector<int> piece = {1};
    int score = 0;
    int topScore = 0;
    bool gameOver = false;
    std::uint64_t seed = 1;
    // Stored under the game id instead of the record above, when set.
    std::optional<std::string> storedText;
    // Coins never drop unless a test asks; bricksCount follows the board.
    BoardConfig config = [] {
        BoardConfig c;
        c.coinProbability = 0;
        c.moveDuration = 0.05f;
        return c;
    }();
};

// A game screen around one merge board, run headless: a "Canvas" layer above the board holding
// the piece at its rest place, and the board of game id "Classic" built from the config.
// Helpers drive it with real pointer gestures and read it back as rows of numbers.
class BoardFixture : public ProgressFixture {
protected:
    static constexpr const char* kGameId = "Classic";
    static constexpr const char* kScreen = "Board";
    // The field's centre, from the screen centre, and the piece's rest place below it.
    static constexpr Float2 kFieldPosition{0, 250};
    static constexpr Float2 kPieceRest{0, -620};
    // The board's layer, the canvas's above it (the dragged piece passes over the board).
    static constexpr int kBoardOrder = 1;
    static constexpr int kCanvasOrder = 2;

    BoardFixture() {
        runner.Register(kScreen, [this](Screen& screen) { BuildScreen(screen); });
    }

    // Stores the setup as the saved game, seeds the generator and loads the screen as after a
    // launch (one frame: the board has started and resumed or dealt).
    void Start(const BoardSetup& setup) {
        this->setup = setup;
        this->setup.config.bricksCount = {static_cast<int>(setup.board.front().size()),
                                          static_cast<int>(setup.board.size())};
        StoreRecord(setup);
        RND::Seed(setup.seed);
        ResetInstances();
        runner.Load(kScreen);
    }

    // As after a restart of the app: single instances reload from the store, the screen is
    // built anew.
    void Restart() {
        ResetInstances();
        runner.Load(kScreen);
    }

    void StoreRecord(const BoardSetup& s) {
        GameState state;
        state.SetScore(s.topScore);
        state.SetScore(s.score);
        const int columns = static_cast<int>(s.board.front().size());
        const int rows = static_cast<int>(s.board.size());
        std::vector<int> field(static_cast<std::size_t>(columns) * rows, 0);
        for (int x = 0; x < columns; ++x) {
            for (int y = 0; y < rows; ++y) {
                const char c = s.board[rows - 1 - y][x];
                field[GameState::FieldIndex({x, y}, rows)] = c == '.' ? 0 : c - '0';
            }
        }
        state.SetField(field);
        state.SetNextBricks(s.piece);
        state.SetIsGameOver(s.gameOver);
        store.SetString(kGameId, s.storedText ? *s.storedText : state.ToJson());
    }

    GameController_Merged& Board() const { return *board; }
    NextBrickController& Piece() const { return *piece; }

    // The live board, in the form of BoardSetup::board.
    Rows Numbers() const {
        const Int2 size = board->bricksCount;
        Rows rows;
        for (int y = size.y - 1; y >= 0; --y) {
            std::string row;
            for (int x = 0; x < size.x; ++x) {
                const NumberedBrick* brick = board->BrickAt({x, y});
                row += brick ? static_cast<char>('0' + brick->Number()) : '.';
            }
            rows.push_back(row);
        }
        return rows;
    }

    std::vector<int> PieceNumbers() const {
        std::vector<int> numbers;
        for (const auto& brick : piece->bricks) {
            numbers.push_back(dynamic_cast<const NumberedBrick&>(*brick).Number());
        }
        return numbers;
    }

    int Score() const { return board->State()->Score(); }

    // The record as the store holds it now.
    std::shared_ptr<GameState> Saved() const {
        return GameState::FromJson(store.GetString(kGameId), "saved game");
    }

    // The board of the stored record, in the form of Numbers().
    Rows SavedNumbers() const {
        const Int2 size = board->bricksCount;
        const std::vector<int> field = Saved()->GetField();
        Rows rows;
        for (int y = size.y - 1; y >= 0; --y) {
            std::string row;
            for (int x = 0; x < size.x; ++x) {
                const int n = field.at(GameState::FieldIndex({x, y}, size.y));
                row += n == 0 ? '.' : static_cast<char>('0' + n);
            }
            rows.push_back(row);
        }
        return rows;
    }

    // The centre of a cell in screen units.
    Float2 CellCentre(Int2 cell) const {
        const auto corners = board->fieldTransform->Rect().WorldCorners();
        const Float2 size{(corners[2].x - corners[0].x) / board->bricksCount.x,
                          (corners[2].y - corners[0].y) / board->bricksCount.y};
        return {corners[0].x + (cell.x + 0.5f) * size.x, corners[0].y + (cell.y + 0.5f) * size.y};
    }

    static Float2 ScreenPoint(const Brick& brick) {
        const Float3 p = brick.Rect().WorldPosition();
        return {p.x, p.y};
    }

    // A tap on the piece's first brick, then time for the quarter turn to end.
    void TurnPiece() {
        runner.Tap(ScreenPoint(*piece->bricks.front()));
        runner.Advance(0.2f);
    }

    // Presses the piece's first brick and drags it until its centre is over the point; the
    // pointer stays pressed.
    void DragPieceTo(Float2 point) {
        const Float2 start = ScreenPoint(*piece->bricks.front());
        runner.Press(start);
        runner.DragTo(start + Float2{0, 60});
        runner.Advance(0.2f);  // the lift and the growth to full size are over
        const Float2 correction = point - ScreenPoint(*piece->bricks.front());
        runner.DragTo(runner.PointerPosition() + correction);
    }

    // Turns the piece, drags it so that its first brick lies over the cell and lets go; the
    // frame of the release has run.
    void DropPieceAt(Int2 cell, int turns = 0) {
        for (int i = 0; i < turns; ++i) {
            TurnPiece();
        }
        DragPieceTo(CellCentre(cell));
        runner.Release();
    }

    void Advance(float seconds) { runner.Advance(seconds); }

    void Click(Int2 cell) { runner.Tap(CellCentre(cell)); }

    // The clips played, in order ("Sfx/Landing", ...).
    std::vector<std::string> Sounds() const {
        std::vector<std::string> clips;
        for (const auto& play : audio.Played()) {
            clips.push_back(play.clip);
        }
        return clips;
    }

    HeadlessAudio audio;
    GameBoot boot{{.devices = {.store = &store, .audio = &audio},
                   .contentRoot = std::string(SEVENFOLD_SOURCE_DIR) + "/content"}};
    HeadlessRunner runner;
    BoardSetup setup;
    WeakRef<GameController_Merged> board;
    WeakRef<NextBrickController> piece;
    WeakRef<Element> indicator;

    // A brick view of this board, not on it, with its centre at a screen point.
    NumberedBrick& LooseBrick(Float2 point, int number = 1) {
        NumberedBrick* brick = board->brickTemplate.Instantiate(*runner.Find("Canvas"));
        brick->SetNumber(number);
        brick->Rect().SetWorldPosition({point.x, point.y, 0});
        return *brick;
    }

private:
    void BuildScreen(Screen& screen) {
        Element& canvas = screen.CreateCanvas("Canvas", kCanvasOrder);
        piece = NextBrickTemplate::Make(setup.config, kPieceRest).Instantiate(canvas);
        indicator = &canvas.CreateChild("PairIndicator");
        SoundCollection& sounds = SoundCollectionContent::BuildFromContent(canvas);
        BoardSceneLinks links;
        links.piece = piece;
        links.sounds = &sounds;
        links.indicator = indicator;
        links.fieldPosition = kFieldPosition;
        links.sortOrder = kBoardOrder;
        board = BoardTemplate::Make(kGameId, setup.config, links).InstantiateAtRoot();
    }
};

}  // namespace sevenfold::testing
