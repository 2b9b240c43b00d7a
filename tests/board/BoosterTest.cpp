/*
 * Checks a brick-clearing booster from arming to use: which clicks reach a brick, what a use
 * costs, and what it leaves on the board, on screen and in the save. A test starts a board and
 * then buys, subscribes and arms through PrepareAndArm. A click on a lifted brick comes back
 * through BoosterProceeded, whose handler records the result and undoes the arming. Tests that
 * drop a piece first call Start and PrepareAndArm separately, since arming stops game time.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "board/SortingOrderApplyer.hpp"
#include "common/BoardFixture.hpp"
#include "platform/Button.hpp"
#include "platform/Image.hpp"
#include "platform/Layer.hpp"
#include "platform/Time.hpp"
#include "progress/BoostersController.hpp"

namespace sevenfold::testing {
namespace {

// Plays the host's part around the board: arming stops game time and shows a full-screen
// blocker between the board and the lifted bricks; a used booster disarms, hides the blocker
// and lets time run again.
class Booster : public BoardFixture {
protected:
    // Has to stay below kHighlightOrder, or the blocker would also take the clicks meant for
    // lifted bricks.
    static constexpr int kBlockerOrder = 5;
    static constexpr int kHighlightOrder = 10;

    void StartArmed(const BoardSetup& s, bool withBlocker) {
        Start(s);
        PrepareAndArm(withBlocker);
    }

    // Needs a started board. The highlight order is set before Arm lifts the bricks, and the
    // handler is subscribed before any click can use the booster.
    void PrepareAndArm(bool withBlocker) {
        Board().SetHighlightSortingOrder(kHighlightOrder);
        preset->name = "ClearBrick";
        BoostersController& boosters = BoostersController::Instance();
        // Two units are bought so that a click spent twice shows: one use leaves 1, a double use
        // would leave 0.
        UserProgress::Current().OnItemPurchased(boosters.ItemName(*preset));
        UserProgress::Current().OnItemPurchased(boosters.ItemName(*preset));
        boosters.BoosterProceeded.Subscribe([this](const auto&, bool succeed) {
            proceeded.push_back(succeed);
            // The reference is empty in tests that run without a blocker, so there is nothing to
            // hide then.
            if (Element* b = blocker.Get()) {
                b->SetActive(false);
            }
            Board().HighlightBoosterTarget(BoosterType::ClearBrick, false);
            Time::SetTimeScale(1);
        });
        if (withBlocker) {
            Element& root =
                runner.GetEngine().ActiveScreen().CreateCanvas("Blocker", kBlockerOrder);
            root.AddComponent<Image>().SetColor({0, 0, 0, 0.5f});
            root.AddComponent<Button>().OnClick().Subscribe([this] { ++blockerClicks; });
            blocker = &root;
        }
        Arm();
    }

    void Arm() {
        BoostersController::Instance().SetCurrentBooster(preset);
        Time::SetTimeScale(0);
        Board().HighlightBoosterTarget(BoosterType::ClearBrick, true);
    }

    int Stock() const { return BoostersController::Instance().GetBoosterPurchaseCount(*preset); }

    // A lifted brick is recognised by the Layer on its element. An empty cell and a lowered brick
    // both give null, so tests that need the brick itself check for it separately.
    static const Layer* LiftOf(const NumberedBrick* brick) {
        return brick ? brick->GetElement().GetComponent<Layer>() : nullptr;
    }

    std::shared_ptr<BoosterPreset> preset = std::make_shared<BoosterPreset>();
    std::vector<bool> proceeded;
    WeakRef<Element> blocker;
    int blockerClicks = 0;
};

TEST_F(Booster, AClickOnALiftedBrickClearsItUsesOneUnitAndItsSecondReportDoesNothing) {
    BoardSetup s;
    s.board = {".....", ".....", ".....", ".3...", "....."};
    s.piece = {5};
    Start(s);
    DropPieceAt({3, 3});  // a placed brick reports its click twice
    Advance(0.5f);
    PrepareAndArm(true);
    const WeakRef<NumberedBrick> placed = Board().BrickAt({3, 3});
    ASSERT_NE(LiftOf(placed.Get()), nullptr);
    EXPECT_EQ(LiftOf(placed.Get())->SortOrder(), kHighlightOrder);
    EXPECT_TRUE(LiftOf(placed.Get())->OverrideSorting());

    Click({3, 3});
    EXPECT_EQ(Board().BrickAt({3, 3}), nullptr);
    // A single entry proves that the second report of the same click was ignored; a repeat would
    // have added another element.
    EXPECT_EQ(proceeded, (std::vector<bool>{true}));
    EXPECT_EQ(Stock(), 1);
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"Sfx/Landing", "Sfx/Destroying"}));
    EXPECT_FALSE(Board().IsBoosterSelected());
    EXPECT_EQ(LiftOf(Board().BrickAt({1, 1})), nullptr);  // the others are lowered again
    EXPECT_EQ(SavedNumbers(), (Rows{".....", ".....", ".....", ".3...", "....."}));
    EXPECT_TRUE(placed);  // it plays its destroy animation first
    // Time runs again because the handler set the scale back to 1; with the scale at 0 the brick
    // would stay on screen.
    Advance(0.3f);
    EXPECT_FALSE(placed);
    EXPECT_EQ(blockerClicks, 0);
}

TEST_F(Booster, WhileArmedTheBlockerTakesEveryClickButThoseOnLiftedBricks) {
    BoardSetup s;
    s.board = {".....", ".....", ".....", ".3...", "....."};
    StartArmed(s, true);
    // Neither the empty cell nor the piece is lifted above the blocker, so both clicks land on it
    // and leave the stock at 2.
    Click({4, 4});                                     // an empty cell
    runner.Tap(ScreenPoint(*Piece().bricks.front()));  // the piece
    EXPECT_EQ(blockerClicks, 2);
    EXPECT_TRUE(proceeded.empty());
    EXPECT_EQ(Stock(), 2);

    Click({1, 1});
    EXPECT_EQ(proceeded, (std::vector<bool>{true}));
    EXPECT_EQ(Numbers(), (Rows{".....", ".....", ".....", ".....", "....."}));
}

TEST_F(Booster, ClicksOnEmptyCellsOrThePieceLeaveTheBoosterArmedAndUnspent) {
    BoardSetup s;
    s.board = {".....", ".....", ".....", ".3...", "....."};
    StartArmed(s, false);
    Click({4, 4});
    runner.Tap(ScreenPoint(*Piece().bricks.front()));
    EXPECT_TRUE(Board().IsBoosterSelected());
    EXPECT_TRUE(proceeded.empty());
    EXPECT_EQ(Stock(), 2);
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"Sfx/Click"}));  // the piece turned
    EXPECT_EQ(Numbers(), s.board);
}

TEST_F(Booster, WithNoBoosterArmedAClickOnABrickDoesNothing) {
    BoardSetup s;
    s.board = {".....", ".....", ".....", ".3...", "....."};
    Start(s);
    Click({1, 1});
    Advance(0.5f);
    EXPECT_EQ(Numbers(), s.board);
    EXPECT_TRUE(Sounds().empty());
}

// The drop makes a group of three 7s, the highest number, whose merge would explode. An explosion
// around {2, 0} would also take the 2, 3 and 4 above it, so the untouched row 12345 shows that
// none happened. The two sliding 7s still disappear, but the score stays at 10.
TEST_F(Booster, ATargetClearedWhileItsGroupSlidesInNeitherGrowsNorExplodes) {
    BoardSetup s;
    s.board = {".....", ".....", ".....", "12345", "77..."};
    s.piece = {7};
    s.score = 10;
    Start(s);
    DropPieceAt({2, 0});  // the two 7s set off towards the landing 7
    PrepareAndArm(false);
    // Comes before any time has passed, while the two 7s are still on their way to the cell being
    // cleared.
    Click({2, 0});
    ASSERT_EQ(proceeded, (std::vector<bool>{true}));
    Advance(2.0f);
    EXPECT_EQ(Numbers(), (Rows{".....", ".....", ".....", "12345", "....."}));
    EXPECT_EQ(Score(), 10);
    EXPECT_EQ(SavedNumbers(), Numbers());
}

TEST_F(Booster, ASecondLiftKeepsOneLayerAtTheOrderAndTheNextLoweringRemovesIt) {
    BoardSetup s;
    s.board = {".....", ".....", ".....", ".3...", "....."};
    StartArmed(s, false);
    // A different order, 11 instead of 10, tells an updated layer from one that was left as it
    // was.
    Board().SetHighlightSortingOrder(kHighlightOrder + 1);
    Board().HighlightBoosterTarget(BoosterType::ClearBrick, true);
    const NumberedBrick* brick = Board().BrickAt({1, 1});
    EXPECT_EQ(brick->GetElement().GetComponents<Layer>().size(), 1u);
    EXPECT_EQ(LiftOf(brick)->SortOrder(), kHighlightOrder + 1);
    Board().HighlightBoosterTarget(BoosterType::ClearBrick, false);
    EXPECT_EQ(LiftOf(brick), nullptr);
    // Lowering also takes away the hit tester, so the brick no longer receives pointer events of
    // its own.
    EXPECT_EQ(brick->GetElement().GetComponent<PointerHitTester>(), nullptr);
}

}  // namespace
}  // namespace sevenfold::testing
