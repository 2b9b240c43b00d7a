#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "board/LastChance.hpp"
#include "platform/Component.hpp"
#include "platform/Event.hpp"
#include "platform/Float2.hpp"
#include "platform/Float3.hpp"
#include "platform/Int2.hpp"
#include "platform/Template.hpp"
#include "platform/WeakRef.hpp"
#include "progress/BoosterPreset.hpp"
#include "sound/SoundCollection.hpp"

namespace sevenfold {

class Animator;
class Brick;
class NumberedBrick;

// The board of a game mode: a grid of bricksCount cells, each empty or holding one numbered
// brick view, with the geometry between cells and positions on screen, the clearing operations
// (explosion, last chance, booster) and the booster highlighting. The concrete mode derives
// from it and creates the grid when it starts.
//
// Cells are Int2 (x the column from the left, y the row from the bottom); (0, 0) is the
// bottom-left cell. Lengths are UI units; every wait counts game time. Main thread only.
class BaseGameController : public Component {
public:
    using Callback = std::function<void()>;

    BaseGameController();

    // Raised each time the running game is lost, synchronously inside the move's resolution.
    Event<> GameOver;

    // Editor values, set by the board template.
    Int2 bricksCount{5, 5};
    // The board's rectangle; every brick view on the board is a child of it, anchored at its
    // bottom-left corner.
    WeakRef<Element> fieldTransform;
    // Cloned for every brick.
    Template<NumberedBrick> brickTemplate;
    // The pivot of brickTemplate's rectangle, which places bricks in cells.
    Float2 brickPivot{0.5f, 0.5f};
    WeakRef<SoundCollection> soundCollection;
    // Chance, 0 to 1, that one merge step awards a coin.
    float coinProbability = 0;
    // Takes the display-size triggers "Big", "Middle" and "Small".
    WeakRef<Animator> fieldAnimator;

    // Drawing order given to highlighted bricks: above the booster blocker.
    int HighlightSortingOrder() const { return highlightSortingOrder; }
    void SetHighlightSortingOrder(int order) { highlightSortingOrder = order; }

    // The mode's operations, in this order.
    // Begins a new game or resumes the saved one.
    virtual void StartGame() = 0;
    // Writes the board and the piece to the game's saved record.
    virtual void SaveGame() = 0;
    // The orthogonal neighbours on the board, in the order up, down, left, right; the order
    // decides which of several equally short merge routes is taken.
    std::vector<Int2> GetAdjacentCoords(Int2 coords) const;
    // The same cells held inline, for the searches that ask at every step.
    struct AdjacentCells {
        std::array<Int2, 4> cells;
        int count = 0;
        const Int2* begin() const { return cells.data(); }
        const Int2* end() const { return cells.data() + count; }
    };
    AdjacentCells AdjacentOf(Int2 coords) const;
    // Where a brick view's pivot goes (anchored position from the board's bottom-left corner)
    // to sit in that cell; fractional cells are allowed.
    virtual Float2 GetBrickPosition(Float2 coords) const;
    // A last-chance clearing has finished.
    virtual void OnLastChanceCompleted() = 0;

    // The orthogonal neighbours followed by the diagonal ones on the board, in the order
    // up-left, up-right, down-left, down-right: the 3 × 3 block without its centre.
    std::vector<Int2> GetAdjacentAreaCoords(Int2 coords) const;
    // One cell of the board rectangle, in its own units.
    Float2 GetBrickSize() const;
    // The cell under a brick view whose pivot is at this world position; halves round to the
    // even cell. No bounds test.
    Int2 BrickPositionToCoords(Float3 position, Float2 pivot) const;
    // Maps the bricks of a dropped piece (at least one, in piece order) to cells: true only if
    // every one lands on an empty cell of the board. On false, coords may be partly filled.
    bool TryGetCoords(const std::vector<WeakRef<Brick>>& bricks, std::vector<Int2>& coords) const;

    // The last chance after game over. Every kind but Explosion clears at once and then calls
    // OnLastChanceCompleted; Explosion calls it when the explosion ends, 1 s later; a kind that
    // is none of these clears nothing and completes at once.
    void LastChance(const sevenfold::LastChance& lastChance);
    // Every brick numbered at most lastChanceMaxNumber, column by column from the left.
    void ClearNumbers(int lastChanceMaxNumber);
    // The middle row (bricksCount.y / 2), then the middle column (bricksCount.x / 2).
    void ClearCrossLines();
    // count rows from (bricksCount.y − count) / 2 up; none for a count of 0 or less.
    void ClearHorizontalLines(int count);
    // count columns from (bricksCount.x − count) / 2 right; none for a count of 0 or less.
    void ClearVerticalLines(int count);
    // AnimateDestroy(centre, GetBrickSize(), onComplete).
    void ClearExplosion(Int2 centre, Callback onComplete);
    // The explosion: the centre's brick at once, its on-board neighbours 0.25 s later, and an
    // effect ("DestroyVFX") over the 3 × 3 block that is removed after 1 s, when onComplete
    // runs. Nothing of it happens after the board is destroyed.
    void AnimateDestroy(Int2 centre, Float2 brickSize, Callback onComplete);
    // Empties the cell at once and saves; the brick plays its destroy animation and its view
    // goes 0.25 s later. An empty cell is left alone and nothing is saved. The cell must lie on
    // the board.
    void DestroyBrick(Int2 cell);
    // The booster's clearing: DestroyBrick, then SaveGame.
    void ClearBrickBooster(Int2 cell);
    void OnBoostersComplete();

    // Arms (active) or disarms a booster; ClearBrick lifts every board brick above the blocker.
    void HighlightBoosterTarget(BoosterType type, bool active);
    void HighlightBricks(bool active);
    void SetSortingOrder(Element& element, bool active);
    // Subscribed to the click of every board brick, empty cell and piece brick. While a
    // ClearBrick booster is armed, a click on a brick lying on the board plays the destroy
    // sound, clears it, saves and reports the booster used; every other click does nothing.
    void OnHighlightedBrickClick(Brick& brick);

    // The board's numbers in the saved record's order (GameState::FieldIndex), 0 for an empty
    // cell; numbers is resized to the board and reused.
    void FieldNumbers(std::vector<int>& numbers) const;

    bool IsBoosterSelected() const { return isBoosterSelected; }
    // The brick in a cell of the board, or nothing (also for cells off the board).
    NumberedBrick* BrickAt(Int2 cell) const {
        return IsOnBoard(cell) && !field.empty() ? field[cell.x][cell.y].Get() : nullptr;
    }
    bool IsOnBoard(Int2 cell) const {
        return cell.x >= 0 && cell.y >= 0 && cell.x < bricksCount.x && cell.y < bricksCount.y;
    }

protected:
    // Raises GameOver.
    void OnGameOver();
    // Plays a sound of the collection, if the collection has it.
    void PlaySound(SoundId id) const;
    // Makes the grid with every cell empty.
    void CreateField();
    WeakRef<NumberedBrick>& FieldAt(Int2 cell) { return field[cell.x][cell.y]; }

    // The grid, [x][y]; an empty reference is an empty cell.
    std::vector<std::vector<WeakRef<NumberedBrick>>> field;
    bool isBoosterSelected = false;
    BoosterType boosterType = BoosterType::ClearBrick;
    std::string destroyVfx = "DestroyVFX";

private:
    // One cell of the board in screen units, from the field's world corners.
    Float2 CellSizeWithin(const std::array<Float3, 4>& fieldCorners) const;
    // BrickPositionToCoords with the field's world corners already at hand.
    Int2 CoordsWithin(const std::array<Float3, 4>& fieldCorners, Float3 position,
                      Float2 pivot) const;

    int highlightSortingOrder = 0;
};

}  // namespace sevenfold
