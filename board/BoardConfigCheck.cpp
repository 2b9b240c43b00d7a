/*
 * Reports problems in the board and last-chance parts of a game preset to a ContentCheck, without
 * building the objects themselves. The range of one value can depend on another, so values are
 * checked in order: the board's size first, then what it limits. CheckBoardConfig returns that
 * size, which has the form CheckLastChance takes as its board. Where a value is missing or
 * unusable, the default stands in for it, so the dependent checks still run.
 */
#include "board/BoardConfigCheck.hpp"

#include "board/BoardConfig.hpp"
#include "board/LastChance.hpp"

namespace sevenfold {
namespace {

using Need = ContentCheck::Need;

// A null pointer means that the check found no usable value.
int IntOr(const json::Json* value, int fallback) {
    return value ? value->get<int>() : fallback;
}

}  // namespace

// The key names repeat those of BoardConfig::FromJson, and the defaults come from a default-built
// BoardConfig, so a changed default is followed here by itself.
Int2 CheckBoardConfig(const json::Json& object, std::string_view prefix, ContentCheck& check) {
    const BoardConfig defaults;
    Int2 size = defaults.bricksCount;
    size.x = IntOr(check.Int(object, prefix, "columns", Need::Expected, defaults.bricksCount.x, 1,
                             kMaxBoardSide),
                   defaults.bricksCount.x);
    size.y = IntOr(
        check.Int(object, prefix, "rows", Need::Expected, defaults.bricksCount.y, 1, kMaxBoardSide),
        defaults.bricksCount.y);
    // Only a connected group of at least this many equal bricks merges: no board holds more.
    check.Int(object, prefix, "bricksToMerge", Need::Expected, defaults.bricksToMerge, 2,
              static_cast<long long>(size.x) * size.y);
    check.Int(object, prefix, "nextBrickMaxCount", Need::Expected, defaults.nextBrickMaxCount, 1,
              2);
    check.Number(object, prefix, "coinProbability", Need::Expected, defaults.coinProbability, 0, 1);
    const json::Json* cell =
        check.Number(object, prefix, "cellSize", Need::Optional, defaults.cellSize, 1, 1080);
    // Spacing is compared with the size the board would really have: the given one, or the default
    // 180.
    const double cellSize = cell ? cell->get<double>() : defaults.cellSize;
    if (const json::Json* spacing = check.Number(object, prefix, "cellSpacing", Need::Optional,
                                                 defaults.cellSpacing, 0, 1080);
        spacing && spacing->get<double>() >= cellSize) {
        // Two separate errors, because the key to blame differs. A cellSize of 10 without a
        // cellSpacing fails against the default 12, and the report then names cellSize.
        check.Error(ContentCheck::Field(prefix, "cellSpacing"), "must be below cellSize");
    } else if (!spacing && defaults.cellSpacing >= cellSize) {
        check.Error(ContentCheck::Field(prefix, "cellSize"),
                    "must be above the default cellSpacing when that is not given");
    }
    check.Number(object, prefix, "moveDuration", Need::Optional, defaults.moveDuration, 0, 10);
    check.Number(object, prefix, "verticalOffset", Need::Optional, defaults.verticalOffset, 0,
                 1920);
    check.Number(object, prefix, "pieceRestScale", Need::Optional, defaults.pieceRestScale, 0.05,
                 4);
    return size;
}

void CheckLastChance(const json::Json& object, std::string_view prefix, Int2 board,
                     ContentCheck& check) {
    const LastChance defaults;
    const json::Json* type = check.Int(object, prefix, "LastChanceType", Need::Expected,
                                       static_cast<int>(defaults.LastChanceType), 0,
                                       static_cast<int>(LastChanceType::Explosion));
    const auto kind = static_cast<LastChanceType>(type ? type->get<int>()
                                                       : static_cast<int>(defaults.LastChanceType));
    check.Int(object, prefix, "MaxNumber",
              kind == LastChanceType::Numbers ? Need::Expected : Need::Optional, defaults.MaxNumber,
              1, 7);
    const bool lines =
        kind == LastChanceType::LinesHorizontal || kind == LastChanceType::LinesVertical;
    // Horizontal lines are counted in rows, vertical ones in columns: on 5 columns by 7 rows the
    // limits are 7 and 5. For the other kinds this number is not used.
    const int most = kind == LastChanceType::LinesHorizontal ? board.y : board.x;
    check.Int(object, prefix, "LinesCount", lines ? Need::Expected : Need::Optional,
              defaults.LinesCount, 0, lines ? most : kMaxBoardSide);
}

}  // namespace sevenfold
