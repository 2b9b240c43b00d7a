/*
 * Collects the finished games and turns them into the JSON summary. Add keeps each game's figures,
 * since the median needs all the scores, and also a running total of moves; ToJson derives the
 * rest on demand and changes nothing, so it can be called again.
 */
#include "app/cli/SimulationReport.hpp"

#include <algorithm>
#include <cmath>

#include "platform/Json.hpp"

namespace sevenfold {
namespace {

// Keeps three decimals: 2.34567 becomes 2345.67, rounds to 2346 and gives 2.346.
double Rounded(double value) {
    return std::round(value * 1000.0) / 1000.0;
}

// A run with no measurable time reports 0 instead of dividing by zero.
double PerSecond(double count, double seconds) {
    return seconds > 0 ? Rounded(count / seconds) : 0.0;
}

}  // namespace

void SimulationReport::Add(const Game& game) {
    games_.push_back(game);
    moves_ += game.moves;
}

std::string SimulationReport::ToJson(const Run& run) const {
    const double count = static_cast<double>(games_.size());
    double scoreSum = 0;
    int maxScore = 0;
    int highest = 0;
    std::vector<int> scores;
    scores.reserve(games_.size());
    for (const Game& game : games_) {
        scoreSum += game.score;
        maxScore = std::max(maxScore, game.score);
        highest = std::max(highest, game.highest);
        scores.push_back(game.score);
    }
    double median = 0;
    if (!scores.empty()) {
        std::sort(scores.begin(), scores.end());
        const std::size_t middle = scores.size() / 2;
        // Scores 130 and 171 give middle 1 and (130 + 171) / 2 = 150.5. The cast makes the sum a
        // double, which keeps the half and avoids int overflow; a median is whole or ends in .5,
        // so it needs no rounding.
        median = scores.size() % 2 == 1
                     ? scores[middle]
                     : (scores[middle - 1] + static_cast<double>(scores[middle])) / 2;
    }

    json::Json object;
    object["preset"] = run.preset;
    object["policy"] = run.policy;
    object["seed"] = run.seed;
    object["games"] = games_.size();
    object["moves"] = moves_;
    object["meanScore"] = count > 0 ? Rounded(scoreSum / count) : 0.0;
    object["medianScore"] = median;
    object["maxScore"] = maxScore;
    object["meanMoves"] = count > 0 ? Rounded(static_cast<double>(moves_) / count) : 0.0;
    object["highestNumber"] = highest;
    object["coins"] = run.coins;
    object["seconds"] = Rounded(run.seconds);
    object["gamesPerSecond"] = PerSecond(count, run.seconds);
    // The rates use the unrounded time: at 0.0004 seconds the field above shows 0, yet the rate is
    // still worked out.
    object["movesPerSecond"] = PerSecond(static_cast<double>(moves_), run.seconds);
    return json::Write(object);
}

}  // namespace sevenfold
