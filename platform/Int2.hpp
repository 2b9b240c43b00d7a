#pragma once

#include <cstddef>
#include <functional>

namespace sevenfold {

// An integer pair; on the board a cell: x the column from the left, y the row from the bottom.
struct Int2 {
    int x = 0;
    int y = 0;

    friend constexpr bool operator==(Int2, Int2) = default;
    friend constexpr Int2 operator+(Int2 a, Int2 b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr Int2 operator-(Int2 a, Int2 b) { return {a.x - b.x, a.y - b.y}; }
};

}  // namespace sevenfold

template <>
struct std::hash<sevenfold::Int2> {
    std::size_t operator()(sevenfold::Int2 v) const noexcept {
        return std::hash<long long>()((static_cast<long long>(v.x) << 32) ^
                                      static_cast<unsigned>(v.y));
    }
};
