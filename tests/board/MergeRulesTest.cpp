/*
 * Drops pieces on prepared boards and checks what the merges leave behind: numbers, score steps,
 * the routes of sliding bricks, and coins with their effects. A BoardSetup describes the position,
 * Start puts it in play, DropPieceAt lets the piece land, and Advance moves time on while the
 * merge animations run. Boards are drawn top row first, but cells are {x, y} counted from the
 * bottom left, so {2, 0} is the third character of the last string. Weak references to bricks,
 * taken before the drop, show when a brick has been merged away.
 */
#include <gtest/gtest.h>

#include <vector>

#include "common/BoardFixture.hpp"

namespace sevenfold::testing {
namespace {

class MergeRules : public BoardFixture {
protected:
    // The cells a sliding brick passes through, one entry per cell, until it is merged away.
    std::vector<Int2> Route(const WeakRef<NumberedBrick>& brick) {
        std::vector<Int2> cells;
        // The loop ends once the brick is destroyed, so the tracked brick must be one that the
        // drop merges.
        while (brick) {
            const Int2 at =
                Board().BrickPositionToCoords(brick->Rect().WorldPosition(), {0.5f, 0.5f});
            // A brick stays in one cell for several frames. Comparing with the last entry alone
            // folds those repeats, yet a return to an earlier cell would still be listed.
            if (cells.empty() || !(cells.back() == at)) {
                cells.push_back(at);
            }
            // The step has to stay short against the time a brick needs for one cell, or cells
            // would be missing from the route.
            Advance(1.0f / 60);
        }
        return cells;
    }
};

struct DropCase {
    const char* name;
    Rows board;
    std::vector<int> piece;
    Int2 drop;  // where the piece's first brick lands (the second lies to its right)
    Rows after;
    std::vector<int> scoreSteps;
};

TEST_F(MergeRules, ADropResolvesItsGroupsCascadesAndExplosions) {
    // In the cascade, the 2s in the bottom row become a 3 at {2, 0}, which touches the 3s at {2,
    // 1} and {2, 2} and makes the 4: steps 3, then 4. In the explosion, the block around {1, 0}
    // takes 1, 2 and 3 from the row above; the 7 at {3, 0} lies outside the block but goes as part
    // of the group.
    const DropCase cases[] = {
        {"three 1s in a row make a 2",
         {".....", ".....", ".....", ".....", "11..."},
         {1},
         {2, 0},
         {".....", ".....", ".....", ".....", "..2.."},
         {2}},
        {"an L of three, landing at the corner",
         {".....", ".....", ".....", "1....", ".1..."},
         {1},
         {0, 0},
         {".....", ".....", ".....", ".....", "2...."},
         {2}},
        {"four 3s make one 4, not a 5",
         {".....", ".....", ".....", "33...", "3...."},
         {3},
         {1, 0},
         {".....", ".....", ".....", ".....", ".4..."},
         {4}},
        {"a 2 joining 2s next to 3s cascades into a 4",
         {".....", ".....", "..3..", "..3..", "22..."},
         {2},
         {2, 0},
         {".....", ".....", ".....", ".....", "..4.."},
         {3, 4}},
        {"two equal numbers stay",
         {".....", ".....", ".....", ".....", "1...."},
         {1},
         {1, 0},
         {".....", ".....", ".....", ".....", "11..."},
         {}},
        {"three 7s explode with the 3 x 3 block around the landing cell",
         {".....", ".....", "66...", "12345", "..77."},
         {7},
         {1, 0},
         {".....", ".....", "66...", "...45", "....."},
         {8}},
        {"a pair of 5 and 2 completing two groups resolves the 2 first",
         {".....", ".....", ".....", "....2", "55..2"},
         {5, 2},
         {2, 0},
         {".....", ".....", ".....", ".....", "..63."},
         {3, 6}},
    };
    for (const DropCase& c : cases) {
        SCOPED_TRACE(c.name);
        BoardSetup s;
        s.board = c.board;
        s.piece = c.piece;
        // A start above zero proves that the steps are differences: the cascade takes the score
        // from 10 to 13 to 17, recorded as 3 and 4.
        s.score = 10;
        Start(s);
        std::vector<int> steps;
        int last = Score();
        // Subscribed after Start, so loading the board is not recorded. An update that left the
        // score unchanged would add a 0, which the case with two equal numbers would catch.
        Board().State()->StateUpdate.Subscribe([&] {
            steps.push_back(Score() - last);
            last = Score();
        });
        DropPieceAt(c.drop);
        Advance(2.0f);
        EXPECT_EQ(Numbers(), c.after);
        EXPECT_EQ(steps, c.scoreSteps);
    }
}

TEST_F(MergeRules, BricksSlideAlongTheGroupByTheFirstShortestRoute) {
    struct Case {
        const char* name;
        Rows board;
        Int2 drop;
        Int2 tracked;
        std::vector<Int2> route;
    };
    // In the first case the 5 at {1, 0} blocks the straight way, so the brick climbs over it. In
    // the second, going down or left first takes two steps either way, and down wins.
    const Case cases[] = {
        {"around a brick of another number",
         {".....", ".....", ".....", "111..", ".51.."},
         {0, 0},
         {2, 0},
         {{2, 0}, {2, 1}, {1, 1}, {0, 1}, {0, 0}}},
        {"of two equal routes, the one that steps down first",
         {".....", ".....", ".....", "11...", ".1..."},
         {0, 0},
         {1, 1},
         {{1, 1}, {1, 0}, {0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BoardSetup s;
        s.board = c.board;
        Start(s);
        const WeakRef<NumberedBrick> tracked = Board().BrickAt(c.tracked);
        DropPieceAt(c.drop);
        // Route advances the time itself. Advancing between the drop and this call would lose the
        // first cells.
        EXPECT_EQ(Route(tracked), c.route);
    }
}

TEST_F(MergeRules, TheFarthestBrickMovesFirstAndTheOthersJoinForTheLastSteps) {
    BoardSetup s;
    s.board = {".....", ".....", ".....", ".....", ".11.."};
    Start(s);
    const WeakRef<NumberedBrick> near = Board().BrickAt({1, 0});
    const WeakRef<NumberedBrick> far = Board().BrickAt({2, 0});
    // Taken before the drop, because it marks the column the far brick must reach before the near
    // one may start.
    const float nearStart = near->Rect().AnchoredPosition().x;
    DropPieceAt({0, 0});
    int framesNearWaited = 0;
    int framesBothMoved = 0;
    while (near && far) {
        const float farX = far->Rect().AnchoredPosition().x;
        const float nearX = near->Rect().AnchoredPosition().x;
        // Still right of the near brick's first column, so the far brick has not caught up yet.
        if (farX > nearStart) {
            EXPECT_EQ(nearX, nearStart);  // the near brick waits for the far one
            ++framesNearWaited;
        } else {
            EXPECT_EQ(nearX, farX);  // then they travel the last cell together
            ++framesBothMoved;
        }
        Advance(1.0f / 60);
    }
    EXPECT_FALSE(near || far);  // both arrive in the same step
    // Without these counts the test would also pass if one of the two phases never occurred.
    EXPECT_GT(framesNearWaited, 0);
    EXPECT_GT(framesBothMoved, 0);
    EXPECT_EQ(Board().BrickAt({0, 0})->Number(), 2);
}

TEST_F(MergeRules, EveryMergeStepDrawsOnceForACoinWithItsEffect) {
    struct Case {
        const char* name;
        Rows board;
        int number;
        float coinProbability;
        int coins;
    };
    // Probabilities 0 and 1 take the chance out of the draw, so coins can be counted exactly: the
    // cascade makes a 2, then a 3, and earns two.
    const Case cases[] = {
        {"a cascade of two steps, never", {".....", ".....", "..2..", "..2..", "11..."}, 1, 0, 0},
        {"a cascade of two steps, always", {".....", ".....", "..2..", "..2..", "11..."}, 1, 1, 2},
        // The exploding brick's merge completes in the frame it is destroyed, before it goes.
        {"an explosion, always", {".....", ".....", ".....", ".....", "77..."}, 7, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BoardSetup s;
        s.board = c.board;
        s.piece = {c.number};
        s.config.coinProbability = c.coinProbability;
        Start(s);
        const Element& boardRoot = *Board().fieldTransform->Parent();
        // Counts living children of the field's parent by name, so a destroyed effect that is
        // still listed does not count.
        const auto effects = [&] {
            int count = 0;
            for (const auto& child : boardRoot.Children()) {
                count += child->IsAlive() && child->Name() == "CoinVFX" ? 1 : 0;
            }
            return count;
        };
        int mostEffects = 0;
        // Coins are compared as a difference, so whatever the player already owned does not
        // matter.
        const int coinsBefore = UserProgress::Current().Coins();
        DropPieceAt({2, 0});
        for (int frame = 0; frame < 90; ++frame) {
            Advance(1.0f / 60);
            // Keeps the peak over 90 frames (1.5 s), since an effect may be gone again before the
            // last one.
            mostEffects = std::max(mostEffects, effects());
        }
        EXPECT_EQ(UserProgress::Current().Coins() - coinsBefore, c.coins);
        EXPECT_EQ(mostEffects > 0, c.coins > 0);
        Advance(1.6f);
        EXPECT_EQ(effects(), 0);
    }
}

}  // namespace
}  // namespace sevenfold::testing
