/*
 * Turns a search's back links into a route by collecting cells from end to start, then reversing
 * them.
 */
#include "board/WaveAlgorithm.hpp"

#include <algorithm>

namespace sevenfold {

std::vector<Int2> WaveAlgorithm::PathNode::Route() const {
    std::vector<Int2> route;
    for (const PathNode* node = this; node != nullptr; node = node->previous) {
        route.push_back(node->coords);
    }
    std::reverse(route.begin(), route.end());
    return route;
}

}  // namespace sevenfold
