#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "board/BaseGameController.hpp"
#include "board/Brick.hpp"
#include "board/NextBrickController.hpp"
#include "board/NumberedBrick.hpp"
#include "platform/KeyValueStore.hpp"
#include "platform/TimedRoutine.hpp"
#include "progress/GameState.hpp"

namespace sevenfold {

// The merge game. It fills the board with empty cells, resumes the saved game (or starts a
// new one), deals the next piece of one or two different numbers, accepts a dropped piece and
// resolves it: a connected group of at least bricksToMerge equal numbers slides into the
// landing cell, which becomes the next number; the result merges again from the same cell,
// and a result above MaxNumber explodes with its 3 × 3 block. Every merge adds its new number
// to the score and may award a coin; the game is saved after every move and lost when a single
// brick finds no free cell.
//
// The controller's element is named with the game id, which keys the saved record in
// UserProgress. Start-up runs in the frame's Start phase, before the first frame. A drop is
// resolved by a routine on this controller and callbacks of routines on the bricks, all on
// game time; a cascade may still run while the next piece is dealt and saved, and its end is
// saved too. What a move writes (the saved game, the coins it earns, the best score) reaches
// the store as one batch: opened when the piece lands, committed with the move's last save
// once its cascade has ended (or when the next piece lands, or the board goes). Main thread
// only.
class GameController_Merged : public BaseGameController {
public:
    using AreaCallback = std::function<void(std::vector<Int2>)>;

    // The highest number dealt; a merge result above it explodes.
    static constexpr int MaxNumber = 7;
    // UI units between the two bricks of a piece.
    static constexpr float OffsetBetweenNextBricks = 10.0f;
    // Game time between the end of a drop's resolution and the next deal.
    static constexpr float kDealDelaySeconds = 0.1f;
    // How long a coin effect stays.
    static constexpr float kCoinEffectSeconds = 1.5f;

    // A brick sliding into a merge and the cells it still has to travel, the target last.
    struct BrickPath {
        WeakRef<NumberedBrick> brick;
        std::vector<Int2> path;
    };

    // Editor values, set by the board template.
    int bricksToMerge = 3;
    int nextBrickMaxCount = 2;
    // Cloned into every cell: draws the empty board and takes clicks on empty cells.
    Template<Brick> emptyBrickTemplate;
    WeakRef<NextBrickController> nextBrickController;
    // Shown while the piece holds more than one brick.
    WeakRef<Element> nextBrickAnimator;

    void StartGame() override;
    void SaveGame() override;
    void OnLastChanceCompleted() override;
    // Rebuilds board and piece from the saved record; false (a new game is due) when there is
    // no running game of this board's size with a piece to resume. The bricks of a saved
    // board stay when only its piece is missing or unusable.
    virtual bool LoadGame();

    // The piece was tapped: the click sound, unless a merge step runs.
    void OnNextBrickClick(NextBrickController& piece);
    // The piece was released: when every brick lands on a free cell they move onto the board
    // and their merges are resolved; otherwise nothing changes.
    void OnNextBrickPointerUp(NextBrickController& piece);

    // The game id: the name of the controller's element.
    const std::string& GameId() const;
    const std::shared_ptr<GameState>& State() const { return gameState; }
    // A merge step is running.
    bool IsAnimating() const override { return isAnimating; }
    // The last move is still under way: its routine (up to the next deal and save), a slide,
    // a merge step's animation or an explosion. Its score may be ahead of the saved board
    // until then. Counted by running routines, so a chain whose brick is gone ends it too.
    bool IsResolvingMove() const;

protected:
    void Start() override;
    // Takes back the bricks it dealt into the piece, which outlives a re-created board.
    void OnDestroy() override;
    // Commits an open move (its routine stops with the element).
    void OnDisable() override;

private:
    void SpawnEmptyBrick(Int2 coords);
    NumberedBrick* SpawnBrick(Int2 coords, int number);
    // Deals a saved piece, or a random one when bricks is null.
    void SpawnNextBricks(const std::vector<int>* bricks);
    bool IsCanPlaceBricks(int nextBricksCount) const;
    bool IsCanPlaceBricks(int x, int y, int bricksCount) const;
    void SubscribeClick(Brick& brick);

    TimedRoutine MergeBricks(std::vector<WeakRef<NumberedBrick>> bricks);
    // The connected group of that number around the cell, the cell first.
    std::vector<Int2> GroupAt(Int2 cell, int number) const;
    // A shortest route from one cell of such a group to another, both included.
    std::vector<Int2> RouteWithin(Int2 from, Int2 to, int number) const;
    void Merge(Int2 toMerge, bool continuous, Callback onComplete);
    void Merge(const std::vector<Int2>& toMerge, bool continuous, Callback onComplete);
    void AnimateMerge(std::shared_ptr<std::vector<BrickPath>> paths, Callback onComplete);
    void OnGroupArrived(WeakRef<NumberedBrick> target, Int2 cell, std::shared_ptr<int> outstanding,
                        std::shared_ptr<std::vector<Int2>> merged, bool continuous,
                        Callback onComplete);
    void OnMergingAnimationEnd(WeakRef<NumberedBrick> target, Int2 cell,
                               std::shared_ptr<std::vector<Int2>> merged, bool continuous,
                               Callback onComplete);
    void AnimateDestroyBrick(const WeakRef<NumberedBrick>& brick, Int2 cell, Callback onComplete);
    void SpawnCoinEffect(const NumberedBrick& brick);
    void CheckGameOver();
    void Normalize(const AreaCallback& callback);
    // Wraps a callback that runs on another component's routine: it does nothing once this
    // controller is gone. A lambda is kept as it is, inside the one wrapping closure.
    template <typename F>
    Callback Guarded(F callback);

    // Commits the move's writes once its resolution and cascade are both over.
    void EndMoveIfSettled();

    std::shared_ptr<GameState> gameState;
    bool isAnimating = false;
    // The drop's resolving routine has not ended yet.
    bool resolving_ = false;
    std::optional<KeyValueStore::Batch> moveSave_;
    // Kept between saves: a save happens at least once a move.
    std::vector<int> savedField_;
    std::vector<int> savedPiece_;
};

}  // namespace sevenfold
