/*
 * Runs one merge game on a board: it restores or starts the game, deals pieces, takes drops and
 * resolves the merges they cause. A drop puts the piece's bricks into the field and starts
 * MergeBricks, which merges them one after another, deals the next piece, saves and tests for game
 * over. Merging itself is a chain of callbacks: slide, growth, animation, then another Merge over
 * the cells involved until none is left. The cascade can outlast the routine, so resolving_ and
 * isAnimating together tell when the move's store batch may close.
 */
#include "board/GameController_Merged.hpp"

#include <algorithm>
#include <cassert>
#include <type_traits>
#include <utility>

#include "board/MergedBrick.hpp"
#include "board/WaveAlgorithm.hpp"
#include "platform/ComponentCast.hpp"
#include "platform/Element.hpp"
#include "platform/Log.hpp"
#include "platform/RND.hpp"
#include "platform/Resources.hpp"
#include "platform/Saturating.hpp"
#include "platform/Services.hpp"
#include "progress/SavedGameFit.hpp"
#include "progress/UserProgress.hpp"

namespace sevenfold {
namespace {

// A stable sort for the few items of one move (a piece's bricks, a group's paths): an
// insertion sort needs no buffer.
template <typename T, typename Less>
void SortFew(std::vector<T>& items, Less less) {
    for (std::size_t i = 1; i < items.size(); ++i) {
        // Swapping only when strictly less keeps equal items in their order. For 3, 1, 2 the 1
        // moves to the front first, then the 2 passes the 3.
        for (std::size_t j = i; j > 0 && less(items[j], items[j - 1]); --j) {
            std::swap(items[j], items[j - 1]);
        }
    }
}

// Smallest number first; a gone brick counts as 0.
void SortByNumber(std::vector<WeakRef<NumberedBrick>>& bricks) {
    SortFew(bricks, [](const auto& a, const auto& b) {
        return (a ? a->Number() : 0) < (b ? b->Number() : 0);
    });
}

}  // namespace

const std::string& GameController_Merged::GameId() const {
    return GetElement().Name();
}

template <typename F>
BaseGameController::Callback GameController_Merged::Guarded(F callback) {
    // The weak reference is tested when the callback finally runs, so a tween or animation that
    // ends after the controller is gone does not reach into it.
    WeakRef<GameController_Merged> self = this;
    return [self, callback = std::move(callback)] {
        // An empty callback (a Callback passed on) is skipped.
        bool set = true;
        // Callables that can be tested, such as std::function, may be empty. A closure with
        // captures cannot be tested and counts as set.
        if constexpr (std::is_constructible_v<bool, const F&>) {
            set = static_cast<bool>(callback);
        }
        if (self && set) {
            callback();
        }
    };
}

void GameController_Merged::SubscribeClick(Brick& brick) {
    WeakRef<GameController_Merged> self = this;
    brick.PointerClick.Subscribe([self](Brick& clicked) {
        if (GameController_Merged* controller = self.Get()) {
            controller->OnHighlightedBrickClick(clicked);
        }
    });
}

// ---- Start-up and saved games

void GameController_Merged::Start() {
    // The field must exist before StartGame, which stores loaded bricks in it. The empty cells are
    // made first too, so they precede the numbered bricks among the field's children.
    CreateField();
    for (int x = 0; x < bricksCount.x; ++x) {
        for (int y = 0; y < bricksCount.y; ++y) {
            SpawnEmptyBrick({x, y});
        }
    }
    const std::string& name = GameId();
    UserProgress& progress = UserProgress::Current();
    gameState = progress.GetGameState(name);
    // A game without a stored state gets a new one, registered under its id, because SaveGame
    // later saves by that id.
    if (!gameState) {
        gameState = std::make_shared<GameState>();
        progress.SetGameState(name, gameState);
    }
    progress.SetCurrentGameId(name);
    if (NextBrickController* piece = nextBrickController.Get()) {
        Listen(piece->PointerClick, [this](NextBrickController& p) { OnNextBrickClick(p); });
        Listen(piece->PointerUp, [this](NextBrickController& p) { OnNextBrickPointerUp(p); });
    }
    StartGame();
}

void GameController_Merged::OnDisable() {
    resolving_ = false;
    moveSave_.reset();
}

void GameController_Merged::EndMoveIfSettled() {
    // A move has two ends in no fixed order: the routine's and the cascade's. Both call this, and
    // the batch closes at the call that finds the two flags down.
    if (!resolving_ && !isAnimating) {
        moveSave_.reset();
    }
}

bool GameController_Merged::IsResolvingMove() const {
    if (RunningRoutineCount() > 0) {
        return true;
    }
    const Element* board = fieldTransform.Get();
    if (board == nullptr) {
        return false;
    }
    // Bricks can run routines of their own while the controller has none, so the field's children
    // are searched as well.
    for (const auto& child : board->Children()) {
        if (const Brick* brick = child->GetComponent<Brick>();
            brick != nullptr && brick->RunningRoutineCount() > 0) {
            return true;
        }
    }
    return false;
}

void GameController_Merged::OnDestroy() {
    moveSave_.reset();
    NextBrickController* piece = nextBrickController.Get();
    if (piece == nullptr) {
        return;
    }
    // The piece's undropped bricks are children of the piece and not of the board, so they would
    // stay behind when the board goes.
    for (const auto& brick : piece->bricks) {
        if (Brick* b = brick.Get()) {
            b->GetElement().Destroy();
        }
    }
    piece->bricks.clear();
}

void GameController_Merged::StartGame() {
    if (LoadGame()) {
        // A save written just before its game-over test (the app ended between the two writes)
        // resumes with no move left: it is lost now rather than never.
        CheckGameOver();
        return;
    }
    // Also reached when LoadGame restored the bricks but found no usable piece: the score starts
    // at 0 and the new piece is dealt for the board as it stands.
    gameState->SetScore(0);
    gameState->SetIsGameOver(false);
    SpawnNextBricks(nullptr);
    SaveGame();
}

bool GameController_Merged::LoadGame() {
    // A finished game is not resumed; returning false makes StartGame begin a new one.
    if (!gameState || gameState->IsGameOver()) {
        return false;
    }
    const SavedGameFit fit = SavedGameFit::Of(*gameState, bricksCount, nextBrickMaxCount);
    if (fit.verdict == SavedGameFit::Verdict::Unusable) {
        // A fresh record (nothing stored yet) has no board either; only a stored text is kept.
        UserProgress::Current().KeepReplacedGameState(GameId(), fit.reason + "; a new game starts");
        return false;
    }
    const std::vector<int> f = gameState->GetField();
    for (int x = 0; x < bricksCount.x; ++x) {
        for (int y = 0; y < bricksCount.y; ++y) {
            // Stored numbers start at 1; anything lower marks a free cell. The index needs the row
            // count, so the size must be the one that SavedGameFit has just tested.
            if (const int v = f[GameState::FieldIndex({x, y}, bricksCount.y)]; v >= 1) {
                SpawnBrick({x, y}, v);
            }
        }
    }
    if (fit.verdict == SavedGameFit::Verdict::NoPiece) {
        UserProgress::Current().KeepReplacedGameState(
            GameId(), fit.reason + "; a new game starts on its board");
        // Returns false although the bricks are already on the board, so that StartGame deals a
        // new piece onto them.
        return false;
    }
    const std::vector<int> p = gameState->GetNextBricks();
    SpawnNextBricks(&p);
    return true;
}

void GameController_Merged::SaveGame() {
    if (!gameState) {
        return;
    }
    FieldNumbers(savedField_);
    if (const NextBrickController* piece = nextBrickController.Get()) {
        piece->Numbers(savedPiece_);
    } else {
        // The buffer is a member kept between saves, so without a piece it has to be emptied, or
        // the last piece's numbers would be stored again.
        savedPiece_.clear();
    }
    gameState->SetField(savedField_);
    gameState->SetNextBricks(savedPiece_);
    UserProgress::Current().SaveGameState(GameId());
}

void GameController_Merged::OnLastChanceCompleted() {
    // LoadGame refuses a state marked as over, so the mark is cleared before the save for the
    // continued game to be resumable.
    gameState->SetIsGameOver(false);
    SaveGame();
}

void GameController_Merged::CheckGameOver() {
    const NextBrickController* piece = nextBrickController.Get();
    // Without a piece, one free cell is enough to keep the game going.
    const int count = piece ? static_cast<int>(piece->bricks.size()) : 1;
    if (IsCanPlaceBricks(count)) {
        return;
    }
    // The flag is stored before OnGameOver runs, so a restart after this point does not resume the
    // lost board.
    gameState->SetIsGameOver(true);
    UserProgress::Current().SaveGameState(GameId());
    OnGameOver();
}

// ---- Spawning and dealing

void GameController_Merged::SpawnEmptyBrick(Int2 coords) {
    Brick* cell = emptyBrickTemplate.Instantiate(*fieldTransform);
    if (cell == nullptr) {
        return;
    }
    cell->Rect().SetAnchors({0, 0}, {0, 0});
    cell->Rect().SetAnchoredPosition(
        GetBrickPosition({static_cast<float>(coords.x), static_cast<float>(coords.y)}));
    // The cell is not entered in the field, so its place still counts as free.
    SubscribeClick(*cell);
}

NumberedBrick* GameController_Merged::SpawnBrick(Int2 coords, int number) {
    NumberedBrick* brick = brickTemplate.Instantiate(*fieldTransform);
    assert(brick != nullptr);
    brick->Rect().SetAnchors({0, 0}, {0, 0});
    brick->Rect().SetAnchoredPosition(
        GetBrickPosition({static_cast<float>(coords.x), static_cast<float>(coords.y)}));
    brick->SetNumber(number);
    // Numbers start at 1 and colour indices at 0.
    brick->SetColorIndex(number - 1);
    SubscribeClick(*brick);
    FieldAt(coords) = brick;
    return brick;
}

void GameController_Merged::SpawnNextBricks(const std::vector<int>* bricks) {
    NextBrickController* piece = nextBrickController.Get();
    if (piece == nullptr) {
        return;
    }
    piece->ResetPosition();
    // Saved numbers fix the count; otherwise the + 1 turns a draw that starts at 0 into a count of
    // at least 1.
    int n = bricks ? static_cast<int>(bricks->size()) : RND::GetInt(0, nextBrickMaxCount) + 1;
    // A pair needs two neighbouring free cells. If none are left, it shrinks to one brick, for a
    // saved piece too: saved numbers 4 and 2 then come back as the 4 alone.
    if (n >= 2 && !IsCanPlaceBricks(n)) {
        n = n - 1;
    }
    if (n < 1) {
        return;
    }
    const auto pieceHolds = [piece](int number) {
        return std::any_of(piece->bricks.begin(), piece->bricks.end(), [number](const auto& b) {
            const auto* numbered = ComponentCast<NumberedBrick>(b.Get());
            return numbered && numbered->Number() == number;
        });
    };
    for (int i = 0; i < n; ++i) {
        NumberedBrick* brick = brickTemplate.Instantiate(piece->GetElement());
        assert(brick != nullptr);
        int number = 0;
        // Every number taken can only happen with a piece longer than the numbers; then the
        // draw stands rather than looping for ever.
        const bool anyFree = piece->bricks.size() < static_cast<std::size_t>(MaxNumber);
        do {
            // Draws again while the number is already in the piece, so a dealt pair shows two
            // different numbers. For a saved piece the draw is made as well, but its result is
            // dropped below.
            number = RND::GetInt(1, MaxNumber + 1);
        } while (anyFree && pieceHolds(number));
        brick->SetNumber(bricks ? (*bricks)[i] : number);
        brick->SetColorIndex(brick->Number() - 1);
        SubscribeClick(*brick);
        piece->bricks.emplace_back(brick);
        brick->Rect().SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        if (n == 1) {
            if (Element* indicator = nextBrickAnimator.Get()) {
                indicator->SetActive(false);
            }
            brick->Rect().SetAnchoredPosition({0, 0});
            break;
        }
        const float w = brick->Rect().Width();
        const float px = brick->Rect().Pivot().x;
        // The first brick goes left with s = −1 and the second right with s = 1. With a width of
        // 168 and the pivot at 0.5, their centres lie 84 plus OffsetBetweenNextBricks to either
        // side of the middle.
        const float s = i % 2 == 0 ? -1.0f : static_cast<float>(i);
        brick->Rect().SetAnchoredPosition({s * OffsetBetweenNextBricks + s * w * px, 0});
        if (Element* indicator = nextBrickAnimator.Get()) {
            indicator->SetActive(true);
        }
    }
}

bool GameController_Merged::IsCanPlaceBricks(int x, int y, int count) const {
    // The cell itself must be free whatever the count. For a pair, one free neighbour in any
    // direction AdjacentOf gives is enough.
    if (BrickAt({x, y}) != nullptr) {
        return false;
    }
    if (count == 1) {
        return true;
    }
    for (const Int2 a : AdjacentOf({x, y})) {
        if (BrickAt(a) == nullptr) {
            return true;
        }
    }
    return false;
}

bool GameController_Merged::IsCanPlaceBricks(int nextBricksCount) const {
    for (int x = 0; x < bricksCount.x; ++x) {
        for (int y = 0; y < bricksCount.y; ++y) {
            if (IsCanPlaceBricks(x, y, nextBricksCount)) {
                return true;
            }
        }
    }
    return false;
}

// ---- The piece

void GameController_Merged::OnNextBrickClick(NextBrickController&) {
    if (!isAnimating) {
        PlaySound(SoundId::Click);
    }
}

void GameController_Merged::OnNextBrickPointerUp(NextBrickController& piece) {
    std::vector<Int2> coords;
    // A drop that finds no cells returns before anything has changed, so the piece keeps its
    // bricks.
    if (piece.bricks.empty() || !TryGetCoords(piece.bricks, coords)) {
        return;
    }
    PlaySound(SoundId::Landing);
    std::vector<WeakRef<NumberedBrick>> placed;
    for (std::size_t i = 0; i < piece.bricks.size(); ++i) {
        auto* brick = ComponentCast<NumberedBrick>(piece.bricks[i].Get());
        assert(brick != nullptr);
        // The parent and anchors change before the position, because an anchored position is
        // measured from the anchors within the parent.
        brick->GetElement().SetParent(fieldTransform.Get(), false);
        brick->Rect().SetAnchors({0, 0}, {0, 0});
        brick->Rect().SetAnchoredPosition(
            GetBrickPosition({static_cast<float>(coords[i].x), static_cast<float>(coords[i].y)}));
        FieldAt(coords[i]) = brick;
        // A second subscription beside the one made at the deal: a click reports twice.
        SubscribeClick(*brick);
        placed.emplace_back(brick);
    }
    // The rotation is reset while the piece still lists its bricks; the list is emptied on the
    // next line.
    piece.ResetBricksRotation();
    piece.bricks.clear();
    SortByNumber(placed);
    // The previous move, if its cascade still runs, is committed as it stands.
    moveSave_.reset();
    // Opens the batch for this move, so that the score, coins and new deal saved while it runs are
    // committed together when the move settles.
    moveSave_.emplace(Services::Store());
    resolving_ = true;
    StartRoutine(MergeBricks(std::move(placed)));
}

// ---- Resolving a drop

namespace {

// The placed bricks still to resolve, shared with the merge's completion, which may come again
// after the routine has ended.
struct PendingBricks {
    std::vector<WeakRef<NumberedBrick>> bricks;
    // True from just before a merge starts until its completion comes; the routine waits on it.
    bool merging = false;
};

// Built outside the routine: closures made inside a coroutine body do not keep their copies
// reliably with this compiler.
BaseGameController::Callback MergeDone(std::shared_ptr<PendingBricks> pending,
                                       WeakRef<NumberedBrick> brick) {
    return [pending, brick] {
        auto& list = pending->bricks;
        // The brick is searched for instead of taken from the front, so a repeated completion
        // finds nothing to erase.
        if (auto it = std::find(list.begin(), list.end(), brick); it != list.end()) {
            list.erase(it);
        }
        pending->merging = false;
    };
}

std::function<bool()> WhileMerging(std::shared_ptr<PendingBricks> pending) {
    return [pending] { return pending->merging; };
}

}  // namespace

TimedRoutine GameController_Merged::MergeBricks(std::vector<WeakRef<NumberedBrick>> bricks) {
    auto pending = std::make_shared<PendingBricks>();
    pending->bricks = std::move(bricks);
    // Smaller numbers resolve first: with a 2 and a 3 placed, the 2s may merge into a 3 that then
    // counts for the other brick's group.
    SortByNumber(pending->bricks);
    while (!pending->bricks.empty()) {
        const WeakRef<NumberedBrick> b = pending->bricks.front();
        // The first brick may have been merged away or cleared while an earlier one was resolving.
        if (!b || b->IsDestroyed()) {
            pending->bricks.erase(pending->bricks.begin());
            continue;
        }
        const Int2 c = BrickPositionToCoords(b->Rect().WorldPosition(), b->Rect().Pivot());
        // The group includes the brick itself, so a threshold of 3 needs two more connected bricks
        // with its number.
        if (static_cast<int>(GroupAt(c, b->Number()).size()) < bricksToMerge) {
            pending->bricks.erase(pending->bricks.begin());
            continue;
        }
        // Set before the call, because Merge can complete before it returns. Set afterwards, it
        // would undo that completion and the routine would wait for ever.
        pending->merging = true;
        Merge(c, true, MergeDone(pending, b));
        const auto merged = WaitWhile(WhileMerging(pending));
        co_await merged;
    }
    co_await WaitSeconds(kDealDelaySeconds);
    // The order matters: the save needs the new piece, and the game-over test asks whether that
    // same piece still fits.
    SpawnNextBricks(nullptr);
    SaveGame();
    CheckGameOver();
    // The cascade may still be animating here; if so, the batch stays open until Merge finds
    // nothing more to do.
    resolving_ = false;
    EndMoveIfSettled();
}

namespace {

auto HoldsNumber(int number) {
    // An empty cell matches no number, so groups and routes stop at gaps.
    return
        [number](const WeakRef<NumberedBrick>& cell) { return cell && cell->Number() == number; };
}

}  // namespace

std::vector<Int2> GameController_Merged::GroupAt(Int2 cell, int number) const {
    // Merge relies on the first cell of the result being the starting cell, and treats the rest as
    // the bricks that slide into it.
    return WaveAlgorithm::GetArea(
        field, cell, [this](Int2 c) { return AdjacentOf(c); }, HoldsNumber(number));
}

std::vector<Int2> GameController_Merged::RouteWithin(Int2 from, Int2 to, int number) const {
    return WaveAlgorithm::GetPath(
        field, from, to, [this](Int2 c) { return AdjacentOf(c); }, HoldsNumber(number));
}

void GameController_Merged::Merge(Int2 toMerge, bool continuous, Callback onComplete) {
    Merge(std::vector<Int2>{toMerge}, continuous, std::move(onComplete));
}

void GameController_Merged::Merge(const std::vector<Int2>& toMerge, bool continuous,
                                  Callback onComplete) {
    isAnimating = true;
    // Shared with the callbacks, which run after this call has returned: the cells of the groups
    // found, and how many groups are still sliding.
    auto merged = std::make_shared<std::vector<Int2>>();
    auto outstanding = std::make_shared<int>(0);
    for (const Int2 c : toMerge) {
        NumberedBrick* target = BrickAt(c);
        if (target == nullptr) {
            continue;
        }
        const int k = target->Number();
        const std::vector<Int2> area = GroupAt(c, k);
        // A cell listed twice, or one already absorbed by an earlier group, does not merge again:
        // the absorbed cells are empty by then and the target alone is too small a group.
        if (static_cast<int>(area.size()) < bricksToMerge) {
            continue;
        }
        merged->insert(merged->end(), area.begin(), area.end());
        auto paths = std::make_shared<std::vector<BrickPath>>();
        for (std::size_t i = 1; i < area.size(); ++i) {
            // The route runs inside the group; its first cell is the brick's own.
            std::vector<Int2> path = RouteWithin(area[i], c, k);
            // What remains is the steps to take: a brick two cells away has the route own cell,
            // middle, target, and keeps the last two.
            path.erase(path.begin());
            paths->push_back({FieldAt(area[i]), std::move(path)});
        }
        // The cells are freed in a second pass because the routes run through cells that still
        // hold the number. Freeing them one by one would cut the routes of the bricks behind.
        for (std::size_t i = 1; i < area.size(); ++i) {
            FieldAt(area[i]).Reset();
        }
        // Counted before the slide starts, since its arrival may be reported before AnimateMerge
        // returns.
        ++*outstanding;
        WeakRef<NumberedBrick> t = target;
        AnimateMerge(paths, Guarded([this, t, c, outstanding, merged, continuous, onComplete] {
                         OnGroupArrived(t, c, outstanding, merged, continuous, onComplete);
                     }));
    }
    // With a group on its way, the callbacks carry on and report the completion; below this,
    // nothing merged and the completion is called at once.
    if (!merged->empty()) {
        return;
    }
    isAnimating = false;
    // The cascade has ended: its outcome is stored at once rather than with the next move. While
    // the piece is empty the deal that follows saves it.
    const NextBrickController* piece = nextBrickController.Get();
    if (continuous && piece && !piece->bricks.empty()) {
        SaveGame();
        EndMoveIfSettled();
    }
    if (onComplete) {
        onComplete();
    }
}

void GameController_Merged::AnimateMerge(std::shared_ptr<std::vector<BrickPath>> paths,
                                         Callback onComplete) {
    // Each round moves the bricks with the longest remaining path by one cell, so distant bricks
    // catch up with nearer ones and arrive together. Lengths 2 and 1 become 1 and 1, then 0 and 0,
    // and the next round destroys the bricks and reports the arrival.
    SortFew(*paths,
            [](const BrickPath& a, const BrickPath& b) { return a.path.size() > b.path.size(); });
    const std::size_t longest = paths->empty() ? 0 : paths->front().path.size();
    if (longest == 0) {
        for (const BrickPath& p : *paths) {
            if (NumberedBrick* brick = p.brick.Get()) {
                brick->GetElement().Destroy();
            }
        }
        if (onComplete) {
            onComplete();
        }
        return;
    }
    // Every step is taken off its path before any brick starts, because a move no longer than
    // one frame arrives inside its start and may begin the next step.
    std::vector<std::pair<NumberedBrick*, Int2>> steps;
    for (BrickPath& p : *paths) {
        // The paths are sorted longest first, so the first shorter one ends this round.
        if (p.path.size() != longest) {
            break;
        }
        const Int2 next = p.path.front();
        p.path.erase(p.path.begin());
        if (NumberedBrick* brick = p.brick.Get()) {
            steps.emplace_back(brick, next);
        }
    }
    // The bricks due to move are gone, but their steps were already taken off, so the repeated
    // call works on shorter paths and comes to an end.
    if (steps.empty()) {
        AnimateMerge(paths, onComplete);
        return;
    }
    // Shared by the arrivals of this round; the last one starts the next round, so the bricks stay
    // in step.
    auto moving = std::make_shared<std::size_t>(steps.size());
    const Callback arrived = Guarded([this, paths, onComplete, moving] {
        if (--*moving == 0) {
            AnimateMerge(paths, onComplete);
        }
    });
    for (const auto& [brick, cell] : steps) {
        brick->DoLocalMove(
            GetBrickPosition({static_cast<float>(cell.x), static_cast<float>(cell.y)}), arrived);
    }
}

void GameController_Merged::OnGroupArrived(WeakRef<NumberedBrick> target, Int2 cell,
                                           std::shared_ptr<int> outstanding,
                                           std::shared_ptr<std::vector<Int2>> merged,
                                           bool continuous, Callback onComplete) {
    if (--*outstanding > 0) {
        return;
    }
    PlaySound(SoundId::Merging);
    const auto finish = [this, onComplete] {
        isAnimating = false;
        if (onComplete) {
            onComplete();
        }
    };
    NumberedBrick* t = target.Get();
    // BrickAt is compared as well as the pointer, because a cleared brick can still exist while
    // its cell is free or holds another.
    if (t == nullptr || BrickAt(cell) != t) {
        // The target was cleared while its group slid in (its view may still be playing its
        // destroy animation): nothing is left to grow.
        finish();
        return;
    }
    // The group becomes one brick of the next number and the score grows by that number, whatever
    // the group's size: three 2s leave a 3 and add 3 points.
    const int number = t->Number() + 1;
    t->SetNumber(number);
    t->SetColorIndex(number - 1);
    t->GetElement().SetAsLastSibling();
    t->DoMergingAnimation(Guarded([this, target, cell, merged, continuous, onComplete] {
        OnMergingAnimationEnd(target, cell, merged, continuous, onComplete);
    }));
    gameState->SetScore(SaturatingAdd(gameState->Score(), number));
    // Up to MaxNumber this completes at once, without waiting for the merging animation, so
    // MergeBricks can turn to the next placed brick. The animation's end carries the cascade on
    // with the same onComplete, which is why the completion can come more than once.
    AnimateDestroyBrick(target, cell, Guarded(finish));
}

void GameController_Merged::OnMergingAnimationEnd(WeakRef<NumberedBrick> target, Int2 cell,
                                                  std::shared_ptr<std::vector<Int2>> merged,
                                                  bool continuous, Callback onComplete) {
    // The coin and the save of the board the cascade leaves, when it ends here, reach the
    // store together; outside a move's batch they would be two commits.
    const KeyValueStore::Batch step(Services::Store());
    // The comparison is strict, so a probability of 0 awards no coin.
    if (RND::GetFloat(0, 1) < coinProbability) {
        UserProgress& progress = UserProgress::Current();
        progress.SetCoins(SaturatingAdd(progress.Coins(), 1));
        // The coin is counted even when the brick has gone; only the effect needs a place to
        // appear.
        if (const NumberedBrick* t = target.Get()) {
            SpawnCoinEffect(*t);
        }
    }
    // The callback has to run before Normalize returns, because the cells are read right below.
    Normalize([merged](std::vector<Int2> cells) {
        merged->insert(merged->end(), cells.begin(), cells.end());
    });
    if (continuous) {
        // The next step tests the cells of the last one. After three 2s became a 3, two of those
        // cells are empty and skipped, and the 3 merges if it now touches enough other 3s;
        // otherwise the cascade ends.
        Merge(*merged, true, onComplete);
    } else {
        AnimateDestroyBrick(target, cell, Guarded([this, onComplete] {
                                isAnimating = false;
                                if (onComplete) {
                                    onComplete();
                                }
                            }));
    }
}

void GameController_Merged::AnimateDestroyBrick(const WeakRef<NumberedBrick>& brick, Int2 cell,
                                                Callback onComplete) {
    // Merging bricks of MaxNumber gives a number one above it. Such a brick sets off the explosion
    // around its cell, and the completion is handed on to that; for lower numbers it runs at once.
    if (brick && brick->Number() > MaxNumber) {
        ClearExplosion(cell, std::move(onComplete));
    } else if (onComplete) {
        onComplete();
    }
}

void GameController_Merged::SpawnCoinEffect(const NumberedBrick& brick) {
    // The coin becomes a sibling of the field, so animations that scale the field leave it alone
    // and it is not among the field's children.
    Element* parent = fieldTransform ? fieldTransform->Parent() : nullptr;
    const Template<Component> effect = Resources::LoadTemplate<Component>("CoinVFX");
    if (parent == nullptr || !effect) {
        return;
    }
    if (Component* coin = effect.Instantiate(*parent)) {
        // World coordinates are used because the coin and the brick have different parents.
        coin->Rect().SetWorldPosition(brick.Rect().WorldPosition());
        coin->GetElement().Destroy(kCoinEffectSeconds);
    }
}

void GameController_Merged::Normalize(const AreaCallback& callback) {
    // Reports no moved cells, so here the cascade goes on with just the cells it merged.
    callback({});
}

}  // namespace sevenfold
