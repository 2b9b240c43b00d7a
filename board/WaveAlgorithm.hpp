#pragma once

#include <cstddef>
#include <iterator>
#include <vector>

#include "platform/Int2.hpp"

namespace sevenfold {

// Breadth-first (wave) searches over a rectangular grid, generic over the cell type.
//
// The grid is anything indexed field[x][y], x first (a vector of columns, nested arrays...).
// The searches only read it and never test bounds: every cell the neighbour function yields
// must lie inside the grid. The neighbour function maps an Int2 to a range of Int2; its order
// decides which of several equally short routes is found. The predicate receives a cell's
// value (which may be an empty cell: a null pointer, an empty optional) and says whether the
// search may enter that cell. The start cell is always taken without asking the predicate.
//
// Membership is tested by linear scans of the cells found so far: groups on the board are a
// few dozen cells, and nothing survives a call. Pure functions; main thread in the game.
class WaveAlgorithm {
public:
    // One reached cell and the node it was first reached from (none for the start). Nodes
    // keep stable addresses for the length of one search.
    struct PathNode {
        PathNode(Int2 coords, const PathNode* previous) : coords(coords), previous(previous) {}

        const Int2 coords;
        const PathNode* const previous;

        // The cells from the start node to this one, start first.
        std::vector<Int2> Route() const;
    };

    // The start followed by every cell reachable from it through cells that satisfy the
    // predicate, in breadth-first discovery order (neighbours in the order yielded).
    template <typename Field, typename Adjacent, typename Predicate>
    static std::vector<Int2> GetArea(const Field& field, Int2 start, Adjacent&& adjacent,
                                     Predicate&& predicate);

    // A shortest route from start to end inclusive through cells that satisfy the predicate
    // (the start excepted); among equally short routes the one whose cells were discovered
    // first. Empty when the end cannot be reached; [start] when start equals end.
    template <typename Field, typename Adjacent, typename Predicate>
    static std::vector<Int2> GetPath(const Field& field, Int2 start, Int2 end, Adjacent&& adjacent,
                                     Predicate&& predicate);

private:
    template <typename Range>
    static bool Contains(const Range& cells, Int2 cell, auto project) {
        for (const auto& item : cells) {
            if (project(item) == cell) {
                return true;
            }
        }
        return false;
    }
};

template <typename Field, typename Adjacent, typename Predicate>
std::vector<Int2> WaveAlgorithm::GetArea(const Field& field, Int2 start, Adjacent&& adjacent,
                                         Predicate&& predicate) {
    // Every cell enters the queue exactly when it enters the result, so the queue is the
    // unprocessed tail of the result.
    std::vector<Int2> result;
    result.reserve(8);
    result.push_back(start);
    for (std::size_t next = 0; next < result.size(); ++next) {
        const Int2 current = result[next];
        for (const Int2 a : adjacent(current)) {
            if (Contains(result, a, [](Int2 c) { return c; })) {
                continue;
            }
            if (!predicate(field[a.x][a.y])) {
                continue;
            }
            result.push_back(a);
        }
    }
    return result;
}

template <typename Field, typename Adjacent, typename Predicate>
std::vector<Int2> WaveAlgorithm::GetPath(const Field& field, Int2 start, Int2 end,
                                         Adjacent&& adjacent, Predicate&& predicate) {
    // As in GetArea, the queue is the unprocessed tail of the node list. Every cell enters it
    // at most once, so room for the whole grid means it never moves and the successors' links
    // stay valid.
    std::vector<PathNode> nodes;
    nodes.reserve(1 + (std::size(field) == 0 ? 0 : std::size(field) * std::size(field[0])));
    nodes.emplace_back(start, nullptr);
    for (std::size_t next = 0; next < nodes.size(); ++next) {
        const PathNode& current = nodes[next];
        // Tested when taken from the queue, so the end's link is the first node that reached it.
        if (current.coords == end) {
            return current.Route();
        }
        for (const Int2 a : adjacent(current.coords)) {
            if (Contains(nodes, a, [](const PathNode& n) { return n.coords; })) {
                continue;
            }
            if (!predicate(field[a.x][a.y])) {
                continue;
            }
            nodes.emplace_back(a, &current);
        }
    }
    return {};
}

}  // namespace sevenfold
