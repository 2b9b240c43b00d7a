/*
 * Keeps a board as a grid of weak references to brick views and converts between cells and
 * positions on screen. TryGetCoords tests where a dropped piece would land. The clearing
 * operations go through DestroyBrick, which starts the brick's animation, empties the cell and
 * calls the derived mode's SaveGame. Delayed steps run through MoveHelper, so an explosion
 * finishes after the call that began it. CreateField must run before a cell is written, while
 * BrickAt and FieldNumbers read a missing grid as empty.
 */
#include "board/BaseGameController.hpp"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>

#include "board/NumberedBrick.hpp"
#include "board/SortingOrderApplyer.hpp"
#include "platform/Element.hpp"
#include "platform/MoveHelper.hpp"
#include "platform/Resources.hpp"
#include "progress/BoostersController.hpp"

namespace sevenfold {
namespace {

// Nearest integer, an exact half going to the even one (2.5 → 2, 3.5 → 4, −0.5 → 0).
int RoundHalfToEven(float value) {
    const float floor = std::floor(value);
    const float fraction = value - floor;
    int result = static_cast<int>(floor);
    // The remainder of a negative odd number is -1 in C++, so the test is against 0: -1.5 has
    // floor -2 and stays there, -0.5 has floor -1 and goes up to 0.
    if (fraction > 0.5f || (fraction == 0.5f && result % 2 != 0)) {
        ++result;
    }
    return result;
}

}  // namespace

BaseGameController::BaseGameController() {
    GameOver.Subscribe([] {});
}

// Each direction has its own bounds test, so a corner yields two cells: (0, 0) on a 5 × 5 board
// gives (0, 1), then (1, 0).
BaseGameController::AdjacentCells BaseGameController::AdjacentOf(Int2 c) const {
    AdjacentCells result;
    if (c.y + 1 < bricksCount.y) {
        result.cells[result.count++] = {c.x, c.y + 1};
    }
    if (c.y - 1 >= 0) {
        result.cells[result.count++] = {c.x, c.y - 1};
    }
    if (c.x - 1 >= 0) {
        result.cells[result.count++] = {c.x - 1, c.y};
    }
    if (c.x + 1 < bricksCount.x) {
        result.cells[result.count++] = {c.x + 1, c.y};
    }
    return result;
}

std::vector<Int2> BaseGameController::GetAdjacentCoords(Int2 c) const {
    std::vector<Int2> result;
    // Eight leaves room for the four diagonals that GetAdjacentAreaCoords appends to this same
    // vector.
    result.reserve(8);
    for (const Int2 a : AdjacentOf(c)) {
        result.push_back(a);
    }
    return result;
}

std::vector<Int2> BaseGameController::GetAdjacentAreaCoords(Int2 c) const {
    std::vector<Int2> result = GetAdjacentCoords(c);
    for (const Int2 d : {Int2{-1, 1}, Int2{1, 1}, Int2{-1, -1}, Int2{1, -1}}) {
        if (IsOnBoard(c + d)) {
            result.push_back(c + d);
        }
    }
    return result;
}

Float2 BaseGameController::GetBrickSize() const {
    const Float2 size = fieldTransform->Rect().Size();
    return {size.x / static_cast<float>(bricksCount.x), size.y / static_cast<float>(bricksCount.y)};
}

// Corners 0 and 2 are opposite ones, so their difference spans the whole board. The result is in
// world units, whereas GetBrickSize answers in the rectangle's own units; the two must not be
// mixed.
Float2 BaseGameController::CellSizeWithin(const std::array<Float3, 4>& fieldCorners) const {
    return {(fieldCorners[2].x - fieldCorners[0].x) / static_cast<float>(bricksCount.x),
            (fieldCorners[2].y - fieldCorners[0].y) / static_cast<float>(bricksCount.y)};
}

Float2 BaseGameController::GetBrickPosition(Float2 coords) const {
    const Float2 s = GetBrickSize();
    const Float2 p = brickPivot;
    return {coords.x * s.x + s.x * p.x, coords.y * s.y + s.y * p.y};
}

Int2 BaseGameController::BrickPositionToCoords(Float3 position, Float2 pivot) const {
    return CoordsWithin(fieldTransform->Rect().WorldCorners(), position, pivot);
}

Int2 BaseGameController::CoordsWithin(const std::array<Float3, 4>& corners, Float3 position,
                                      Float2 pivot) const {
    // Both the cell size and the origin come from the field's corners.
    const Float2 w = CellSizeWithin(corners);
    const Float3 o = corners[0];
    // The reverse of GetBrickPosition, in world units. With cells 100 wide, origin 0 and pivot
    // 0.5, x = 290 gives 2.4 and so column 2, while x = 310 gives 2.6 and column 3.
    const float fx = (position.x - o.x - pivot.x * w.x) / w.x;
    const float fy = (position.y - o.y - pivot.y * w.y) / w.y;
    return {RoundHalfToEven(fx), RoundHalfToEven(fy)};
}

// Snaps the piece as a whole: its lower left corner is rounded to a cell once, and each brick is
// then placed by its distance from that corner. Bricks at 0.5 and 1.5 cells, rounded on their own,
// would land in 0 and 2; here the origin is 0 and the second brick gets 0 + 1 = 1.
bool BaseGameController::TryGetCoords(const std::vector<WeakRef<Brick>>& bricks,
                                      std::vector<Int2>& coords) const {
    assert(!bricks.empty());
    coords.assign(bricks.size(), Int2{});
    if (bricks.empty() || !bricks.front()) {
        return false;
    }
    Float3 min{};
    for (std::size_t i = 0; i < bricks.size(); ++i) {
        if (!bricks[i]) {
            return false;
        }
        const Float3 p = bricks[i]->Rect().WorldPosition();
        // A piece shown at no real place lands nowhere: NaN or infinity has no cell.
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
            return false;
        }
        // Taken per axis, so the corner may belong to no brick: bricks at (0, 100) and (100, 0)
        // give (0, 0).
        min = i == 0 ? p : Float3{std::min(min.x, p.x), std::min(min.y, p.y), min.z};
    }
    // The field's corners once, for the origin and the cell size.
    const auto corners = fieldTransform->Rect().WorldCorners();
    const Int2 origin = CoordsWithin(corners, {min.x, min.y, 0}, bricks.front()->Rect().Pivot());
    const Float2 w = CellSizeWithin(corners);
    for (std::size_t i = 0; i < bricks.size(); ++i) {
        const Float3 p = bricks[i]->Rect().WorldPosition();
        coords[i] = origin + Int2{RoundHalfToEven((p.x - min.x) / w.x),
                                  RoundHalfToEven((p.y - min.y) / w.y)};
        // BrickAt returns nothing off the board as well as for an empty cell, so the bounds test
        // cannot be dropped.
        if (!IsOnBoard(coords[i]) || BrickAt(coords[i]) != nullptr) {
            return false;
        }
        // Two bricks of one piece never share a cell (a piece squeezed smaller than a cell).
        if (std::find(coords.begin(), coords.begin() + static_cast<std::ptrdiff_t>(i), coords[i]) !=
            coords.begin() + static_cast<std::ptrdiff_t>(i)) {
            return false;
        }
    }
    return true;
}

void BaseGameController::FieldNumbers(std::vector<int>& numbers) const {
    // The sizes in locals: the stores below could alias the members for all the compiler knows.
    const auto columns = static_cast<std::size_t>(bricksCount.x);
    const auto rows = static_cast<std::size_t>(bricksCount.y);
    numbers.assign(columns * rows, 0);
    if (field.empty()) {
        return;
    }
    // Column by column from the left, each from the bottom: the saved record's order.
    int* out = numbers.data();
    for (std::size_t x = 0; x < columns; ++x) {
        // Indexes by bricksCount with no bounds test, so bricksCount must not grow once
        // CreateField has sized the grid.
        const WeakRef<NumberedBrick>* column = field[x].data();
        for (std::size_t y = 0; y < rows; ++y, ++out) {
            if (const NumberedBrick* brick = column[y].Get()) {
                *out = brick->Number();
            }
        }
    }
}

void BaseGameController::CreateField() {
    field.assign(bricksCount.x, std::vector<WeakRef<NumberedBrick>>(bricksCount.y));
}

void BaseGameController::OnGameOver() {
    GameOver.Raise();
}

void BaseGameController::PlaySound(SoundId id) const {
    if (SoundCollection* sounds = soundCollection.Get()) {
        if (PlaySfx* sfx = sounds->GetSfx(id)) {
            sfx->Play();
        }
    }
}

// ---- Clearing

void BaseGameController::LastChance(const sevenfold::LastChance& lastChance) {
    switch (lastChance.LastChanceType) {
        case LastChanceType::Numbers:
            ClearNumbers(lastChance.MaxNumber);
            break;
        case LastChanceType::CrossLines:
            ClearCrossLines();
            break;
        case LastChanceType::LinesHorizontal:
            ClearHorizontalLines(lastChance.LinesCount);
            break;
        case LastChanceType::LinesVertical:
            ClearVerticalLines(lastChance.LinesCount);
            break;
        case LastChanceType::Explosion:
            AnimateDestroy({bricksCount.x / 2, bricksCount.y / 2}, GetBrickSize(),
                           [this] { OnLastChanceCompleted(); });
            // Leaves here because the explosion's callback reports the completion; going on to the
            // call below would report it twice.
            return;
    }
    OnLastChanceCompleted();
}

void BaseGameController::ClearNumbers(int lastChanceMaxNumber) {
    for (int x = 0; x < bricksCount.x; ++x) {
        for (int y = 0; y < bricksCount.y; ++y) {
            const NumberedBrick* brick = BrickAt({x, y});
            if (brick && brick->Number() <= lastChanceMaxNumber) {
                DestroyBrick({x, y});
            }
        }
    }
}

void BaseGameController::ClearCrossLines() {
    const int row = bricksCount.y / 2;
    for (int x = 0; x < bricksCount.x; ++x) {
        DestroyBrick({x, row});
    }
    const int column = bricksCount.x / 2;
    // The crossing cell comes up a second time here, but its reference is already reset, so
    // DestroyBrick does nothing with it.
    for (int y = 0; y < bricksCount.y; ++y) {
        DestroyBrick({column, y});
    }
}

void BaseGameController::ClearHorizontalLines(int count) {
    // Clamped so that a count larger than the board clears the board rather than cells off it.
    const int start = std::max(0, (bricksCount.y - count) / 2);
    // With 5 rows, a count of 2 gives start (5 - 2) / 2 = 1 and end 3, so rows 1 and 2. A count of
    // 7 gives -1, raised to 0, and end 5.
    const int end = std::min(bricksCount.y, start + count);
    for (int x = 0; x < bricksCount.x; ++x) {
        for (int y = start; y < end; ++y) {
            DestroyBrick({x, y});
        }
    }
}

void BaseGameController::ClearVerticalLines(int count) {
    const int start = std::max(0, (bricksCount.x - count) / 2);
    const int end = std::min(bricksCount.x, start + count);
    for (int x = start; x < end; ++x) {
        for (int y = 0; y < bricksCount.y; ++y) {
            DestroyBrick({x, y});
        }
    }
}

void BaseGameController::ClearExplosion(Int2 centre, Callback onComplete) {
    AnimateDestroy(centre, GetBrickSize(), std::move(onComplete));
}

void BaseGameController::AnimateDestroy(Int2 centre, Float2 brickSize, Callback onComplete) {
    const std::vector<Int2> neighbours = GetAdjacentAreaCoords(centre);
    DestroyBrick(centre);
    // The cells are fixed now but looked up when the delay ends: one emptied meanwhile is skipped,
    // and a brick that has moved into one is destroyed.
    MoveHelper::DelayedCall(*this, 0.25f, [this, neighbours] {
        for (const Int2 cell : neighbours) {
            DestroyBrick(cell);
        }
    });

    WeakRef<Element> effect;
    if (Component* vfx =
            Resources::LoadTemplate<Component>(destroyVfx).Instantiate(*fieldTransform)) {
        effect = &vfx->GetElement();
    }
    if (Element* e = effect.Get()) {
        const Float2 cell = GetBrickSize();
        e->Rect().SetAnchors({0, 0}, {0, 0});
        e->Rect().SetAnchoredPosition(
            GetBrickPosition({static_cast<float>(centre.x), static_cast<float>(centre.y)}));
        // Three bricks and the two gaps between them: bricks of 80 in cells of 100 give 3 · 80 + 2
        // · 20 = 280. A brickSize of a whole cell makes the gaps 0.
        e->Rect().SetSize({3 * brickSize.x + 2 * (cell.x - brickSize.x),
                           3 * brickSize.y + 2 * (cell.y - brickSize.y)});
    }
    // The effect is held weakly, as it may be gone before the second is over. onComplete runs even
    // when no effect was made.
    MoveHelper::DelayedCall(*this, 1.0f, [effect, onComplete = std::move(onComplete)] {
        if (Element* e = effect.Get()) {
            e->Destroy();
        }
        if (onComplete) {
            onComplete();
        }
    });
}

void BaseGameController::DestroyBrick(Int2 cell) {
    assert(IsOnBoard(cell));
    NumberedBrick* brick = BrickAt(cell);
    if (brick == nullptr) {
        return;
    }
    WeakRef<Element> view = &brick->GetElement();
    brick->DoDestroyAnimation([view] {
        if (Element* e = view.Get()) {
            e->Destroy();
        }
    });
    // Emptied before the save, so that the brick is already missing from what FieldNumbers
    // reports. Not waiting for the animation also lets the cell count as free straight away.
    FieldAt(cell).Reset();
    SaveGame();
}

void BaseGameController::ClearBrickBooster(Int2 cell) {
    DestroyBrick(cell);
    SaveGame();
}

void BaseGameController::OnBoostersComplete() {
    SaveGame();
}

// ---- Boosters

void BaseGameController::HighlightBoosterTarget(BoosterType type, bool active) {
    // Both are recorded for every type, since OnHighlightedBrickClick checks them; only ClearBrick
    // changes the drawing order.
    isBoosterSelected = active;
    boosterType = type;
    if (type == BoosterType::ClearBrick) {
        HighlightBricks(active);
    }
}

void BaseGameController::HighlightBricks(bool active) {
    for (int x = 0; x < bricksCount.x; ++x) {
        for (int y = 0; y < bricksCount.y; ++y) {
            if (NumberedBrick* brick = BrickAt({x, y})) {
                SetSortingOrder(brick->GetElement(), active);
            }
        }
    }
}

void BaseGameController::SetSortingOrder(Element& element, bool active) {
    // Added on first use and kept for later calls, so switching the highlight off and on reuses
    // one component.
    auto* applyer = element.GetComponent<SortingOrderApplyer>();
    if (applyer == nullptr) {
        applyer = &element.AddComponent<SortingOrderApplyer>();
    }
    if (active) {
        applyer->SetSortingOrder(highlightSortingOrder);
    } else {
        applyer->Hide();
    }
}

void BaseGameController::OnHighlightedBrickClick(Brick& brick) {
    if (!isBoosterSelected || !brick.IsAlive()) {
        return;
    }
    const Int2 cell = BrickPositionToCoords(brick.Rect().WorldPosition(), brick.Rect().Pivot());
    // Only a brick lying in its cell is a target: an empty cell, a piece brick or a brick on
    // its way into a merge leaves the booster armed and unspent.
    if (boosterType != BoosterType::ClearBrick || BrickAt(cell) != &brick) {
        return;
    }
    PlaySound(SoundId::Destroying);
    DestroyBrick(cell);
    SaveGame();
    // Comes last, when the cell is already empty and the save has been asked for. This method
    // itself leaves isBoosterSelected as it is.
    BoostersController::Instance().OnBoosterProceeded(true);
}

}  // namespace sevenfold
