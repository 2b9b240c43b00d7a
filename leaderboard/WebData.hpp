#pragma once

#include <vector>

#include "leaderboard/GameData.hpp"
#include "leaderboard/WireJson.hpp"

namespace sevenfold {

// The answer of the score list: the rows in display order and the paging figures.
struct WebData {
    std::vector<GameData> items;
    int index = 0;             // the page's index, 0 for the first page
    int size = 0;              // rows per page
    int count = 0;             // rows of the game on the service
    int pages = 0;             // pages of `size` rows needed for `count` rows
    bool hasPrevious = false;  // whether a page lies before this one
    bool hasNext = false;      // whether a page lies after this one

    bool operator==(const WebData&) const = default;
};

// Keys in field order.
wire::Json ToJson(const WebData& data);

// As for GameData; an `items` that is no array, or holds a row that is not a well-typed
// GameData, also answers false (the readable rows are kept).
bool FromJson(const wire::Json& value, WebData& data);

}  // namespace sevenfold
