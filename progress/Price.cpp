/*
 * Turns a price into a JSON object and back, reading over a default Price so that just the values
 * found are replaced.
 */
#include "progress/Price.hpp"

#include <string>

#include "platform/Log.hpp"

namespace sevenfold {

json::Json Price::ToJson() const {
    json::Json object;
    object["type"] = static_cast<int>(type);
    object["value"] = value;
    return object;
}

Price Price::FromJson(const json::Json& object, std::string_view what) {
    Price price;
    if (!object.is_object()) {
        Log::Warning(std::string(what) + ": price is not a JSON object; the item is free");
        return price;
    }
    int typeNumber = static_cast<int>(price.type);
    // The enum is read through a plain int; a number outside it, such as 5, is kept.
    if (json::Read(object, "type", typeNumber, what)) {
        price.type = static_cast<PriceType>(typeNumber);
    }
    json::Read(object, "value", price.value, what);
    return price;
}

}  // namespace sevenfold
