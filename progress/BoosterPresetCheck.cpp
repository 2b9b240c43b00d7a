/*
 * Checks booster and price content against the ranges the game accepts, reporting problems through
 * the ContentCheck passed in. CheckBoosterPreset covers the file's own fields and hands a nested
 * price to CheckPrice.
 */
#include "progress/BoosterPresetCheck.hpp"

#include <limits>
#include <string>

#include "progress/BoosterPreset.hpp"

namespace sevenfold {
namespace {

using Need = ContentCheck::Need;

}  // namespace

void CheckPrice(const json::Json& object, std::string_view prefix, ContentCheck& check) {
    // The upper bound follows PriceType::Ads, so a price type numbered above it would need this
    // bound raised.
    check.Int(object, prefix, "type", Need::Expected, 0, 0, static_cast<int>(PriceType::Ads));
    check.Int(object, prefix, "value", Need::Expected, 0, 0, std::numeric_limits<int>::max());
}

void CheckBoosterPreset(const json::Json& object, std::string_view fileName, ContentCheck& check) {
    if (!object.is_object()) {
        check.Error("(the file)", "must be a JSON object");
        return;
    }
    // A null result skips the comparison, so only a name that was handed back is held against the
    // file name.
    if (const json::Json* name = check.String(object, "", "name", Need::Required, "", true);
        name && name->get<std::string>() != fileName) {
        check.Error("name", "must be the file's name \"" + std::string(fileName) + "\"");
    }
    // Both bounds are ClearBrick; a new booster type has to widen them.
    check.Int(object, "", "Type", Need::Expected, static_cast<int>(BoosterType::ClearBrick),
              static_cast<int>(BoosterType::ClearBrick), static_cast<int>(BoosterType::ClearBrick));
    check.String(object, "", "Icon", Need::Expected, "", true);
    check.String(object, "", "Description", Need::Expected, "", false);
    if (const json::Json* price = check.Object(object, "", "Price", Need::Expected, "free")) {
        CheckPrice(*price, "Price", check);
    }
    check.Int(object, "", "CountToBuy", Need::Expected, 1, 1, kMaxCountToBuy);
}

}  // namespace sevenfold
