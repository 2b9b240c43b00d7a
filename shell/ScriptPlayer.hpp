#pragma once

#include <optional>
#include <string>

#include "platform/ForcedReachability.hpp"
#include "platform/HeadlessRunner.hpp"
#include "platform/WeakRef.hpp"
#include "shell/ScriptCommand.hpp"

namespace sevenfold {

class Element;
class GameSelector;
class LocalAdProvider;

// Plays script commands on a loaded game screen through real pointer gestures, frame by frame
// on the runner's fixed frame time. Every command runs whole frames; nothing is done behind the
// screen's back.
class ScriptPlayer {
public:
    // The most game time a drop may take to settle, and the same bound in frames for a game
    // whose time stands still.
    static constexpr float kSettleSeconds = 60;

    // Pointer moves of a drop's drag toward the board, one frame each, as a finger would.
    static constexpr int kDragFrames = 8;

    // The most real time `until` waits for an element, in seconds.
    static constexpr float kUntilSeconds = 30;

    // `network`, when given, is the network state that `net up|down` forces; `ads`, when
    // given, the advertising package that `ads MODE` sets. Both must outlive the player.
    explicit ScriptPlayer(HeadlessRunner& runner, ForcedReachability* network = nullptr,
                          LocalAdProvider* ads = nullptr)
        : runner_(runner), network_(network), ads_(ads) {}

    // How many frames a drop's drag takes (at least 1); kDragFrames unless set. A bot that
    // plays many games moves in one.
    void SetDragFrames(int frames) { dragFrames_ = frames < 1 ? 1 : frames; }

    // Runs one command. State lines are appended to `output`. Gives the reason when the command
    // could not be carried out (no game on screen, a piece that cannot be picked up, a board
    // that does not settle).
    std::optional<std::string> Run(const ScriptCommand& command, std::string& output);

    // The live game as one line of compact JSON: gameId, columns, rows, field (encoded as the
    // saved game encodes it), nextBricks, score, topScore, coins, isGameOver, timeScale (the
    // game clock's), boosters (item name -> stock, for the current game's boosters),
    // purchased (the purchased items as stored), lastChanceUsed ("LastChangeActive" is 1),
    // themeId (the current theme's name).
    std::string StateJson() const;
    // Every shown element in tree order as one line of compact JSON:
    // {"elements":[{"path","name","rect":[x,y,w,h],"text","interactable","on","color"}, ...]},
    // rect in canvas units from the bottom-left; text for labels and text inputs, interactable
    // for buttons, toggles and text inputs, on for toggles, color ("#RRGGBBAA") for elements
    // that draw or carry a camera (ShownColor).
    std::string ScreenJson() const;

private:
    GameSelector* Selector() const;
    std::optional<std::string> Drop(Int2 cell, int turns);
    std::optional<std::string> Turn();
    // Runs frames until the board and the piece run no routine and no merge, and the next
    // piece is dealt or the game is over.
    std::optional<std::string> Settle();
    bool IsIdle() const;
    // The piece's orientation: quarter turns clockwise from how it was dealt, 0 to 3.
    int QuarterTurns() const;
    Float2 CellCentre(Int2 cell) const;
    Float2 FirstBrickCentre() const;
    // The named element, shown and taking taps at its centre, or why not.
    std::optional<std::string> Tappable(const std::string& name, Element*& element) const;
    std::optional<std::string> TapNamed(const std::string& name);
    std::optional<std::string> TapCell(Int2 cell);
    std::optional<std::string> Type(const std::string& name, const std::string& text);
    // until and text: waiting for and reading a named element.
    std::optional<std::string> Until(const ScriptCommand& command);
    std::optional<std::string> PrintNamed(const std::string& name, std::string& output) const;

    HeadlessRunner& runner_;
    ForcedReachability* network_;
    LocalAdProvider* ads_;
    int dragFrames_ = kDragFrames;
    mutable WeakRef<GameSelector> selector_;
};

}  // namespace sevenfold
