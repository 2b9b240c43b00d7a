/*
 * Converts a board's tuning to and from its JSON form. Reading starts from a config holding the
 * defaults and overwrites a field only with a value that was read and passed its range test, so a
 * bad value costs one warning and not the whole config. A document that is not an object gives the
 * plain defaults. Writing makes no checks and uses the same keys, so both directions must change
 * together when a key does.
 */
#include "board/BoardConfig.hpp"

#include <string>

#include "platform/Log.hpp"

namespace sevenfold {
namespace {

void WarnRange(std::string_view what, std::string_view key, std::string_view range) {
    Log::Warning(std::string(what) + ": key \"" + std::string(key) + "\" must be " +
                 std::string(range) + "; keeping the default");
}

// Reads a value into field only when it also passes the range test.
template <typename T, typename InRange>
void ReadChecked(const json::Json& object, std::string_view key, T& field, std::string_view what,
                 std::string_view range, InRange inRange) {
    // Reading goes into a copy, so a value that fails the range test has not touched the field. A
    // key for which json::Read returns false leaves it alone too, without a range warning.
    T value = field;
    if (json::Read(object, key, value, what)) {
        if (inRange(value)) {
            field = value;
        } else {
            WarnRange(what, key, range);
        }
    }
}

}  // namespace

json::Json BoardConfig::ToJson() const {
    json::Json object;
    object["columns"] = bricksCount.x;
    object["rows"] = bricksCount.y;
    object["bricksToMerge"] = bricksToMerge;
    object["nextBrickMaxCount"] = nextBrickMaxCount;
    object["coinProbability"] = coinProbability;
    object["cellSize"] = cellSize;
    object["cellSpacing"] = cellSpacing;
    object["moveDuration"] = moveDuration;
    object["verticalOffset"] = verticalOffset;
    object["pieceRestScale"] = pieceRestScale;
    return object;
}

BoardConfig BoardConfig::FromJson(const json::Json& object, std::string_view what) {
    BoardConfig config;
    if (!object.is_object()) {
        Log::Warning(std::string(what) + ": board config is not a JSON object; using defaults");
        return config;
    }
    const auto atLeast = [](auto min) { return [min](auto v) { return v >= min; }; };
    ReadChecked(object, "columns", config.bricksCount.x, what, "at least 1", atLeast(1));
    ReadChecked(object, "rows", config.bricksCount.y, what, "at least 1", atLeast(1));
    ReadChecked(object, "bricksToMerge", config.bricksToMerge, what, "at least 2", atLeast(2));
    ReadChecked(object, "nextBrickMaxCount", config.nextBrickMaxCount, what, "1 or 2",
                [](int v) { return v == 1 || v == 2; });
    ReadChecked(object, "coinProbability", config.coinProbability, what, "between 0 and 1",
                [](float v) { return v >= 0 && v <= 1; });
    ReadChecked(object, "cellSize", config.cellSize, what, "above 0",
                [](float v) { return v > 0; });
    // The test reads config.cellSize, so cellSize must be read before this line.
    ReadChecked(object, "cellSpacing", config.cellSpacing, what, "at least 0 and below cellSize",
                [&config](float v) { return v >= 0 && v < config.cellSize; });
    // Catches a small cellSize against the kept default spacing. With cellSize 10 and no
    // cellSpacing, the default 12 is not below 10, so the spacing becomes 0 and BrickViewSize
    // stays above 0.
    if (config.cellSpacing >= config.cellSize) {
        Log::Warning(std::string(what) + ": key \"cellSpacing\" must be below cellSize; using 0");
        config.cellSpacing = 0;
    }
    ReadChecked(object, "moveDuration", config.moveDuration, what, "at least 0", atLeast(0.0f));
    ReadChecked(object, "verticalOffset", config.verticalOffset, what, "at least 0", atLeast(0.0f));
    ReadChecked(object, "pieceRestScale", config.pieceRestScale, what, "above 0",
                [](float v) { return v > 0; });
    return config;
}

}  // namespace sevenfold
