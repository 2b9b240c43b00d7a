/*
 * Plays the requested number of games with a bot and prints one JSON summary. Run prepares the
 * store, the seed and the chosen game, loads the screen, then loops: a pass either plays one drop
 * through BotGame::Move or, when the game is over, files its figures and reloads the screen. A
 * reload replaces the game objects, so Run looks up the game and piece on each pass and BotGame
 * holds its game by weak reference. Any failure ends the run without a summary.
 */
#include "app/cli/Simulation.hpp"

#include <algorithm>
#include <chrono>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/backends/ContentLocation.hpp"
#include "app/backends/SqliteStore.hpp"
#include "app/cli/AutoplayPolicy.hpp"
#include "app/cli/BoardNumbers.hpp"
#include "app/cli/ProgressBar.hpp"
#include "app/cli/RepeatFoldingLog.hpp"
#include "app/cli/SimulationReport.hpp"
#include "board/GameController_Merged.hpp"
#include "platform/HeadlessRunner.hpp"
#include "platform/Log.hpp"
#include "platform/MemoryStore.hpp"
#include "platform/RND.hpp"
#include "progress/UserProgress.hpp"
#include "shell/GameBoot.hpp"
#include "shell/GameScreen.hpp"
#include "shell/GameSelector.hpp"
#include "shell/ScriptPlayer.hpp"

namespace sevenfold {
namespace {

constexpr std::string_view kWho = "sevenfold simulate: ";

std::string GameList(const std::vector<GamePreset>& presets) {
    std::string names;
    for (const GamePreset& preset : presets) {
        names += (names.empty() ? "" : ", ") + preset.name;
    }
    return names;
}

// One game as the bot plays it: the numbers it reads, and the figures of the game so far.
class BotGame {
public:
    // The policy takes the game's brick numbers once, here, so a BotGame belongs to one game
    // object and a new game needs a new BotGame.
    BotGame(GameController_Merged& game, AutoplayPolicy::Kind kind)
        : game_(&game), policy_(kind, game.bricksCount, game.bricksToMerge) {
        // Every merge adds its result to the score: the rises are the numbers made.
        const std::shared_ptr<GameState>& state = game.State();
        lastScore_ = state->Score();
        // The handler captures this, so the object must stay at one address while subscribed; Run
        // keeps it behind a unique_ptr.
        scoreWatch_ = state->StateUpdate.Scoped([this, state] {
            // A score going from 40 to 47 is a rise of 7; an update that leaves the score alone
            // gives 0 and cannot change the highest.
            const int rise = state->Score() - lastScore_;
            lastScore_ = state->Score();
            figures_.highest = std::max(figures_.highest, rise);
        });
    }

    // Reads through the weak reference, so IsGone has to be asked first, as Run does.
    bool IsOver() const { return game_->State()->IsGameOver(); }
    bool IsGone() const { return !game_; }
    // The score is read from the live state at the time of the call, so the figures must be taken
    // before the screen is reloaded.
    SimulationReport::Game Figures() const {
        SimulationReport::Game figures = figures_;
        figures.score = game_->State()->Score();
        return figures;
    }

    // Chooses and plays one drop; the reason when it could not be played or did not land.
    std::optional<std::string> Move(ScriptPlayer& player, const NextBrickController& piece) {
        const std::vector<int> cells = BoardNumbers(*game_);
        const std::vector<int> numbers = PieceNumbers(piece);
        const std::optional<AutoplayPolicy::Drop> drop = policy_.Choose(cells, numbers);
        if (!drop) {
            return "no drop fits, yet the game is not over";
        }
        // Remembered before the drop, because the identity of this brick tells afterwards whether
        // the piece was dealt anew. The reference is weak: a brick destroyed by the drop reads as
        // null, which counts as landed.
        const WeakRef<Brick> first = piece.bricks.front();
        ScriptCommand command;
        command.kind = ScriptCommand::Kind::Drop;
        command.cell = drop->cell;
        command.turns = drop->turns;
        // The command's output is dropped, since standard output is meant to carry only the JSON
        // summary.
        std::string ignored;
        if (auto failure = player.Run(command, ignored)) {
            return failure;
        }
        // A landed drop leaves the piece's bricks on the board; the piece is dealt anew.
        if (first && !piece.bricks.empty() && piece.bricks.front() == first) {
            return "the drop at (" + std::to_string(drop->cell.x) + ", " +
                   std::to_string(drop->cell.y) + ") did not land";
        }
        // Reached only once the drop has landed, so failed drops never count as moves.
        ++figures_.moves;
        return std::nullopt;
    }

private:
    WeakRef<GameController_Merged> game_;
    AutoplayPolicy policy_;
    SimulationReport::Game figures_;
    int lastScore_ = 0;
    Event<>::Subscription scoreWatch_;
};

}  // namespace

int Simulation::Run() {
    // Each restart logs what the screen's start logs; said once, with a count at the end.
    const RepeatFoldingLog folding;
    // Declared ahead of the boot and the runner so that it outlives them; the boot gets only a raw
    // pointer.
    std::unique_ptr<KeyValueStore> store;
    if (options_.store) {
        store = std::make_unique<SqliteStore>(*options_.store);
    } else {
        store = std::make_unique<MemoryStore>();
    }
    const std::uint64_t seed = options_.seed.value_or(RND::FreshSeed());
    RND::Seed(seed);

    const GameBoot boot({.devices = {.store = store.get()}, .contentRoot = FindContentRoot()});
    if (!boot.IsClean()) {
        Log::Error(std::string(kWho) + "the content has problems (above); fix them first");
        return kExitFailure;
    }
    const GameContent& content = boot.Content();

    UserProgress& progress = UserProgress::Current();
    if (!options_.preset.empty()) {
        const auto preset =
            std::find_if(content.presets.begin(), content.presets.end(),
                         [&](const GamePreset& p) { return p.name == options_.preset; });
        if (preset == content.presets.end()) {
            Log::Error(std::string(kWho) + "no game \"" + options_.preset +
                       "\" (games: " + GameList(content.presets) + ")");
            return kExitFailure;
        }
        // A given store is never made to own the game: the run stops with an error. Only the store
        // in memory goes on to the purchase below.
        if (!preset->price.IsFree() && !progress.IsItemPurchased(preset->name)) {
            if (options_.store) {
                Log::Error(std::string(kWho) + "the game \"" + preset->name +
                           "\" is not bought in " + options_.store->string());
                return kExitFailure;
            }
            progress.OnItemPurchased(preset->name);
        }
        // The choice reaches the screen through the player's current game and not as an argument,
        // so it is made before the screen is loaded.
        progress.SetCurrentGameId(preset->name);
    }
    // Read after the purchase above, so the reported coins cover only what happened while the
    // games were played.
    const int coinsBefore = progress.Coins();

    HeadlessRunner runner(kFrameSeconds);
    boot.RegisterScreens(runner.GetEngine());
    runner.Load(GameScreen::kName);
    ScriptPlayer player(runner);
    player.SetDragFrames(1);

    SimulationReport report;
    ProgressBar bar(options_.games, "games");
    std::string presetName;
    std::unique_ptr<BotGame> bot;
    // The clock starts after the content and the first screen are loaded, so the rates leave that
    // time out; the reloads between games are included.
    const auto started = std::chrono::steady_clock::now();
    WeakRef<GameSelector> selectorRef;
    while (report.Games() < options_.games) {
        // Looked up again only after a reload has replaced the screen.
        if (!selectorRef) {
            selectorRef = runner.GetEngine().FindComponent<GameSelector>();
        }
        GameSelector* selector = selectorRef.Get();
        GameController_Merged* game = selector ? selector->CurrentGame() : nullptr;
        NextBrickController* piece = selector ? selector->CurrentPiece() : nullptr;
        // Checked on each pass, as the pointers are fetched anew and a reloaded screen may lack a
        // game or a piece.
        if (game == nullptr || piece == nullptr || !game->State()) {
            Log::Error(std::string(kWho) + "no game on the screen");
            return kExitFailure;
        }
        // The purchase check before the loop covers only a game named with --preset; this one also
        // covers the store's current game.
        if (!selector->IsCurrentGameBought()) {
            Log::Error(std::string(kWho) + "the game \"" + game->GameId() + "\" is not bought");
            return kExitFailure;
        }
        // Kept for the summary, which must name the game really played even when no preset was
        // given.
        presetName = game->GameId();
        // A new bot is needed at the start, after a finished game has reset it, and when the board
        // it was watching has been replaced.
        if (!bot || bot->IsGone()) {
            bot = std::make_unique<BotGame>(*game, options_.policy);
        }
        if (bot->IsOver()) {
            report.Add(bot->Figures());
            bar.Update(report.Games());
            // Dropped before the reload, so its score subscription ends while the old screen is
            // still there.
            bot.reset();
            // A restart: the screen is built anew and its board starts a new game.
            runner.GetEngine().ReloadScreen();
            // One frame lets the new screen start. The pass then ends, because selector, game and
            // piece still point into the old screen and must not be used again.
            runner.Frame();
            continue;
        }
        if (auto failure = bot->Move(player, *piece)) {
            Log::Error(std::string(kWho) + *failure);
            return kExitFailure;
        }
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    bar.Finish();

    SimulationReport::Run run;
    run.preset = presetName;
    run.policy = AutoplayPolicy::NameOf(options_.policy);
    run.seed = seed;
    run.coins = progress.Coins() - coinsBefore;
    run.seconds = seconds;
    std::cout << report.ToJson(run) << std::endl;
    return kExitOk;
}

}  // namespace sevenfold
