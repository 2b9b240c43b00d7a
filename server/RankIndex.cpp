/*
 * Keeps the rows of each game type in a balanced tree that also tracks subtree sizes, so ranks and
 * positions come from a search instead of a scan. To change a total, the caller erases the old key
 * and inserts the new one.
 */
#include "server/RankIndex.hpp"

#include <ext/pb_ds/assoc_container.hpp>
#include <ext/pb_ds/tree_policy.hpp>
#include <limits>
#include <tuple>
#include <utility>

namespace sevenfold::server {

// Keyed by (-total, reached, id): ascending key order is list order.
struct RankIndex::Game {
    using Key = std::tuple<std::int64_t, std::int64_t, int>;
    __gnu_pbds::tree<Key, __gnu_pbds::null_type, std::less<Key>, __gnu_pbds::rb_tree_tag,
                     __gnu_pbds::tree_order_statistics_node_update>
        tree;
};

// Defined here because destroying the map needs the complete Game, which the header only declares.
RankIndex::RankIndex() = default;
RankIndex::~RankIndex() = default;

void RankIndex::Clear() {
    games_.clear();
}

void RankIndex::Insert(int gameType, int total, std::int64_t reached, int id) {
    auto& game = games_[gameType];
    if (!game) {
        game = std::make_unique<Game>();
    }
    game->tree.insert({-static_cast<std::int64_t>(total), reached, id});
}

// `total` and `reached` must be those the row was inserted with; another key matches nothing and
// leaves the row in place.
void RankIndex::Erase(int gameType, int total, std::int64_t reached, int id) {
    const auto it = games_.find(gameType);
    if (it != games_.end()) {
        it->second->tree.erase({-static_cast<std::int64_t>(total), reached, id});
    }
}

int RankIndex::CountAbove(int gameType, int total) const {
    const auto it = games_.find(gameType);
    if (it == games_.end()) {
        return 0;
    }
    // The lowest key this total can have, so equal totals are not counted: among 900, 500 and 500,
    // asking for 500 gives 1.
    return static_cast<int>(it->second->tree.order_of_key({-static_cast<std::int64_t>(total),
                                                           std::numeric_limits<std::int64_t>::min(),
                                                           std::numeric_limits<int>::min()}));
}

int RankIndex::Position(int gameType, int total, std::int64_t reached) const {
    const auto it = games_.find(gameType);
    if (it == games_.end()) {
        return 0;
    }
    // Unlike CountAbove, this also counts equal totals reached earlier.
    return static_cast<int>(it->second->tree.order_of_key(
        {-static_cast<std::int64_t>(total), reached, std::numeric_limits<int>::min()}));
}

int RankIndex::Count(int gameType) const {
    const auto it = games_.find(gameType);
    return it == games_.end() ? 0 : static_cast<int>(it->second->tree.size());
}

}  // namespace sevenfold::server

namespace sevenfold::server {

int RankIndex::IdAt(int gameType, int position) const {
    const auto it = games_.find(gameType);
    return std::get<2>(*it->second->tree.find_by_order(position));
}

}  // namespace sevenfold::server
