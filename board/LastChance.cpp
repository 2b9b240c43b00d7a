/*
 * Converts the last-chance settings to JSON and back; reading starts from a default record and
 * overwrites only the fields it can read.
 */
#include "board/LastChance.hpp"

#include <string>

#include "platform/Log.hpp"

namespace sevenfold {

json::Json LastChance::ToJson() const {
    json::Json object;
    object["LastChanceType"] = static_cast<int>(LastChanceType);
    object["MaxNumber"] = MaxNumber;
    object["LinesCount"] = LinesCount;
    return object;
}

LastChance LastChance::FromJson(const json::Json& object, std::string_view what) {
    LastChance record;
    if (!object.is_object()) {
        Log::Warning(std::string(what) + ": last chance is not a JSON object; using defaults");
        return record;
    }
    // Read needs a plain int, seeded with the default kind; the record changes only when Read
    // reports success.
    int kind = static_cast<int>(record.LastChanceType);
    if (json::Read(object, "LastChanceType", kind, what)) {
        // The enum's int base makes casting an unlisted number such as 5 well defined, so ToJson
        // writes it back unchanged.
        record.LastChanceType = static_cast<sevenfold::LastChanceType>(kind);
        if (kind < static_cast<int>(LastChanceType::Numbers) ||
            kind > static_cast<int>(LastChanceType::Explosion)) {
            Log::Warning(std::string(what) + ": key \"LastChanceType\" is " + std::to_string(kind) +
                         ", no last-chance kind; it will clear nothing");
        }
    }
    json::Read(object, "MaxNumber", record.MaxNumber, what);
    json::Read(object, "LinesCount", record.LinesCount, what);
    return record;
}

}  // namespace sevenfold
