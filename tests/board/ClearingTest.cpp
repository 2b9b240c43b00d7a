/*
 * Checks how bricks are cleared by last chances, by an explosion and by a direct DestroyBrick.
 * Expected boards are derived by blanking cells of a generated pattern through Without, with the
 * rule written out as a predicate. The grid loses a brick at once, while its view lives on until
 * the destroy animation has played in game time, so the tests look at numbers and views
 * separately. Times are probed shortly before and after the moment a change is due.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "common/BoardFixture.hpp"
#include "platform/Time.hpp"

namespace sevenfold::testing {
namespace {

using Clearing = BoardFixture;

// A full board of every number, no two neighbours equal.
Rows Pattern(int columns, int rows) {
    Rows board;
    // Rows are listed from the top down, so the highest y comes first and row 0 is the last
    // string.
    for (int y = rows - 1; y >= 0; --y) {
        std::string row;
        for (int x = 0; x < columns; ++x) {
            // A step to the right adds 1 and a step up adds 3, neither a multiple of 7, so
            // neighbours differ. Cell {2, 1} gives (2 + 3) % 7 = 5, which is the digit 6.
            row += static_cast<char>('1' + (x + 3 * y) % 7);
        }
        board.push_back(row);
    }
    return board;
}

// Works on its own copy of the board and turns string rows back into cell coordinates before
// asking the predicate. The predicate receives the cell and its number, so a rule can depend on
// either.
Rows Without(Rows board, const std::function<bool(Int2, int)>& cleared) {
    const int rows = static_cast<int>(board.size());
    for (int y = 0; y < rows; ++y) {
        for (char& cell : board[rows - 1 - y]) {
            // The column is the distance of the character from the start of its row.
            const int x = static_cast<int>(&cell - board[rows - 1 - y].data());
            if (cleared({x, y}, cell - '0')) {
                cell = '.';
            }
        }
    }
    return board;
}

TEST_F(Clearing, EachLastChanceClearsItsCellsSavesEachBrickAndEndsTheGameOver) {
    struct Case {
        const char* name;
        LastChance lastChance;
        Int2 size;
        std::function<bool(Int2, int)> cleared;
    };
    // The expected bands start at (size - count) / 2, rounded down: two of eight start at 3, one
    // at 3, three at 2. A cross runs through size / 2, which is 3 for seven and 4 for eight. A
    // count of 0 or an unknown kind clears nothing, yet the game-over state still has to end.
    const Case cases[] = {
        {"numbers up to 4",
         {LastChanceType::Numbers, 4, 1},
         {5, 5},
         [](Int2, int n) { return n <= 4; }},
        {"the cross through row 3 and column 3",
         {LastChanceType::CrossLines, 4, 1},
         {7, 7},
         [](Int2 c, int) { return c.x == 3 || c.y == 3; }},
        {"the cross of an even board takes row 4",
         {LastChanceType::CrossLines, 4, 1},
         {8, 8},
         [](Int2 c, int) { return c.x == 4 || c.y == 4; }},
        {"two rows of eight: 3 and 4",
         {LastChanceType::LinesHorizontal, 4, 2},
         {8, 8},
         [](Int2 c, int) { return c.y == 3 || c.y == 4; }},
        {"one row of eight: 3",
         {LastChanceType::LinesHorizontal, 4, 1},
         {8, 8},
         [](Int2 c, int) { return c.y == 3; }},
        {"three columns of eight: 2 to 4",
         {LastChanceType::LinesVertical, 4, 3},
         {8, 8},
         [](Int2 c, int) { return c.x >= 2 && c.x <= 4; }},
        {"no lines",
         {LastChanceType::LinesVertical, 4, 0},
         {5, 5},
         [](Int2, int) { return false; }},
        {"more lines than the board holds",
         {LastChanceType::LinesHorizontal, 4, 9},
         {5, 5},
         [](Int2, int) { return true; }},
        {"a kind the board does not know",
         {static_cast<LastChanceType>(9), 4, 1},
         {5, 5},
         [](Int2, int) { return false; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BoardSetup s;
        s.board = Pattern(c.size.x, c.size.y);
        Start(s);
        // Puts the board in the state a last chance is meant to end, so that the checks below can
        // see it change.
        Board().State()->SetIsGameOver(true);
        const Rows expected = Without(s.board, c.cleared);
        int removed = 0;
        for (std::size_t row = 0; row < expected.size(); ++row) {
            removed +=
                static_cast<int>(std::count(expected[row].begin(), expected[row].end(), '.'));
        }
        // Weak references are taken before the clearing, because afterwards BrickAt no longer
        // finds the removed bricks and their views could not be followed.
        std::vector<WeakRef<NumberedBrick>> views;
        for (int x = 0; x < c.size.x; ++x) {
            for (int y = 0; y < c.size.y; ++y) {
                views.emplace_back(Board().BrickAt({x, y}));
            }
        }
        // Read just before the call so that writes made while setting up are not counted.
        const int writes = store.WriteCount();

        Board().LastChance(c.lastChance);
        EXPECT_EQ(Numbers(), expected);
        EXPECT_FALSE(Board().State()->IsGameOver());
        EXPECT_FALSE(Saved()->IsGameOver());
        EXPECT_EQ(SavedNumbers(), expected);
        // One write for each removed brick plus one for completion, so a last chance that clears
        // nothing still writes once.
        EXPECT_EQ(store.WriteCount() - writes, removed + 1);
        // Completed before the cleared bricks have played their 0.25 s out.
        const auto alive = [&] {
            return std::count_if(views.begin(), views.end(), [](const auto& v) { return !!v; });
        };
        EXPECT_EQ(alive(), c.size.x * c.size.y);
        Advance(0.3f);
        EXPECT_EQ(alive(), c.size.x * c.size.y - removed);
    }
}

TEST_F(Clearing, AnExplosionClearsItsCentreThenItsNeighboursAndCompletesAfterOneSecond) {
    struct Case {
        const char* name;
        Rows board;
        Int2 centre;
        Rows atOnce;
        Rows after;
    };
    // An empty centre does not stop the explosion from taking the neighbours, and in a corner the
    // cells outside the board are simply left out: {0, 0} clears four cells.
    const Case cases[] = {
        {"in the middle",
         Pattern(5, 5),
         {2, 2},
         Without(Pattern(5, 5), [](Int2 c, int) { return c.x == 2 && c.y == 2; }),
         Without(Pattern(5, 5),
                 [](Int2 c, int) { return c.x >= 1 && c.x <= 3 && c.y >= 1 && c.y <= 3; })},
        {"on an empty centre",
         Without(Pattern(5, 5), [](Int2 c, int) { return c.x == 2 && c.y == 2; }),
         {2, 2},
         Without(Pattern(5, 5), [](Int2 c, int) { return c.x == 2 && c.y == 2; }),
         Without(Pattern(5, 5),
                 [](Int2 c, int) { return c.x >= 1 && c.x <= 3 && c.y >= 1 && c.y <= 3; })},
        {"in a corner",
         Pattern(5, 5),
         {0, 0},
         Without(Pattern(5, 5), [](Int2 c, int) { return c.x == 0 && c.y == 0; }),
         Without(Pattern(5, 5), [](Int2 c, int) { return c.x <= 1 && c.y <= 1; })},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BoardSetup s;
        s.board = c.board;
        Start(s);
        int completions = 0;
        Board().ClearExplosion(c.centre, [&] { ++completions; });
        EXPECT_EQ(Numbers(), c.atOnce);
        Element* effect = Board().fieldTransform->FindChild("DestroyVFX");
        ASSERT_NE(effect, nullptr);
        const Float2 cell = Board().GetBrickSize();
        // The effect covers the three by three cells that the explosion reaches and is centred on
        // its middle cell.
        EXPECT_EQ(effect->Rect().Size(), (Float2{3 * cell.x, 3 * cell.y}));
        EXPECT_EQ(effect->Rect().AnchoredPosition(),
                  Board().GetBrickPosition(
                      {static_cast<float>(c.centre.x), static_cast<float>(c.centre.y)}));
        // Probes at 0.2 s and 0.3 s enclose the moment the neighbours go; those at 0.9 s and 1.05
        // s enclose the completion, when the effect is removed as well.
        Advance(0.2f);
        EXPECT_EQ(Numbers(), c.atOnce);
        Advance(0.1f);
        EXPECT_EQ(Numbers(), c.after);
        Advance(0.6f);
        EXPECT_EQ(completions, 0);
        EXPECT_NE(Board().fieldTransform->FindChild("DestroyVFX"), nullptr);
        Advance(0.15f);
        EXPECT_EQ(completions, 1);
        EXPECT_EQ(Board().fieldTransform->FindChild("DestroyVFX"), nullptr);
    }
}

TEST_F(Clearing, TheExplosionLastChanceCompletesWhenTheExplosionEnds) {
    BoardSetup s;
    s.board = Pattern(5, 5);
    Start(s);
    Board().State()->SetIsGameOver(true);
    Board().LastChance({LastChanceType::Explosion, 4, 1});
    // Unlike the other kinds, this one completes later: the game is still over at 0.9 s and
    // resumes by 1.05 s.
    Advance(0.9f);
    EXPECT_TRUE(Board().State()->IsGameOver());
    Advance(0.15f);
    EXPECT_FALSE(Board().State()->IsGameOver());
    EXPECT_FALSE(Saved()->IsGameOver());
}

TEST_F(Clearing, StoppedGameTimeHoldsADestroyedBrickOnScreen) {
    BoardSetup s;
    s.board = Pattern(5, 5);
    Start(s);
    const WeakRef<NumberedBrick> brick = Board().BrickAt({1, 1});
    Time::SetTimeScale(0);
    Board().DestroyBrick({1, 1});
    EXPECT_EQ(Board().BrickAt({1, 1}), nullptr);
    // A full second of stopped time adds nothing to the animation, so the view outlives its usual
    // 0.25 s although its cell is already empty.
    Advance(1.0f);
    EXPECT_TRUE(brick);
    Time::SetTimeScale(1);
    Advance(0.3f);
    EXPECT_FALSE(brick);
}

}  // namespace
}  // namespace sevenfold::testing
