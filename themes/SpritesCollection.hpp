#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/Json.hpp"

namespace sevenfold {

// An ordered set of pictures, by picture name ("Pictures/Fruit/1"); a picture label draws
// entry colorIndex (clamped) for a brick.
struct SpritesCollection {
    std::string name;
    std::vector<std::string> sprites;

    friend bool operator==(const SpritesCollection&, const SpritesCollection&) = default;

    // {"name":"Fruit","sprites":["Pictures/Fruit/1",...]}. Missing keys keep the defaults;
    // wrong types keep them with a warning naming `what` and the key.
    static SpritesCollection FromJson(const json::Json& object, std::string_view what);
};

}  // namespace sevenfold
