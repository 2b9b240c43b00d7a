/*
 * Builds a booster preset from JSON, starting from the defaults and overwriting them key by key,
 * so that bad content yields warnings and a usable preset rather than a failure.
 */
#include "progress/BoosterPreset.hpp"

#include "platform/Log.hpp"

namespace sevenfold {

BoosterPreset BoosterPreset::FromJson(const json::Json& object, std::string_view what) {
    BoosterPreset preset;
    if (!object.is_object()) {
        Log::Warning(std::string(what) + ": booster preset is not a JSON object; using defaults");
        return preset;
    }
    json::Read(object, "name", preset.name, what);
    // The enum goes through an int, starting at the default, and is cast back only if the read
    // succeeds.
    int typeNumber = static_cast<int>(preset.Type);
    if (json::Read(object, "Type", typeNumber, what)) {
        preset.Type = static_cast<BoosterType>(typeNumber);
    }
    json::Read(object, "Icon", preset.Icon, what);
    json::Read(object, "Description", preset.Description, what);
    if (const auto price = object.find("Price"); price != object.end()) {
        preset.Price = Price::FromJson(*price, std::string(what) + " Price");
    }
    json::Read(object, "CountToBuy", preset.CountToBuy, what);
    if (preset.name.empty()) {
        Log::Warning(std::string(what) + ": booster preset has no name");
    }
    return preset;
}

}  // namespace sevenfold
