#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sevenfold {

// The figures of a simulation run: one entry per finished game, summed up as one compact JSON
// object for standard output:
//
// {"preset":"Classic","policy":"greedy","seed":7,"games":2,"moves":130,"meanScore":150.5,
//  "medianScore":150.5,"maxScore":171,"meanMoves":65,"highestNumber":7,"coins":12,
//  "seconds":0.01,"gamesPerSecond":200,"movesPerSecond":13000}
//
// Means, the median and the rates are rounded to three decimals; a run of no games reports 0
// for them.
class SimulationReport {
public:
    struct Game {
        int score = 0;
        // Drops that landed.
        int moves = 0;
        // The largest result of a merge in the game (8 for an explosion), 0 if none.
        int highest = 0;
    };

    struct Run {
        std::string preset;
        std::string_view policy;
        std::uint64_t seed = 0;
        // Coins the run added to the purse.
        int coins = 0;
        // Wall-clock time of the run.
        double seconds = 0;
    };

    void Add(const Game& game);
    int Games() const { return static_cast<int>(games_.size()); }
    std::int64_t Moves() const { return moves_; }

    std::string ToJson(const Run& run) const;

private:
    std::vector<Game> games_;
    std::int64_t moves_ = 0;
};

}  // namespace sevenfold
