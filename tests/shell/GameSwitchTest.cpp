// Changing games with the navigation bar while a move is still being resolved: the game is left
// only once the move has settled, so the saved record never holds a score that its board does
// not explain. A change asked for while the game is settled happens at once.

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "common/ShellScreenFixture.hpp"
#include "progress/GameState.hpp"

namespace sevenfold::testing {
namespace {

using Bricks = std::vector<std::tuple<int, int, int>>;

struct MoveCase {
    const char* name;
    // The Classic board before the move; the piece is a single brick dropped on (0, 0).
    Bricks before;
    int piece;
    // Game time from the release to the taps on NextGame and PrevGame.
    float tapAfter;
    Bricks after;
    int score;
};

void PrintTo(const MoveCase& c, std::ostream* os) {
    *os << c.name;
}

const MoveCase kCases[] = {
    // The score is raised at the merge, the board saved with the next deal 0.1 s later.
    {"MergeBeforeTheDeal", {{1, 0, 1}, {2, 0, 1}, {4, 4, 6}}, 1, 0.15f, {{0, 0, 2}, {4, 4, 6}}, 2},
    {"MergeAtOnce", {{1, 0, 1}, {2, 0, 1}, {4, 4, 6}}, 1, 0.0f, {{0, 0, 2}, {4, 4, 6}}, 2},
    // The 2 merges again after the deal's save; its 3 is saved when the cascade ends.
    {"CascadeAfterTheDeal", {{1, 0, 1}, {2, 0, 1}, {0, 1, 2}, {1, 1, 2}}, 1, 0.6f, {{0, 0, 3}}, 5},
    // The 8 explodes: its cell is saved while the piece is still empty, its neighbours 0.25 s
    // later, and the explosion ends at 1 s.
    {"Explosion",
     {{1, 0, 7}, {2, 0, 7}, {0, 1, 3}, {1, 1, 3}, {4, 4, 6}},
     7,
     0.15f,
     {{4, 4, 6}},
     8},
};

class GameSwitchTest : public ShellScreenFixture, public ::testing::WithParamInterface<MoveCase> {
protected:
    static Float2 Centre(const Element& element) {
        const auto corners = element.Rect().WorldCorners();
        return {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
    }

    // Picks up the piece, holds its brick over the cell and releases it.
    void DragPieceTo(Int2 cell) {
        const Element& brick = Selector().CurrentPiece()->bricks.front()->GetElement();
        runner.Press(Centre(brick));
        runner.DragTo(Centre(brick) + Float2{0, 60});
        runner.Advance(0.2f);
        for (int i = 0; i < 2; ++i) {
            runner.DragTo(runner.PointerPosition() + (CellCentre(cell) - Centre(brick)));
        }
        runner.Release();
    }

    static std::vector<int> Field(const Bricks& bricks) {
        std::vector<int> field(25, 0);
        for (const auto& [x, y, number] : bricks) {
            field[static_cast<std::size_t>(GameState::FieldIndex({x, y}, 5))] = number;
        }
        return field;
    }
};

TEST_P(GameSwitchTest, TheGameIsLeftOnceItsMoveHasSettled) {
    const MoveCase& c = GetParam();
    StoreGame("Classic", {5, 5}, c.before, {c.piece}, 30);
    // No interstitial comes in the way of the navigation.
    firstAdDuration = 600;
    LoadShipped();
    const WeakRef<GameController_Merged> playing = Selector().CurrentGame();
    DragPieceTo({0, 0});
    ASSERT_EQ(Selector().CurrentPiece()->bricks.size(), 0u) << "the piece did not land";
    runner.Advance(c.tapAfter);
    Tap("NextGame");
    Tap("PrevGame");
    EXPECT_TRUE(playing) << "left while the move is under way";

    runner.Advance(2);
    ASSERT_EQ(Selector().CurrentPreset().name, "Classic");
    EXPECT_FALSE(playing) << "left once settled";
    const auto saved = GameState::FromJson(store.GetString("Classic"), "Classic");
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->GetField(), Field(c.after));
    EXPECT_EQ(saved->Score(), c.score);
    EXPECT_FALSE(saved->GetNextBricks().empty());
    // The game played on is the one saved.
    std::vector<int> shown;
    Selector().CurrentGame()->FieldNumbers(shown);
    EXPECT_EQ(shown, Field(c.after));
    EXPECT_EQ(Selector().CurrentGame()->State()->Score(), c.score);

    // Settled, the next change is at once.
    Tap("NextGame");
    EXPECT_EQ(Selector().CurrentPreset().name, "Tall");
    EXPECT_EQ(Named<Text>("GameName")->Value(), "Tall  5 × 7");
}

INSTANTIATE_TEST_SUITE_P(Moves, GameSwitchTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sevenfold::testing
