/*
 * Carries out script commands on the live screen through the pointer, the text fields and the
 * frame loop. Run picks the handler for a command; a handler returns nothing on success and a
 * message on failure, while printed results are appended to the caller's output. Drop is the
 * longest path: it turns the piece by taps, lifts it, steers it by measuring where its first brick
 * is, releases it and runs frames until IsIdle holds. Helpers that dereference the current game or
 * piece without a check rely on their callers having checked first.
 */
#include "shell/ScriptPlayer.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

#include "platform/Button.hpp"
#include "platform/InputField.hpp"
#include "platform/Json.hpp"
#include "platform/LocalAdProvider.hpp"
#include "platform/NamedElements.hpp"
#include "platform/Services.hpp"
#include "platform/Text.hpp"
#include "platform/Time.hpp"
#include "platform/Toggle.hpp"
#include "progress/BoostersController.hpp"
#include "progress/StoreKeys.hpp"
#include "progress/UserProgress.hpp"
#include "shell/GameSelector.hpp"
#include "shell/ShownColor.hpp"
#include "themes/ThemeController.hpp"

namespace sevenfold {
namespace {

// How close the first brick must come to the cell's centre, in UI units.
constexpr float kAimTolerance = 1.0f;
// A drag first moves this far up: well past the drag threshold, so the piece lifts off.
constexpr Float2 kLiftOff{0, 60};
// Time for the piece to lift off and grow to full size (0.1 s tweens).
constexpr float kLiftSeconds = 0.2f;

// Corners 0 and 2 lie diagonally opposite, so their midpoint is the centre even when the element
// is turned.
Float2 CentreOf(const Element& element) {
    const auto corners = element.Rect().WorldCorners();
    return {(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f};
}

// Walks up the parents starting with the element itself, so an element counts as within itself; a
// null element gives false.
bool IsWithin(const Element* element, const Element& ancestor) {
    for (; element != nullptr; element = element->Parent()) {
        if (element == &ancestor) {
            return true;
        }
    }
    return false;
}

// Adds a parent before its children. A hidden element ends the walk for its whole subtree, whereas
// one without a name is merely left out and its children are still visited.
void ListShown(const Element& element, json::Json& list) {
    if (!element.ActiveInHierarchy()) {
        return;
    }
    if (!element.Name().empty()) {
        // The box is taken over all the corners, because on a turned element corner 0 need not
        // hold the smallest x and y.
        const auto corners = element.Rect().WorldCorners();
        float minX = corners[0].x;
        float minY = corners[0].y;
        float maxX = corners[0].x;
        float maxY = corners[0].y;
        for (const Float3& corner : corners) {
            minX = std::min(minX, corner.x);
            minY = std::min(minY, corner.y);
            maxX = std::max(maxX, corner.x);
            maxY = std::max(maxY, corner.y);
        }
        json::Json entry;
        entry["path"] = NamedElements::PathOf(element);
        entry["name"] = element.Name();
        entry["rect"] = {minX, minY, maxX - minX, maxY - minY};
        if (const Text* text = element.GetComponent<Text>()) {
            entry["text"] = text->Value();
        }
        // Comes after the Text check on purpose: where an element has both, the field's own value
        // replaces the label's text in the entry.
        if (const InputField* input = element.GetComponent<InputField>()) {
            entry["text"] = input->Value();
            entry["interactable"] = input->Interactable();
        }
        if (const Button* button = element.GetComponent<Button>()) {
            entry["interactable"] = button->Interactable();
        }
        if (const Toggle* toggle = element.GetComponent<Toggle>()) {
            entry["interactable"] = toggle->Interactable();
            entry["on"] = toggle->IsOn();
        }
        if (const auto color = ShownColor(element)) {
            entry["color"] = *color;
        }
        list.push_back(std::move(entry));
    }
    for (const auto& child : element.Children()) {
        ListShown(*child, list);
    }
}

std::string Describe(Float2 point) {
    return "(" + std::to_string(point.x) + ", " + std::to_string(point.y) + ")";
}

}  // namespace

GameSelector* ScriptPlayer::Selector() const {
    // Asked many times per frame while a drop settles: found again only once a reload has
    // replaced the screen.
    if (!selector_) {
        selector_ = runner_.GetEngine().FindComponent<GameSelector>();
    }
    return selector_.Get();
}

// An empty result means the command was carried out; a string is the reason it was not. Only
// State, Screen and Print write to `output`, and each adds one complete line.
std::optional<std::string> ScriptPlayer::Run(const ScriptCommand& command, std::string& output) {
    using Kind = ScriptCommand::Kind;
    switch (command.kind) {
        case Kind::Drop:
            return Drop(command.cell, command.turns);
        case Kind::Wait:
            runner_.Advance(command.seconds);
            return std::nullopt;
        case Kind::Press:
            runner_.Press(command.point);
            return std::nullopt;
        case Kind::Drag:
            runner_.DragTo(command.point);
            return std::nullopt;
        case Kind::Release:
            // Moves only when the pointer is elsewhere, so a release at the current point adds no
            // extra drag step before it.
            if (!(runner_.PointerPosition() == command.point)) {
                runner_.DragTo(command.point);
            }
            runner_.Release();
            return std::nullopt;
        case Kind::State:
            // StateJson dereferences both of these without checking, so the test has to come
            // first.
            if (Selector() == nullptr || Selector()->CurrentGame() == nullptr) {
                return "no game on screen";
            }
            output += StateJson();
            output += '\n';
            return std::nullopt;
        case Kind::Net:
            if (network_ == nullptr) {
                return "the network state cannot be forced here";
            }
            network_->Force(command.networkUp ? Reachability::ViaLocalAreaNetwork
                                              : Reachability::NotReachable);
            return std::nullopt;
        case Kind::Tap:
            return TapNamed(command.name);
        case Kind::TapCell:
            return TapCell(command.cell);
        case Kind::Type:
            return Type(command.name, command.text);
        case Kind::Ads:
            if (ads_ == nullptr) {
                return "the advertisements cannot be set here";
            }
            ads_->SetMode(command.adMode);
            return std::nullopt;
        case Kind::Screen:
            output += ScreenJson();
            output += '\n';
            return std::nullopt;
        case Kind::Until:
            return Until(command);
        case Kind::Print:
            return PrintNamed(command.name, output);
    }
    return "unknown command";
}

// The condition is tested before the first frame, so one that already holds costs no time. A
// timeout is reported with the state that was waited for.
std::optional<std::string> ScriptPlayer::Until(const ScriptCommand& command) {
    const auto reached = [this, &command] {
        // Looked up again on each pass, since a frame may reload the screen and replace the
        // element.
        const Element* found = NamedElements::Find(runner_.GetEngine(), command.name).element;
        if (command.idle) {
            // An element that cannot be found has nothing running, so it counts as idle; below, it
            // likewise counts as hidden and never as shown.
            return found == nullptr ||
                   runner_.GetEngine().Routines().RunningCountUnder(*found) == 0;
        }
        return (found != nullptr && found->ActiveInHierarchy()) == command.shown;
    };
    // Answers from the network come in real time, whatever the frame time is.
    const auto giveUp =
        std::chrono::steady_clock::now() + std::chrono::seconds(static_cast<int>(kUntilSeconds));
    while (!reached()) {
        if (std::chrono::steady_clock::now() > giveUp) {
            return "\"" + command.name + "\" was not " +
                   (command.idle    ? "idle"
                    : command.shown ? "shown"
                                    : "hidden") +
                   " within " + std::to_string(static_cast<int>(kUntilSeconds)) + " s";
        }
        runner_.Frame();
        // Holds each pass to at least a millisecond, so no more than about 1000 frames go by per
        // real second while an answer is on its way.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return std::nullopt;
}

// Hidden elements can be printed too, with `shown` false. The text comes from a Text on the
// element itself, not from its children, and is empty when there is none.
std::optional<std::string> ScriptPlayer::PrintNamed(const std::string& name,
                                                    std::string& output) const {
    const NamedElements::Found found = NamedElements::Find(runner_.GetEngine(), name);
    if (found.element == nullptr) {
        return found.problem;
    }
    json::Json line = json::Json::object();
    line["path"] = NamedElements::PathOf(*found.element);
    line["shown"] = found.element->ActiveInHierarchy();
    const Text* text = found.element->GetComponent<Text>();
    line["text"] = text != nullptr ? text->Value() : std::string();
    output += json::Write(line);
    output += '\n';
    return std::nullopt;
}

// Checks that a tap at the element's centre would land on it. `element` is set as soon as the name
// is found, so callers may rely on it only when no problem is returned.
std::optional<std::string> ScriptPlayer::Tappable(const std::string& name,
                                                  Element*& element) const {
    const NamedElements::Found found = NamedElements::Find(runner_.GetEngine(), name);
    if (found.element == nullptr) {
        return found.problem;
    }
    element = found.element;
    if (!element->ActiveInHierarchy()) {
        return "\"" + name + "\" is hidden";
    }
    const Float2 centre = CentreOf(*element);
    const Element* hit = runner_.GetEngine().HitTest(centre);
    if (hit == nullptr) {
        return "\"" + name + "\" takes no taps at its centre " + Describe(centre);
    }
    // A hit on a descendant is accepted, as with a label lying on its button; a hit on anything
    // else means that something covers the element.
    if (!IsWithin(hit, *element)) {
        return "\"" + name + "\" is covered by \"" + NamedElements::PathOf(*hit) + "\" at " +
               Describe(centre);
    }
    return std::nullopt;
}

std::optional<std::string> ScriptPlayer::TapNamed(const std::string& name) {
    Element* element = nullptr;
    if (auto problem = Tappable(name, element)) {
        return problem;
    }
    // Taps the same point that Tappable has just tested.
    runner_.Tap(CentreOf(*element));
    return std::nullopt;
}

// Unlike TapNamed, this does not look at what lies over the cell before tapping.
std::optional<std::string> ScriptPlayer::TapCell(Int2 cell) {
    GameSelector* selector = Selector();
    if (selector == nullptr || selector->CurrentGame() == nullptr) {
        return "no game on screen";
    }
    const Int2 size = selector->CurrentGame()->bricksCount;
    // Cells count from 0, so on a board of 5 × 7 the last one is (4, 6), and x = 5 is refused.
    if (cell.x >= size.x || cell.y >= size.y) {
        return "(" + std::to_string(cell.x) + ", " + std::to_string(cell.y) +
               ") is not a cell of the " + std::to_string(size.x) + " × " + std::to_string(size.y) +
               " board";
    }
    runner_.Tap(CellCentre(cell));
    return std::nullopt;
}

std::optional<std::string> ScriptPlayer::Type(const std::string& name, const std::string& text) {
    const NamedElements::Found found = NamedElements::Find(runner_.GetEngine(), name);
    if (found.element == nullptr) {
        return found.problem;
    }
    InputField* input = found.element->GetComponent<InputField>();
    if (input == nullptr) {
        return "\"" + name + "\" is not a text input";
    }
    if (!found.element->ActiveInHierarchy() || !input->Interactable()) {
        return "\"" + name + "\" is hidden or takes no input";
    }
    // As a player would: focus the field, type over its text (its limit and character rules
    // holding), and leave it.
    input->Focus();
    input->ReplaceTyped(text);
    input->EndEdit();
    // Gives the screen one frame to react to the edit before the next command runs.
    runner_.Frame();
    return std::nullopt;
}

std::string ScriptPlayer::ScreenJson() const {
    // Created as an array explicitly, so a screen with nothing to list gives [] rather than null.
    json::Json list = json::Json::array();
    runner_.GetEngine().ForEachRoot([&list](const Element& root) { ListShown(root, list); });
    json::Json screen;
    screen["elements"] = std::move(list);
    return json::Write(screen);
}

// Success means that the board came to rest after the release, not that the piece was placed: a
// piece that does not fit also ends in an idle board.
std::optional<std::string> ScriptPlayer::Drop(Int2 cell, int turns) {
    GameSelector* selector = Selector();
    if (selector == nullptr || selector->CurrentGame() == nullptr ||
        selector->CurrentPiece() == nullptr) {
        return "no game on screen";
    }
    // The state may be null; only an existing state that is over stops the drop.
    const auto& state = selector->CurrentGame()->State();
    if (state && state->IsGameOver()) {
        return "the game is over";
    }
    if (selector->CurrentPiece()->bricks.empty()) {
        return "the piece holds no brick";
    }
    // R is the orientation asked for; a piece left turned by an earlier drop that did not fit
    // needs fewer taps to get there.
    for (int i = (turns - QuarterTurns() + 4) % 4; i > 0; --i) {
        if (auto error = Turn()) {
            return error;
        }
    }
    const Float2 target = CellCentre(cell);
    // Measured after the turns, because turning the piece moves its first brick.
    const Float2 start = FirstBrickCentre();
    runner_.Press(start);
    runner_.DragTo(start + kLiftOff);
    runner_.Advance(kLiftSeconds);
    // A piece that was picked up has moved by now, so an unchanged centre means the press did not
    // take hold. The pointer is released before returning so that the next command does not start
    // with it held down.
    if (FirstBrickCentre() == start) {
        runner_.Release();
        return "the piece cannot be picked up at " + Describe(start) +
               " (something covers it, or the game is not bought)";
    }
    // The held piece follows the pointer at a fixed offset, so one aimed move brings the brick
    // over the cell; a second one absorbs rounding.
    for (int attempt = 0; attempt < 3; ++attempt) {
        // The error of the brick, not of the pointer, is added to the pointer's position. With the
        // brick at (100, 60) and the cell at (130, 200), the pointer moves by (30, 140) wherever
        // it holds the piece. Only the first move is spread over `dragFrames_`; the corrections
        // take one frame each.
        const Float2 miss = target - FirstBrickCentre();
        if (miss.Length() <= kAimTolerance) {
            break;
        }
        runner_.DragTo(runner_.PointerPosition() + miss, attempt == 0 ? dragFrames_ : 1);
    }
    runner_.Release();
    return Settle();
}

// Settling after the tap matters to Drop, which measures the brick's place next and would
// otherwise read it in mid-turn.
std::optional<std::string> ScriptPlayer::Turn() {
    runner_.Tap(FirstBrickCentre());
    return Settle();
}

// Runs frames until the board is idle, testing before each one, so a board already at rest uses
// none.
std::optional<std::string> ScriptPlayer::Settle() {
    const double until = Time::GameTime() + kSettleSeconds;
    // Game time stands still at time scale 0, so the time limit alone might never be reached; the
    // frame count ends the wait then. With a limit of 60 s and frames of 0.25 s, it is 240.
    const int maxFrames = static_cast<int>(std::ceil(kSettleSeconds / runner_.FrameSeconds()));
    for (int frame = 0; frame <= maxFrames && Time::GameTime() <= until; ++frame) {
        if (IsIdle()) {
            return std::nullopt;
        }
        runner_.Frame();
    }
    // Tested once more because the last frame run may be the one that settled the board.
    return IsIdle() ? std::nullopt
                    : std::optional<std::string>(
                          "the board did not settle within 60 s of "
                          "game time");
}

// Decides when Settle may stop. With no selector, game or piece there is nothing to wait for, so
// that counts as idle.
bool ScriptPlayer::IsIdle() const {
    GameSelector* selector = Selector();
    if (selector == nullptr) {
        return true;
    }
    // A change of game waiting for the move to settle comes first.
    if (selector->IsChangingGame()) {
        return false;
    }
    GameController_Merged* game = selector->CurrentGame();
    NextBrickController* piece = selector->CurrentPiece();
    if (game == nullptr || piece == nullptr) {
        return true;
    }
    const RoutineScheduler& routines = runner_.GetEngine().Routines();
    // The piece is checked separately from the board, since routines on either one can still
    // change what the next command would measure.
    if (game->IsAnimating() || routines.RunningCountUnder(game->GetElement()) > 0 ||
        routines.RunningCountUnder(piece->GetElement()) > 0) {
        return false;
    }
    // An empty piece in a game still in play means the next bricks have yet to be dealt, so the
    // wait goes on. Once the game is over none need come, and an empty piece is then accepted.
    return !piece->bricks.empty() || game->State() == nullptr || game->State()->IsGameOver();
}

// Needs a game on screen, which Drop and TapCell check first. Cell (0, 0) lies at corner 0, and
// the half added aims at the middle of a cell: for a field 300 wide starting at x = -150 with 5
// columns, a cell is 60 wide, column 0 is centred at -120 and column 2 at 0.
Float2 ScriptPlayer::CellCentre(Int2 cell) const {
    const GameController_Merged& game = *Selector()->CurrentGame();
    const auto corners = game.fieldTransform->Rect().WorldCorners();
    const Float2 size{(corners[2].x - corners[0].x) / static_cast<float>(game.bricksCount.x),
                      (corners[2].y - corners[0].y) / static_cast<float>(game.bricksCount.y)};
    return {corners[0].x + (static_cast<float>(cell.x) + 0.5f) * size.x,
            corners[0].y + (static_cast<float>(cell.y) + 0.5f) * size.y};
}

int ScriptPlayer::QuarterTurns() const {
    // UI angles grow counter-clockwise; each tap takes 90 degrees off.
    const float degrees = Selector()->CurrentPiece()->Rect().LocalEulerAngles().z;
    // One clockwise turn reads as 270 degrees: (360 - 270) / 90 = 1. An unturned piece gives 4,
    // which the remainder brings back to 0. Rounding absorbs a small error left in the angle.
    return static_cast<int>(std::lround((360.0f - degrees) / 90.0f)) % 4;
}

// Needs a piece with at least one brick. The place is read afresh on each call, which is how Drop
// sees the piece follow the pointer.
Float2 ScriptPlayer::FirstBrickCentre() const {
    const NextBrickController& piece = *Selector()->CurrentPiece();
    return CentreOf(piece.bricks.front()->GetElement());
}

// The caller must have made sure that a selector and a game exist; a missing piece only leaves
// `nextBricks` empty, and a missing state gives zero scores and a game not over.
std::string ScriptPlayer::StateJson() const {
    const GameSelector& selector = *Selector();
    const GameController_Merged& game = *selector.CurrentGame();
    const Int2 size = game.bricksCount;
    std::vector<int> field;
    game.FieldNumbers(field);
    std::vector<int> nextBricks;
    if (const NextBrickController* piece = selector.CurrentPiece()) {
        piece->Numbers(nextBricks);
    }
    const auto& state = game.State();
    json::Json line;
    line["gameId"] = game.GameId();
    line["columns"] = size.x;
    line["rows"] = size.y;
    line["field"] = field;
    line["nextBricks"] = nextBricks;
    line["score"] = state ? state->Score() : 0;
    line["topScore"] = state ? state->TopScore() : 0;
    line["coins"] = UserProgress::Current().Coins();
    line["isGameOver"] = state ? state->IsGameOver() : false;
    line["timeScale"] = Time::TimeScale();
    // An explicit object, so a preset without boosters prints {} rather than null.
    json::Json boosters = json::Json::object();
    const BoostersController& stock = BoostersController::Instance();
    // Lists only the boosters of the current game's preset, each with the count held in stock
    // under its item name.
    for (const auto& preset : selector.CurrentPreset().boosters) {
        boosters[stock.ItemName(*preset)] = stock.GetBoosterPurchaseCount(*preset);
    }
    line["boosters"] = std::move(boosters);
    line["purchased"] = UserProgress::Current().PurchasedItems();
    // A key that was never stored reads as 0, hence as not used.
    line["lastChanceUsed"] = Services::Store().GetInt(StoreKeys::LastChanceActive, 0) == 1;
    line["themeId"] = ThemeController::Instance().CurrentTheme().name;
    return json::Write(line);
}

}  // namespace sevenfold
