/*
 * Converts a page of the score list to and from wire JSON, handing each row to the GameData
 * functions and merging their results into one flag.
 */
#include "leaderboard/WebData.hpp"

namespace sevenfold {

wire::Json ToJson(const WebData& data) {
    wire::Json out = wire::Json::object();
    wire::Json items = wire::Json::array();
    for (const GameData& row : data.items) {
        items.push_back(ToJson(row));
    }
    out["items"] = std::move(items);
    out["index"] = data.index;
    out["size"] = data.size;
    out["count"] = data.count;
    out["pages"] = data.pages;
    out["hasPrevious"] = data.hasPrevious;
    out["hasNext"] = data.hasNext;
    return out;
}

bool FromJson(const wire::Json& value, WebData& data) {
    bool wellTyped = value.is_object();
    // A missing or null list leaves the rows as they are and is no type error.
    if (const wire::Json* items = wire::FindKey(value, "items");
        items != nullptr && !items->is_null()) {
        if (items->is_array()) {
            for (const wire::Json& item : *items) {
                GameData row;
                // The row is read on the left of the &&, so rows after a bad one are still read.
                wellTyped = FromJson(item, row) && wellTyped;
                // Appends to what the caller passed in. A badly typed row is added too, with
                // defaults in its unreadable fields.
                data.items.push_back(row);
            }
        } else {
            wellTyped = false;
        }
    }
    wire::ReadField(value, "index", data.index, wellTyped);
    wire::ReadField(value, "size", data.size, wellTyped);
    wire::ReadField(value, "count", data.count, wellTyped);
    wire::ReadField(value, "pages", data.pages, wellTyped);
    wire::ReadField(value, "hasPrevious", data.hasPrevious, wellTyped);
    wire::ReadField(value, "hasNext", data.hasNext, wellTyped);
    return wellTyped;
}

}  // namespace sevenfold
