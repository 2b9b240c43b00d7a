#pragma once

#include "app/cli/SimulateOptions.hpp"

namespace sevenfold {

// The `sevenfold simulate` command: a bot plays games on the real game screen, headless,
// through the same pointer gestures as `sevenfold script` (ScriptPlayer's drop), with game time
// advanced in large frames, and prints one JSON line of figures (SimulationReport) on standard
// output. A game that ends is restarted the way the game restarts: the screen is reloaded and
// starts a new game on the record that is over.
//
// The store is the file given with --store, else a store in memory that is gone with the run:
// the player's store is never touched unless asked for. The shared generator is seeded once, so
// the same seed on the same store gives the same games. A game that costs something is bought
// in the temporary store; on a given store it must already be bought.
//
// A progress bar goes to standard error while it runs, when that is a terminal.
class Simulation {
public:
    static constexpr int kExitOk = 0;
    static constexpr int kExitFailure = 1;

    // Game time of one frame: long enough that every tween and wait of a move ends within a
    // frame or two, short enough that nothing of the game is skipped (every wait still takes
    // at least one frame).
    static constexpr float kFrameSeconds = 0.25f;

    explicit Simulation(SimulateOptions options) : options_(std::move(options)) {}

    int Run();

private:
    SimulateOptions options_;
};

}  // namespace sevenfold
