// A drag begun on the piece while it was empty (after a drop, before the next deal) and held
// through the deal sent the new piece out of sight: its hold point had been computed with no
// brick to hold, about 3.4e38 units below the pointer. Pressed again while empty, the piece's
// position overflowed to infinity and NaN, and a drop from there put both bricks of a pair
// into one cell: a brick view off the grid, and a saved board one brick short.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "common/BoardFixture.hpp"

namespace sevenfold::testing {
namespace {

class DragOfTheEmptyPiece : public BoardFixture {
protected:
    int BricksOnBoard() const {
        int count = 0;
        for (const std::string& row : Numbers()) {
            for (char c : row) {
                count += c == '.' ? 0 : 1;
            }
        }
        return count;
    }

    int LiveViewsOnField() const {
        int count = 0;
        for (const auto& child : Board().fieldTransform->Children()) {
            const auto* brick = child->GetComponent<NumberedBrick>();
            count += brick && !brick->IsDestroyed() ? 1 : 0;
        }
        return count;
    }
};

TEST_F(DragOfTheEmptyPiece, HeldThroughTheDealTheNewPieceStaysInReachAndDropsWhole) {
    BoardSetup s;
    s.piece = {3};
    s.seed = 2;  // the next deal is a pair
    Start(s);
    DropPieceAt({0, 0});
    ASSERT_TRUE(Piece().bricks.empty());

    const Float3 rest = Piece().Rect().WorldPosition();
    runner.Press({rest.x, rest.y});
    runner.DragTo({rest.x, rest.y + 60});
    Advance(0.3f);
    ASSERT_EQ(Piece().bricks.size(), 2u);
    for (const auto& brick : Piece().bricks) {
        const Float3 p = brick->Rect().WorldPosition();
        EXPECT_TRUE(p.x >= 0 && p.x <= 1080 && p.y >= 0 && p.y <= 1920)
            << "brick at (" << p.x << ", " << p.y << ")";
    }

    // The first move takes the piece from its rest place to the pointer, the second aims it.
    for (int aim = 0; aim < 2; ++aim) {
        const Float2 miss = CellCentre({2, 2}) - ScreenPoint(*Piece().bricks.front());
        runner.DragTo(runner.PointerPosition() + miss);
    }
    runner.Release();
    Advance(1.0f);
    EXPECT_EQ(BricksOnBoard(), 3) << ::testing::PrintToString(Numbers());
    EXPECT_EQ(LiveViewsOnField(), 3);
}

TEST_F(DragOfTheEmptyPiece, APieceSqueezedIntoOneCellOrShownAtNoRealPlaceDoesNotLand) {
    BoardSetup s;
    s.piece = {2, 5};
    Start(s);
    DragPieceTo(CellCentre({2, 2}));
    std::vector<Int2> coords;
    ASSERT_TRUE(Board().TryGetCoords(Piece().bricks, coords));

    const Float2 second = Piece().bricks[1]->Rect().AnchoredPosition();
    Piece().bricks[1]->Rect().SetAnchoredPosition(Piece().bricks[0]->Rect().AnchoredPosition());
    EXPECT_FALSE(Board().TryGetCoords(Piece().bricks, coords));
    Piece().bricks[1]->Rect().SetAnchoredPosition(second);

    const float nan = std::numeric_limits<float>::quiet_NaN();
    Piece().Rect().SetAnchoredPosition({nan, nan});
    EXPECT_FALSE(Board().TryGetCoords(Piece().bricks, coords));
}

}  // namespace
}  // namespace sevenfold::testing
